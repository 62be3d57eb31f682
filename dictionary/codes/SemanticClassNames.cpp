// The semantic class list, shared with the semantic category table.
#include "dictionary/codes/SemanticClassNames.h"

#include "core/symbols/SemanticCategoryTable.h"

constinit const CodeAlphabet SemanticClassNames{SemanticCategoryNames, kSemanticCategoryCount};
