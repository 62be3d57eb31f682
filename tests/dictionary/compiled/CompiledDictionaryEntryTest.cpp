// Entries of a compiled dictionary read through the dictionary model: fine parts of speech and
// their counts, CF groups, paraphrases with their frames, bitsets and regional renderings, and the
// refused writes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/EntryDump.h"
#include "dictionary/SampleDictionary.h"
#include "core/files/FileException.h"
#include "dictionary/lookups/AlmightyIdiomInterface_.h"
#include "dictionary/compiled/CompiledDictionaryFormat.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/NotSupportedOnDictionary.h"
#include "support/TestEntryBuilder.h"

namespace fmt = CompiledDictionaryFormat;

namespace {

// Each headword is taken from the entry that the member itself belongs to, so a group spread over
// several entries shows where its members live: the go group reads as go, went, gone, while walk's
// group, both in one entry, reads as walk twice. An iterator already at its end gives an empty
// list.
std::vector<std::string> OwnerHeadwords(ForwardIterator<FinePOS_EX> members) {
  std::vector<std::string> headwords;
  for (; !members.AtEnd(); members.Advance()) {
    headwords.push_back(members.Current().GetRep()->GetHeadword());
  }
  return headwords;
}

// The sample dictionary of SampleDictionary.cpp, compiled and opened.
class CompiledSample : public ::testing::Test {
 protected:
  // Throws rather than picking one, so a word with two entries, such as bill, cannot go through
  // here; tests on bill index the Lookup result themselves.
  Entry_EX Only(const char* word) const {
    const std::vector<Entry_EX> found = CollectAll(dictionary_.Lookup(word));
    if (found.size() != 1) throw std::logic_error(std::string("not one entry for ") + word);
    return found.front();
  }
  std::vector<FinePOS_EX> FinePOSes(const char* word) const {
    return CollectAll(Only(word).GetRep()->GetFinePOSes());
  }
  // Asks through the reading's own entry and index. For a CF member that is the member's entry,
  // not the entry of its base, and the test on CF members relies on this.
  std::vector<Paraphrase_EX> Paraphrases(const FinePOS_EX& fine) const {
    return CollectAll(fine.GetRep()->GetParaphrases(fine.GetIndex()));
  }

