// The semantic label vocabulary, label parsing and description of category codes.
#include "core/symbols/UserSemantics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/symbols/SemanticCategoryTable.h"
#include "platform/CodePage.h"

namespace {

using Labels = std::vector<std::u16string>;

// Exercises the chain from a label typed by a user to category codes and back to labels. The
// category table gives each code a name and a weighted list of the categories it falls under.
// CodeOfLabel and ParseLabels turn words into codes, the latter writing them with flags into an
// ArgumentSlotInfo, and DescribeCodes turns codes back into the labels they fall under. Code 437,
// "vehicle", runs through the tests as the common example. Codes copies just the used part of a
// slot's array, so that it can be compared as a vector.
std::vector<uint16_t> Codes(const ArgumentSlotInfo& slot) {
  return std::vector<uint16_t>(slot.codes, slot.codes + slot.CodeCount());
}

// The word an InvalidSemanticLabel carries, or "(none)" when parsing succeeds.
std::string FailingWord(const std::string& text) {
  // A new slot for each text, so that nothing carries over from one call to the next.
  ArgumentSlotInfo slot;
  try {
    UserSemantics::ParseLabels(slot, text, false, nullptr);
  } catch (const UserSemantics::InvalidSemanticLabel& error) {
    return error.Word();
  }
  return "(none)";
}

// Pins single entries at both ends and in the middle of the name table, which would expose a
// shifted row. Slot 0 holds a placeholder, and a null pointer follows the last name at 480.
TEST(SemanticCategoryTable, NamesAndTellingRelations) {
  EXPECT_STREQ(SemanticCategoryNames[0], "<<BAD>>");
  EXPECT_STREQ(SemanticCategoryNames[1], "0");
  EXPECT_STREQ(SemanticCategoryNames[44], "all");
  EXPECT_STREQ(SemanticCategoryNames[459], "yearname");
  EXPECT_STREQ(SemanticCategoryNames[480], "no_intersect");
  EXPECT_EQ(SemanticCategoryNames[481], nullptr);

  const auto vehicle = SemanticCategoryRelations(437);
  std::vector<std::pair<uint32_t, float>> entries;
  for (const SemanticRelation& r : vehicle) entries.emplace_back(r.code, r.weight);
  // The order counts in this comparison. 65687 is 65536 + 151 and stands between 55 and 163, so
  // the list is not sorted by the raw code.
  EXPECT_EQ(entries, (std::vector<std::pair<uint32_t, float>>{
                         {44, 0}, {55, 30}, {65687, 30}, {163, 1}, {217, 20}, {437, 180}}));
  // Code 0 and codes beyond the table give an empty list, so a caller can loop over the result
  // without a range check.
  EXPECT_TRUE(SemanticCategoryRelations(0).empty());
  EXPECT_TRUE(SemanticCategoryRelations(481).empty());
  EXPECT_TRUE(SemanticCategoryRelations(65487).empty());
}

TEST(SemanticCategoryTable, EveryCategoryFallsUnderItselfAndAll) {
  for (uint32_t code = 1; code < kSemanticCategoryCount; ++code) {
    const auto relations = SemanticCategoryRelations(code);
    // Some categories have no relations, 480 among them, and the rule does not apply to those.
    if (relations.empty()) continue;
    bool self = false;
    bool all = false;
    for (const SemanticRelation& r : relations) {
      self = self || r.code == code;
      all = all || r.code == 44;
      // Codes at or above the flag are not plain table indexes. 65687 in the list of 437 is one,
      // and without this guard it would fail the range check.
      if (r.code < kSemanticRelationFlag) {
        EXPECT_LT(r.code, uint32_t{kSemanticCategoryCount});
      }
    }
    EXPECT_TRUE(self) << SemanticCategoryNames[code];
    EXPECT_TRUE(all) << SemanticCategoryNames[code];
  }
}

// Walks the whole vocabulary from label to code, to table name, and back to a set of labels. A
// label added without a matching category name fails here, as does one whose category does not
// lead back to it.
TEST(UserSemantics, LabelsAndTheirCodes) {
  ASSERT_EQ(UserSemantics::LabelCount(), 27u);
  EXPECT_EQ(UserSemantics::LabelAt(0), u"abstract");
  EXPECT_EQ(UserSemantics::LabelAt(26), u"vehicle");
  EXPECT_THROW(UserSemantics::LabelAt(27), std::out_of_range);
  for (uint32_t i = 0; i < UserSemantics::LabelCount(); ++i) {
    const std::string label = platform::Utf16ToUtf8(UserSemantics::LabelAt(i));
    const std::vector<uint16_t> codes = UserSemantics::CodeOfLabel(label.c_str());
    // Must be an ASSERT, since codes[0] is read right after it.
    ASSERT_EQ(codes.size(), 1u) << label;
    // Each label names the category of the same name, which falls under itself.
    EXPECT_STREQ(SemanticCategoryNames[codes[0]], label.c_str());
    bool describesItself = false;
    for (const auto& text : UserSemantics::DescribeCodes(codes)) {
      describesItself = describesItself || text == UserSemantics::LabelAt(i);
    }
    EXPECT_TRUE(describesItself) << label;
  }
  EXPECT_EQ(UserSemantics::CodeOfLabel("vehicle"), (std::vector<uint16_t>{437}));
  // A try block instead of EXPECT_THROW, because the word and the message of the exception are
  // examined too. ADD_FAILURE catches the case in which nothing is thrown.
  try {
    UserSemantics::CodeOfLabel("Vehicle");
    ADD_FAILURE() << "a label in another case was accepted";
  } catch (const UserSemantics::InvalidSemanticLabel& error) {
    EXPECT_EQ(error.Word(), "Vehicle");
    EXPECT_NE(std::string(error.what()).find("Vehicle"), std::string::npos);
  }
  // Null is reported as a bad label through the same exception type.
  EXPECT_THROW(UserSemantics::CodeOfLabel(nullptr), UserSemantics::InvalidSemanticLabel);
}

TEST(UserSemantics, ParseLabels) {
  ArgumentSlotInfo slot;
  // Starts from a dirty slot: upper bits set, an old value flag and two words filled in. This
  // shows what a parse replaces and what it leaves.
  slot.flags = 0xF8 | ArgumentSlotInfo::kThird;
  std::strcpy(slot.words[0], "name");
  std::strcpy(slot.words[1], "other");
  bool tooMany = true;
  UserSemantics::ParseLabels(slot, "vehicle human", false, &tooMany);
  // Codes come out in ascending order, not in the order of the text: "human" is 198 and goes
  // before "vehicle", 437.
  EXPECT_EQ(Codes(slot), (std::vector<uint16_t>{198, 437}));
  EXPECT_EQ(slot.flags, 0xF8 | ArgumentSlotInfo::kPresent);  // bits above 2 are kept
  EXPECT_FALSE(tooMany);
  // Only the first word is cleared; the second stays as it was.
  EXPECT_STREQ(slot.words[0], "");
  EXPECT_STREQ(slot.words[1], "other");

  // Tabs and newlines separate words as blanks do, and a repeated label is stored once. Passing
  // true selects kNominal in place of kPresent, and the last argument may be null.
  UserSemantics::ParseLabels(slot, " human\thuman\n", true, nullptr);
  EXPECT_EQ(Codes(slot), (std::vector<uint16_t>{198}));
  EXPECT_EQ(slot.flags & ArgumentSlotInfo::kValueFlags, ArgumentSlotInfo::kNominal);

  // Empty text is valid. It removes the codes but still sets kPresent, which keeps it distinct
  // from "automatic".
  UserSemantics::ParseLabels(slot, "", false, &tooMany);
  EXPECT_EQ(slot.codes[0], 0);
  EXPECT_EQ(slot.flags & ArgumentSlotInfo::kValueFlags, ArgumentSlotInfo::kPresent);
  EXPECT_FALSE(slot.IsAutomatic());
}

// Nine labels for eight places. The codes are ordered before the cut, so "vehicle" is dropped for
// having the largest code, 437, although it comes first in the text.
TEST(UserSemantics, ParseLabelsKeepsTheEightSmallestCodes) {
  ArgumentSlotInfo slot;
  bool tooMany = false;
  UserSemantics::ParseLabels(
      slot, "vehicle time substance state quantity possession plant place personname", false,
      &tooMany);
  EXPECT_TRUE(tooMany);
  EXPECT_EQ(Codes(slot), (std::vector<uint16_t>{321, 326, 329, 337, 352, 402, 412, 422}));

  UserSemantics::ParseLabels(slot, "vehicle time substance state quantity possession plant place",
                             false, &tooMany);
  // The flag was true from the call before, so this shows that exactly eight labels write false to
  // it.
  EXPECT_FALSE(tooMany);
  EXPECT_EQ(slot.CodeCount(), 8u);
}

TEST(UserSemantics, Automatic) {
  ArgumentSlotInfo slot;
  // Gives the slot a code first, so that the zero seen below comes from "automatic" and not from a
  // new slot.
  UserSemantics::ParseLabels(slot, "animate", true, nullptr);
  std::strcpy(slot.words[0], "name");
  bool tooMany = true;
  UserSemantics::ParseLabels(slot, "  automatic ", false, &tooMany);
  EXPECT_TRUE(slot.IsAutomatic());
  EXPECT_EQ(slot.codes[0], 0);
  EXPECT_STREQ(slot.words[0], "");
  EXPECT_TRUE(tooMany);  // left unwritten
}

// "automatic" has to stand alone, even against a second "automatic", and the word reported is the
// one that breaks the rule: the second in each of those texts. Labels are matched with their case.
TEST(UserSemantics, BadLabelsThrowAndLeaveTheSlotAlone) {
  EXPECT_EQ(FailingWord("animate automatic"), "automatic");
  EXPECT_EQ(FailingWord("automatic animate"), "animate");
  EXPECT_EQ(FailingWord("automatic automatic"), "automatic");
  EXPECT_EQ(FailingWord("vehicle Human"), "Human");
  EXPECT_EQ(FailingWord("all"), "all");  // a category, but no label
  EXPECT_EQ(FailingWord("vehicle"), "(none)");

  ArgumentSlotInfo slot;
  UserSemantics::ParseLabels(slot, "vehicle", true, nullptr);
  bool tooMany = false;
  // "time" is a good label, yet its code does not reach the slot: the whole text has to pass
  // before anything is written.
  EXPECT_THROW(UserSemantics::ParseLabels(slot, "time nonsense", false, &tooMany),
               UserSemantics::InvalidSemanticLabel);
  EXPECT_EQ(Codes(slot), (std::vector<uint16_t>{437}));
  EXPECT_EQ(slot.flags, ArgumentSlotInfo::kNominal);
  EXPECT_THROW(UserSemantics::ParseLabels(slot, "animate automatic", false, nullptr),
               UserSemantics::InvalidSemanticLabel);
  EXPECT_EQ(Codes(slot), (std::vector<uint16_t>{437}));
}

// The result is the union of the labels that the codes fall under, sorted and without repeats. So
// 198, 437, 198 gives six labels, and 40 gives "vehicle" without its own name, which is no label.
// Codes that lead to no label add nothing and raise no error.
TEST(UserSemantics, DescribeCodes) {
  struct Case {
    std::vector<uint16_t> codes;
    Labels labels;
  };
  const Case cases[] = {
      {{437}, {u"artifact", u"entity", u"inanimate", u"vehicle"}},
      {{40}, {u"artifact", u"entity", u"inanimate", u"vehicle"}},  // aircraft
      {{44}, {u"abstract", u"animate", u"inanimate", u"plant"}},
      {{}, {}},
      {{198, 437, 198}, {u"animate", u"artifact", u"entity", u"human", u"inanimate", u"vehicle"}},
      {{38}, {u"abstract", u"action"}},
      {{0}, {}},
      {{480}, {}},    // a category without relations that is no label
      {{65487}, {}},  // an excluded class (two's complement of 49) is beyond the table
      {{481, 0xFFFF}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.codes));
    EXPECT_EQ(UserSemantics::DescribeCodes(c.codes), c.labels);
  }
}

}  // namespace
