// What the transfer tells a trace of a sentence: the tree rules that apply and the tree after
// each pass. The transfer works the same with or without one.
#pragma once

#include <cstddef>
#include <string_view>

struct ParseNode;

class TransferTrace {
 public:
  virtual ~TransferTrace();

  // Rule `rule` (its index in the first table, or else the main table) matched with its first
  // term at node and is about to apply.
  virtual void TreeRuleApplies(bool firstTable, size_t rule, const ParseNode& node) = 0;

  // A pass of the transfer is done ("first tree rules", "synthesis", ...); root is the tree as it
  // now stands.
  virtual void PassDone(std::string_view pass, const ParseNode& root) = 0;
};
