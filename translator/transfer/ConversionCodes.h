// Conversion codes: the reordering, dropping and wrapping of a node's children that turn
// English constituent order into Spanish.
#pragma once

#include <cstdint>

#include "grammar/TransferTables.h"

struct ParseNode;
class SentenceState;

// Applies the conversion pairs of every node bottom-up: mode 0 the pairs before the separator,
// mode 1 those after it.
void ApplyConversionCodes(const TransferTables& tables, ParseNode* root, unsigned mode,
                          const SentenceState* state);
// Applies one definition to one node. A node whose child count does not fit the definition is
// left as it was. The source-text code needs the sentence state (nothing happens without one).
void ApplyConversionCode(const TransferTables& tables, ParseNode* node, uint16_t code,
                         const SentenceState* state);
