// Parsing and copying of argument frames.
#include "dictionary/codes/ArgumentFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dictionary/codes/SemanticClassNames.h"

namespace {

// Checks how text such as "SUBJ human OBJ1 vehicle" becomes an argument frame of three slots, and
// how frames and slots are copied. The class names are tested first, since the numeric codes
// expected later are positions in that list. Most parsing tests then read a slot through Codes,
// which stops where CodeCount does, so values behind the end of a list stay out of the comparison,
// and through SlotIsEmpty. The last tests cover Assign and the copying of single slots, where bits
// and codes outside the value must be left alone.
std::vector<uint16_t> Codes(const ArgumentSlotInfo& slot) {
  return std::vector<uint16_t>(slot.codes, slot.codes + slot.CodeCount());
}

// Looks only at what readers reach: the value flags, the first code and the first word. Leftovers
// behind a first code of 0, a second word without a first, or flag bits outside kValueFlags do not
// make a slot count as filled.
bool SlotIsEmpty(const ArgumentSlotInfo& slot) {
  return (slot.flags & ArgumentSlotInfo::kValueFlags) == 0 && slot.codes[0] == 0 &&
         slot.words[0][0] == '\0';
}

TEST(SemanticClassNames, ListAndCodes) {
  EXPECT_EQ(SemanticClassNames.count, 481u);
  EXPECT_STREQ(SemanticClassNames.names[0], "<<BAD>>");
  EXPECT_STREQ(SemanticClassNames.names[480], "no_intersect");
  // Valid indices run from 0 to 480, and the element after them is a null pointer that ends the
  // list.
  EXPECT_EQ(SemanticClassNames.names[481], nullptr);
  EXPECT_EQ(SemanticClassNames.CodeOf("human"), 198);
  EXPECT_EQ(SemanticClassNames.CodeOf("dospeak"), 151);
  EXPECT_EQ(SemanticClassNames.CodeOf("vsf_say"), 460);
  // Names match by exact case, and an unknown name gives -1, which cannot be confused with code 0
  // of "<<BAD>>".
  EXPECT_EQ(SemanticClassNames.CodeOf("Human"), -1);
}

TEST(ParseArgumentFrame, NamedNoun) {
  const ArgumentFrame frame = ParseArgumentFrame("N townname personname product");
  EXPECT_EQ(frame.slots[0].flags, ArgumentSlotInfo::kNominal);
  EXPECT_EQ(Codes(frame.slots[0]), (std::vector<uint16_t>{426, 321, 346}));
  EXPECT_TRUE(SlotIsEmpty(frame.slots[1]));
  EXPECT_TRUE(SlotIsEmpty(frame.slots[2]));
  EXPECT_FALSE(frame.IsEmpty());
}

TEST(ParseArgumentFrame, HumanSubjectAndExcludedClass) {
  const ArgumentFrame frame = ParseArgumentFrame("SUBJ human OBJ1 -animate vehicle");
  EXPECT_EQ(frame.slots[0].flags, ArgumentSlotInfo::kPresent);
  EXPECT_EQ(Codes(frame.slots[0]), (std::vector<uint16_t>{151, 198}));
  EXPECT_EQ(frame.slots[1].flags, ArgumentSlotInfo::kPresent);
  // A leading minus stores the negated code in 16 bits: "animate" is 49, and 65536 - 49 = 65487.
  // "vehicle" after it keeps its plain code 437, so the sign applies to one word only.
  EXPECT_EQ(Codes(frame.slots[1]), (std::vector<uint16_t>{65487, 437}));
  EXPECT_TRUE(SlotIsEmpty(frame.slots[2]));
}

TEST(ParseArgumentFrame, HumanRuleNeedsSubject) {
  EXPECT_EQ(Codes(ParseArgumentFrame("OBJ1 human").slots[1]), (std::vector<uint16_t>{198}));
  // "SUBJ" anywhere in the text expands the subject's classes.
  EXPECT_EQ(Codes(ParseArgumentFrame("N human animate OBJ1 SUBJ").slots[0]),
            (std::vector<uint16_t>{151, 49, 198}));
}

TEST(ParseArgumentFrame, ClassLimit) {
  const char* nine = "SUBJ abstract action animate artifact business cognition communication "
                     "document entity";
  const ArgumentFrame frame = ParseArgumentFrame(nine);
  // Nine classes are given and a slot holds eight, so the last one, "entity", is dropped and the
  // earlier ones keep their order.
  EXPECT_EQ(Codes(frame.slots[0]), (std::vector<uint16_t>{33, 38, 49, 55, 96, 121, 124, 148}));
  EXPECT_EQ(frame.slots[0].CodeCount(), 8u);

  // A full slot has no room for "human" after "dospeak" takes its place.
  const ArgumentFrame full = ParseArgumentFrame(
      "SUBJ human abstract action animate artifact business cognition communication");
  EXPECT_EQ(Codes(full.slots[0]), (std::vector<uint16_t>{151, 33, 38, 49, 55, 96, 121, 124}));
  const ArgumentFrame seven =
      ParseArgumentFrame("SUBJ human abstract action animate artifact business cognition");
  // One class fewer leaves room: 151 and the six other classes fill seven places, and 198 takes
  // the eighth.
  EXPECT_EQ(Codes(seven.slots[0]), (std::vector<uint16_t>{151, 33, 38, 49, 55, 96, 121, 198}));
}

TEST(ParseArgumentFrame, QuotedWordsAtTheSizeLimits) {
  struct Case {
    const char* text;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"OBJ1 \"abcdefghijkl\"", "abcdefghij", ""},   // twelve letters keep ten
      {"OBJ1 \"!bcdefghijkl\"", "!bcdefghijk", ""},  // "!" keeps eleven bytes
      {"OBJ1 \"abcdefghij\"", "abcdefghij", ""},
      {"OBJ1 \"abc\" \"de\" \"fgh\"", "abc", "de"},  // a third word is ignored
      {"OBJ1 \"abc", "ab", ""},                      // the last byte goes, whatever it is
      {"OBJ1 \"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ArgumentFrame frame = ParseArgumentFrame(c.text);
    EXPECT_STREQ(frame.slots[1].words[0], c.first);
    // With an empty first word the second is not part of the slot's value, so its content is not
    // checked.
    if (c.first[0] != '\0') {
      EXPECT_STREQ(frame.slots[1].words[1], c.second);
    }
  }
}

TEST(ParseArgumentFrame, KeywordsAndSkippedWords) {
  const ArgumentFrame obj2 = ParseArgumentFrame("OBJ2");
  EXPECT_TRUE(SlotIsEmpty(obj2.slots[0]));
  EXPECT_TRUE(SlotIsEmpty(obj2.slots[1]));
  EXPECT_EQ(obj2.slots[2].flags, ArgumentSlotInfo::kPresent);
  // A keyword alone marks its slot as present without any class, so such a slot is not empty even
  // though its code list is.
  EXPECT_EQ(obj2.slots[2].codes[0], 0);

  // Unknown words, known names in the wrong case and signs with no name behind them are skipped
  // without setting a flag or a code.
  EXPECT_TRUE(ParseArgumentFrame("nonsense Human VEHICLE - +").IsEmpty());
  EXPECT_TRUE(ParseArgumentFrame(nullptr).IsEmpty());
  EXPECT_TRUE(ParseArgumentFrame("").IsEmpty());
  EXPECT_TRUE(ParseArgumentFrame(" \t\n").IsEmpty());
  // Text without a keyword goes to slot 0, and a plus sign leaves the code as it is.
  EXPECT_EQ(Codes(ParseArgumentFrame("+vehicle").slots[0]), (std::vector<uint16_t>{437}));

  // "<<BAD>>" stores code 0, which ends the list for every reader.
  const ArgumentFrame bad = ParseArgumentFrame("OBJ1 <<BAD>> vehicle");
  EXPECT_EQ(bad.slots[1].codes[0], 0);
  // The 0 takes up a place like any other code, so "vehicle" lands behind it, where CodeCount no
  // longer reaches.
  EXPECT_EQ(bad.slots[1].codes[1], 437);
  EXPECT_EQ(bad.slots[1].CodeCount(), 0u);

  // A repeated keyword starts that slot's codes and words again.
  const ArgumentFrame again = ParseArgumentFrame("OBJ1 human vehicle \"ab\" OBJ1 time");
  EXPECT_EQ(Codes(again.slots[1]), (std::vector<uint16_t>{422}));
  // "time" (422) replaces the codes 198 and 437, but the restart does not erase the word stored
  // earlier.
  EXPECT_STREQ(again.slots[1].words[0], "ab");
}

TEST(ArgumentFrame, NounFramesAndAssign) {
  EXPECT_EQ(PlainNounFrame().slots[0].flags, ArgumentSlotInfo::kNominal);
  EXPECT_EQ(PlainNounFrame().slots[0].codes[0], 0);
  EXPECT_TRUE(SlotIsEmpty(PlainNounFrame().slots[1]));
  EXPECT_EQ(Codes(NamedNounFrame().slots[0]), (std::vector<uint16_t>{426, 321, 346}));
  // Both calls return the same object, so a reference to it can be kept and compared by address.
  EXPECT_EQ(&NamedNounFrame(), &NamedNounFrame());

  // All three slots are filled beforehand, to show that Assign also empties the slots that are
  // empty in its source.
  ArgumentFrame filled = ParseArgumentFrame("SUBJ time OBJ1 food \"x\" OBJ2 place");
  filled.Assign(NamedNounFrame());
  EXPECT_EQ(filled.slots[0].flags, ArgumentSlotInfo::kNominal);
  EXPECT_EQ(Codes(filled.slots[0]), (std::vector<uint16_t>{426, 321, 346}));
  EXPECT_TRUE(SlotIsEmpty(filled.slots[1]));
  EXPECT_TRUE(SlotIsEmpty(filled.slots[2]));

  ArgumentFrame copy;
  const ArgumentFrame verbal = ParseArgumentFrame("SUBJ time OBJ1 food OBJ2 place");
  copy.Assign(verbal);
  EXPECT_EQ(Codes(copy.slots[2]), (std::vector<uint16_t>{326}));
  EXPECT_EQ(copy.slots[1].flags, ArgumentSlotInfo::kPresent);
}

TEST(ArgumentSlotInfo, CopyCarriesOnlyTheValue) {
  ArgumentSlotInfo source;
  source.flags = 0xFF;
  source.codes[0] = 5;
  source.codes[1] = 0;
  source.codes[2] = 77;  // behind the end: not part of the value
  std::strcpy(source.words[0], "first");
  std::strcpy(source.words[1], "second");

  ArgumentSlotInfo target;
  target.flags = 0xF0;
  target.codes[2] = 9;
  target = source;
  EXPECT_EQ(target.flags, 0xF7);  // bits 0-2 copied, the others kept
  EXPECT_EQ(target.codes[0], 5);
  EXPECT_EQ(target.codes[1], 0);
  // Copying stops after the terminating 0, so the target keeps its own 9 and does not receive the
  // 77.
  EXPECT_EQ(target.codes[2], 9);
  EXPECT_STREQ(target.words[1], "second");

  // The second word travels only with a first word.
  source.words[0][0] = '\0';
  ArgumentSlotInfo other;
  std::strcpy(other.words[1], "kept");
  other = source;
  EXPECT_STREQ(other.words[1], "kept");

  // All eight codes are copied when none is 0.
  for (uint16_t i = 0; i < 8; ++i) source.codes[i] = static_cast<uint16_t>(i + 1);
  // Uses the copy constructor, where the cases above use assignment. With no 0 in the list, the
  // slot's size alone ends the copying.
  const ArgumentSlotInfo full(source);
  EXPECT_EQ(full.CodeCount(), 8u);
  EXPECT_EQ(full.codes[7], 8);
}

}  // namespace
