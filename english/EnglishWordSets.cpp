// The fixed English word sets, as constant tables.
#include "english/EnglishWordSets.h"

#include <algorithm>
#include <array>

#include "core/text/StringUtilities.h"

namespace {

// The endings that an apostrophe after a sentence mark joins ("U.S.'s").
constexpr std::array<std::u16string_view, 7> kContractionTails = {u"ve", u"t", u"s", u"re",
                                                                  u"m",  u"ll", u"d"};

// Words that number a heading ("Chapter 3.", "Sec. 3.").
constexpr std::array<std::u16string_view, 13> kHeadingWords = {
    u"act",  u"book",    u"bk",   u"chapter", u"chapt", u"chap",  u"part",
    u"pt",   u"section", u"sect", u"sec",     u"volume", u"vol"};

// Abbreviations that a number follows without ending the sentence ("fig. 3").
constexpr std::array<std::u16string_view, 43> kAbbreviations = {
    u"no",   u"nos",  u"fig",  u"figs", u"a.d",   u"b.c",  u"Op",  u"Dist", u"Rte",
    u"Vol",  u"Sec",  u"eq",   u"eqn",  u"eqns",  u"Jan",  u"Feb", u"Mar",  u"Apr",
    u"Jun",  u"Jul",  u"Aug",  u"Sep",  u"Sept",  u"Oct",  u"Nov", u"Dec",  u"Mon",
    u"M",    u"Tues", u"Tue",  u"Tu",   u"Wed",   u"W",    u"Thurs", u"Thur", u"Thu",
    u"Th",   u"Fri",  u"F",    u"Sat",  u"Sa",    u"Sun",  u"Su"};

// Entries carry no final period, so the word has to be passed without it: "Mr" matches, "Mr." does
// not. Case counts as well, and "mr" fails.
constexpr std::array<std::u16string_view, 7> kTitles = {u"Mr",   u"Mrs",   u"Ms", u"Prof",
                                                        u"Profs", u"vs", u"v"};

// Matched with case, so "Inc" is a suffix but "INC" and "inc" are not.
constexpr std::array<std::u16string_view, 6> kCompanySuffixes = {u"Co",  u"Cos", u"Inc",
                                                                 u"Pty", u"Ltd", u"Corp"};

// Words that go on a company's name after its suffix ("Acme Inc. Vice President").
constexpr std::array<std::u16string_view, 5> kCompanyContinuations = {
    u"International", u"Vice", u"Chairman", u"Chief", u"President"};

// The whole text has to be the one character; a bullet with anything attached does not match.
constexpr std::array<std::u16string_view, 2> kBulletTexts = {u"\u2022", u"\u00B7"};

// The declared size of a table must equal its number of entries. A larger size would leave empty
// views at the end, and an empty word would then match in both lookups.
template <std::size_t N>
bool ContainsNoCase(const std::array<std::u16string_view, N>& words, std::u16string_view word) {
  return std::any_of(words.begin(), words.end(), [word](std::u16string_view listed) {
    return EqualsNoCaseAsciiWide(listed, word);
  });
}

// For lists where capitals tell the listed word from an ordinary one, such as "Chief" and "chief".
template <std::size_t N>
bool ContainsExactly(const std::array<std::u16string_view, N>& words, std::u16string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

// The spans point into constant tables that last as long as the program, so callers may keep them.
std::span<const std::u16string_view> ContractionTails() { return kContractionTails; }
std::span<const std::u16string_view> HeadingWords() { return kHeadingWords; }
std::span<const std::u16string_view> Abbreviations() { return kAbbreviations; }
std::span<const std::u16string_view> Titles() { return kTitles; }
std::span<const std::u16string_view> CompanySuffixes() { return kCompanySuffixes; }
std::span<const std::u16string_view> CompanyContinuations() { return kCompanyContinuations; }
std::span<const std::u16string_view> BulletTexts() { return kBulletTexts; }

bool IsContractionTail(std::u16string_view word) { return ContainsNoCase(kContractionTails, word); }
bool IsHeadingWordText(std::u16string_view word) { return ContainsNoCase(kHeadingWords, word); }
// Ignoring case makes ordinary words match too: "sat", "sun" and "no" all pass. A match alone
// therefore does not show an abbreviation, and the caller has to look at what follows. Inner
// periods belong to the entry, so "A.D" matches "a.d" but "AD" does not.
bool IsAbbreviation(std::u16string_view word) { return ContainsNoCase(kAbbreviations, word); }
bool IsTitle(std::u16string_view word) { return ContainsExactly(kTitles, word); }
bool IsCompanySuffix(std::u16string_view word) { return ContainsExactly(kCompanySuffixes, word); }
// "Vice" passes and "vice" does not, so a lower-case word after a suffix is not taken as part of
// the name.
bool IsCompanyContinuation(std::u16string_view word) {
  return ContainsExactly(kCompanyContinuations, word);
}
bool IsBulletText(std::u16string_view text) { return ContainsExactly(kBulletTexts, text); }
