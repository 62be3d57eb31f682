// A sentence trace written as text: for a grammar writer who wants to see why a sentence came
// out as it did.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "grammar/GrammarLineMap.h"
#include "translator/driver/SentenceTrace.h"

enum class TraceDetail : uint8_t {
  kFull,       // words and readings, parse tree and score, each pass's tree, rules, Spanish
  kRulesOnly,  // the tree rules that applied
};

// Each sentence is written whole, in UTF-8, when the driver is done with it: a head line with
// its number, its English and what became of it, then what the core did, then its Spanish.
// Thread-safe: each thread's sentence is gathered apart and written under a lock.
class SentenceTraceWriter final : public SentenceTrace {
 public:
  // out must outlive the writer. lines, when given, names each tree rule's file and line; rules
  // it does not cover are named by table and number alone.
  SentenceTraceWriter(std::ostream& out, TraceDetail detail,
                      std::shared_ptr<const GrammarLineMap> lines);

  void ParseStarts(const SentenceState& state, const std::vector<ChartReading>& readings) override;
  void Parsed(const SentenceState& state, int32_t result) override;
  void TreeBuilt(const SentenceState& state, const ParseNode* root, float score) override;
  void TreeRuleApplies(bool firstTable, size_t rule, const ParseNode& node) override;
  void PassDone(std::string_view pass, const ParseNode& root) override;
  void Generated(std::string_view target) override;
  void SentenceDone(const SentenceReport& report) override;

 private:
  // What one thread has gathered of its current sentence.
  struct Pending {
    std::string body;
    std::string lastTree;  // the tree as last written, to say when a pass changed nothing
    bool rulesHeading = false;
  };
  Pending& Current();

  std::ostream& out_;
  const TraceDetail detail_;
  const std::shared_ptr<const GrammarLineMap> lines_;
  std::mutex lock_;
  std::map<std::thread::id, Pending> pending_;
  size_t sentences_ = 0;
};

// The tree as the trace writes it: one node a line, indented two blanks a level, each with its
// symbol, Spanish text, English headword, feature string and transfer code. For tests.
std::string DescribeParseTree(const ParseNode& root, size_t indent = 0);
