// New fine parts of speech and paraphrases filled from grammar-code rows by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/codes/ArgumentFrame.h"
#include "dictionary/codes/CodeAlphabet.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/unknown/FillFromGrammarCode.h"
#include "support/EntryDump.h"
#include "support/TestEntryBuilder.h"

namespace {

// Compares two frames slot by slot across the three slots and stops at the first difference. Flag
// bits outside kValueFlags are masked off, so frames differing only in those still match, and of a
// slot's words only words[0] is compared.
bool SameFrame(const ArgumentFrame& a, const ArgumentFrame& b) {
  for (int i = 0; i < 3; ++i) {
    const ArgumentSlotInfo& x = a.slots[i];
    const ArgumentSlotInfo& y = b.slots[i];
    // The count test must come before memcmp: once the counts are equal, x's count gives a length
    // in bytes that suits both code arrays.
    if ((x.flags & ArgumentSlotInfo::kValueFlags) != (y.flags & ArgumentSlotInfo::kValueFlags) ||
        x.CodeCount() != y.CodeCount() ||
        std::memcmp(x.codes, y.codes, x.CodeCount() * sizeof(x.codes[0])) != 0 ||
        std::strcmp(x.words[0], y.words[0]) != 0) {
      return false;
    }
  }
  return true;
}

// The frame a case expects after the fill. It also picks the class list expected in the dump, so
// both checks follow from one value.
enum class Frame { Untouched, Plain, Named };

struct FillCase {
  const char* row;
  // Passed to MakeRecords and again to the fill, so the records and the call agree on the word.
  std::string word;
  // DumpFinePOS of the new fine part of speech, without the subject's classes.
  std::string dump;
  const char* translationCode;
  const char* posLetter;
  Frame frame;
};

// The two optionals are empty until MakeRecords runs, so a test must call it before it
// dereferences them or calls Frame().
class FillFromGrammarCodeTest : public ::testing::Test {
 protected:
  // A new fine part of speech with one paraphrase, its fields set to values that a fill must
  // overwrite, and a frame it may keep.
  void MakeRecords(const std::string& word) {
    TestEntryBuilder builder(dictionary_, word);
    builder.FinePOS("ADV").Codes("x", "y", "z").PValues(55, 66).Paraphrase();
    // emplace replaces the handles left by an earlier call, which lets a table test call this once
    // per row on the same dictionary.
    finePOS_.emplace(builder.CurrentFinePOS());
    paraphrase_.emplace(builder.CurrentParaphrase());
    paraphrase_->GetRep()->SetArgumentFrame(paraphrase_->GetIndex(), &untouched_);
  }

  ArgumentFrame Frame() const {
    return paraphrase_->GetRep()->GetArgumentFrame(paraphrase_->GetIndex());
  }

