// The temporary dictionary: entry order, lookups, find-or-add, fine-POS fields, the learning
// interface and entries that outlive their dictionary.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/model/DictionaryLearningInterface_.h"
#include "core/handles/EmptyForwardIteratorRep_.h"
#include "core/handles/IteratorAtEnd.h"
#include "dictionary/model/DictionaryDestroyed.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/FindOrAddEntry.h"
#include "dictionary/codes/RegionalVariantTree.h"
#include "support/TestEntryBuilder.h"

namespace {

// Counts how often a lookup reports to its callback. The counter is public and is not reset, so a
// test compares running totals.
class CountsCalls : public MaybeAnyLongerCallback {
 public:
  void MaybeAnyLonger() override { ++calls; }
  int calls = 0;
};

// Walks the dictionary from its first entry to its end and keeps the spelling of each headword, so
// a test can check order and letter case in one comparison.
std::vector<std::string> AllHeadwords(const Dictionary_EX& dictionary) {
  std::vector<std::string> headwords;
  for (BidirectionalIterator<Entry_EX> it = dictionary.BeginEntries(); !it.AtEnd(); it.Advance()) {
    headwords.push_back(it.Current().GetHeadword());
  }
  return headwords;
}

using Learning = DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>;

// Pins the state of a new dictionary, then shows that its number and category mask can be changed.
TEST(TemporaryDictionary, StartsEmptyAndEditable) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  DictionaryRep_<Entry_EX>* rep = dictionary.GetRep();
  EXPECT_EQ(rep->GetDictionaryNumber(), 30001);
  EXPECT_TRUE(rep->GetCategoryMask().IsClear());
  EXPECT_EQ(dictionary.GetUserValue(), 0u);
  EXPECT_TRUE(rep->IsEditable());
  // With no entries the first position is also the end, so a loop that tests AtEnd before it reads
  // does nothing.
  EXPECT_TRUE(rep->BeginEntries() == rep->EndEntries());
  EXPECT_TRUE(rep->BeginEntries().AtBegin());

  rep->SetDictionaryNumber(30002);
  CategoryMask mask;
  // Feature numbers run from 1 to 80 in the source format, so this sets the last one, which a mask
  // that is one bit short would lose.
  mask.SetFeature(80);
  rep->SetCategoryMask(mask);
  EXPECT_EQ(rep->GetDictionaryNumber(), 30002);
  EXPECT_EQ(rep->GetCategoryMask(), mask);
}

// The order depends on the folded headword first and on the time of adding second, so the words
// are added out of order and in several spellings.
TEST(TemporaryDictionary, EntriesAreOrderedByFoldedHeadwordThenByAddition) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  // Ab, ab and AB all fold to "ab" and must keep the order in which they are added here. The byte
  // E4 is negative where char is signed, so a plain char comparison could put it before "a"
  // instead of last.
  for (const char* word : {"b", "\xE4", "abc", "Ab", "ab", "a", "AB"}) {
    dictionary.GetRep()->AddEntry(word);
  }
  // Only A-Z fold; bytes of 0x80 and above sort after ASCII; a prefix comes first.
  EXPECT_EQ(AllHeadwords(dictionary),
            (std::vector<std::string>{"a", "Ab", "ab", "AB", "abc", "b", "\xE4"}));

  // The end is a position after the last entry: one step back gives that entry, while reading at
  // the end itself throws.
  BidirectionalIterator<Entry_EX> it = dictionary.GetRep()->EndEntries();
  it.Retreat();
  EXPECT_EQ(it.Current().GetHeadword(), "\xE4");
  EXPECT_THROW(dictionary.GetRep()->EndEntries().Current(), IteratorAtEnd);
}

// A lookup folds case but needs the whole word. A prefix lookup folds case in the same way and
// also takes longer headwords.
TEST(TemporaryDictionary, LookupFindsEveryCaseCapitalisedFirst) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  dictionary.GetRep()->AddEntry("Bill");
  dictionary.GetRep()->AddEntry("bill");
  dictionary.GetRep()->AddEntry("billboard");

  EXPECT_EQ(HeadwordsOf(dictionary.Lookup("BILL")), (std::vector<std::string>{"Bill", "bill"}));
  EXPECT_EQ(HeadwordsOf(dictionary.Lookup("billboard")), std::vector<std::string>{"billboard"});
  // "bil" begins three headwords but equals none of them, so the exact lookup finds nothing.
  EXPECT_TRUE(dictionary.Lookup("bil").AtEnd());
  // The length given, not the terminator, bounds the key.
  EXPECT_EQ(HeadwordsOf(dictionary.GetRep()->Lookup("bills", 4, nullptr)).size(), 2u);

  EXPECT_EQ(HeadwordsOf(dictionary.LookupByPrefix("bi")),
            (std::vector<std::string>{"Bill", "bill", "billboard"}));
  // The prefix is folded too, and its fifth letter leaves out both spellings of "bill".
  EXPECT_EQ(HeadwordsOf(dictionary.LookupByPrefix("BILLB")), std::vector<std::string>{"billboard"});
  // A prefix longer than every headword must not match a headword that is itself the start of the
  // prefix.
  EXPECT_TRUE(dictionary.LookupByPrefix("billboards").AtEnd());
}

