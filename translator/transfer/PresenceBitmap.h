// The presence bitmap that pre-filters tree rules, fed by the grammar's string classifiers, and
// the semantic-class tests of argument slots.
#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ArgumentSlotInfo.h"
#include "grammar/TransferTables.h"

struct ParseNode;

using PresenceBitmap = std::bitset<kPresenceBitmapBits>;

// The classes a semantic class belongs to: entries (class, flag) of its ancestor list, where
// only flag 0 makes membership. Indexed by class code; codes beyond the list have no ancestors.
struct SemanticClassAncestry {
  struct Ancestor {
    uint16_t code = 0;
    uint8_t flag = 0;
  };
  std::vector<std::vector<Ancestor>> ancestors;

  bool BelongsTo(uint16_t code, uint16_t ancestor) const;
  // The class names (from SemanticClassNames) of the code and of every class it belongs to.
  std::vector<std::string_view> NamesOf(uint16_t code) const;
};

// The ancestry in use; empty until one is installed (every class then belongs only to itself).
// The table must outlive its installation. Returns the one installed before.
const SemanticClassAncestry* InstallSemanticClassAncestry(const SemanticClassAncestry* ancestry);
const SemanticClassAncestry& InstalledSemanticClassAncestry();

void FeedClassifier(const Classifier& classifier, std::string_view text, PresenceBitmap& bitmap);
void FeedClassifier(const TransferTables& tables, ClassifierKind kind, std::string_view text,
                    PresenceBitmap& bitmap);
void BuildPresenceBitmap(const TransferTables& tables, const ParseNode* root,
                         PresenceBitmap& bitmap);
bool TestPresenceBit(uint32_t bit, const PresenceBitmap& bitmap);

// The headwords of a node's sense ("" without one).
std::string NodeHeadword(const ParseNode& node);
std::string NodeReferencedHeadword(const ParseNode& node);

bool SlotHasClass(const ArgumentSlotInfo& slot, int32_t classCode, bool strict);
bool SlotsHaveClass(const ParseNode& node, int32_t classCode);
void RemoveVsfClasses(ArgumentSlotInfo& slot);
// Whether every class of the first slot of the parsed frame text is held by the node's slot.
bool FrameClassesPresent(const ParseNode& node, size_t slotIndex, const char* frameText);
