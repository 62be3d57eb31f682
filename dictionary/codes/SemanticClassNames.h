// The semantic class names of argument frames: a class's code is its position in the list.
#pragma once

#include "dictionary/codes/CodeAlphabet.h"

// 481 names; position 0, "<<BAD>>", is no class (its code ends a slot's code list). The classes
// are the semantic categories, in the same numbering.
extern const CodeAlphabet SemanticClassNames;
