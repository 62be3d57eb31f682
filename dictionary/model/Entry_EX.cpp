// The operations of the entry handle, forwarded to the abstract entry representation.
#include "core/model/Entry_EX.h"

#include "core/model/DictionaryHandleForwarding.h"
#include "dictionary/model/EntryRep_EX.h"

Dictionary_EX Entry_EX::GetDictionary() const { return GetRep()->GetDictionary(); }

std::string Entry_EX::GetHeadword() const { return ReadHeadword(*GetRep()); }
