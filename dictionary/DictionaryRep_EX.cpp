// Out-of-line anchor of the abstract representation of entry-holding dictionaries.
#include "dictionary/DictionaryRep_EX.h"

DictionaryRep_EX::~DictionaryRep_EX() = default;
