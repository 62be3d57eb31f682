// The vocabulary of the user-dictionary entry schema: part-of-speech names, the inflection names
// of each part of speech on either side, semantic slot names, and how a slot's semantic atoms are
// kept as one text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The eight part-of-speech names, in the schema's order: "Noun", "Verb", "Adjective", "Adverb",
// "Preposition", "Conjunction", "Prepositional Phrase", "Special".
const std::vector<std::u16string>& EntryPOSNames();

// Names are compared exactly (letter case included). A name outside the table gives no names.
// The first name of a list is the base form.
std::vector<std::u16string> SourceInflectionNamesForPOS(std::u16string_view posName);
std::vector<std::u16string> TranslationInflectionNamesForPOS(std::u16string_view posName);
// "1" to "3", as many as the source part of speech has slots.
std::vector<std::u16string> SemanticSlotNamesForPOS(std::u16string_view sourcePosName);

// The text kept for an empty list of atoms.
inline constexpr char16_t kAutomaticSemantics[] = u"automatic";

// Splits at ASCII white space; a token "automatic" anywhere makes the list empty. Each token is
// widened from code page 1252.
std::vector<std::u16string> SemanticAtomsFromText(const char* text);
// The atoms joined by single spaces; "automatic" for an empty list.
std::u16string SemanticAtomsToText(const std::vector<std::u16string>& atoms);
