// The fixed English word sets that the quote closer and the sentence-end rules consult.
#pragma once

#include <span>
#include <string_view>

// Each list in its fixed order; the Is... tests say how a word is compared with it.
std::span<const std::u16string_view> ContractionTails();       // "ve", "t", "s", ...
std::span<const std::u16string_view> HeadingWords();           // "act", "book", "chapter", ...
std::span<const std::u16string_view> Abbreviations();          // "no", "fig", "Jan", ...
std::span<const std::u16string_view> Titles();                 // "Mr", "Mrs", "vs", ...
std::span<const std::u16string_view> CompanySuffixes();        // "Co", "Inc", "Ltd", ...
std::span<const std::u16string_view> CompanyContinuations();   // "International", "Vice", ...
std::span<const std::u16string_view> BulletTexts();            // U+2022, U+00B7

// Compared ignoring ASCII case.
bool IsContractionTail(std::u16string_view word);
bool IsHeadingWordText(std::u16string_view word);
bool IsAbbreviation(std::u16string_view word);
// Compared exactly.
bool IsTitle(std::u16string_view word);
bool IsCompanySuffix(std::u16string_view word);
bool IsCompanyContinuation(std::u16string_view word);
bool IsBulletText(std::u16string_view text);
