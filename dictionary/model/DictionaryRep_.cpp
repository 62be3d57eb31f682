// The one instantiation of the abstract dictionary representation.
#include "dictionary/model/DictionaryRep_.h"

template class DictionaryRep_<Entry_EX>;
