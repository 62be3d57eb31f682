// Out-of-line anchor of the abstract representation of entry-holding dictionaries.
#include "dictionary/model/DictionaryRep_EX.h"

DictionaryRep_EX::~DictionaryRep_EX() = default;
