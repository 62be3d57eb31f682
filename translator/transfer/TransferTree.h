// The transfer sequence that turns a sentence's English parse tree into its Spanish tree.
#pragma once

#include "grammar/TransferTables.h"
#include "translator/transfer/NodeRuleText.h"

struct ParseNode;
class SentenceState;

// Runs the normal sequence (or, when the state's alternate-path flag is set, the alternate one)
// on the tree under root with the state's politeness, imperative plurality and ShowGLOMs. The
// root stays the root. The sentence driver calls it once per sentence after tree building.
// Node rule texts that cannot be read go to report and are not applied.
void TransferTree(const TransferTables& tables, SentenceState& state, ParseNode* root,
                  const NodeRuleReport& report = {});