// The result of a lookup is fixed when the lookup is made. Later additions and removals change the
// dictionary but not a result that a caller already holds.
TEST(TemporaryDictionary, LookupResultsAreSnapshots) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  Entry_EX first = dictionary.GetRep()->AddEntry("word");
  dictionary.GetRep()->AddEntry("word");
  // Taken while two entries exist. One of them is removed and a third is added before the result
  // is read.
  ForwardIterator<Entry_EX> found = dictionary.Lookup("word");
  dictionary.GetRep()->RemoveEntry(first);
  dictionary.GetRep()->AddEntry("word");
  // A count of 2 alone could also come from a live view, which would show the second and third
  // entries, so the next line checks which entry comes first.
  EXPECT_EQ(CollectAll(found).size(), 2u);
  // Compares identity, because all three entries have the same headword. The removed entry is
  // still the current one, so the result keeps it alive.
  EXPECT_TRUE(found.Current().GetRep()->Equals(first.GetRep()));
}

// The callback must hear of each lookup, whether or not there is an entry to return.
TEST(TemporaryDictionary, LookupTellsTheCallbackEvenWhenEmpty) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  CountsCalls callback;
  EXPECT_TRUE(dictionary.Lookup("anything", &callback).AtEnd());
  EXPECT_EQ(callback.calls, 1);
  dictionary.GetRep()->AddEntry("anything");
  EXPECT_FALSE(dictionary.Lookup("anything", &callback).AtEnd());
  // A total of 2 means one call for each lookup, not one for each entry found.
  EXPECT_EQ(callback.calls, 2);
}

// Lookups treat CAT, cat and Cat as one word, so FindOrAddEntry has to compare the exact spelling
// among the results before it decides to add.
TEST(TemporaryDictionary, FindOrAddKeepsEachSpellingApart) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  Entry_EX upper = dictionary.GetRep()->AddEntry("CAT");
  Entry_EX lower = dictionary.GetRep()->AddEntry("cat");

  Entry_EX capitalised = FindOrAddEntry(dictionary, "Cat");
  // Returning either existing entry would attach the caller's data to the wrong spelling.
  EXPECT_FALSE(capitalised.GetRep()->Equals(upper.GetRep()));
  EXPECT_FALSE(capitalised.GetRep()->Equals(lower.GetRep()));
  // The new spelling goes after those that fold to the same word, like any other addition.
  EXPECT_EQ(AllHeadwords(dictionary), (std::vector<std::string>{"CAT", "cat", "Cat"}));

  // An exact spelling gives back the existing entry, both for one that was there from the start
  // and for the one just added.
  EXPECT_TRUE(FindOrAddEntry(dictionary, "cat").GetRep()->Equals(lower.GetRep()));
  EXPECT_TRUE(FindOrAddEntry(dictionary, "Cat").GetRep()->Equals(capitalised.GetRep()));
  EXPECT_EQ(AllHeadwords(dictionary).size(), 3u);

  // Words longer than any lookup through the handle are found too, not added again.
  const std::string longWord(300, 'x');
  Entry_EX added = FindOrAddEntry(dictionary, longWord);
  // Checked by identity, since a second entry with the same 300 letters would look the same by its
  // headword.
  EXPECT_TRUE(FindOrAddEntry(dictionary, longWord).GetRep()->Equals(added.GetRep()));
}

// AddEntry uses the last lookup's position as a hint; the order must be the one a plain insert
// gives, whatever was looked up before.
TEST(TemporaryDictionary, AddingAfterALookupKeepsTheOrder) {
  // Starts with gaps between the words, so a lookup can leave its position before, at or after the
  // place where the next word belongs.
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  for (const char* word : {"b", "d", "f"}) dictionary.GetRep()->AddEntry(word);
  // Each step pairs a lookup with an addition. In the first the remembered place is the right one.
  // In the third, looking up "a" points to the front while "g" belongs at the end, and the fourth
  // has it the other way round. Adding "C" after looking up "c" checks that an equal word still
  // goes behind the existing one.
  const struct {
    const char* lookedUp;
    const char* added;
  } steps[] = {{"c", "c"}, {"c", "C"}, {"a", "g"}, {"z", "a"}, {"e", "E"}, {"e", "e"}};
  for (const auto& step : steps) {
    // The result is dropped on purpose: the lookup is made only for the position it leaves behind.
    dictionary.Lookup(step.lookedUp);
    dictionary.GetRep()->AddEntry(step.added);
  }
  EXPECT_EQ(AllHeadwords(dictionary),
            (std::vector<std::string>{"a", "b", "c", "C", "d", "E", "e", "f", "g"}));

  // Removing the entry at the remembered position forgets the position.
  Entry_EX d = dictionary.Lookup("d").Current();
  dictionary.GetRep()->RemoveEntry(d);
  // The last lookup was for "d", whose entry is now gone. The addition must not use that position,
  // and "D" has to land between "C" and "E".
  dictionary.GetRep()->AddEntry("D");
  EXPECT_EQ(AllHeadwords(dictionary),
            (std::vector<std::string>{"a", "b", "c", "C", "D", "E", "e", "f", "g"}));
}

