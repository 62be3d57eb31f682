// Synthesis: rebuilding each phrase's children after its grammar rule, with function words and
// empty markers, then moving constituents into the markers.
#pragma once

#include "grammar/TransferTables.h"

struct ParseNode;

// Removes every node below root whose symbol is anonymous; its children take its place.
void DissolveAnonymousNodes(ParseNode* root);
void ApplySynthesis(const TransferTables& tables, ParseNode* root);
void FillSlots(ParseNode* root);
