// The tree-rule condition that a node begins a constituent (kind 17): walking up through first
// children, earlier siblings that rules deleted aside, some ancestor has the name it asks for.
// It reads the tree around the node, not the node alone, but has no effects, so a run may test
// it ahead of the rule like the tests of the node alone.
#pragma once

#include <cstddef>
#include <string_view>

struct ParseNode;
class TreeRuleIndex;

// Whether the ancestor has the name text asks for ("*" any; a trailing "'" asks for flag
// 0x0001, its absence for the flag's absence). With the table's index, item (the condition's
// place in the table) lets the index give the verdict on the ancestor's symbol.
bool AncestorNamed(std::string_view text, const ParseNode* ancestor,
                   const TreeRuleIndex* index = nullptr, size_t item = 0);

// The parent of node when node is its first child, earlier siblings that rules deleted aside;
// null otherwise.
ParseNode* ParentBegunBy(const ParseNode* node);

// Whether node begins an ancestor named as text asks (the condition kind 17).
bool BeginsAncestorNamed(std::string_view text, const ParseNode* node,
                         const TreeRuleIndex* index = nullptr, size_t item = 0);
