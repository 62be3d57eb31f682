// Find-or-add of a word's entry.
#include "dictionary/model/FindOrAddEntry.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"

Entry_EX FindOrAddEntry(Dictionary_EX dictionary, const std::string& word,
                        const Entry_EX* except) {
  if (word.size() > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("a headword cannot be longer than 4294967295 characters");
  }
  // An editable dictionary is asked directly: the handle's lookup would find nothing for words of
  // 256 characters or more and so add them again on every call. Other dictionaries rely on the
  // handle's length guard (and refuse the add anyway).
  ForwardIterator<Entry_EX> found =
      dictionary.GetRep()->IsEditable()
          ? dictionary.GetRep()->Lookup(word.data(), static_cast<uint32_t>(word.size()), nullptr)
          : dictionary.LookupString(word);
  for (; !found.AtEnd(); found.Advance()) {
    Entry_EX entry = found.Current();
    if (except != nullptr && entry.GetRep()->Equals(except->GetRep())) continue;
    if (entry.GetHeadword() == word) return entry;
  }
  return dictionary.GetRep()->AddEntry(word);
}
