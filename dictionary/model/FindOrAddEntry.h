// The entry of a word in an editable dictionary, made when the dictionary has none.
#pragma once

#include <string>

#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"

// Looks the word up with the dictionary's own lookup and returns the first entry, in lookup
// order, whose headword equals the word byte for byte and in length; otherwise adds an entry
// with the word as headword. So "Cat" and "cat" get two entries even where lookups ignore case.
// The dictionary must accept AddEntry (else its refusal propagates). An entry that is the same
// entry as except (when given) is passed over, as if it were not there.
Entry_EX FindOrAddEntry(Dictionary_EX dictionary, const std::string& word,
                        const Entry_EX* except = nullptr);
