// The tree-rule interpreter: matches the rules of a table over a parse tree and applies their
// actions.
#pragma once

#include <cstdint>

#include "grammar/TransferTables.h"

class Conjugations;
class NodeHeadwords;
struct ParseNode;
class SemanticClasses;
class TransferTrace;
class TreeRuleIndex;

struct TreeRuleSettings {
  uint32_t politeness = 5;           // 0..5
  uint32_t imperativePlurality = 0;  // 0 singular, 1 plural
  uint8_t showGLOMs = 0;
  bool singleTermMode = false;
  // The grammar's semantic classes; without them no slot holds a class.
  const SemanticClasses* classes = nullptr;
  // The table's index: rules are then tried only at the nodes it admits. An index built for
  // another table is not used.
  const TreeRuleIndex* index = nullptr;
  // The verb forms the lexicon lists (condition and action kind 55); without them it lists none.
  const Conjugations* conjugations = nullptr;
  // Told of every rule that applies, when tracing.
  TransferTrace* trace = nullptr;
  // The headwords of the senses, worked out by an earlier run over the same tree and kept for
  // the next (a headword depends on the entry alone); the run keeps its own without them.
  NodeHeadwords* headwords = nullptr;
};

inline constexpr int32_t kNoTreeRuleLimit = 2147483647;
// A rule applies at most this often in one run: a rule whose action remakes its own match would
// otherwise never end.
inline constexpr uint32_t kMaxApplicationsPerRule = 4096;

// Runs the rules of one table over the tree. When skipPrefilter is set every rule is tried
// whatever its required bits (for checking that the pre-filter loses nothing).
void ApplyTreeRules(const TransferTables& tables, const TreeRuleTable& table, ParseNode* root,
                    int32_t limit, const TreeRuleSettings& settings, bool skipPrefilter = false);
void ApplyMainTreeRules(const TransferTables& tables, ParseNode* root, uint32_t politeness,
                        uint32_t imperativePlurality, uint8_t showGLOMs, bool singleTermMode,
                        const SemanticClasses* classes = nullptr,
                        const TreeRuleIndex* index = nullptr,
                        const Conjugations* conjugations = nullptr,
                        TransferTrace* trace = nullptr, NodeHeadwords* headwords = nullptr);
bool ApplyFirstTreeRules(const TransferTables& tables, ParseNode* root, uint32_t politeness,
                         uint32_t imperativePlurality, const SemanticClasses* classes = nullptr,
                         const TreeRuleIndex* index = nullptr, TransferTrace* trace = nullptr,
                         NodeHeadwords* headwords = nullptr);

// A symbol-name pattern: "*" everything, a leading "*" any beginning, a trailing "*" any end.
bool MatchNamePattern(std::string_view pattern, std::string_view name);
