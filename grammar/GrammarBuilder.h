// Builds small grammars in code, by symbol names, for tests, benchmarks and tools.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/GrammarTables.h"

// Rules are given in any order; Build sorts them into symbol blocks (unary rules, then binary
// rules by right symbol, per variant), makes the right lists, lays out the operation area and
// checks the result exactly as the image loader does. Unset feature positions read nothing.
class GrammarBuilder {
 public:
  struct RuleSpec {
    std::string result{};  // symbol names; "@name" is an anonymous symbol of this grammar
    std::string left{};
    std::string right{};       // empty for a unary rule
    unsigned leftVariant = 0;  // the variant of the left part whose block holds the rule
    unsigned rightVariant = 0;
    uint8_t flags = 0;  // GrammarRule flag bits (the result variant is bit 0)
    uint8_t firstWordIndex = 0;
    std::array<uint16_t, 3> resultValues{};
    FeatureConstraint leftConstraint{};
    FeatureConstraint rightConstraint{};
    std::vector<uint16_t> operations{};
    uint16_t transferCode = 0;
    float weight = 1.0f;
    std::string tag{};       // names the rule for RuleNumber
    bool commaList = false;  // a rule that joins the members of a comma list
  };

  // The code of a symbol name: a named grammar symbol, or an anonymous symbol ("@..."), which
  // gets the next code from 15000 on its first use, or "$code" for a code below 15000. Throws
  // GrammarLoadError for an unknown name.
  uint16_t Symbol(std::string_view name);

  GrammarBuilder& AddRule(RuleSpec rule);
  // A value record of a feature set: required and forbidden words (each empty or the set's word
  // count). Returns its value id.
  uint16_t AddValue(uint16_t setId, std::vector<uint16_t> required,
                    std::vector<uint16_t> forbidden);
  // A value record of the code set that requires a name code.
  uint16_t AddCodeValue(uint16_t code);
  GrammarBuilder& SetSymbolSets(std::string_view symbol, SymbolFeatureGroups setIds);
  // Position (from 1) of a feature set: bit count, first bit and pairs written "0=1 S=2 _=0".
  GrammarBuilder& SetPosition(uint16_t setId, uint16_t position, uint16_t bitCount,
                              uint16_t firstBit, std::string_view pairs);
  GrammarBuilder& AddFeatureName(std::string name);
  GrammarBuilder& AddSplitPattern(size_t table, std::string text, uint16_t flags,
                                  uint16_t splitOffset, uint16_t result = 0);
  GrammarBuilder& AddToClass(size_t classNumber, std::string_view symbol, uint8_t flag = 0);
  // The grammar line and log-probability (units of 1/2048) of the rules of a transfer code.
  GrammarBuilder& SetRuleProbability(uint16_t transferCode, uint16_t grammarLine,
                                     int16_t logProbability);
  GrammarBuilder& AddDialogRecord(uint16_t grammarLine, int16_t logProbability);
  // The semantic classes, depths and ancestors of the engine's semantic category table, so the
  // grammar and the core agree on them.
  GrammarBuilder& AddCoreSemanticClasses();

  // The tables as they would be stored, unchecked (tests corrupt them to see the checks).
  GrammarContents Contents();
  // Checked tables; throws GrammarLoadError as the loader would.
  std::unique_ptr<const GrammarTables> Build();
  // The rule number a tagged rule got in the last Contents or Build.
  uint16_t RuleNumber(std::string_view tag) const;

 private:
  struct PendingRule {
    RuleSpec spec;
    uint16_t result, left, right;
  };

  std::vector<PendingRule> rules_;
  std::map<std::string, uint16_t, std::less<>> anonymous_;
  std::vector<uint16_t> values_ = std::vector<uint16_t>(4, 0);  // granule 0 is no value
  std::map<uint16_t, SymbolFeatureGroups> symbolSets_;
  std::map<size_t, FeaturePositionRecord> positions_;
  std::vector<std::string> names_;
  std::vector<std::vector<SplitPatternRecord>> splitPatterns_;
  std::vector<std::vector<SymbolClassEntry>> classes_;
  std::map<std::string, uint16_t, std::less<>> ruleNumbers_;
  std::vector<RuleProbability> probabilities_;
  std::vector<DialogRecord> dialog_;
  bool coreSemanticClasses_ = false;
};
