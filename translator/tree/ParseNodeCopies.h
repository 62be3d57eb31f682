// Copies of parse-tree nodes and subtrees, for transfer and for the alternates translator.
#pragma once

#include <memory>

#include "core/model/FinePOS_EX.h"
#include "translator/tree/ParseNode.h"

// A deep copy of node, its subtree and its following siblings, with fresh links; null for null.
// Each copied sense is a record of its own. On std::bad_alloc nothing of the copy is left.
ParseNode* CloneParseSubtree(const ParseNode* node);

// A copy of node takes over node's children, and node's children become that copy and child:
// child first when childFirst, else the copy first. node itself keeps no text, rule text or
// sense, its part-of-speech class becomes 0 and it loses its source-words and 0x0010 flags.
void PushDownIntoChild(ParseNode* node, ParseNode* child, bool childFirst);

// A heap copy of a reading handle, counting its entry once more.
std::unique_ptr<FinePOS_EX> CloneEntryHandle(const FinePOS_EX& handle);