// Finding and removing work on the entry itself and not on its headword, which is why both
// dictionaries hold the same word.
TEST(TemporaryDictionary, FindAndRemoveByIdentity) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  Dictionary_EX other = MakeTemporaryDictionary();
  Entry_EX mine = dictionary.GetRep()->AddEntry("word");
  Entry_EX theirs = other.GetRep()->AddEntry("word");

  // An entry of another dictionary gives the end position, even though an entry with the same
  // headword exists here.
  EXPECT_TRUE(dictionary.GetRep()->FindEntry(theirs) == dictionary.GetRep()->EndEntries());
  // Removing an entry that this dictionary does not hold does nothing: it neither throws nor takes
  // out the one that shares its headword.
  dictionary.GetRep()->RemoveEntry(theirs);
  EXPECT_EQ(AllHeadwords(dictionary).size(), 1u);

  BidirectionalIterator<Entry_EX> found = dictionary.GetRep()->FindEntry(mine);
  // The next line reads the current entry, which throws at the end position.
  ASSERT_FALSE(found.AtEnd());
  EXPECT_TRUE(found.Current().GetRep()->Equals(mine.GetRep()));

  dictionary.GetRep()->RemoveEntry(mine);
  EXPECT_TRUE(AllHeadwords(dictionary).empty());
  // The entry lives on in its handle and still knows its dictionary.
  EXPECT_EQ(mine.GetHeadword(), "word");
  // Removal takes the entry out of the list but leaves its link to the dictionary, which still
  // exists here.
  EXPECT_EQ(mine.GetDictionary().GetSharedRep(), dictionary.GetSharedRep());
}

// CopyHeadword fills exactly the number of bytes it is given: the headword first, then zeros for
// what is left.
TEST(TemporaryDictionary, HeadwordCopies) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  Entry_EX entry = dictionary.GetRep()->AddEntry("word");
  EXPECT_EQ(entry.GetRep()->GetHeadwordLength(), 4u);

  char exact[4];
  entry.GetRep()->CopyHeadword(exact, 4);
  EXPECT_EQ(std::string(exact, 4), "word");  // no room, so no terminator

  char padded[8];
  // Marks every byte, so the test can tell a written zero from a byte that was not touched.
  std::memset(padded, '#', sizeof padded);
  entry.GetRep()->CopyHeadword(padded, 7);
  // The limit of 7 gives the four letters and three zeros, and the eighth byte keeps its mark.
  // Both strings are built with an explicit length, because a C string would end at the first
  // zero.
  EXPECT_EQ(std::string(padded, 8), std::string("word\0\0\0#", 8));
}

// A new fine part of speech goes to the front of the entry's list, with all its fields at zero or
// empty.
TEST(TemporaryDictionary, NewFinePOSesComeFirstAndStartEmpty) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  Entry_EX entry = dictionary.GetRep()->AddEntry("run");
  EntryRep_EX* rep = entry.GetRep();
  FinePOS_EX first = rep->AddFinePOS();
  FinePOS_EX second = rep->AddFinePOS();

  std::vector<FinePOS_EX> all = CollectAll(rep->GetFinePOSes());
  ASSERT_EQ(all.size(), 2u);
  // Compares records, since both are still blank and could not be told apart by their fields.
  EXPECT_TRUE(SameRecord(all[0], second));
  EXPECT_TRUE(SameRecord(all[1], first));

  // The entry's methods take the index of a record, not the handle, so the index is fetched once
  // and used for all the reads below.
  const uint32_t fp = first.GetIndex();
  EXPECT_EQ(rep->GetGrammarSymbol(fp), 0);
  EXPECT_FALSE(rep->IsPrimed(fp) || rep->GetLexicalFlag(fp) || rep->IsBlocked(fp) ||
               rep->IsHidden(fp) || rep->CannotBeginSent(fp) || rep->CannotEndSent(fp) ||
               rep->CannotBeginAndEndSent(fp));
  EXPECT_EQ(rep->GetPriority(fp), 0);
  EXPECT_EQ(rep->GetPValue(fp, false), 0);
  EXPECT_EQ(rep->GetPValue(fp, true), 0);
  EXPECT_EQ(rep->GetCodes(fp), FinePOSCodes());
  EXPECT_EQ(rep->GetFeatureCount(fp), 0u);
  EXPECT_TRUE(rep->GetParaphrases(fp).AtEnd());
  // Without a link, a record is its own base. Code that goes through the base therefore needs no
  // special case for a record outside any group.
  EXPECT_TRUE(SameRecord(rep->GetCFBase(fp), first));
}

// Writes the ends of the value ranges and a mixed set of flags, to show that no field spills into
// another.
TEST(TemporaryDictionary, FinePOSFieldsRoundTrip) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  Entry_EX entry = dictionary.GetRep()->AddEntry("run");
  EntryRep_EX* rep = entry.GetRep();
  const uint32_t fp = rep->AddFinePOS().GetIndex();

  // Grammar symbols are signed here, and a negative one must come back unchanged.
  rep->SetGrammarSymbol(fp, -2);
  rep->SetPrimed(fp, true);
  rep->SetLexicalFlag(fp, true);
  rep->SetHidden(fp, true);
  rep->SetCannotEndSent(fp, true);
  // The last argument selects one of two separate values, so the two ends of the 16-bit range can
  // be stored side by side.
  rep->SetPValue(fp, -32768, false);
  rep->SetPValue(fp, 32767, true);
  EXPECT_EQ(rep->GetGrammarSymbol(fp), -2);
  EXPECT_TRUE(rep->IsPrimed(fp) && rep->GetLexicalFlag(fp) && rep->IsHidden(fp) &&
              rep->CannotEndSent(fp));
  // The flags that were not set must stay off, which would fail if two flags shared a bit.
  EXPECT_FALSE(rep->CannotBeginSent(fp) || rep->CannotBeginAndEndSent(fp) || rep->IsBlocked(fp));
  EXPECT_EQ(rep->GetPValue(fp, false), -32768);
  EXPECT_EQ(rep->GetPValue(fp, true), 32767);

  // Each code string keeps at most 24 characters.
  FinePOSCodes codes;
  // Fills all the code fields, including the place of each terminator. SetCodes therefore has to
  // cut the strings itself and cannot rely on finding an end.
  std::memset(codes.fields, 'x', sizeof codes.fields);  // no terminators at all
  codes.Set(1, "SSSC1101110M0__");
  rep->SetCodes(fp, &codes);
  const FinePOSCodes stored = rep->GetCodes(fp);
  // Field 0 was all x with no end, and it comes back as its first 24 characters.
  EXPECT_EQ(stored.Get(0), std::string(24, 'x'));
  EXPECT_EQ(rep->GetCodesPointer(fp)->Get(1), "SSSC1101110M0__");
  // Index 24 is the byte after the last character that is kept, where the stored copy must put its
  // own terminator.
  EXPECT_EQ(rep->GetCodesPointer(fp)->fields[2][24], '\0');
  // A null pointer is refused with an exception and does not mean "clear the codes".
  EXPECT_THROW(rep->SetCodes(fp, nullptr), std::invalid_argument);
}

