// Small tree rules that dictionary words carry as text: they test the constituents after the
// word and relabel, retext or wrap them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ParseNode;

struct NodeRuleTerm {
  enum class TestKind : uint8_t { Symbol, Headword, PartOfSpeech };
  enum class MatchMode : uint8_t { Exact, BeginsWith, EndsWith };
  enum Operation : uint8_t {
    InsertAfter = 0,
    WrapAfter = 1,
    LastChild = 2,
    TestOnly = 3,
    Itself = 4,
    WrapBefore = 5
  };

  TestKind test = TestKind::Symbol;
  std::string word;
  MatchMode mode = MatchMode::Exact;
  unsigned linkMode = 0;  // 0 adjacent, 1 gap allowed, 2 repeatable
  uint8_t operation = TestOnly;
  uint32_t newSymbol = 0;  // 0: keep
  uint32_t newClass = 0;   // 0: keep
  std::string newText;     // empty: keep
};

inline constexpr size_t kMaxNodeRuleTerms = 10;
inline constexpr size_t kMaxNodeRuleWord = 30;
inline constexpr size_t kMaxNodeRuleText = 60;

struct ParsedNodeRule {
  std::vector<NodeRuleTerm> terms;
  std::string error;  // empty when the text was read
};

ParsedNodeRule ParseNodeRuleText(std::string_view text);

// Receives the rule text and why it was not applied.
using NodeRuleReport = std::function<void(std::string_view text, std::string_view reason)>;

// Runs every node's rule text over the constituents that follow it, in pre-order. A text that
// cannot be read is reported and not applied.
void ApplyNodeRules(ParseNode* root, const NodeRuleReport& report = {});
