// The dictionary that the English stages look words up in: the job's dictionaries, each wrapped
// so that inflected and differently cased forms find their entries, looked up as one.
#pragma once

#include <memory>
#include <vector>

#include "core/model/Dictionary_EX.h"

// A composite over each dictionary wrapped by MakeRewritingDictionary, in vector order. Its
// special-word capabilities judge a word by every member; without dictionaries it answers none.
Dictionary_EX MakeCompositeLookupDictionary(const std::vector<Dictionary_EX>& dictionaries);

class LookupMemo;
// The same, answering the texts that the memo has from it and adding what lookups find to it.
Dictionary_EX MakeCompositeLookupDictionary(const std::vector<Dictionary_EX>& dictionaries,
                                            std::shared_ptr<LookupMemo> memo);
