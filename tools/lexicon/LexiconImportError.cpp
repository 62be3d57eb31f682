// Out-of-line anchor of the import error's vtable.
#include "tools/lexicon/LexiconImportError.h"

LexiconImportError::~LexiconImportError() = default;
