// Entries guessed for words that no dictionary knows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/NotSupportedOnDictionary.h"
#include "dictionary/composite/RewritingDictionary_EX_Rep.h"
#include "dictionary/unknown/SurfaceFormTranslation.h"
#include "dictionary/unknown/UnknownWordEntries.h"
#include "support/EntryDump.h"
#include "support/TestEntryBuilder.h"

namespace {

using Texts = std::vector<std::string>;

// "headword: dump of the fine part of speech" for each paraphrase made, in order.
Texts Describe(const std::vector<Paraphrase_EX>& made) {
  Texts texts;
  for (const Paraphrase_EX& paraphrase : made) {
    // The headword comes from the entry that holds this fine part of speech, so it shows the
    // spelling the guess was stored under, which may differ in case from the word passed in.
    const FinePOS_EX form = paraphrase.GetFinePOS();
    texts.push_back(Entry_EX(form.GetRep()).GetHeadword() + ": " + DumpFinePOS(form));
  }
  return texts;
}

// The dumps without the code strings, which the grammar-code tests cover: "headword symbol p".
Texts Brief(const std::vector<Paraphrase_EX>& made) {
  Texts texts;
  for (const Paraphrase_EX& paraphrase : made) {
    const FinePOS_EX form = paraphrase.GetFinePOS();
    // One entry can hold several fine parts of speech, so the symbol and the p-value are read at
    // the form's own index. In an entry with five guesses, a fixed index would describe the same
    // guess five times.
    EntryRep_EX& rep = *form.GetRep();
    texts.push_back(Entry_EX(form.GetRep()).GetHeadword() + " " +
                    GrammarSymbolName(rep.GetGrammarSymbol(form.GetIndex())) + " " +
                    std::to_string(rep.GetPValue(form.GetIndex(), /*second=*/false)) + " " +
                    paraphrase.GetTranslationInflection(0));
  }
  return texts;
}

// The guesses carry this marker in place of a translation. ExpandSurfaceFormTranslation later puts
// the word itself there, so the stored entries need no text of their own.
constexpr const char* kSurface = "zxqUSE_SURFACE_FORM";

TEST(UnknownWordEntries, ACapitalisedWordEndingInSGetsItsGuesses) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  std::vector<Paraphrase_EX> made;
  DeriveCodesForUnknownWord(made, "Zorbles", /*noSuffixClasses=*/false, dictionary);
  // The order is part of the expectation: the guesses from the ending come first, under the
  // lower-case headword, and the proper noun comes last under the word as written. The checks
  // below rely on this when they take made[0] and made[5].
  EXPECT_EQ(Brief(made), (Texts{
                             std::string("zorbles N 616 ") + kSurface,
                             std::string("zorbles VI01 -10241 ") + kSurface,
                             std::string("zorbles VT01 -10241 ") + kSurface,
                             std::string("zorbles ADJ -12288 ") + kSurface,
                             std::string("zorbles ADV -16385 ") + kSurface,
                             std::string("Zorbles N -815 ") + kSurface,
                         }));
  // One entry under the lower-case form with five fine parts of speech, one under the word as
  // written with the proper noun; second p-values are 0.
  const std::vector<Entry_EX> entries = CollectAll(dictionary.Lookup("zorbles"));
  // A lookup of the lower-case form finds both spellings. The assertion stops the test here if it
  // does not, since the next line indexes both entries.
  ASSERT_EQ(entries.size(), 2u);
  // The two dump sizes are added so that the order of the entries does not matter. The 2 matches
  // the two entries, the 6 the five guesses plus the proper noun.
  EXPECT_EQ(DumpEntry(entries[0]).size() + DumpEntry(entries[1]).size(), 2u + 6u);
  EXPECT_EQ(Describe(made)[0],
            std::string("zorbles: N CCCC1101110M01_/000000000000000/________________________ "
                        "p=616,0 [") +
                kSurface + "]");
  EXPECT_EQ(Describe(made)[5],
            std::string("Zorbles: N CCCC1110120U001/014000000000000/_____________0__1_______ "
                        "p=-815,0 [") +
                kSurface + "<townname personname product>]");
  // The translation core writes the word itself for the marker.
  EXPECT_EQ(ExpandSurfaceFormTranslation(made[5].GetTranslationInflection(0), "Zorbles"),
            "Zorbles");
}

