// Class membership of grammar symbols and their high-level parts of speech over a fixture table.
#include <gtest/gtest.h>

#include "core/symbols/GrammarSymbolNames.h"
#include "support/FixtureSymbolClassTable.h"
#include "translator/matching/SymbolClasses.h"

namespace {

uint16_t Symbol(const char* name) {
  const int code = FindGrammarSymbol(name);
  EXPECT_GE(code, 0) << name;
  return static_cast<uint16_t>(code);
}

// A code beyond the name list but below the anonymous symbols: it has no name.
constexpr uint16_t kUnnamedSymbol = kGrammarSymbolCount + 10;

TEST(SymbolClasses, MembershipByListAndByNameRule) {
  const FixtureSymbolClassTable table =
      FixtureSymbolClassTable::Telling().AddCode(12, kUnnamedSymbol, 0);
  struct Row {
    int classNumber;
    const char* name;  // null: kUnnamedSymbol
    bool member;
  };
  const Row rows[] = {
      {19, "VT01", true},                            // listed
      {19, "VI01", true},                            // name rule: VI + two digits
      {19, "VT14c", true},                           // two digits suffice, whatever follows
      {19, "VTX11", false},                          // a letter before the digits
      {19, "VT1left", false},                        // one digit only
      {19, "VICEVERSA", false}, {14, "VI03", true},  // the same rule serves class 14
      {18, "VI01", false},                           // and no other class
      {15, "HOW2ADJ99", true},                       // ADJ, HOWADJ and HOW2ADJ with two digits
      {15, "HOWADJ04", true},   {15, "ADJ01b", true}, {15, "ADJ", false},   // no digits
      {15, "ADJb", false},      {19, "VP", false},    {37, "BEPOS", true},  // listed
      {37, "AUX", true},                                                    // by name
      {38, "CONJ", true},                                                   // by name
      {38, "PREP", false},      {18, "N", true},      {18, "NP", false},
      {12, nullptr, true},                         // an unnamed code placed only by the list
      {13, nullptr, false},     {-1, "N", false},  // class numbers outside the table
      {39, "N", false},
  };
  for (const Row& row : rows) {
    const uint16_t symbol = row.name == nullptr ? kUnnamedSymbol : Symbol(row.name);
    EXPECT_EQ(CategoryInClass(table, row.classNumber, symbol), row.member)
        << "class " << row.classNumber << " symbol " << (row.name ? row.name : "unnamed");
  }
}

TEST(SymbolClasses, FlagCheckedSearchFindsTheEntryWithTheWantedFlag) {
  const uint16_t n = Symbol("N");
  FixtureSymbolClassTable table;
  // Neighbours on both sides and the symbol twice, once per flag.
  table.AddCode(2, static_cast<uint16_t>(n - 3), 0).AddCode(2, n, 0).AddCode(2, n, 1);
  table.AddCode(2, static_cast<uint16_t>(n + 2), 1).AddCode(2, static_cast<uint16_t>(n + 5), 0);
  EXPECT_TRUE(CategoryInClass(table, 2, n, /*checkFlag=*/true, /*wantedFlag=*/true));
  EXPECT_TRUE(CategoryInClass(table, 2, n, true, false));
  EXPECT_TRUE(CategoryInClass(table, 2, n));

  FixtureSymbolClassTable onlyClear;
  onlyClear.AddCode(2, n, 0);
  EXPECT_FALSE(CategoryInClass(onlyClear, 2, n, true, true));
  EXPECT_TRUE(CategoryInClass(onlyClear, 2, n, true, false));
}

TEST(SymbolClasses, AnonymousSymbolsAreInNoClass) {
  FixtureSymbolClassTable table;
  table.AddCode(12, kFirstAnonymousSymbol, 0);
  EXPECT_FALSE(CategoryInClass(table, 12, kFirstAnonymousSymbol));
  EXPECT_EQ(CategoryHighLevelPOS(table, kFirstAnonymousSymbol), HighLevelPOS::None);
}

TEST(SymbolClasses, HighLevelPartOfSpeech) {
  const FixtureSymbolClassTable table = FixtureSymbolClassTable::Telling();
  struct Row {
    const char* name;
    uint16_t code;
  };
  const Row rows[] = {
      {"N", HighLevelPOS::Noun},         // class 27
      {"VP", HighLevelPOS::Verb},        // class 28
      {"VT01", HighLevelPOS::Verb},      // VT and two digits
      {"ADJ", HighLevelPOS::Adjective},  // by the row's name
      {"HOW2ADJ97", HighLevelPOS::Adjective},
      {"AUX", HighLevelPOS::Auxiliary},
      {"PP", HighLevelPOS::PrepositionalPhrase},
      {"ADV", HighLevelPOS::Adverb},
      {"PREP", HighLevelPOS::Preposition},
      {"CONJ", HighLevelPOS::Conjunction},  // no class lists it: the name of its row
      {"INTERJ", HighLevelPOS::Interjection},
      {"ADJUNCT", HighLevelPOS::None},  // its row stops the search
      {"ADVP", HighLevelPOS::None},
      {"BE", HighLevelPOS::None},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CategoryHighLevelPOS(table, Symbol(row.name)), row.code) << row.name;
  }
  EXPECT_EQ(CategoryHighLevelPOS(table, kUnnamedSymbol), HighLevelPOS::None);
}

TEST(SymbolClasses, TheInstalledTableServesTheShortForms) {
  const uint16_t np = Symbol("NP");
  EXPECT_FALSE(CategoryInClass(22, np)) << "no grammar installed: every class is empty";
  {
    const FixtureSymbolClassTable table = FixtureSymbolClassTable::Telling();
    ScopedSymbolClassTable installed(&table);
    EXPECT_TRUE(CategoryInClass(22, np));
    EXPECT_EQ(CategoryHighLevelPOS(np), HighLevelPOS::Noun);
  }
  EXPECT_FALSE(CategoryInClass(22, np));
  EXPECT_EQ(CategoryInClass(38, Symbol("CONJ")), true) << "name rules hold without a grammar";
}

}  // namespace