  // Declared before the handles, so it is destroyed after them.
  Dictionary_EX dictionary_ = MakeTemporaryDictionary();
  std::optional<FinePOS_EX> finePOS_;
  std::optional<Paraphrase_EX> paraphrase_;
  ArgumentFrame untouched_ = ParseArgumentFrame("SUBJ human OBJ1 food");
};

TEST_F(FillFromGrammarCodeTest, RowsByName) {
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz1234";
  // Only the first letter differs between "Paris" and "paris", yet it decides between the named
  // and the plain frame. A capital does not matter for every row: "Big" under "adj." keeps its
  // frame. The 30-character word shows the limit on the copied word, as its dump holds only the
  // first 24, "a" to "x". The "\xC9" literal is split because the "c" of "cole" is a hex digit and
  // would be read as part of the escape.
  const std::vector<FillCase> cases = {
      {"sb.", "Paris", "N SSSC1101110M0__/000000000000000/________________________ p=-1071,0 [zxq]",
       "NMS0", "N", Frame::Named},
      {"sb.", "paris", "N SSSC1101110M0__/000000000000000/________________________ p=-1071,0 [zxq]",
       "NMS0", "N", Frame::Plain},
      // A byte of 0x80 or more is no ASCII capital.
      {"sb.",
       "\xC9"
       "cole",
       "N SSSC1101110M0__/000000000000000/________________________ p=-1071,0 [zxq]", "NMS0", "N",
       Frame::Plain},
      {"adj.", "Big", "ADJ 00000000__0_____________// p=-1071,0 [zxq]", "A3_B0__", "A",
       Frame::Untouched},
      {"PREP_Adjectival", "about", "PREP about/00010__________/ p=-2048,0 [zxq]", "P", "P",
       Frame::Untouched},
      {"PREP_Adjectival", thirty, "PREP abcdefghijklmnopqrstuvwx/00010__________/ p=-2048,0 [zxq]",
       "P", "P", Frame::Untouched},
      {"INTR_PART_PREP_INF", "get", "VI04 P1I0__0000______________/#/# p=-1071,0 [zxq]",
       "V_000000000000", "V", Frame::Untouched},
      {"UD_N", "thing", "N SSSC1101110N0__/000000000000000/________________________ p=-455,0 [zxq]",
       "NMS0", "N", Frame::Plain},
      {"N_S", "Things", "N CCCC1101110M01_/000000000000000/________________________ p=616,0 [zxq]",
       "NMS0", "N", Frame::Named},
      {"N_YEAR", "1999", "YEAR // p=-1071,0 [zxq]", "NMS0", "N", Frame::Untouched},
      {"PP_SETPOS", "in time", "PP xyzzy/01101___/ p=-3480,0 [zxq]", "D", "D", Frame::Untouched},
  };
  for (const FillCase& c : cases) {
    MakeRecords(c.word);
    // Stops the whole test on failure, since the checks below would only read the preset values.
    ASSERT_TRUE(ApplyGrammarCodeByName(*finePOS_, *paraphrase_, c.word, "zxq", c.row)) << c.row;
    // The dump shows the subject's classes after the translation.
    const std::string classes = c.frame == Frame::Named       ? "<townname personname product>"
                                : c.frame == Frame::Untouched ? "<dospeak human>"
                                                              : "";
    std::string expectedDump = c.dump;
    // Inserts before the closing bracket, so "[zxq]" becomes "[zxq<dospeak human>]". For a plain
    // frame the string is empty and the dump stays as written.
    expectedDump.insert(expectedDump.size() - 1, classes);
    EXPECT_EQ(DumpFinePOS(*finePOS_), expectedDump) << c.row << " " << c.word;
    EntryRep_EX& rep = *paraphrase_->GetRep();
    const uint32_t p = paraphrase_->GetIndex();
    EXPECT_EQ(rep.GetTranslationCode(p), c.translationCode) << c.row;
    EXPECT_STREQ(POSLetters.NameOf(rep.GetTranslationPOS(p)), c.posLetter) << c.row;
    EXPECT_FALSE(finePOS_->GetRep()->IsPrimed(finePOS_->GetIndex())) << c.row;
    const ArgumentFrame expected = c.frame == Frame::Named   ? NamedNounFrame()
                                   : c.frame == Frame::Plain ? PlainNounFrame()
                                                             : untouched_;
    EXPECT_TRUE(SameFrame(Frame(), expected)) << c.row << " " << c.word;
  }
}

// The names are near misses of the known "sb.": other case, no period, a trailing space, and also
// empty. The lookup has to match exactly.
TEST_F(FillFromGrammarCodeTest, AnUnknownNameChangesNothing) {
  MakeRecords("thing");
  const std::string before = DumpFinePOS(*finePOS_);
  for (const char* name : {"SB.", "sb", "", "sb. "}) {
    EXPECT_FALSE(ApplyGrammarCodeByName(*finePOS_, *paraphrase_, "thing", "cosa", name)) << name;
  }
  EXPECT_FALSE(ApplyGrammarCodeByName(*finePOS_, *paraphrase_, "thing", "cosa", nullptr));
  EXPECT_EQ(DumpFinePOS(*finePOS_), before);
  // The frame is compared as well as the dump, so a failed call may not alter either.
  EXPECT_TRUE(SameFrame(Frame(), untouched_));
}

// Skips the lookup inside ApplyGrammarCodeByName by finding the row first and passing it by
// reference, hence the null check before the dereference. The preset 55 and 66 must give way to
// the row's -1071 and 0, while the frame's classes still show after "fue".
TEST_F(FillFromGrammarCodeTest, FillFromARowGivenDirectly) {
  MakeRecords("went");
  const GrammarCodeRecord* row = FindGrammarCodeRecord("TRANS_PAST");
  ASSERT_NE(row, nullptr);
  FillFromGrammarCode(*finePOS_, *paraphrase_, "went", "fue", *row);
  EXPECT_EQ(DumpFinePOS(*finePOS_),
            "VT01 C2____0000______________// p=-1071,0 [fue<dospeak human>]");
}

}  // namespace
