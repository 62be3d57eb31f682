// Test support: a text dump of an entry read through the dictionary model, one line per fine part
// of speech and per paraphrase, so that tests compare whole entries and show what differs.
#pragma once

#include <string>

#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"

// Everything the model answers about the entry, its fine parts of speech (with their CF groups
// and features) and their paraphrases (with every rendering field for the dictionary's current
// user value and the forms of keys 0 to 3). Named apart from the shorter DumpEntry of
// support/EntryDump.h: both live in one test binary.
std::string DumpWholeEntry(const Entry_EX& entry);

// DumpWholeEntry of every entry in the dictionary's order.
std::string DumpDictionary(const Dictionary_EX& dictionary);