// Out-of-range priorities are not refused: the low four bits are kept and read as a signed number
// from -8 to 7.
TEST(TemporaryDictionary, PriorityKeepsFourBitsReadAsSigned) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  Entry_EX entry = dictionary.GetRep()->AddEntry("run");
  const uint32_t fp = entry.GetRep()->AddFinePOS().GetIndex();
  // For example, 9 is 1001 in binary, and as a signed four-bit number that is 9 - 16 = -7. For 16
  // the low four bits are all zero, so it reads as 0.
  const struct {
    int set;
    int read;
  } cases[] = {{0, 0},  {2, 2},   {5, 5},  {7, 7},   {8, -8},
               {9, -7}, {15, -1}, {16, 0}, {-1, -1}, {-8, -8}};
  for (const auto& c : cases) {
    entry.GetRep()->SetPriority(fp, c.set);
    EXPECT_EQ(entry.GetRep()->GetPriority(fp), c.read) << "priority " << c.set;
  }
}

// Checks the values of a new paraphrase first and then each setter, including how a feature mask
// is stored and dropped.
TEST(TemporaryDictionary, ParaphraseFieldsRoundTrip) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder bank(dictionary, "bank");
  bank.FinePOS("N").Paraphrase(-5);
  EntryRep_EX* rep = bank.Entry().GetRep();
  const uint32_t p = bank.CurrentParaphrase().GetIndex();

  EXPECT_EQ(rep->GetTranslationKey(p), -5);
  EXPECT_FALSE(rep->IsParaphraseBlocked(p));
  EXPECT_EQ(rep->GetParaphrasePValue(p), 0);
  EXPECT_TRUE(rep->GetArgumentFrame(p).IsEmpty());
  EXPECT_TRUE(rep->GetTranslationDialects(p).empty());
  EXPECT_TRUE(SameRecord(bank.CurrentParaphrase().GetFinePOS(), bank.CurrentFinePOS()));

  rep->SetParaphraseBlocked(p, true);
  rep->SetParaphrasePValue(p, 1234);
  // The subject goes to slot 0 and the first object to slot 1, which are the slots compared below.
  const ArgumentFrame frame = ParseArgumentFrame("SUBJ human OBJ1 vehicle");
  rep->SetArgumentFrame(p, &frame);
  EXPECT_TRUE(rep->IsParaphraseBlocked(p));
  EXPECT_EQ(rep->GetParaphrasePValue(p), 1234);
  // Reads one slot through the pointer and another through the returned frame, so both ways in
  // must show the same stored frame.
  EXPECT_EQ(rep->GetArgumentFramePointer(p)->slots[1].codes[0], frame.slots[1].codes[0]);
  EXPECT_EQ(rep->GetArgumentFrame(p).slots[0].flags, frame.slots[0].flags);

  // A mask is kept only while some bit is set.
  EXPECT_EQ(rep->GetFeatureMaskPointer(p), nullptr);
  FeatureMask mask;
  mask.SetFeature(3);
  rep->SetFeatureMask(p, mask);
  // Stops the test before the next line dereferences a null pointer.
  ASSERT_NE(rep->GetFeatureMaskPointer(p), nullptr);
  EXPECT_EQ(*rep->GetFeatureMaskPointer(p), mask);
  // Storing a clear mask takes the stored one away, so the pointer goes back to null, while
  // GetFeatureMask still answers with a clear mask. A caller that uses the pointer must therefore
  // handle null.
  rep->SetFeatureMask(p, FeatureMask());
  EXPECT_EQ(rep->GetFeatureMaskPointer(p), nullptr);
  EXPECT_TRUE(rep->GetFeatureMask(p).IsClear());
}

// Paraphrases follow the same rule as fine parts of speech: the one added last, with key 2, is the
// first one read.
TEST(TemporaryDictionary, NewParaphrasesComeFirst) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder bank(dictionary, "bank");
  bank.FinePOS("N").Paraphrase(1).Paraphrase(2);
  std::vector<Paraphrase_EX> all =
      CollectAll(bank.Entry().GetRep()->GetParaphrases(bank.CurrentFinePOS().GetIndex()));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].GetRep()->GetTranslationKey(all[0].GetIndex()), 2);
  EXPECT_EQ(all[1].GetRep()->GetTranslationKey(all[1].GetIndex()), 1);
}

