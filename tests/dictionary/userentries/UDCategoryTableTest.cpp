// The user-dictionary categories: the lookup from an entry's choices and the headword trimming.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dictionary/codes/GrammarCodeTable.h"
#include "dictionary/userentries/UDCategoryTable.h"

namespace {

// The forms are given by position. A verb has base, past, past participle, third person and gerund
// at 0 to 4; a noun has singular and plural at 0 and 1. A choice that does not concern the part of
// speech is 0.
UDCategoryChoices Choices(uint32_t pos, uint32_t verbType, uint32_t subTypeB,
                          uint32_t adjectiveType, std::vector<std::string> forms) {
  UDCategoryChoices choices;
  choices.pos = pos;
  choices.verbType = verbType;
  choices.subTypeB = subTypeB;
  choices.adjectiveType = adjectiveType;
  // Forms left out count as empty in the lookups below. For a verb an empty form 2 has a meaning
  // of its own: past and participle then share one category.
  for (std::size_t i = 0; i < forms.size(); ++i) choices.sourceForms[i] = forms[i];
  return choices;
}

// Both lookup tests use this type. The row is an index into UDCategoryTable(), and no value means
// that the choices name no category.
struct LookupCase {
  const char* what;
  UDCategoryChoices choices;
  uint32_t form;
  std::optional<uint32_t> row;
};

TEST(UDCategoryTable, LookupFromChoices) {
  // A verb with and without its own past participle form.
  const auto combined = Choices(4, 5, 0, 0, {"walk", "walked", "", "walks", "walking"});
  // The filled form 2 is what moves form 1 to another row: "went" gets row 9, the separate past,
  // while "walked" with an empty form 2 gets row 12, the combined one.
  const auto separate = Choices(4, 5, 0, 0, {"go", "went", "gone", "goes", "going"});
  const auto transitive = Choices(4, 1, 0, 0, {"take", "took", "taken", "takes", "taking"});
  // With only two forms given, form 2 is empty, so form 1 gets the combined row of this verb type.
  const auto phrasal = Choices(4, 4, 0, 0, {"look forward to", "looked forward to"});
  // Each verb type has six rows in a fixed order: base, third person, past, participle, gerund,
  // combined. Type 5 starts at 7, so its combined row is 7 + 5 = 12. Type 4 starts at 49, which
  // gives 54, and type 9 starts at 55, which puts its gerund at 59. Nouns are split by the first
  // letter of the form asked for, so "Smith" with "smiths" gives the common plural, row 4.
  const std::vector<LookupCase> cases = {
      {"plain adjective", Choices(1, 0, 0, 1, {"red"}), 0, 0},
      {"adjective with preposition", Choices(1, 0, 0, 2, {"fond of"}), 0, 1},
      {"adverb, whatever its text", Choices(2, 0, 0, 0, {"Quickly"}), 0, 2},
      {"common noun", Choices(3, 0, 0, 0, {"cat", "cats"}), 0, 3},
      {"common noun plural", Choices(3, 0, 0, 0, {"cat", "cats"}), 1, 4},
      {"proper noun", Choices(3, 0, 0, 0, {"Smith", "Smiths"}), 0, 5},
      {"proper noun plural", Choices(3, 0, 0, 0, {"Smith", "Smiths"}), 1, 6},
      {"accented capital counts as lower case", Choices(3, 0, 0, 0, {"\xC9tude"}), 0, 3},
      {"case of the form asked for decides", Choices(3, 0, 0, 0, {"Smith", "smiths"}), 1, 4},
      {"verb base", combined, 0, 7},
      {"combined past and participle", combined, 1, 12},
      {"third person", combined, 3, 8},
      {"gerund", combined, 4, 11},
      {"separate past", separate, 1, 9},
      {"separate participle", separate, 2, 10},
      {"transitive past", transitive, 1, 15},
      {"transitive participle only", transitive, 2, 16},
      {"transitive base", transitive, 0, 13},
      {"capitalised verb is still a verb", Choices(4, 5, 0, 0, {"Google"}), 0, 7},
      {"particle and preposition verb", phrasal, 0, 49},
      {"particle and preposition verb combined past", phrasal, 1, 54},
      {"reporting verb gerund", Choices(4, 9, 0, 0, {"say"}), 4, 59},
      {"conjunction", Choices(5, 0, 0, 0, {"and"}), 0, 61},
      {"adjectival preposition", Choices(6, 0, 1, 0, {"of"}), 0, 62},
      {"adverbial preposition", Choices(6, 0, 2, 0, {"at"}), 0, 63},
      {"prepositional phrase", Choices(7, 0, 0, 0, {"in time"}), 0, 64},
  };
  for (const LookupCase& c : cases) {
    EXPECT_EQ(LookupUDCategory(c.choices, c.form), c.row) << c.what;
  }
}

TEST(UDCategoryTable, ChoicesWithoutACategoryAreAnError) {
  // A choice that is missing, out of range or foreign to the part of speech gives no row rather
  // than a near one. Asking for form 2 fails when that form is empty, and an index such as
  // 0xFFFFFFFF has to be refused before it is used to read a form.
  const std::vector<LookupCase> cases = {
      {"adjective without adjective type", Choices(1, 0, 0, 0, {"red"}), 0, std::nullopt},
      {"adjective asked for a plural", Choices(1, 0, 0, 1, {"red", "reds"}), 1, std::nullopt},
      {"verb without verb type", Choices(4, 0, 0, 0, {"walk"}), 0, std::nullopt},
      {"verb type out of range", Choices(4, 10, 0, 0, {"walk"}), 0, std::nullopt},
      {"participle of a verb that has none", Choices(4, 5, 0, 0, {"walk", "walked"}), 2,
       std::nullopt},
      {"preposition without preposition type", Choices(6, 0, 0, 0, {"of"}), 0, std::nullopt},
      {"noun with a verb type", Choices(3, 5, 0, 0, {"cat"}), 0, std::nullopt},
      {"no part of speech", Choices(0, 0, 0, 0, {"x"}), 0, std::nullopt},
      {"part of speech out of range", Choices(8, 0, 0, 0, {"x"}), 0, std::nullopt},
      {"form index past the forms", Choices(4, 5, 0, 0, {"walk"}), 5, std::nullopt},
      {"form index far past the forms", Choices(2, 0, 0, 0, {"x"}), 0xFFFFFFFFu, std::nullopt},
  };
  for (const LookupCase& c : cases) {
    EXPECT_EQ(LookupUDCategory(c.choices, c.form), c.row) << c.what;
  }
}

// Every category is reachable: choices built from a row's key find that row and no earlier one.
TEST(UDCategoryTable, EveryRowIsFoundFromItsOwnKey) {
  // Inserting or moving a row shifts the indices that the other tests of this table spell out, but
  // this loop follows the table as it stands.
  const auto table = UDCategoryTable();
  for (uint32_t i = 0; i < table.size(); ++i) {
    const UDCategoryRow& row = table[i];
    SCOPED_TRACE(row.grammarCodeRow);
    UDCategoryChoices choices;
    choices.pos = row.key.pos;
    choices.verbType = row.key.verbType;
    choices.subTypeB = row.key.prepositionType;
    choices.adjectiveType = row.key.adjectiveType;
    // Only the form that the key asks for gets a text. Its first letter is a capital for rows that
    // want a proper noun and small for the rest.
    choices.sourceForms[row.key.form] = row.nounKind == 1 ? "Word" : "word";
    // Rows for a separate past need a filled form 2. Without it, the choices built for row 9 would
    // lead to row 12, which has the same form index.
    if (row.pastFormKind == 1) choices.sourceForms[2] = "participle";
    // Comparing the index, and not just whether a row was found, shows that no other row takes
    // these choices first.
    EXPECT_EQ(LookupUDCategory(choices, row.key.form), std::optional<uint32_t>(i));
    // The name must also lead to a grammar-code record. The next test reads p-values through such
    // pointers without checking them.
    EXPECT_NE(FindGrammarCodeRecord(row.grammarCodeRow), nullptr);
  }
}

TEST(UDCategoryTable, FamiliesNameRowsWithTheirPValues) {
  // The intransitive and transitive families borrow some ordinary rows, with their p-values.
  const auto table = UDCategoryTable();
  EXPECT_STREQ(table[9].grammarCodeRow, "INTR_PAST");
  EXPECT_STREQ(table[14].grammarCodeRow, "TRANS_3RD");
  // The p-values are signed 16-bit numbers: 0xFBD1 is -1071 and 0xFE39 is -455. Without the cast
  // the literal would be 64465, which no int16_t can equal.
  EXPECT_EQ(FindGrammarCodeRecord(table[9].grammarCodeRow)->pValue, static_cast<int16_t>(0xFBD1));
  EXPECT_EQ(FindGrammarCodeRecord(table[12].grammarCodeRow)->pValue, static_cast<int16_t>(0xFE39));
}

TEST(UDCategoryTable, DropTrailingWordsByCode) {
  const auto table = UDCategoryTable();
  struct Case {
    const char* headword;
    uint32_t row;
    const char* expected;
  };
  // Words are counted off by spaces from the end. For "a b c d" with two words to drop, the cut is
  // at the second space from the right, which leaves "a b". With fewer spaces than words to drop,
  // the headword stays whole, as "look after" does. In "look  forward to" the second space from
  // the right is the latter of the pair, so one space remains.
  const std::vector<Case> cases = {
      {"look forward to", 49, "look"},    // verb type 4: two words
      {"look after", 49, "look after"},   // two words wanted, one space present
      {"look", 49, "look"},               // one word
      {"", 49, ""},                       // empty
      {"rely on", 19, "rely"},            // verb type 6
      {"give up", 37, "give"},            // verb type 3
      {"put up with", 43, "put"},         // verb type 8
      {"take off", 25, "take"},           // verb type 2
      {"fond of", 1, "fond"},             // adjective with preposition
      {"get by", 31, "get by"},           // verb type 7 keeps its words
      {"give in", 13, "give in"},         // verb type 1
      {"say so", 55, "say so"},           // verb type 9
      {"ice cream", 3, "ice cream"},      // nouns keep every word
      {"set\tout", 37, "set\tout"},       // only U+0020 separates
      {" up", 37, ""},                    // the space may lead
      {"give ", 37, "give"},              // or trail
      {"look  forward to", 49, "look "},  // spaces are not collapsed
      {"a b c d", 49, "a b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DropTrailingWordsByCode(c.headword, table[c.row]), c.expected)
        << c.headword << " with " << table[c.row].grammarCodeRow;
  }
}

}  // namespace
