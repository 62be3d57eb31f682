// The rules of a sentence's part-of-speech settings: which grammar symbols a setting allows and
// how a new setting merges with those already made on the sentence.
#pragma once

#include <cstdint>
#include <vector>

#include "core/records/POSSetting.h"
#include "translator/sentence/SentenceWord.h"

// Setting codes beyond the single parts of speech (1 to 6) and the phrases (65 to 69).
inline constexpr uint16_t kPOSGroupCode = 129;
inline constexpr uint16_t kPOSRemoveCode = 130;  // as an added setting: remove the same span's

// Results of AddPOSSetting.
inline constexpr uint16_t kPOSSettingAccepted = 0;
inline constexpr uint16_t kPOSSettingNestsWordLevel = 131;  // a word-level setting would nest
inline constexpr uint16_t kPOSSettingCrosses = 132;         // the spans cross

// The whole code between 1 and 6: a literal-flagged code is not word-level.
bool IsWordLevelPOSCode(uint16_t code);

// Whether a setting of this code lets the grammar symbol stand on its span: by the classes of
// the code's low byte (nouns, verbs, adjectives, adverbs, auxiliaries, conjunctions and the
// phrase classes); a group allows every symbol below 14999; anything else allows nothing.
bool POSSettingAllows(uint16_t code, uint16_t symbol);

enum class POSSpanRelation { Inside, Crossing, Disjoint, Same, Contains };

// How the span of s lies against the span of e (ends exclusive).
POSSpanRelation ComparePOSSpans(const POSSetting& s, const POSSetting& e);

// Merges s into settings after fitting its span to the words (see SentenceState::AddPOSSetting).
// On a conflict the list is unchanged and *result is the conflicting setting.
uint16_t MergePOSSetting(std::vector<POSSetting>& settings, const std::vector<SentenceWord>& words,
                         POSSetting s, POSSetting* result);