// AddSuffixClassEntries is called directly, so "ZORBING" gets no proper noun although it begins
// with a capital. It also shows that the ending is recognised in capitals and that the entry is
// stored in lower case.
TEST(UnknownWordEntries, EndingGroups) {
  const struct {
    const char* word;
    Texts symbols;  // "headword symbol p" without the translation
  } cases[] = {
      {"zorbings",
       {"zorbings N 616", "zorbings VI01 -10241", "zorbings VT01 -10241", "zorbings ADJ -12288",
        "zorbings ADV -16385"}},  // "s" before "ing"
      {"zorbed",
       {"zorbed N -3119", "zorbed VI01 -2048", "zorbed VT01 -2048", "zorbed VI01 -815",
        "zorbed VT01 -815", "zorbed ADJ -2665", "zorbed ADV -12288"}},
      {"ZORBING",
       {"zorbing N -1071", "zorbing VI01 -2048", "zorbing VT01 -2048", "zorbing VI01 -815",
        "zorbing VT01 -815", "zorbing ADJ -2665", "zorbing ADV -12288"}},
      {"zorbly",
       {"zorbly N -1071", "zorbly VI01 -1071", "zorbly VT01 -1071", "zorbly ADJ -1071",
        "zorbly ADV -455"}},
      {"zorb",
       {"zorb N -94", "zorb VI01 -10241", "zorb VT01 -10241", "zorb ADJ -16385",
        "zorb ADV -16385"}},
  };
  for (const auto& c : cases) {
    // Each word starts with an empty dictionary, so the count of entries at the end of the loop
    // covers this word alone.
    Dictionary_EX dictionary = MakeTemporaryDictionary();
    std::vector<Paraphrase_EX> made;
    AddSuffixClassEntries(made, c.word, dictionary);
    Texts brief = Brief(made);
    // This cuts the translation off at the last blank, which works because the marker has no blank
    // in it: "zorb N -94 zxqUSE_SURFACE_FORM" becomes "zorb N -94".
    for (std::string& text : brief) text.resize(text.rfind(' '));
    EXPECT_EQ(brief, c.symbols) << c.word;
    // All in one entry.
    EXPECT_EQ(CollectAll(dictionary.Lookup(c.word)).size(), 1u) << c.word;
  }
}

TEST(UnknownWordEntries, WithoutSuffixClasses) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  std::vector<Paraphrase_EX> made;
  // The flag switches off the guesses from the ending, and a lower-case word gets no proper noun,
  // so nothing is left to add. The dictionary must not keep an empty entry for it either.
  DeriveCodesForUnknownWord(made, "zorbles", /*noSuffixClasses=*/true, dictionary);
  EXPECT_TRUE(made.empty());
  EXPECT_TRUE(dictionary.Lookup("zorbles").AtEnd());
  // The proper noun does not depend on the flag: the capital alone is enough for it.
  DeriveCodesForUnknownWord(made, "Zorble", /*noSuffixClasses=*/true, dictionary);
  EXPECT_EQ(Brief(made), (Texts{std::string("Zorble N -815 ") + kSurface}));
  // A null word adds nothing and does not clear the vector. The one element counted is the
  // "Zorble" noun of the call before, as the results of each call are appended.
  DeriveCodesForUnknownWord(made, nullptr, false, dictionary);
  EXPECT_EQ(made.size(), 1u);
}

TEST(UnknownWordEntries, ANameInsideASentenceIsSingularWhateverItsEnding) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  std::vector<Paraphrase_EX> made;
  AddSingularNameEntry(made, "Zorbles", dictionary);
  ASSERT_EQ(made.size(), 1u);
  // DeriveCodesForUnknownWord gives the same word a noun whose codes begin with CCCC. Here they
  // begin with SSSC, while the p-value of -815 and the translation stay the same.
  EXPECT_EQ(Describe(made)[0],
            std::string("Zorbles: N SSSC1112110U00_/014000000000000/_____________0__1_______ "
                        "p=-815,0 [") +
                kSurface + "<townname personname product>]");
  AddSingularNameEntry(made, nullptr, dictionary);
  EXPECT_EQ(made.size(), 1u);
}

