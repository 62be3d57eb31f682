// Grammar data that parse scoring reads: rule log-probabilities, the dialog table, the
// comma-list rule marks and the semantic class hierarchy.
#pragma once

#include <cstdint>
#include <string>

// The scoring part of a rule's synthesis record, indexed by transfer code: the grammar line of
// the rule and its log-probability in units of 1/2048.
struct RuleProbability {
  uint16_t grammarLine = 0;
  int16_t logProbability = 0;
};

// A second log-probability of a rule for dialog text, keyed by the rule's grammar line.
struct DialogRecord {
  static constexpr size_t kNameSize = 20;
  uint16_t grammarLine = 0;
  int16_t logProbability = 0;
  std::string name = "dialog";
};

// One semantic class: its name, its depth row, its ancestor entries and flags.
struct SemanticClassRow {
  std::string name;
  int16_t depthRow = -1;  // -1: no depth
  uint16_t firstAncestor = 0;
  uint16_t ancestorCount = 0;
  uint8_t flags = 0;

  bool operator==(const SemanticClassRow&) const = default;
};

struct SemanticDepthRow {
  int16_t depth = 0;
  int16_t spare = 0;
  uint32_t extra = 0;

  bool operator==(const SemanticDepthRow&) const = default;
};

// An ancestor of a class (the class itself and the root "all" included), sorted by ancestor
// within a class. Flag 0 marks an ordinary ancestor.
struct SemanticAncestorEntry {
  uint16_t ancestor = 0;
  uint16_t flag = 0;
  float specificity = 0.0f;

  bool operator==(const SemanticAncestorEntry&) const = default;
};
