// The one instantiation of the abstract entry representation.
#include "dictionary/model/EntryRep_LangPair_.h"

template class EntryRep_LangPair_<Entry_EX>;
