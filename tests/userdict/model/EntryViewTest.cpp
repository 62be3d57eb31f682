// The user-dictionary entry view: headwords, categories, code strings, translation texts and
// codes, frames, equality and refusals.
#include "userdict/model/EntryRep_EX_50UserDict.h"

#include <cstring>

#include "dictionary/model/NotSupportedOnDictionary.h"
#include "userdict/model/UserDictionaryFixture.h"

namespace {

using namespace platform;
using namespace record_fixtures;

// Builds entry views straight from user-dictionary records, without storing the records in the
// file, and checks what each view derives from them: headword, category, code strings, translation
// texts, frames, equality and the error for a record that fits no category. Small builders change
// single fields of a base record, View wraps the record in a group and a view over the fixture's
// dictionary and file, and Dump or direct accessor calls read the result back. The form number
// passed to View picks which of the record's forms the view stands for.
class EntryViewTest : public UserDictionaryTest {
protected:
  // The group made here is held by a temporary only, so the tests depend on the view keeping the
  // group alive itself.
  Entry_EX View(const UDEntryInOSS_EX& record, uint32_t form) {
    return View(udfile_fixtures::Group(record), form);
  }
  // Takes a ready group so that several views can share it, as the equality test does with forms 0
  // and 3. The form is passed on unchecked.
  Entry_EX View(const ComPtr<IUDEntryGroup>& group, uint32_t form) {
    return Entry_EX(new EntryRep_EX_50UserDict(dictionary_, Rep().File(), group.Get(), form));
  }