// Two inflection keys mean the same form when key & 3 is equal, so 1, 5 and 9 share one form, and
// 0 and 4 share another.
TEST(TemporaryDictionary, InflectionKeysCompareByTheirLowTwoBits) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder go(dictionary, "go");
  go.FinePOS("VT01").Paraphrase();
  EntryRep_EX* rep = go.Entry().GetRep();
  const uint32_t p = go.CurrentParaphrase().GetIndex();

  rep->SetTranslationInflection(p, 1, "va");
  // No form with low bits 0 exists yet. The answer is empty and does not fall back to the form
  // stored under 1.
  EXPECT_EQ(rep->GetTranslationInflection(p, 0), "");
  // 5 & 3 is 1, so this finds the form that was stored under key 1.
  EXPECT_EQ(rep->GetTranslationInflection(p, 5), "va");
  EXPECT_EQ(go.CurrentParaphrase().GetTranslationInflection(1), "va");

  rep->SetTranslationInflection(p, 0, "ir");
  EXPECT_EQ(rep->GetTranslationInflection(p, 4), "ir");
  // The key of the first form with those bits is kept as it was given; its text is replaced.
  rep->SetStoredTranslationInflection(p, 9, "iba");
  EXPECT_EQ(rep->GetStoredTranslationInflection(p, 1), "iba");
  // Key 9 replaced the text of the form under 1 without adding a form or changing its key, and the
  // keys stay in the order of adding, not in numeric order.
  EXPECT_EQ(rep->GetTranslationInflectionKeys(p), (std::vector<uint32_t>{1, 0}));
}

// --- Dialect renderings through the entry ---

TEST(TemporaryDictionary, DialectReadsChooseTheNearestRendering) {
  // Builds three paraphrases with different sets of renderings and reads them under several user
  // values, to pin which rendering is chosen.
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder car(dictionary, "car");
  car.FinePOS("N").Paraphrase().Rendering(kDialectSpain, "coche", "NMS0");
  const Paraphrase_EX spainOnly = car.CurrentParaphrase();
  car.Paraphrase().Rendering(kDialectCommon, "auto", "NMS0");
  const Paraphrase_EX commonOnly = car.CurrentParaphrase();
  // Both renderings belong to the same new paraphrase. They give argentina before latin, which
  // later shows that the dialect list keeps this order.
  car.Paraphrase()
      .Rendering(kDialectArgentina, "auto", "NMS1")
      .Rendering(kDialectLatin, "carro", "NMS2", "(P)", 3);
  const Paraphrase_EX latinAndArgentina = car.CurrentParaphrase();

  struct Case {
    Paraphrase_EX paraphrase;
    uint32_t userValue;
    std::string code;
  };
  // An exact match wins, then a rendering above the wanted dialect, as latin is for mexico. Only
  // then does one below it count, the nearest first: from common, latin is one step down and
  // argentina two, so NMS2 is read. When no rendering is related, the code is empty.
  const std::vector<Case> cases = {
      {spainOnly, kDialectSpain, "NMS0"},
      {spainOnly, kDialectArgentina, ""},   // spain is neither above nor below argentina
      {spainOnly, kDialectCommon, "NMS0"},  // the only descendant
      {commonOnly, kDialectPeru, "NMS0"},   // common is above every dialect
      {commonOnly, 7, ""},                  // an unknown dialect is related to nothing
      {latinAndArgentina, kDialectMexico, "NMS2"},
      {latinAndArgentina, kDialectArgentina, "NMS1"},
      {latinAndArgentina, kDialectCommon, "NMS2"},  // one step down beats two
      {latinAndArgentina, kDialectSpain, ""},
  };
  for (const Case& c : cases) {
    // The wanted dialect is the user value of the dictionary and not an argument of the read. It
    // has to be set before each read and applies to every paraphrase at once.
    dictionary.SetUserValue(c.userValue);
    EXPECT_EQ(c.paraphrase.GetTranslationCode(), c.code) << "user value " << c.userValue;
  }

  // The remaining fields must come from the same latin rendering as the code, not from a choice
  // made field by field.
  dictionary.SetUserValue(kDialectMexico);
  EXPECT_EQ(latinAndArgentina.GetTranslationInflection(0), "carro");
  EXPECT_EQ(latinAndArgentina.GetTransferPattern(), "(P)");
  EXPECT_EQ(latinAndArgentina.GetRep()->GetTranslationPOS(latinAndArgentina.GetIndex()), 3u);
  // The list names every dialect that has a rendering, whatever the user value is, in the order in
  // which they were added.
  EXPECT_EQ(latinAndArgentina.GetRep()->GetTranslationDialects(latinAndArgentina.GetIndex()),
            (std::vector<uint32_t>{kDialectArgentina, kDialectLatin}));
  // Spain is related to neither rendering, so the reads give zero or an empty list and do not
  // throw.
  dictionary.SetUserValue(kDialectSpain);
  EXPECT_EQ(latinAndArgentina.GetRep()->GetTranslationPOS(latinAndArgentina.GetIndex()), 0u);
  EXPECT_TRUE(latinAndArgentina.GetRep()
                  ->GetTranslationInflectionKeys(latinAndArgentina.GetIndex())
                  .empty());
}