  // Must stay above dictionary_: members are initialised in declaration order and the initialiser
  // of dictionary_ already uses the directory. In the reverse order at destruction, the dictionary
  // goes first.
  TempDirectory directory_;
  Dictionary_EX dictionary_ = OpenCompiledDescription(directory_, SampleDictionary());
};

// The noun reading has every flag clear and extreme numbers, the verb reading has every flag set
// and no features, so a read that answered a constant would fail on one of the two.
TEST_F(CompiledSample, FinePOSFieldsAsStored) {
  const std::vector<Entry_EX> bills = CollectAll(dictionary_.Lookup("bill"));
  ASSERT_EQ(bills.size(), 2u);
  const std::vector<FinePOS_EX> bill = CollectAll(bills[0].GetRep()->GetFinePOSes());
  ASSERT_EQ(bill.size(), 2u);
  EntryRep_EX* rep = bills[0].GetRep();
  // The indices are taken from the iterated readings, not assumed to be 0 and 1; each is passed
  // back to the rep to say which reading is meant.
  const uint32_t noun = bill[0].GetIndex();
  const uint32_t verb = bill[1].GetIndex();

  EXPECT_EQ(rep->GetGrammarSymbol(noun), 214);
  // The flag picks one of two stored values. They sit at the two ends of the signed 16-bit range,
  // so a read without sign extension would give 32768 here, and swapped values would fail both
  // lines.
  EXPECT_EQ(rep->GetPValue(noun, false), -32768);
  EXPECT_EQ(rep->GetPValue(noun, true), 32767);
  EXPECT_EQ(rep->GetCodes(noun), FinePOSCodes::Make("SSSC1101110M0__", "000000000000000"));
  // The value 65535 fills all 16 bits; read as signed it would come back as -1. The order of the
  // list is compared too.
  EXPECT_EQ(rep->GetFeatures(noun), (std::vector<FeatureSetting>{{1, 7}, {80, 65535}}));
  EXPECT_EQ(rep->GetFeatureCount(noun), 2u);
  EXPECT_EQ(rep->GetPriority(noun), 0);
  // Joined with || so that a single flag wrongly read as set fails the check.
  EXPECT_FALSE(rep->IsPrimed(noun) || rep->GetLexicalFlag(noun) || rep->IsHidden(noun) ||
               rep->IsBlocked(noun) || rep->CannotBeginSent(noun) || rep->CannotEndSent(noun) ||
               rep->CannotBeginAndEndSent(noun));

  // 1500 does not fit in one byte, where the noun's 214 does, so both bytes of the field are
  // exercised.
  EXPECT_EQ(rep->GetGrammarSymbol(verb), 1500);
  EXPECT_EQ(rep->GetPriority(verb), 7);
  // The same seven flags as for the noun, joined with && so that a single flag read as clear fails
  // the check.
  EXPECT_TRUE(rep->IsPrimed(verb) && rep->GetLexicalFlag(verb) && rep->IsHidden(verb) &&
              rep->IsBlocked(verb) && rep->CannotBeginSent(verb) && rep->CannotEndSent(verb) &&
              rep->CannotBeginAndEndSent(verb));
  EXPECT_EQ(rep->GetCodes(verb),
            FinePOSCodes::Make("V_000000000000", "123456789012345678901234", "x"));
  EXPECT_EQ(rep->GetFeatureCount(verb), 0u);
  EXPECT_TRUE(rep->GetFeatures(verb).empty());
  // The file keeps no FinePOSCodes value to point at.
  EXPECT_EQ(rep->GetCodesPointer(noun), nullptr);

  // An entry without readings gives an iterator that is at its end from the start, not an error.
  EXPECT_TRUE(CollectAll(Only("zebra").GetRep()->GetFinePOSes()).empty());
}

TEST_F(CompiledSample, TheHeadwordAndEquality) {
  const Entry_EX billboard = Only("billboard");
  EntryRep_EX* rep = billboard.GetRep();
  EXPECT_STREQ(rep->GetHeadword(), "billboard");
  EXPECT_EQ(rep->GetHeadwordLength(), 9u);
  char buffer[12];
  // Filling with x first makes visible which bytes a copy leaves alone: after a copy of 9 bytes,
  // the byte at index 9 must still be x.
  std::memset(buffer, 'x', sizeof buffer);
  rep->CopyHeadword(buffer, 9);  // exactly the length: no terminating 0
  EXPECT_EQ(std::string(buffer, 10), "billboardx");
  // Three bytes more than the headword needs: the rest is filled with zeros, as strncpy does. The
  // expected string is given its length of 12 because the literal itself contains zeros.
  rep->CopyHeadword(buffer, 12);
  EXPECT_EQ(std::string(buffer, 12), std::string("billboard\0\0\0", 12));
  // A size below the length cuts the headword and adds no terminating 0; the bytes after the
  // fourth are left out of the comparison.
  rep->CopyHeadword(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "bill");

  EXPECT_EQ(rep->GetDictionary().GetSharedRep(), dictionary_.GetSharedRep());
  EXPECT_TRUE(rep->Equals(Only("billboard").GetRep()));  // two lookups, one record
  EXPECT_FALSE(rep->Equals(Only("zebra").GetRep()));
  // Equality needs the same open dictionary as well as the same record. The second opening has the
  // same content, and its billboard is still a different entry. An entry of the temporary class
  // further down compares as unequal too, without an error.
  const Dictionary_EX again = OpenCompiledDescription(directory_, SampleDictionary());
  EXPECT_FALSE(rep->Equals(again.Lookup("billboard").Current().GetRep()));
  const Dictionary_EX temporary = MakeTemporaryDictionary();
  EXPECT_FALSE(rep->Equals(temporary.GetRep()->AddEntry("billboard").GetRep()));
}

// Entries borrow their dictionary: holding them does not count it, and a holder that keeps them
// beyond the handle they were looked up through keeps the handle GetDictionary gives.
TEST(CompiledDictionaryEntry, EntriesBorrowTheirDictionaryAndAKeptHandleKeepsThemUsable) {
  TempDirectory directory;
  // Held in an optional so that the handle can be dropped in the middle of the test while the
  // directory stays.
  std::optional<Dictionary_EX> opened = OpenCompiledDescription(directory, SampleDictionary());
  // Taken after opening and before any entry exists, so that a count added by entries or readings
  // would show as a difference.
  const int32_t before = opened->GetRep()->GetUseCount();
  std::vector<Entry_EX> kept = CollectAll(opened->Lookup("billboard"));
  ASSERT_EQ(kept.size(), 1u);
  std::vector<FinePOS_EX> readings = CollectAll(kept.front().GetRep()->GetFinePOSes());
  ASSERT_FALSE(readings.empty());
  EXPECT_EQ(opened->GetRep()->GetUseCount(), before);
  // Remembered now, to be compared with what the same reading answers once the first handle is
  // gone.
  const int16_t symbol = readings.front().GetRep()->GetGrammarSymbol(readings.front().GetIndex());

  // GetDictionary makes a counted handle, hence the count of before + 1. It has to be taken before
  // the reset below: the entries hold no count, so without it nothing would keep the dictionary
  // alive for the reads that follow.
  std::optional<Dictionary_EX> keeper = kept.front().GetDictionary();
  EXPECT_EQ(opened->GetRep()->GetUseCount(), before + 1);
  opened.reset();  // the handle the entries were found through goes
  EXPECT_STREQ(kept.front().GetRep()->GetHeadword(), "billboard");
  EXPECT_STREQ(readings.front().GetRep()->GetHeadword(), "billboard");
  EXPECT_EQ(readings.front().GetRep()->GetGrammarSymbol(readings.front().GetIndex()), symbol);
  EXPECT_EQ(keeper->GetRep()->GetUseCount(), 1);  // the only count is the keeper's
}

// The three words stand in three entries but form one group with go as the base. Some answers come
// from the member's own record and others are fetched from the base, and each is checked through
// went, whose own record differs from go's.
TEST_F(CompiledSample, CFMembersKeepTheirOwnFlagsAndReadTheBasesData) {
  const FinePOS_EX go = FinePOSes("go")[0];
  const FinePOS_EX went = FinePOSes("went")[0];
  const FinePOS_EX gone = FinePOSes("gone")[0];

  // A member's base is reached in the entry that holds it; a base is its own.
  const FinePOS_EX base = went.GetRep()->GetCFBase(went.GetIndex());
  EXPECT_STREQ(base.GetRep()->GetHeadword(), "go");
  EXPECT_EQ(base.GetIndex(), go.GetIndex());
  EXPECT_EQ(go.GetRep()->GetCFBase(go.GetIndex()).GetIndex(), go.GetIndex());

  // The group runs from the base, whichever member it is asked of.
  const std::vector<std::string> group = {"go", "went", "gone"};
  EXPECT_EQ(OwnerHeadwords(went.GetRep()->GetCFs(went.GetIndex())), group);
  EXPECT_EQ(OwnerHeadwords(go.GetRep()->GetCFs(go.GetIndex())), group);
  EXPECT_EQ(OwnerHeadwords(gone.GetRep()->GetCFs(gone.GetIndex())), group);

  // Flags of the member's own record; features and paraphrases of the base.
  EXPECT_TRUE(went.GetRep()->IsBlocked(went.GetIndex()));
  EXPECT_FALSE(go.GetRep()->IsBlocked(go.GetIndex()));
  EXPECT_EQ(went.GetRep()->GetGrammarSymbol(went.GetIndex()), 1601);
  EXPECT_EQ(went.GetRep()->GetFeatures(went.GetIndex()), (std::vector<FeatureSetting>{{12, 3}}));
  // Asked of went, which reaches the paraphrase stored under go. The result keeps the entry it was
  // asked through, so its headword is went, while GetFinePOS gives the index of the base reading.
  const std::vector<Paraphrase_EX> ir = Paraphrases(went);
  ASSERT_EQ(ir.size(), 1u);
  EXPECT_EQ(ir[0].GetRep()->GetTranslationKey(ir[0].GetIndex()), 99);
  EXPECT_STREQ(ir[0].GetRep()->GetHeadword(), "went");  // the entry it was asked through
  EXPECT_EQ(ir[0].GetFinePOS().GetIndex(), go.GetIndex());
  EXPECT_EQ(ir[0].GetTranslationInflection(0), "ir");

  // A base without a feature list whose member stands in the same entry.
  const std::vector<FinePOS_EX> walk = FinePOSes("walk");
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(OwnerHeadwords(walk[1].GetRep()->GetCFs(walk[1].GetIndex())),
            (std::vector<std::string>{"walk", "walk"}));
  // The member finds no features because its base has none, yet the one paraphrase of the base is
  // still reached.
  EXPECT_EQ(walk[1].GetRep()->GetFeatureCount(walk[1].GetIndex()), 0u);
  EXPECT_EQ(Paraphrases(walk[1]).size(), 1u);
}

// The three paraphrases cover the combinations of optional data: cuenta has a frame only, billete
// a bitset only, facturar both. The place of the bitset depends on whether a frame comes before
// it, so each combination needs its own check.
TEST_F(CompiledSample, ParaphraseFieldsFramesAndBitsetsInEitherLayout) {
  const std::vector<FinePOS_EX> bill =
      CollectAll(CollectAll(dictionary_.Lookup("bill"))[0].GetRep()->GetFinePOSes());
  const std::vector<Paraphrase_EX> noun = Paraphrases(bill[0]);
  ASSERT_EQ(noun.size(), 2u);
  const Paraphrase_EX& cuenta = noun[0];
  const Paraphrase_EX& billete = noun[1];
  // Copied, unlike the two references above: the vector that Paraphrases returns here is gone at
  // the end of the statement, while noun lives as long as the test.
  const Paraphrase_EX facturar = Paraphrases(bill[1]).at(0);
  // One rep serves all three paraphrases, since both readings of bill belong to the same entry;
  // only the index tells them apart.
  EntryRep_EX* rep = cuenta.GetRep();

  // The key is signed: a negative value here, and the largest 32-bit value, 2147483647, for
  // facturar below.
  EXPECT_EQ(rep->GetTranslationKey(cuenta.GetIndex()), -123456);
  EXPECT_EQ(rep->GetParaphrasePValue(cuenta.GetIndex()), 1200);
  EXPECT_EQ(rep->GetTranslationPOS(cuenta.GetIndex()), 3u);
  EXPECT_FALSE(rep->IsParaphraseBlocked(cuenta.GetIndex()));
  EXPECT_TRUE(rep->IsParaphraseBlocked(billete.GetIndex()));
  EXPECT_EQ(rep->GetTranslationKey(facturar.GetIndex()), 2147483647);
  // 511 is nine one bits, so a narrower read of the field would lose part of it.
  EXPECT_EQ(rep->GetTranslationPOS(facturar.GetIndex()), 511u);
  EXPECT_EQ(cuenta.GetFinePOS().GetIndex(), bill[0].GetIndex());
  EXPECT_EQ(cuenta.GetTranslationDialects(), (std::vector<uint32_t>{0, 2, 5}));

  // A frame and no bitset.
  const ArgumentFrame frame = rep->GetArgumentFrame(cuenta.GetIndex());
  EXPECT_EQ(frame.slots[0].flags, 1);
  EXPECT_EQ(frame.slots[0].CodeCount(), 3u);
  EXPECT_EQ(frame.slots[0].codes[2], 346);
  // Eight codes in this slot against three in the first, so the count follows the codes present in
  // each slot. 65487 below is above 32767 and would turn negative if codes were read as signed
  // 16-bit numbers.
  EXPECT_EQ(frame.slots[1].CodeCount(), 8u);
  EXPECT_EQ(frame.slots[1].codes[2], 65487);
  // A word may fill all twelve bytes, without a terminating 0.
  EXPECT_EQ(std::string(frame.slots[1].words[0], 12), "twelve_bytes");
  EXPECT_STREQ(frame.slots[1].words[1], "second");
  EXPECT_EQ(frame.slots[2].flags, 4);
  EXPECT_STREQ(frame.slots[2].words[0], "!x");
  EXPECT_TRUE(rep->GetFeatureMask(cuenta.GetIndex()).IsClear());
  // Frames and bitsets are given by value only. The pointer read answers nullptr even here, where
  // a frame exists, so a caller must not take nullptr to mean that there is none.
  EXPECT_EQ(rep->GetArgumentFramePointer(cuenta.GetIndex()), nullptr);

  // A bitset and no frame: the bitset in the first optional word.
  EXPECT_TRUE(rep->GetArgumentFrame(billete.GetIndex()).IsEmpty());
  const FeatureMask mask = rep->GetFeatureMask(billete.GetIndex());
  // Bit 0 of the first word and, since the third word starts at bit 64, bit 64 + 15 = 79. The
  // words between the two ends must not be shifted or swapped.
  EXPECT_EQ(mask.words[0], 0x1u);
  EXPECT_EQ(mask.words[2], 0x8000u);
  EXPECT_EQ(rep->GetFeatureMaskPointer(billete.GetIndex()), nullptr);

  // Both: the bitset in the second optional word, after the (empty) frame.
  EXPECT_TRUE(rep->GetArgumentFrame(facturar.GetIndex()).IsEmpty());
  EXPECT_EQ(rep->GetFeatureMask(facturar.GetIndex()).words[1], 0xFFFFFFFFu);
  EXPECT_EQ(rep->GetFeatureMask(facturar.GetIndex()).words[2], 0xFFFFu);
}

// What each dialect-dependent read answers for a user value.
TEST_F(CompiledSample, TheUserValueChoosesTheRendering) {
  const std::vector<FinePOS_EX> bill =
      CollectAll(CollectAll(dictionary_.Lookup("bill"))[0].GetRep()->GetFinePOSes());
  const std::vector<Paraphrase_EX> noun = Paraphrases(bill[0]);
  const Paraphrase_EX& cuenta = noun[0];   // common, spain, argentina
  const Paraphrase_EX& billete = noun[1];  // latin only
  // An empty pattern can mean a rendering without a pattern or no rendering at all; form0 and keys
  // tell the two apart. With user value 2, cuenta has no pattern but answers factura, while
  // billete answers nothing and lists no keys.
  struct Case {
    const Paraphrase_EX* paraphrase;
    uint32_t userValue;
    const char* pattern;
    const char* form0;
    std::vector<uint32_t> keys;
  };
  // The order of choice is the dialect's own rendering, then that of an ancestor, then that of a
  // descendant, and otherwise empty answers. Cuenta for 5 is the first case, for 1 the second;
  // billete for 0 is the third and for 2 the last.
  const Case cases[] = {
      {&cuenta, 0, "(PREP :=de)", "cuenta", {0, 1}},
      {&cuenta, 2, "", "factura", {0}},
      {&cuenta, 5, "", "boleta", {0, 1, 2, 3}},
      // latin: the common ancestor wins over the argentina descendant.
      {&cuenta, 1, "(PREP :=de)", "cuenta", {0, 1}},
      // mexico: common, two steps up.
      {&cuenta, 3, "(PREP :=de)", "cuenta", {0, 1}},
      // common: the nearest descendant.
      {&billete, 0, "", "billete", {0}},
      {&billete, 4, "", "billete", {0}},
      // spain, and numbers outside the tree: nothing is related.
      {&billete, 2, "", "", {}},
      {&billete, 6, "", "", {}},
      {&billete, 0xFFFFFFFF, "", "", {}},
  };
  for (const Case& c : cases) {
    // The value is kept on the dictionary and read at each call: the paraphrases were fetched
    // before the loop and are reused, yet their answers change with every case.
    dictionary_.SetUserValue(c.userValue);
    const Paraphrase_EX& p = *c.paraphrase;
    // The code is empty exactly when no rendering is chosen, which form0 shows. Otherwise it
    // depends on the paraphrase alone, so comparing addresses is enough; this works because p
    // refers to the very element the case points at.
    const std::string expectedCode =
        std::string(c.form0).empty() ? "" : (&p == &cuenta ? "NFS0" : "NMS0");
    EXPECT_EQ(p.GetTransferPattern(), c.pattern) << c.userValue;
    EXPECT_EQ(p.GetTranslationCode(), expectedCode) << c.userValue;
    EXPECT_EQ(p.GetTranslationInflection(0), c.form0) << c.userValue;
    EXPECT_EQ(p.GetRep()->GetStoredTranslationInflection(p.GetIndex(), 0), c.form0) << c.userValue;
    EXPECT_EQ(p.GetRep()->GetTranslationInflectionKeys(p.GetIndex()), c.keys) << c.userValue;
    // One part of speech per paraphrase, whatever the dialect.
    EXPECT_EQ(p.GetRep()->GetTranslationPOS(p.GetIndex()), &p == &cuenta ? 3u : 0u);
  }
}

// The base-form translation takes the form of key 0 when the chosen rendering lists a key whose
// two low bits are 0, or none, and else the form of its first key; the compiled entry chooses
// the rendering once, and must answer as the keys and forms read one by one do.
TEST(CompiledDictionaryEntry, TheBaseTranslationFollowsTheChosenRenderingsKeys) {
  TempDirectory directory;
  const Dictionary_EX dictionary = OpenCompiledSource(directory, R"src(
entry casa
  pos N
    paraphrase pos=N
      dialect common code=NFS0
        form 0 casa
        form 1 casas
      dialect 7 code=SEVEN
        form 2 siete
        form 3 sietes
      dialect 6 code=SIX
        form 1 seis
        form 4 cuatro
)src");
  const Entry_EX casa = dictionary.Lookup("casa").Current();
  const FinePOS_EX noun = casa.GetRep()->GetFinePOSes().Current();
  const Paraphrase_EX p = noun.GetRep()->GetParaphrases(noun.GetIndex()).Current();
  EntryRep_EX& rep = *p.GetRep();
  // Dialect 7 lists keys 2 and 3, neither with both low bits 0, so its first form, siete, is
  // taken. Dialect 6 lists 1 and 4; 4 is binary 100, so cuatro wins although seis is listed first.
  const struct {
    uint32_t userValue;
    const char* base;
  } cases[] = {
      {0, "casa"},    // key 0 listed
      {7, "siete"},   // no base key: the first key's form
      {6, "cuatro"},  // key 4 counts as a base key
      {2, "casa"},    // spain: common
  };
  for (const auto& c : cases) {
    dictionary.SetUserValue(c.userValue);
    EXPECT_EQ(rep.GetBaseTranslation(p.GetIndex()), c.base) << c.userValue;
    // The qualified name bypasses virtual dispatch and runs the base class's version, which reads
    // keys and forms one by one. The line above runs the compiled entry's own version, and the two
    // have to agree for every rendering.
    EXPECT_EQ(rep.EntryRep_EX::GetBaseTranslation(p.GetIndex()), c.base) << c.userValue;
  }
}

TEST(CompiledDictionaryEntry, FormsFallBackToTheFourthSlot) {
  TempDirectory directory;
  const Dictionary_EX dictionary = OpenCompiledSource(directory, R"src(
entry casa
  pos N
    paraphrase pos=N
      dialect common code=NFS0
        form 0 casa
        fallback 1 casas
      dialect 7 code=SEVEN
        form 0 siete
        form 1 sietes
        form 2 setenta
        form 3 setentas
      dialect 6 code=SIX
        form 0 seis
)src");
  const Entry_EX casa = dictionary.Lookup("casa").Current();
  const FinePOS_EX noun = casa.GetRep()->GetFinePOSes().Current();
  const Paraphrase_EX p = noun.GetRep()->GetParaphrases(noun.GetIndex()).Current();
  struct Case {
    uint32_t userValue;
    uint32_t key;
    const char* form;
  };
  // A key is reduced to its two low bits, then that slot is read, and if it is empty the fourth
  // one. For common, key 2 finds an empty slot and takes casas; key 7 is reduced to 3 and reads
  // casas directly. For dialect 7, key 6 is reduced to 2 and gives setenta.
  const Case cases[] = {
      {0, 0, "casa"},  {0, 4, "casa"},  // only bits 0-1 of a key count
      {0, 1, "casas"}, {0, 2, "casas"},   {0, 3, "casas"},    {0, 7, "casas"},  // the fourth slot
      {3, 1, "casas"},                                                          // mexico: common
      {7, 0, "siete"}, {7, 6, "setenta"}, {7, 3, "setentas"}, {7, 7, "setentas"},
      {6, 0, "seis"},  {6, 1, ""},  // an empty fourth slot
      {2, 0, "casa"},
  };
  for (const Case& c : cases) {
    dictionary.SetUserValue(c.userValue);
    EXPECT_EQ(p.GetTranslationInflection(c.key), c.form) << c.userValue << "/" << c.key;
  }
  // Back to common, since the loop leaves the user value of its last case and the key list below
  // depends on it.
  dictionary.SetUserValue(0);
  // The fallback is not one of the rendering's forms.
  EXPECT_EQ(p.GetRep()->GetTranslationInflectionKeys(p.GetIndex()), (std::vector<uint32_t>{0}));
  // The dialects come in the order in which the source gives them, 7 before 6, and not sorted; the
  // list does not depend on the user value.
  EXPECT_EQ(p.GetTranslationDialects(), (std::vector<uint32_t>{0, 7, 6}));
  EXPECT_EQ(p.GetRep()->GetTranslationPOS(p.GetIndex()), 3u);
}

TEST(CompiledDictionaryEntry, FinePOSCountsBeyond127UseTheExtension) {
  CompiledDictionaryDescription description;
  // 127 is the most the record's own count can hold, 128 is the first count that needs the
  // extension (127 + 1), and 254 is 127 + 127.
  for (const std::size_t count : {127, 128, 254}) {
    EntryDescription entry{"e" + std::to_string(count), {}};
    for (std::size_t i = 0; i < count; ++i) {
      FinePOSDescription fine;
      // Each reading carries its position as its symbol, so a lost, repeated or shifted reading
      // shows up in the list that is read back.
      fine.grammarSymbol = static_cast<uint16_t>(i);
      entry.finePOSes.push_back(fine);
    }
    description.entries.push_back(entry);
  }
  std::vector<uint8_t> bytes = WriteCompiledDictionary(description);
  TempDirectory directory;
  const auto symbols = [](const Dictionary_EX& dictionary, const char* word) {
    std::vector<int> found;
    for (const FinePOS_EX& fine :
         CollectAll(dictionary.Lookup(word).Current().GetRep()->GetFinePOSes())) {
      found.push_back(fine.GetRep()->GetGrammarSymbol(fine.GetIndex()));
    }
    return found;
  };
  const auto upTo = [](int count) {
    std::vector<int> expected(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) expected[static_cast<std::size_t>(i)] = i;
    return expected;
  };
  {
    // The inner block lets this dictionary go before the altered bytes are opened in the same
    // directory.
    const Dictionary_EX dictionary = OpenCompiledBytes(directory, bytes);
    EXPECT_EQ(symbols(dictionary, "e127"), upTo(127));
    EXPECT_EQ(symbols(dictionary, "e128"), upTo(128));
    EXPECT_EQ(symbols(dictionary, "e254"), upTo(254));  // both count fields at their maximum
  }
  // 127 also written as the extension bit with a count of 0 in the record.
  const CompiledDictionaryImage image(bytes);
  // Entry order follows the description, so position 0 is e127.
  const uint32_t record = image.EntryOrderAt(0);
  // Sets the extension bit in the first word of the record and leaves the rest of that word alone.
  fmt::StoreU32(&bytes[record], fmt::LoadU32(&bytes[record]) | fmt::kEntryCountExtensionBit);
  // Keeping only the offset bits clears the count above them. The reader must now add 127 for the
  // bit to a count of 0; one that took the count alone would find no readings.
  fmt::StoreU32(&bytes[record + 4], fmt::LoadU32(&bytes[record + 4]) & fmt::kOffsetMask);
  const Dictionary_EX patched = OpenCompiledBytes(directory, bytes);
  EXPECT_EQ(symbols(patched, "e127"), upTo(127));
}

TEST(CompiledDictionaryEntry, AFrameFlagWithOffsetZeroIsNoFrame) {
  CompiledDictionaryDescription description = SampleDictionary();
  std::vector<uint8_t> bytes = WriteCompiledDictionary(description);
  const CompiledDictionaryImage image(bytes);
  // Follows the file's own offsets from the first entry to its first reading and from there to the
  // first paraphrase, so the alteration lands on cuenta wherever the writer placed it.
  const CompiledFinePOSRecord noun =
      image.ReadFinePOS(image.FinePOSOffsetAt(image.ReadEntry(image.EntryOrderAt(0)), 0));
  const uint32_t cuenta = image.ParaphraseOffsetAt(noun, 0);
  // Only the offset is zeroed and the flag stays set. Cuenta does have a frame in the unaltered
  // sample, so an empty frame below can come only from the zero offset.
  fmt::StoreU32(&bytes[cuenta + 20], 0);
  TempDirectory directory;
  const Dictionary_EX dictionary = OpenCompiledBytes(directory, bytes);
  const Entry_EX bill = dictionary.Lookup("bill").Current();
  const FinePOS_EX fine = bill.GetRep()->GetFinePOSes().Current();
  const Paraphrase_EX p = fine.GetRep()->GetParaphrases(fine.GetIndex()).Current();
  EXPECT_TRUE(p.GetRep()->GetArgumentFrame(p.GetIndex()).IsEmpty());
}

TEST_F(CompiledSample, EveryEntryWriteIsRefusedAndChangesNothing) {
  const Entry_EX bill = CollectAll(dictionary_.Lookup("bill"))[0];
  const Entry_EX went = Only("went");
  // Covers the entry written to, the member whose base is to be changed, and go, whose group would
  // lose that member. The same dump is compared after all the writes.
  const std::string before = DumpWholeEntry(bill) + DumpWholeEntry(went) + DumpWholeEntry(Only("go"));
  EntryRep_EX* rep = bill.GetRep();
  const FinePOS_EX fine = rep->GetFinePOSes().Current();
  const uint32_t fp = fine.GetIndex();
  const Paraphrase_EX para = rep->GetParaphrases(fp).Current();
  const uint32_t p = para.GetIndex();
  const FinePOSCodes codes = FinePOSCodes::Make("X");
  const ArgumentFrame frame;
  // The calls are stored and run later, capturing by reference, so codes, frame and the indices
  // must outlive the loop. Each name is also searched for in the refusal's message, so it has to
  // match the method called.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"AddFinePOS", [&] { rep->AddFinePOS(); }},
      {"RemoveFinePOS", [&] { rep->RemoveFinePOS(fine); }},
      {"SetCFBase",
       [&] { went.GetRep()->SetCFBase(went.GetRep()->GetFinePOSes().Current().GetIndex(), fine); }},
      {"SetGrammarSymbol", [&] { rep->SetGrammarSymbol(fp, 1); }},
      {"SetPrimed", [&] { rep->SetPrimed(fp, true); }},
      {"SetLexicalFlag", [&] { rep->SetLexicalFlag(fp, true); }},
      {"SetPriority", [&] { rep->SetPriority(fp, 2); }},
      {"SetParaphraseBlocked", [&] { rep->SetParaphraseBlocked(p, true); }},
      {"SetBlocked", [&] { rep->SetBlocked(fp, true); }},
      {"SetHidden", [&] { rep->SetHidden(fp, true); }},
      {"SetCannotBeginSent", [&] { rep->SetCannotBeginSent(fp, true); }},
      {"SetCannotEndSent", [&] { rep->SetCannotEndSent(fp, true); }},
      {"SetCannotBeginAndEndSent", [&] { rep->SetCannotBeginAndEndSent(fp, true); }},
      {"SetParaphrasePValue", [&] { rep->SetParaphrasePValue(p, 5); }},
      {"SetPValue", [&] { rep->SetPValue(fp, 5, true); }},
      {"SetCodes", [&] { rep->SetCodes(fp, &codes); }},
      {"SetFeatures", [&] { rep->SetFeatures(fp, {}); }},
      {"AddParaphrase", [&] { rep->AddParaphrase(fp); }},
      {"RemoveParaphrase", [&] { rep->RemoveParaphrase(fp, para); }},
      {"SetStoredTranslationInflection", [&] { rep->SetStoredTranslationInflection(p, 0, "x"); }},
      {"SetTranslationInflection", [&] { rep->SetTranslationInflection(p, 0, "x"); }},
      {"SetTranslationPOS", [&] { rep->SetTranslationPOS(p, 1); }},
      {"SetTranslationKey", [&] { rep->SetTranslationKey(p, 1); }},
      {"SetArgumentFrame", [&] { rep->SetArgumentFrame(p, &frame); }},
      {"SetFeatureMask", [&] { rep->SetFeatureMask(p, FeatureMask()); }},
      {"SetTransferPattern", [&] { rep->SetTransferPattern(p, "x"); }},
      {"SetTranslationCode", [&] { rep->SetTranslationCode(p, "x"); }},
  };
  for (const auto& [name, write] : writes) {
    try {
      write();
      // Reached only if the write returned normally. An exception of another type is not caught
      // here and fails the test by itself.
      ADD_FAILURE() << name << " was accepted";
    } catch (const NotSupportedOnReadOnlyDictionary<Dictionary_EX>& refusal) {
      EXPECT_EQ(refusal.GetDictionary().GetSharedRep(), dictionary_.GetSharedRep()) << name;
      EXPECT_NE(std::string(refusal.what()).find(name), std::string::npos) << refusal.what();
    }
  }
  EXPECT_THROW(rep->SetGrammarSymbol(fp, 1), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_EQ(DumpWholeEntry(bill) + DumpWholeEntry(went) + DumpWholeEntry(Only("go")), before);
}

// Damaged files reach the model as CorruptDictionary, never as a crash or a stray read: every
// truncation, and every byte beyond the header set to 0xFF, read through every operation.
TEST(CompiledDictionaryEntry, DamagedFilesGiveCorruptDictionaryThroughTheModel) {
  const std::vector<uint8_t> good = WriteCompiledDictionary(SampleDictionary());
  TempDirectory directory;
  // Opening and reading share one try block, because damage may show at opening or only when a
  // record is followed. Any exception other than CorruptDictionary escapes and fails the test.
  const auto walk = [&](const std::vector<uint8_t>& bytes) -> std::string {
    try {
      const Dictionary_EX dictionary =
          OpenCompiledFixture(WriteFixtureFile(directory, "damaged.sdes", bytes));
      dictionary.SetUserValue(3);  // mexico: every choice goes through the dialect tree
      // The dump matters for the reads it causes; its text is neither returned nor compared.
      std::string dump = DumpDictionary(dictionary);
      dump += std::to_string(CollectAll(dictionary.LookupByPrefix("")).size());
      // A dictionary may give no idiom interface, and then the idiom reads are skipped.
      if (AlmightyIdiomInterface_* idioms = dictionary.GetAlmightyIdiomInterface()) {
        for (uint32_t kind = 0; kind < 8; ++kind)
          dump += std::to_string(idioms->GetIdioms(kind).size());
      }
      dump += std::to_string(dictionary.GetGrammaticalFormWordsInterface()->IsListed("of"));
      dump += std::to_string(dictionary.GetCannotBeginSentInterface()->IsListed("bill"));
      return "read";
    } catch (const CorruptDictionary&) {
      return "corrupt";
    }
  };
  EXPECT_EQ(walk(good), "read");
  int corrupt = 0;
  // Runs from the empty file up to one byte short of the whole. Each comparison adds 1 when the
  // cut file was refused, so the sum has to equal the number of cuts.
  for (std::size_t size = 0; size < good.size(); ++size) {
    corrupt += walk(std::vector<uint8_t>(
                   good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size))) == "corrupt";
  }
  EXPECT_EQ(corrupt, static_cast<int>(good.size()));
  for (std::size_t at = fmt::kHeaderSize; at < good.size(); ++at) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = 0xFF;
    walk(bytes);  // either answer is fine; what matters is that nothing else happens
  }
}

}  // namespace