  // headword | category | three code strings | frame text | translation code | synthesis text |
  // form codes
  std::string Dump(const Entry_EX& entry) {
    EntryRep_EX_50UserDict& view = ViewOf(entry);
    const FinePOSCodes codes = view.GetCodes(0);
    std::string keys;
    // Keys run together without a separator: keys 0 and 2 would read as "02".
    for (uint32_t key : view.GetTranslationInflectionKeys(0)) keys += std::to_string(key);
    // An empty code string still leaves its comma, so a verb with one particle ends its code part
    // in ",up,".
    return entry.GetHeadword() + "|" + CategoryName(entry) + "|" + std::string(codes.Get(0)) +
           "," + std::string(codes.Get(1)) + "," + std::string(codes.Get(2)) + "|" +
           view.GetTransferPattern(0) + "|" + view.GetTranslationCode(0) + "|" +
           view.GetTranslationInflection(0, 0) + "|" + keys;
  }
};

// Both texts are overwritten, so a case that needs just one passes an empty string for the other.
UDEntryInOSS_EX WithTexts(UDEntryInOSS_EX record, std::u16string textB, std::u16string textD) {
  record.TextB = std::move(textB);
  record.TextD = std::move(textD);
  return record;
}

// Sets only the first preposition; any further ones stay as the base record has them.
UDEntryInOSS_EX WithPreposition(UDEntryInOSS_EX record, std::u16string preposition) {
  record.Preposition[0] = std::move(preposition);
  return record;
}

UDEntryInOSS_EX Adjective(const std::u16string& translation, std::u16string placement,
                          std::u16string toBe) {
  // The qualification is needed: the local Adjective hides the fixture function brought in by the
  // using-directive, and an unqualified call would not compile.
  UDEntryInOSS_EX record = record_fixtures::Adjective(1, u"green", translation);
  record.AdjectivePlacement = std::move(placement);
  record.AdjectiveToBeType = std::move(toBe);
  return record;
}

UDEntryInOSS_EX Preposition(const std::u16string& form) {
  UDEntryInOSS_EX record = Simple(UDEntryInOSS_EX::kPreposition, form, u"delante de");
  record.SubTypeB = 1;
  return record;
}

// Each row checks one form of one record. For a verb of several words the first becomes the
// headword and the rest fill the second and third code strings: "look forward to" gives look, then
// forward and to. The 2 in "2gether" comes out as q. The gender text is matched by case:
// "Feminine" gives code NFS0_0_0 and key 1, while "feminine" leaves NMS0_0_0 and key 0.
TEST_F(EntryViewTest, ViewsOfFormsAsTable) {
  const std::u16string longPreposition(100, u'x');
  const struct {
    const char* what;
    UDEntryInOSS_EX record;
    uint32_t form;
    // Compared as a prefix of the full dump, so a row may stop early: "paris|UD_N|" checks
    // headword and category and leaves the codes, frame and translation unchecked.
    std::string dump;
  } cases[] = {
      {"phrasal base", Verb(2, {u"give up", u"gave up", u"given up"}, u"rendirse"), 0,
       "give|TRANS_PREP_INF|P1I0__0000______________,up,||Vi000_________5|se rendir|0"},
      {"phrasal past", Verb(2, {u"give up", u"gave up", u"given up"}, u"rendirse"), 1,
       "gave|TRANS_PREP_PAST|C2____0000______________,up,"},
      {"two particles", Verb(4, {u"look forward to"}, u"esperar"), 0,
       "look|TRANS_PART_PREP_INF|P1I0__0000______________,forward,to||Va000_________5|esperar|0"},
      {"too few words", Verb(4, {u"give"}, u"dar"), 0, "give|TRANS_PART_PREP_INF|"},
      {"digit particle", Verb(8, {u"get 2gether with"}, u"juntarse"), 0,
       "get|INTR_PART_PREP_INF|P1I0__0000______________,qgether,with||Va000_________5|se juntar|0"},
      {"proper noun", Noun(u"Paris", u"", u"París"), 0, "Paris|UD_PN_SING|"},
      {"common noun", Noun(u"paris", u"", u"parís"), 0, "paris|UD_N|"},
      {"feminine", WithTexts(Noun(u"house", u"houses", u"casa"), u"", u"Feminine"), 0,
       "house|UD_N|SSSC1101110N0__,000000000000000,________________________||NFS0_0_0|casa|1"},
      {"feminine lower case", WithTexts(Noun(u"house", u"houses", u"casa"), u"", u"feminine"), 0,
       "house|UD_N|SSSC1101110N0__,000000000000000,________________________||NMS0_0_0|casa|0"},
      {"plural translation", WithTexts(Noun(u"house", u"houses", u"casa"), u"casas", u""), 1,
       "houses|UD_PL_N|"},
      {"preposition", Preposition(u"in front of"), 0, "in front of|PREPADJ|in_front_of,"},
      {"reflexive", Verb(5, {u"wash"}, u"Lavarse las manos"), 0,
       "wash|UD_INTR|"},
      {"frame text", WithPreposition(Verb(1, {u"run"}, u"correr"), u"into"), 0,
       "run|UD_TRANS|"},
      {"long preposition", WithPreposition(Verb(1, {u"run"}, u"correr"), longPreposition), 0,
       "run|UD_TRANS|"},
      {"adjective in -o", Adjective(u"verdo", u"", u""), 0, "green|UD_ADJ|"},
      {"adjective after, estar", Adjective(u"verde", u"After", u"Estar Likely"), 0,
       "green|UD_ADJ|"},
  };
  for (const auto& c : cases) {
    const std::string dump = Dump(View(c.record, c.form));
    EXPECT_EQ(dump.substr(0, c.dump.size()), c.dump) << c.what << ": " << dump;
  }
}

TEST_F(EntryViewTest, TranslationTextsFramesAndCodes) {
  const Entry_EX reflexive = View(Verb(5, {u"wash"}, u"Lavarse las manos"), 0);
  // The derived text moves the reflexive ending in front of the verb and drops the words after it,
  // keeping the capital; the stored text stays as it was entered.
  EXPECT_EQ(ViewOf(reflexive).GetTranslationInflection(0, 0), "se Lavar");
  EXPECT_EQ(ViewOf(reflexive).GetStoredTranslationInflection(0, 0), "Lavarse las manos");
  // The second character of the code follows the infinitive's ending, read without -se and the
  // later words: Lavarse las manos gives Va, ir gives Vi, and correr below gives Ve.
  EXPECT_EQ(ViewOf(reflexive).GetTranslationCode(0), "Va000_________5");
  EXPECT_EQ(ViewOf(View(Verb(5, {u"go"}, u"ir"), 0)).GetTranslationCode(0), "Vi000_________5");

  const Entry_EX into = View(WithPreposition(Verb(1, {u"run"}, u"correr"), u"into"), 0);
  EXPECT_EQ(ViewOf(into).GetTransferPattern(0), "(NP* :-into-PREP)");
  EXPECT_EQ(ViewOf(into).GetTranslationCode(0), "Ve000_________5");
  const Entry_EX onto = View(WithPreposition(Verb(6, {u"rely on"}, u"contar"), u"con"), 0);
  // The same field yields another frame shape here than for "run" with "into": the type 6 verb
  // "rely on" gives (PREP :=con), not (NP* :-...-PREP).
  EXPECT_EQ(ViewOf(onto).GetTransferPattern(0), "(PREP :=con)");
  // A preposition of 100 characters gives an empty frame text, neither a shortened one nor an
  // exception.
  EXPECT_EQ(ViewOf(View(WithPreposition(Verb(1, {u"run"}, u"correr"),
                                        std::u16string(100, u'x')),
                        0))
                .GetTransferPattern(0),
            "");

  const Entry_EX plural = View(WithTexts(Noun(u"house", u"houses", u"casa"), u"casas", u""), 0);
  // The plural text adds key 2 beside key 0 and also changes the code, from NMS0_0_0 for a bare
  // "casa" to NMSX_0_0.
  EXPECT_EQ(ViewOf(plural).GetTranslationInflectionKeys(0), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(ViewOf(plural).GetStoredTranslationInflection(0, 2), "casas");
  EXPECT_EQ(ViewOf(plural).GetTranslationCode(0), "NMSX_0_0");

  EXPECT_EQ(ViewOf(View(Adjective(u"verdo", u"", u""), 0)).GetTranslationCode(0), "A0_B0__");
  EXPECT_EQ(ViewOf(View(Adjective(u"verde", u"After", u"Estar Likely"), 0)).GetTranslationCode(0),
            "A35F3__");

  // Noun frames start from the shared frames, chosen by the headword's capital.
  const ArgumentFrame named = ViewOf(View(Noun(u"Paris", u"", u"París"), 0)).GetArgumentFrame(0);
  // Each frame is kept as a copy, because the view it is read from is a temporary that ends with
  // the statement.
  const ArgumentFrame plain = ViewOf(View(Noun(u"paris", u"", u"parís"), 0)).GetArgumentFrame(0);
  EXPECT_EQ(std::memcmp(named.slots[0].codes, NamedNounFrame().slots[0].codes,
                        sizeof named.slots[0].codes), 0);
  EXPECT_EQ(std::memcmp(plain.slots[0].codes, PlainNounFrame().slots[0].codes,
                        sizeof plain.slots[0].codes), 0);
  // Gives the two checks above their meaning: if the shared frames had equal codes, a wrong choice
  // between them would go unnoticed.
  EXPECT_NE(std::memcmp(named.slots[0].codes, plain.slots[0].codes, sizeof plain.slots[0].codes),
            0);
}

TEST_F(EntryViewTest, HeadwordEqualityAndForms) {
  const ComPtr<IUDEntryGroup> walk =
      udfile_fixtures::Group(Verb(5, {u"walk", u"walked", u"", u"walks", u"walking"}, u"andar"));
  const Entry_EX base = View(walk, 0);
  const Entry_EX third = View(walk, 3);
  // Equality leaves the form out: forms 0 and 3 of one group are equal.
  EXPECT_TRUE(base.GetRep()->Equals(third.GetRep()));
  // Same fields, another dictionary.
  TempDirectory other;
  const ComPtr<IUDFile> otherFile = udfile_fixtures::Open(other.File("other.qbues"), 0);
  const Dictionary_EX otherDictionary = NewUserDictionary_EX_50(otherFile.Get(), true);
  // Reuses the very same group and form, so that only the dictionary and its file differ.
  const Entry_EX elsewhere(new EntryRep_EX_50UserDict(
      otherDictionary,
      static_cast<DictionaryRep_EX_50UserDict&>(*otherDictionary.GetRep()).File(), walk.Get(), 0));
  EXPECT_FALSE(base.GetRep()->Equals(elsewhere.GetRep()));

  char buffer[6] = "zzzzz";
  base.GetRep()->CopyHeadword(buffer, 4);
  // Exactly four characters are copied and no terminator is written: the fifth is still z. A
  // caller has to pass the length and end the text itself.
  EXPECT_EQ(std::string(buffer, 5), "walkz");
  // The rep hands out no headword pointer, so text comes from CopyHeadword or from the entry's own
  // GetHeadword.
  EXPECT_EQ(base.GetRep()->GetHeadword(), nullptr);

  // The base fine POS is the headword form's; the CFs are the non-empty forms in order.
  const FinePOS_EX fine = third.GetRep()->GetFinePOSes().Current();
  EXPECT_EQ(ViewOf(Entry_EX(fine.GetRep()->GetCFBase(0).GetRep())).FormIndex(), 0u);
  std::vector<uint32_t> forms;
  // The empty form 2 is left out, but the later forms keep their own numbers and do not move up:
  // 0, 1, 3, 4.
  for (auto it = fine.GetRep()->GetCFs(0); !it.AtEnd(); it.Advance()) {
    forms.push_back(ViewOf(Entry_EX(it.Current().GetRep())).FormIndex());
  }
  EXPECT_EQ(forms, (std::vector<uint32_t>{0, 1, 3, 4}));

  EXPECT_THROW(base.GetRep()->AddFinePOS(), NotSupportedOnReadOnlyDictionary<Dictionary_EX>);
  EXPECT_THROW(base.GetRep()->SetTranslationCode(0, "X"),
               NotSupportedOnReadOnlyDictionary<Dictionary_EX>);
}

TEST_F(EntryViewTest, AnEntryOfNoCategoryIsAClearError) {
  UDEntryInOSS_EX verb = Verb(0, {u"walk"}, u"andar");  // a verb needs a verb type
  try {
    // The throw comes while the view is being made, before any accessor is called.
    View(verb, 0);
    FAIL() << "no error";
  } catch (const UncategorisedUDEntry& error) {
    // The message has to name the headword in quotes, so that the faulty record can be found.
    EXPECT_NE(std::string(error.what()).find("\"walk\""), std::string::npos) << error.what();
  }
}

}  // namespace