TEST(TemporaryDictionary, DialectWritesChangeOnlyTheUserValuesRendering) {
  // Starts with a common rendering only, so a read for mexico borrows it, while a write for mexico
  // must leave it alone.
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder car(dictionary, "car");
  car.FinePOS("N").Paraphrase().Rendering(kDialectCommon, "auto", "NMS0");
  const Paraphrase_EX paraphrase = car.CurrentParaphrase();
  EntryRep_EX* rep = paraphrase.GetRep();

  // Reading through common, writing for mexico adds a rendering with only the written field.
  dictionary.SetUserValue(kDialectMexico);
  EXPECT_EQ(paraphrase.GetTranslationCode(), "NMS0");
  rep->SetTransferPattern(paraphrase.GetIndex(), "(X)");
  EXPECT_EQ(paraphrase.GetTransferPattern(), "(X)");
  // The new mexico rendering is now the exact match and hides the common one completely. Its unset
  // fields read as empty and are not filled in from common.
  EXPECT_EQ(paraphrase.GetTranslationCode(), "");
  EXPECT_EQ(paraphrase.GetTranslationInflection(0), "");
  dictionary.SetUserValue(kDialectCommon);
  // The pattern went to mexico alone, so the common rendering still has none.
  EXPECT_EQ(paraphrase.GetTransferPattern(), "");
  EXPECT_EQ(rep->GetTranslationDialects(paraphrase.GetIndex()),
            (std::vector<uint32_t>{kDialectCommon, kDialectMexico}));
}

// --- The learning interface ---

TEST(TemporaryDictionary, HasOneLearningInterfaceUnderItsExactName) {
  // The interface is asked for by a string, and the match is exact in both case and length.
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  DictionaryInterface_* first = dictionary.GetRep()->GetInterface("DictionaryLearningInterface");
  ASSERT_NE(first, nullptr);
  // Asking again gives the same object, so weights set through one pointer are seen through the
  // other.
  EXPECT_EQ(dictionary.GetRep()->GetInterface("DictionaryLearningInterface"), first);
  EXPECT_EQ(dictionary.GetRep()->GetInterface("DictionaryLearningInterface_"), nullptr);
  EXPECT_EQ(dictionary.GetRep()->GetInterface("dictionarylearninginterface"), nullptr);
  EXPECT_EQ(dictionary.GetRep()->GetInterface("LowerCaseWordsInterface_"), nullptr);

  Learning* learning = dictionary.GetLearningInterface(/*requireAvailable=*/true);
  // The cast gives both pointers the same type, so that they compare equal when they belong to one
  // object, even if its base classes lie at different addresses.
  EXPECT_EQ(dynamic_cast<DictionaryInterface_*>(learning), first);
  EXPECT_TRUE(learning->IsAvailable());
  EXPECT_EQ(dictionary.GetLockingInterface(), nullptr);
  EXPECT_EQ(dictionary.GetLowerCaseWordsInterface(), nullptr);
  // A second dictionary has its own.
  EXPECT_NE(MakeTemporaryDictionary().GetLearningInterface(false), learning);
}

// A weight belongs to a pair of fine part of speech and paraphrase. The test goes through setting,
// replacing, removing and clearing.
TEST(TemporaryDictionary, WeightsRoundTripInMemory) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder bank(dictionary, "bank");
  bank.FinePOS("N").Paraphrase(1);
  const FinePOS_EX fine = bank.CurrentFinePOS();
  const Paraphrase_EX para = bank.CurrentParaphrase();
  Learning* learning = dictionary.GetLearningInterface(true);

  // A value that is not the default shows that a failed GetWeight leaves the caller's variable as
  // it was.
  float weight = 0.25f;
  EXPECT_FALSE(learning->GetWeight(fine, para, &weight));
  EXPECT_EQ(weight, 0.25f);
  learning->SetWeight(fine, para, kBlockedTranslationWeight);
  EXPECT_TRUE(IsTranslationBlocked(learning, fine, para));
  // Handles made again for the same records are the same key.
  const FinePOS_EX again = CollectAll(bank.Entry().GetRep()->GetFinePOSes()).front();
  // Sets the weight through a second handle to the same record. It must replace the blocked weight
  // and not add a second one beside it.
  learning->SetWeight(again, para, 0.5f);
  EXPECT_TRUE(learning->GetWeight(fine, para, &weight));
  EXPECT_EQ(weight, 0.5f);

  learning->AttachStatsFile("/nonexistent/ignored.xml");
  // Attaching a file that does not exist neither throws nor makes the interface unavailable, so
  // the weights go on working in memory.
  EXPECT_TRUE(learning->IsAvailable());
  learning->RemoveWeight(fine, para);
  EXPECT_FALSE(learning->GetWeight(fine, para, &weight));
  // Puts a weight back first, since ClearAll on an empty table would prove nothing.
  learning->SetWeight(fine, para, 1.0f);
  learning->ClearAll();
  EXPECT_FALSE(learning->GetWeight(fine, para, &weight));
}

// Removing a fine POS or paraphrase removes every weight that belongs to it, and a record made
// afterwards starts without weights.
class TemporaryDictionaryWeightRemoval : public ::testing::Test {
 protected:
  // Sets up a base with two paraphrases, an unrelated fine part of speech with one, and in the
  // entry "banks" a member of the base's group. Both builders take the dictionary, so it has to be
  // constructed before them.
  TemporaryDictionaryWeightRemoval() : bank(dictionary, "bank"), banks(dictionary, "banks") {
    bank.FinePOS("N").Paraphrase(1);
    firstPara = bank.CurrentParaphrase();
    bank.Paraphrase(2);
    secondPara = bank.CurrentParaphrase();
    base = bank.CurrentFinePOS();
    bank.FinePOS("N").Paraphrase(3);
    other = bank.CurrentFinePOS();
    otherPara = bank.CurrentParaphrase();
    // The member lies in another entry than its base, so removing weights cannot stop at the
    // records of a single entry.
    banks.FinePOS("N").Codes("P").CFOf(*base);
    member = banks.CurrentFinePOS();

    learning = dictionary.GetLearningInterface(true);
    // Four weights are set: two for the base, one that pairs the member with a paraphrase of the
    // base, and one for the unrelated record, which must outlast each removal.
    learning->SetWeight(*base, *firstPara, kBlockedTranslationWeight);
    learning->SetWeight(*base, *secondPara, 0.5f);
    learning->SetWeight(*member, *firstPara, 0.25f);
    learning->SetWeight(*other, *otherPara, kBlockedTranslationWeight);
  }

