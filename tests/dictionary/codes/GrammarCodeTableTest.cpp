// The grammar-code rows, their lookup by name and the string-list search.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dictionary/codes/GrammarCodeTable.h"

namespace {

// Checks the grammar-code table from several sides: chosen rows against fixed values, rules that
// hold for the whole table, and verb families whose six forms differ only in the first code
// string. The tests reach rows through FindGrammarCodeRecord, which returns a pointer into the
// table, and LookupGrammarCodeRecord, which writes selected values to out arguments. Many out
// arguments start with marker values, so that a missing or an unwanted write shows. The final test
// covers StringInList, a search through a null-terminated list of strings.
constexpr int16_t PValue(uint16_t pattern) { return static_cast<int16_t>(pattern); }

// One expected row, joining what the record itself stores with what the lookup derives from it,
// such as the symbol number and the letter position.
struct RowCase {
  const char* name;
  // Zero-based place in the table, so inserting or moving a row shifts the expected value of the
  // rows after it.
  std::size_t position;
  const char* symbolName;
  uint32_t symbol;
  const char* codes[3];
  const char* translationCode;
  // Follows from the first letter of translationCode: in these cases N gives 3, V 6, D 11 and A 2,
  // while the S of the sentence row gives 0.
  uint32_t letterPosition;
  // Most cases give the value as a 16-bit pattern through PValue: 0xFBD1 is 64465, and 64465 -
  // 65536 = -1071. Written without the cast, such a constant would be a narrowing conversion,
  // which the braces do not allow.
  int16_t pValue;
};

// Rows of every kind: plain, verb families by form, the suffix-class and SETPOS verb rows, and the
// rows whose values look like slips but are meant.
// clang-format off
const std::vector<RowCase> kRowCases = {
    {"sb.", 0, "N", 22, {"SSSC1101110M0__", "000000000000000", "________________________"},
     "NMS0", 3, PValue(0xFBD1)},
    {"intr.", 1, "VI01", 51, {"P1I0__0000______________", "", ""}, "V_000000000000", 6,
     PValue(0xFBD1)},
    {"adv.", 4, "ADV", 5, {"111100100000____________", "", ""}, "D", 11, PValue(0xFBD1)},
    {"TRANS_PPL", 7, "VT01", 54, {"C2_D110000______________", "", ""}, "V_000000000000", 6,
     PValue(0xFBD1)},
    {"INTR_PPL_ONLY", 14, "VI01", 51, {"0__D__0000______________", "", ""}, "V_000000000000", 6,
     PValue(0xFBD1)},
    {"TBE_S", 19, "S", 42, {"", "", ""}, "S", 0, PValue(0xFFA2)},
    {"UD_INTR_3RD", 27, "VI01", 51, {"S1____0000______________", "", ""}, "V_000000000000", 6,
     PValue(0xFE39)},
    {"UD_TRANS_PPL", 35, "VT01", 54, {"C2_D110000______________", "", ""}, "V_000000000000", 6,
     PValue(0xFE39)},
    {"TRANS_PREP_PPL", 49, "VT03b", 1265, {"C2_D1_0000______________", "#", ""},
     "V_000000000000", 6, PValue(0xFBD1)},
    {"INTR_PART_PREP_INF", 62, "VI04", 1635, {"P1I0__0000______________", "#", "#"},
     "V_000000000000", 6, PValue(0xFBD1)},
    {"TRANS_PART_PREP_PPL_ONLY", 71, "VT07e", 1640, {"0__D110000______________", "#", "#"},
     "V_000000000000", 6, PValue(0xFBD1)},
    {"INTR_REPORTING_GERUND", 78, "VT16", 1498, {"0_G__10000______________", "", ""},
     "V_000000000000", 6, PValue(0xFBD1)},
    {"ADJ_PREP", 80, "ADJ04", 296, {"10000000__0_____________", "#", ""}, "A3_B0__", 2,
     PValue(0xFBD1)},
    {"PREP_Adjectival", 81, "PREP", 31, {"#", "00010__________", ""}, "P", 4, PValue(0xF800)},
    {"CONJ", 83, "CONJ", 465, {"", "", ""}, "C", 9, PValue(0xFBD1)},
    {"PP", 84, "PP", 30, {"#", "00010__________", ""}, "R", 7, PValue(0xFBD1)},
    {"N_S", 87, "N", 22, {"CCCC1101110M01_", "000000000000000", "________________________"},
     "NMS0", 3, 616},
    {"VI01_S", 88, "VI01", 51, {"S1____0000______________", "", ""}, "V_000000000000", 6,
     PValue(0xD7FF)},
    {"VI01_ED_2", 95, "VI01", 51, {"C2_D__0000______________", "", ""}, "V_000000000000", 6,
     PValue(0xFCD1)},
    {"VT01_ED_2", 96, "VT01", 54, {"C2_D110000______________", "", ""}, "V_000000000000", 6,
     PValue(0xFCD1)},
    {"VT01_ING_2", 107, "VT01", 54, {"0_G__10000______________", "", ""}, "V_000000000000", 6,
     PValue(0xFCD1)},
    {"VI01_IC", 100, "VI01", 51, {"P1I0__0000______________", "", ""}, "V_000000000000", 6,
     PValue(0xF3D1)},
    {"VP_SETPOS", 128, "VP", 52, {"P1I0__0000______________", "", ""}, "V_000000000000", 6,
     PValue(0xF597)},
    {"PP_SETPOS", 129, "PP", 30, {"xyzzy", "01101___", ""}, "D", 11, PValue(0xF268)},
    {"AUX_SETPOS", 130, "AUX", 9, {"C11100______", "", ""}, "A3_B0__", 2, PValue(0xF000)},
    {"VT01_HYPHEN", 134, "VT01", 54, {"P1I0__0000______________", "", ""}, "V_000000000000", 6,
     PValue(0xDD97)},
    {"N_DECINUM", 142, "DECINUMBER", 15, {"", "", ""}, "NMS0", 3, PValue(0xFBD1)},
    {"N_ALLCAPWORD", 147, "ALLCAPWORD", 669, {"", "", ""}, "NMS0", 3, PValue(0xF3D1)},
    {"INITIALSEQUENCE", 149, "N", 22, {"SSSN1100110A00_", "000000000000000",
     "________________________"}, "NMS0", 3, PValue(0xF800)},
};
// clang-format on

TEST(GrammarCodeTable, RowsByName) {
  const auto table = GrammarCodeTable();
  for (const RowCase& c : kRowCases) {
    SCOPED_TRACE(c.name);
    const GrammarCodeRecord* row = FindGrammarCodeRecord(c.name);
    // An ASSERT, because the lines below dereference row. It ends the whole test, so later cases
    // are not run after a missing name.
    ASSERT_NE(row, nullptr);
    // The subtraction is meaningful only because the table and the found row share the same
    // storage.
    EXPECT_EQ(static_cast<std::size_t>(row - table.data()), c.position);
    EXPECT_STREQ(row->grammarSymbolName, c.symbolName);
    EXPECT_EQ(row->primed, 0);
    EXPECT_STREQ(row->translationCode, c.translationCode);

    uint32_t symbol = 0;
    // Each code string has at most 24 characters plus its terminator, hence 25 bytes.
    char codes[3][25];
    // Filling with 'x' makes a missing terminator visible, also for the empty strings, which must
    // still write their zero byte.
    std::memset(codes, 'x', sizeof codes);
    uint32_t letter = 99;
    int16_t pValue = 0;
    // If the lookup fails, the test stops here and does not go on to compare the starting values
    // with the expected ones.
    ASSERT_TRUE(LookupGrammarCodeRecord(c.name, &symbol, &codes, &letter, &pValue));
    EXPECT_EQ(symbol, c.symbol);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(codes[i], c.codes[i]) << "code string " << i + 1;
    EXPECT_EQ(letter, c.letterPosition);
    EXPECT_EQ(pValue, c.pValue);
  }
}

TEST(GrammarCodeTable, UnknownNamesFindNothingAndWriteNothing) {
  // Near misses of real names: other case, a missing full stop, a trailing space and one letter
  // too many. The match has to be exact over the whole length, with no trimming and no prefix
  // search.
  for (const char* name : {"SB.", "sb", "sb. ", "", "Sb.", "PN_SIN", "pl_n", "INITIALSEQUENCEX"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FindGrammarCodeRecord(name), nullptr);
    uint32_t symbol = 7;
    char codes[3][25];
    std::memset(codes, 'x', sizeof codes);
    uint32_t letter = 7;
    int16_t pValue = 7;
    EXPECT_FALSE(LookupGrammarCodeRecord(name, &symbol, &codes, &letter, &pValue));
    EXPECT_EQ(symbol, 7u);
    EXPECT_EQ(letter, 7u);
    EXPECT_EQ(pValue, 7);
    for (const auto& code : codes) {
      // The first changed byte ends the test, which avoids up to 75 separate failures for one
      // unwanted write.
      for (char c : code) ASSERT_EQ(c, 'x');
    }
  }
  EXPECT_EQ(FindGrammarCodeRecord(nullptr), nullptr);
  // A null name is rejected even when no result is asked for.
  EXPECT_FALSE(LookupGrammarCodeRecord(nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(GrammarCodeTable, OnlyTheWantedOutArgumentsAreWritten) {
  int16_t pValue = 0;
  // Each out argument may be null on its own, and the others are still written.
  ASSERT_TRUE(LookupGrammarCodeRecord("PN_PL", nullptr, nullptr, nullptr, &pValue));
  EXPECT_EQ(pValue, PValue(0xFCD1));

  uint32_t symbol = 0;
  ASSERT_TRUE(LookupGrammarCodeRecord("UD_N", &symbol, nullptr, nullptr, nullptr));
  EXPECT_EQ(symbol, 22u);
  // With every out argument null, the call only tells whether the name exists.
  EXPECT_TRUE(LookupGrammarCodeRecord("UD_N", nullptr, nullptr, nullptr, nullptr));
}

TEST(GrammarCodeTable, EveryRowIsWellFormed) {
  const std::set<std::string> translationCodes = {
      "NMS0", "NMP3", "V_000000000000", "A3_B0__", "D", "P", "C", "R", "S"};
  std::set<std::string> names;
  for (const GrammarCodeRecord& row : GrammarCodeTable()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second) << "duplicate name";
    // The search must lead back to this very row, not to an equal one. A second row of the same
    // name would fail here too, since the search could return only one of them.
    EXPECT_EQ(FindGrammarCodeRecord(row.name), &row);
    // A symbol number of 0 would mean that the row's symbol name did not resolve, so a misspelt
    // name shows up here.
    EXPECT_NE(GrammarCodeSymbol(row), 0u) << row.grammarSymbolName;
    EXPECT_EQ(row.primed, 0);
    EXPECT_TRUE(translationCodes.count(row.translationCode)) << row.translationCode;
    for (const auto& code : row.codes) EXPECT_LE(std::strlen(code), 24u);
    // Every translation letter but the "S" of the sentence row is a part-of-speech letter.
    if (row.translationCode[0] != 'S') {
      EXPECT_GE(GrammarCodeTranslationPOS(row), 2u);
    }
  }
  // Duplicates do not enlarge the set, so equality means both that the row count is right and that
  // every name is distinct.
  EXPECT_EQ(names.size(), kGrammarCodeRowCount);
}

// The six forms of each verb family share the symbol, the p-value and code strings 2 and 3;
// code string 1 follows the form, and the participles follow the family.
TEST(GrammarCodeTable, VerbFamiliesFollowTheirForms) {
  struct Family {
    // The order is fixed: the position of a name here selects the expected code string in code1
    // below.
    std::vector<std::string> names;  // base, third, past, participle only, gerund, participle
    uint32_t symbol;
    const char* participle;
    const char* participleOnly;
    const char* code2;
    const char* code3;
    int16_t pValue;
  };
  // Builds the six names in the order Family requires, so "INTR_PREP_" gives "INTR_PREP_INF" first
  // and "INTR_PREP_PPL" last. The first four families are written out because their base forms,
  // such as "intr." and "UD_INTR", do not fit this pattern.
  auto prefixed = [](const std::string& prefix) {
    return std::vector<std::string>{prefix + "INF",      prefix + "3RD",    prefix + "PAST",
                                    prefix + "PPL_ONLY", prefix + "GERUND", prefix + "PPL"};
  };
  // The three participle strings differ only in their fifth and sixth characters: "__" here, "11"
  // in kTransPpl and "1_" in kPrepPpl.
  const char* kPlainPpl = "C2_D__0000______________";
  const char* kTransPpl = "C2_D110000______________";
  const char* kPrepPpl = "C2_D1_0000______________";
  // The participle-only string does not always match the participle of its family: several
  // families below combine kPrepPpl or kPlainPpl with kTransOnly, so both have to be stated for
  // each.
  const char* kPlainOnly = "0__D__0000______________";
  const char* kTransOnly = "0__D110000______________";
  const std::vector<Family> families = {
      {{"intr.", "INTR_3RD", "INTR_PAST", "INTR_PPL_ONLY", "INTR_GERUND", "INTR_PPL"},
       51,
       kPlainPpl,
       kPlainOnly,
       "",
       "",
       PValue(0xFBD1)},
      {{"trans.", "TRANS_3RD", "TRANS_PAST", "TRANS_PPL_ONLY", "TRANS_GERUND", "TRANS_PPL"},
       54,
       kTransPpl,
       kTransOnly,
       "",
       "",
       PValue(0xFBD1)},
      {{"UD_INTR", "UD_INTR_3RD", "UD_INTR_PAST", "UD_INTR_PPL_ONLY", "UD_INTR_GERUND",
        "UD_INTR_PPL"},
       51,
       kPlainPpl,
       kPlainOnly,
       "",
       "",
       PValue(0xFE39)},
      {{"UD_TRANS", "UD_TRANS_3RD", "UD_TRANS_PAST", "UD_TRANS_PPL_ONLY", "UD_TRANS_GERUND",
        "UD_TRANS_PPL"},
       54,
       kTransPpl,
       kTransOnly,
       "",
       "",
       PValue(0xFE39)},
      {prefixed("INTR_PREP_"), 256, kPrepPpl, kTransOnly, "#", "", PValue(0xFBD1)},
      {prefixed("TRANS_PREP_"), 1265, kPrepPpl, kTransOnly, "#", "", PValue(0xFBD1)},
      {prefixed("INTR_PART_"), 51, kPrepPpl, kTransOnly, "", "", PValue(0xFBD1)},
      {prefixed("TRANS_PART_"), 254, kPrepPpl, kTransOnly, "#", "", PValue(0xFBD1)},
      {prefixed("INTR_PART_PREP_"), 1635, kPlainPpl, kTransOnly, "#", "#", PValue(0xFBD1)},
      {prefixed("TRANS_PART_PREP_"), 1640, kPlainPpl, kTransOnly, "#", "#", PValue(0xFBD1)},
      {prefixed("INTR_REPORTING_"), 1498, kPrepPpl, kTransOnly, "", "", PValue(0xFBD1)},
  };
  for (const Family& family : families) {
    // Four of the six strings are the same for every family; only positions 3 and 5 come from the
    // family.
    const char* code1[6] = {"P1I0__0000______________", "S1____0000______________",
                            "C2____0000______________", family.participleOnly,
                            "0_G__10000______________", family.participle};
    for (std::size_t form = 0; form < 6; ++form) {
      const std::string& name = family.names[form];
      SCOPED_TRACE(name);
      uint32_t symbol = 0;
      // Needs no starting value, because the ASSERT below lets the comparisons run only after a
      // successful lookup has filled all three strings.
      char codes[3][25];
      int16_t pValue = 0;
      ASSERT_TRUE(LookupGrammarCodeRecord(name.c_str(), &symbol, &codes, nullptr, &pValue));
      EXPECT_EQ(symbol, family.symbol);
      EXPECT_STREQ(codes[0], code1[form]);
      EXPECT_STREQ(codes[1], family.code2);
      EXPECT_STREQ(codes[2], family.code3);
      EXPECT_EQ(pValue, family.pValue);
      // The pointer is used without a null check because the lookup of the same name has just
      // succeeded.
      EXPECT_STREQ(FindGrammarCodeRecord(name.c_str())->translationCode, "V_000000000000");
    }
  }
}

TEST(StringInList, FindsTheFirstEqualElement) {
  // "N" stands twice, to show that the first match wins with index 2. The empty string is an
  // ordinary element, and only the null pointer ends the list.
  const char* const list[] = {"<<BAD>>", "A", "N", "N", "", nullptr};
  uint32_t index = 42;
  EXPECT_TRUE(StringInList(list, "N", index));
  EXPECT_EQ(index, 2u);
  EXPECT_TRUE(StringInList(list, "", index));
  EXPECT_EQ(index, 4u);
  EXPECT_TRUE(StringInList(list, "<<BAD>>", index));
  EXPECT_EQ(index, 0u);

  // Reset once for all the failing searches that follow: a write by any of them would show in the
  // final check, since index must change only on success.
  index = 42;
  EXPECT_FALSE(StringInList(list, "n", index));  // byte for byte
  EXPECT_FALSE(StringInList(list, "NN", index));
  // A list that holds nothing but its terminator is valid and matches nothing.
  const char* const empty[] = {nullptr};
  EXPECT_FALSE(StringInList(empty, "A", index));
  EXPECT_FALSE(StringInList(nullptr, "A", index));
  EXPECT_FALSE(StringInList(list, nullptr, index));
  EXPECT_EQ(index, 42u);
}

}  // namespace
