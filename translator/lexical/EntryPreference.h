// Which of two readings the user's priorities and the job's dictionary preferences favour.
#pragma once

#include <cstdint>
#include <memory>

#include "core/model/FinePOS_EX.h"
#include "translator/DictionaryScoreTable.h"

class SentenceState;

// Positive when first is preferred, negative when second is, 0 when neither; either may be null
// (a present reading beats none). A class-5 reading beats every other class; a class-2 reading
// loses only to class 5; between two class-5 or class-2 readings the dictionary scores decide,
// the difference truncated toward zero, so one unit lower wins. Any other class of first loses.
// Classes 2 and 5 count as 0 unless honoured. Takes both readings and releases them.
int32_t CompareEntryPreference(std::unique_ptr<FinePOS_EX> first,
                               std::unique_ptr<FinePOS_EX> second, bool honourClass2,
                               bool honourClass5, const DictionaryScoreTable& scores);

// The same with the sentence's honoured priority classes and dictionary scores.
int32_t CompareEntryPreference(std::unique_ptr<FinePOS_EX> first,
                               std::unique_ptr<FinePOS_EX> second, const SentenceState& state);