  // Tells only whether a weight is stored; its value is dropped.
  bool HasWeight(const FinePOS_EX& fine, const Paraphrase_EX& para) {
    float weight = 0.0f;
    return learning->GetWeight(fine, para, &weight);
  }

  // Members are constructed in the order they are declared, so the dictionary has to stay above
  // the two builders that are given it.
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder bank;
  TestEntryBuilder banks;
  // Unset at first, since the records they name are made only in the body of the constructor.
  std::optional<FinePOS_EX> base, other, member;
  std::optional<Paraphrase_EX> firstPara, secondPara, otherPara;
  Learning* learning = nullptr;
};

// Removing the base also takes its paraphrases, so three of the four weights must go, including
// the one held under the member.
TEST_F(TemporaryDictionaryWeightRemoval, RemovingAFinePOSRemovesAllItsWeights) {
  bank.Entry().GetRep()->RemoveFinePOS(*base);
  EXPECT_FALSE(HasWeight(*base, *firstPara));
  EXPECT_FALSE(HasWeight(*base, *secondPara));
  // The group member was weighted with a paraphrase that died with its base.
  EXPECT_FALSE(HasWeight(*member, *firstPara));
  // The unrelated record is in the same entry, which shows that weights are picked by record and
  // not by entry.
  EXPECT_TRUE(HasWeight(*other, *otherPara));
  // Counts the table itself, because a leftover weight under a dead key would not show through the
  // lookups above. Of four weights, 4 - 3 = 1 remains.
  EXPECT_EQ(static_cast<TempDict_EX_DictionaryLearningInterface*>(learning)->WeightCount(), 1u);

  // The member is now a base of its own; the removed records' handles find nothing.
  EXPECT_TRUE(SameRecord(banks.Entry().GetRep()->GetCFBase(member->GetIndex()), *member));
  // An old handle must not read whatever now lies at its index, so the entry throws for a removed
  // record.
  EXPECT_THROW(bank.Entry().GetRep()->IsBlocked(base->GetIndex()), std::out_of_range);
  EXPECT_THROW(firstPara->GetTranslationCode(), std::out_of_range);

  // New records never answer for the old keys.
  bank.FinePOS("N").Paraphrase(1);
  // The removed pair was blocked. If its weight were still there and a new record matched the old
  // key, the new translation would be blocked from the start.
  EXPECT_FALSE(IsTranslationBlocked(learning, bank.CurrentFinePOS(), bank.CurrentParaphrase()));
  EXPECT_FALSE(HasWeight(bank.CurrentFinePOS(), bank.CurrentParaphrase()));
}

// Only one paraphrase goes, so only the weights paired with it may go, under the base and under
// the member alike.
TEST_F(TemporaryDictionaryWeightRemoval, RemovingAParaphraseRemovesAllItsWeights) {
  bank.Entry().GetRep()->RemoveParaphrase(base->GetIndex(), *firstPara);
  EXPECT_FALSE(HasWeight(*base, *firstPara));
  EXPECT_FALSE(HasWeight(*member, *firstPara));
  // The base itself stays, and so does the weight of its other paraphrase.
  EXPECT_TRUE(HasWeight(*base, *secondPara));
  EXPECT_TRUE(HasWeight(*other, *otherPara));

  bank.FinePOS("N");
  const FinePOS_EX fresh = bank.CurrentFinePOS();
  bank.Paraphrase();
  // Mixes old and new records both ways, since either half of a stale key would be enough to bring
  // back an old weight.
  EXPECT_FALSE(HasWeight(*base, bank.CurrentParaphrase()));
  EXPECT_FALSE(HasWeight(fresh, *firstPara));
}

// A removal has to check that the record given really belongs where the call looks for it. An
// index alone could match some other record.
TEST_F(TemporaryDictionaryWeightRemoval, ARecordOfAnotherEntryIsNeitherRemovedNorUnweighted) {
  // The member's handle names a record of "banks", not of "bank".
  bank.Entry().GetRep()->RemoveFinePOS(*member);
  EXPECT_TRUE(HasWeight(*member, *firstPara));
  // Still two, the base and its member in "banks", so the group was not changed either.
  EXPECT_EQ(CollectAll(bank.Entry().GetRep()->GetCFs(base->GetIndex())).size(), 2u);
  // A paraphrase that is not the given base's stays too.
  bank.Entry().GetRep()->RemoveParaphrase(other->GetIndex(), *firstPara);
  // The first paraphrase belongs to the base, but the call named the other fine part of speech.
  // Nothing is removed, and the weight stays.
  EXPECT_TRUE(HasWeight(*base, *firstPara));
}

// --- Entries and iterators that outlive their dictionary ---

