// The grammar symbol class test as transfer uses it, kept apart from the parse-tree header
// (both headers name the first anonymous symbol).
#pragma once

#include <cstdint>

// Whether a node's symbol is in the grammar's symbol class; codes beyond 16 bits are in none.
bool NodeSymbolInClass(int classNumber, uint32_t symbol);
