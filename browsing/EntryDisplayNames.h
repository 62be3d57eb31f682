// How the stored codes of a compiled-dictionary entry read in browsing: part-of-speech and
// sub-part-of-speech names of a grammar code, the inflection names that select an inflected form
// by its form letters, the text of a form with its particles, and translation genders.
#pragma once

#include "platform/Bstr.h"

#include <cstdint>
#include <string>
#include <string_view>

// The wildcard inflection name that every part of speech accepts.
inline constexpr char16_t kMatchAnyInflection[] = u"Match Any Inflection";

// The POS name of a grammar code (e.g. "VT07" "Verb") and, when subPos is given, its sub-POS
// name ("Transitive/Particle"; "Unknown" when the code has none). prepositionCodes is the second
// code string of the fine POS, or null; only "PREP" codes read it ('1' at position 3 Adjectivish,
// else at 4 Adverbish). Codes outside the table read "Special".
void GrammarCodeToPOSNames(std::string_view code, std::u16string& pos, std::u16string* subPos,
                           const char* prepositionCodes);
std::u16string POSNameForGrammarCode(std::string_view code);

// Whether an inflected-form record whose form letters (its first code string) are formLetters is
// listed under the inflection name. Skipped records are the caller's to leave out.
bool InflectionNameSelectsForm(std::u16string_view inflectionName, std::string_view formLetters);

// Whether the part of speech offers the inflection name ("Match Any Inflection" always).
bool POSAcceptsSourceInflection(std::u16string_view posName, std::u16string_view inflectionName);

// The form's headword (code page 1252) and, for a verb code (one starting with 'V') or "ADJ04",
// "ADJ05", "ADJ06", each non-empty particle after a space with its underscores turned to spaces.
std::u16string FormTextWithParticles(const std::string& headword, std::string_view grammarCode,
                                     std::string_view particle, std::string_view secondParticle);

// "Masculine" or "Feminine" by bit 0 of the form code for a noun or adjective, else "Unknown".
std::u16string TranslationGenderName(std::u16string_view posName, uint32_t formCode);

// A new BSTR of the text converted from code page 1252 (falling back to the system code page).
// Null text gives an empty BSTR.
platform::BSTR NarrowToBSTR1252(const char* text);