TEST(TemporaryDictionary, AnEntryOutlivingItsDictionaryRefusesWhatNeedsIt) {
  // Declared outside the block so that the handles are still there when the dictionary made inside
  // it is gone. They are optional because there is nothing to name yet.
  std::optional<Entry_EX> kept;
  std::optional<Paraphrase_EX> para;
  std::optional<FinePOS_EX> fine;
  {
    Dictionary_EX dictionary = MakeTemporaryDictionary();
    TestEntryBuilder bank(dictionary, "bank");
    bank.FinePOS("N").Paraphrase(1).Rendering(kDialectCommon, "banco", "NMS0");
    kept = bank.Entry();
    para = bank.CurrentParaphrase();
    fine = bank.CurrentFinePOS();
    dictionary.GetLearningInterface(true)->SetWeight(*fine, *para, 0.5f);
  }
  EXPECT_EQ(kept->GetHeadword(), "bank");
  // The headword and the translation key are held by the entry, so they can be read without the
  // dictionary.
  EXPECT_EQ(kept->GetRep()->GetTranslationKey(para->GetIndex()), 1);
  EXPECT_THROW(kept->GetDictionary(), DictionaryDestroyed);
  // Choosing a rendering needs the dictionary's user value, so reading or writing a dialect field
  // throws once the dictionary is gone.
  EXPECT_THROW(para->GetTranslationCode(), DictionaryDestroyed);
  EXPECT_THROW(kept->GetRep()->SetTranslationCode(para->GetIndex(), "X"), DictionaryDestroyed);
  // Removal needs no dictionary: the weights died with it.
  kept->GetRep()->RemoveFinePOS(*fine);
  // The removal really took place, even though there was no longer a table of weights to tidy up.
  EXPECT_TRUE(kept->GetRep()->GetFinePOSes().AtEnd());
}

TEST(TemporaryDictionary, IteratorsKeepWhatTheyWalkAlive) {
  // Both iterators are declared outside the block, and after it they are the only things left that
  // refer to the dictionary and its entries.
  std::optional<BidirectionalIterator<Entry_EX>> entries;
  std::optional<ForwardIterator<FinePOS_EX>> finePOSes;
  {
    Dictionary_EX dictionary = MakeTemporaryDictionary();
    TestEntryBuilder(dictionary, "a").FinePOS("N").FinePOS("N");
    dictionary.GetRep()->AddEntry("b");
    entries = dictionary.BeginEntries();
    // The handles used on the way here are temporary, so this iterator has to hold the entry whose
    // list it walks.
    finePOSes = dictionary.Lookup("a").Current().GetRep()->GetFinePOSes();
  }
  EXPECT_EQ(entries->Current().GetHeadword(), "a");
  entries->Advance();
  EXPECT_EQ(entries->Current().GetHeadword(), "b");
  // An entry alone would throw here after its dictionary had gone. The entry iterator holds the
  // dictionary, so the call still succeeds.
  EXPECT_EQ(entries->Current().GetDictionary().GetRep()->GetDictionaryNumber(), 30001);
  EXPECT_EQ(CollectAll(*finePOSes).size(), 2u);
}

// --- The dictionary handle's own operations ---

// A dictionary that is not a DictionaryRep_EX, as composite and rewriting dictionaries are.
class NotAnEXDictionary : public DictionaryRep_<Entry_EX> {
 public:
  // The overrides exist so that the class can be instantiated. They answer with the plainest value
  // their return type allows.
  uint16_t GetDictionaryNumber() override { return 0; }
  void SetDictionaryNumber(uint16_t) override {}
  CategoryMask GetCategoryMask() override { return {}; }
  void SetCategoryMask(const CategoryMask&) override {}
  // An empty iterator is a full answer for a lookup, so a caller sees "not found" and no
  // exception.
  ForwardIterator<Entry_EX> Lookup(const char*, uint32_t, MaybeAnyLongerCallback*) override {
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string&) override {
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }
  // Having no interfaces at all is what lets the test ask for the learning interface and expect
  // null.
  DictionaryInterface_* GetInterface(const std::string&) override { return nullptr; }
  bool IsEditable() override { return false; }
  // The calls that would have to return a position or an entry have nothing to give, so they
  // throw, and a test that reaches one by mistake fails visibly.
  BidirectionalIterator<Entry_EX> BeginEntries() override { throw std::logic_error("unused"); }
  BidirectionalIterator<Entry_EX> EndEntries() override { throw std::logic_error("unused"); }
  BidirectionalIterator<Entry_EX> FindEntry(Entry_EX) override { throw std::logic_error("unused"); }
  Entry_EX AddEntry(const std::string&) override { throw std::logic_error("unused"); }
  void RemoveEntry(Entry_EX) override {}
};

// The user value is not part of the general dictionary interface, so the handle has to cast to the
// type that has it. For any other dictionary that cast throws, on reading as well as on writing.
TEST(DictionaryHandle, UserValueNeedsAnEntryHoldingDictionary) {
  Dictionary_EX composite(new NotAnEXDictionary);
  EXPECT_THROW(composite.SetUserValue(2), std::bad_cast);
  EXPECT_THROW(composite.GetUserValue(), std::bad_cast);
  // With false as the argument, a missing interface is reported as null and not by an exception.
  EXPECT_EQ(composite.GetLearningInterface(false), nullptr);

  // The same two calls work on a temporary dictionary, so the exceptions above come from the kind
  // of dictionary and not from the value 2.
  Dictionary_EX temporary = MakeTemporaryDictionary();
  temporary.SetUserValue(2);
  EXPECT_EQ(temporary.GetUserValue(), 2u);
}

}  // namespace