TEST(UnknownWordEntries, DerivationTemplatesComeFirstAndStopTheSuffixClasses) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  std::vector<Paraphrase_EX> made;
  // The flag allows guesses from the ending, so their absence below is due to the template that
  // matched.
  DeriveCodesForUnknownWord(made, "McZorble", /*noSuffixClasses=*/false, dictionary);
  // The "Mac" template, then the proper noun; no ending guesses.
  ASSERT_EQ(made.size(), 2u);
  // The template's noun has the same value, 10856, for both p-values, whereas the other guesses
  // described in these tests have 0 as the second. Its translation is the word itself and not the
  // marker.
  EXPECT_EQ(Describe(made)[0],
            "McZorble: N SSSC1112120100_/014000000000000/_____________0__1_______ "
            "p=10856,10856 [{McZorble}<personname>]");
  EXPECT_EQ(Brief(made)[1], std::string("McZorble N -815 ") + kSurface);
  // A word no template fits gets nothing from them.
  std::vector<Paraphrase_EX> none;
  // The return value tells the caller whether a template matched. On false the vector is left as
  // it was.
  EXPECT_FALSE(AddDerivationTemplateEntries(none, "zorble", dictionary));
  EXPECT_TRUE(none.empty());
}

TEST(UnknownWordEntries, CodedEntriesWithinOneStep) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  std::vector<Paraphrase_EX> made;
  // The set is shared by all the calls of this step. With a new set for each call, the second
  // "N_GENERIC" would not be known as used.
  UsedRowSet used;
  AddCodedEntry(made, "zorb", "N_GENERIC", dictionary, used);
  AddCodedEntry(made, "zorb", "N_GENERIC", dictionary, used);  // the row is used
  AddCodedEntry(made, "zorb", "NO_SUCH_ROW", dictionary, used);
  // "N_LY" and "N_IC" would give the guess "N_GENERIC" gave: same symbol, codes and
  // translation code.
  AddCodedEntry(made, "zorb", "N_LY", dictionary, used);
  AddCodedEntry(made, "zorb", "N_IC", dictionary, used);
  // This row gives a noun too, but its p-value is 616 and not -94, so it is no repetition of the
  // first guess and is kept.
  AddCodedEntry(made, "zorb", "N_S", dictionary, used);
  EXPECT_EQ(Brief(made),
            (Texts{std::string("zorb N -94 ") + kSurface, std::string("zorb N 616 ") + kSurface}));
  // The five calls above leave two used rows, as many as there are entries made. Neither the
  // unknown name nor the rows dropped as repetitions add to the count.
  EXPECT_EQ(used.count(), 2u);
  // CreateCodedEntry hands its paraphrase back instead of appending it, and takes a translation
  // from the caller, which replaces the marker.
  const std::optional<Paraphrase_EX> own =
      CreateCodedEntry("zorb", "zorbo", "adv.", dictionary, used);
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->GetTranslationInflection(0), "zorbo");
}

TEST(UnknownWordEntries, AReadOnlyDictionaryRefuses) {
  Dictionary_EX wrapped = MakeTemporaryDictionary();
  const Dictionary_EX rewriting = MakeRewritingDictionary(wrapped);
  std::vector<Paraphrase_EX> made;
  // "Zorbles" would get six guesses from a writable dictionary. The refusal must reach the caller
  // as an exception, with no paraphrase left in the vector.
  EXPECT_THROW(DeriveCodesForUnknownWord(made, "Zorbles", false, rewriting),
               NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_TRUE(made.empty());
}

TEST(SurfaceFormTranslation, TheMarkerStandsForTheWord) {
  EXPECT_EQ(ExpandSurfaceFormTranslation(kSurface, "Zorbles"), "Zorbles");
  // Text after the marker is kept, so a translation may add a note to the word.
  EXPECT_EQ(ExpandSurfaceFormTranslation(std::string(kSurface) + " (nombre)", "Zorbles"),
            "Zorbles (nombre)");
  EXPECT_EQ(ExpandSurfaceFormTranslation("casa", "house"), "casa");
  // The beginning of the marker is not enough: an incomplete marker is ordinary text and comes
  // back unchanged.
  EXPECT_EQ(ExpandSurfaceFormTranslation("zxqUSE_SURFACE", "house"), "zxqUSE_SURFACE");
}

}  // namespace
