// The grammar symbol name list and the public symbol ids.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/symbols/GrammarSymbolNames.h"
#include "core/symbols/PublicSymbolTable.h"

namespace {

TEST(GrammarSymbolNames, ListBoundsAndKnownEntries) {
  EXPECT_STREQ(GrammarSymbolNames[0], "<<BAD>>");
  EXPECT_STREQ(GrammarSymbolNames[1], "5SKIP");
  EXPECT_STREQ(GrammarSymbolNames[3], "ADJ");
  EXPECT_STREQ(GrammarSymbolNames[22], "N");
  EXPECT_STREQ(GrammarSymbolNames[33], "PRN");
  EXPECT_STREQ(GrammarSymbolNames[1806], "Tense_Cond");
  EXPECT_STREQ(GrammarSymbolNames[1808], "Tns3pCond");
  EXPECT_STREQ(GrammarSymbolNames[1894], "DummyNcomp");
  // A null entry closes the list, so it can be walked without knowing its length.
  EXPECT_EQ(GrammarSymbolNames[1895], nullptr);

  // The function checks its argument and returns null outside 0 to 1894. The array has no such
  // check, so codes that did not come from the list should go through the function.
  EXPECT_EQ(GrammarSymbolName(-1), nullptr);
  EXPECT_EQ(GrammarSymbolName(1895), nullptr);
  EXPECT_EQ(GrammarSymbolName(15000), nullptr);
  EXPECT_STREQ(GrammarSymbolName(1894), "DummyNcomp");
}

// This name contains bytes above 0x7F that are neither ASCII nor meant to be re-encoded. Saving
// the names in another encoding would change its length and break the lookup.
TEST(GrammarSymbolNames, Code1807IsByteExact) {
  const unsigned char expected[] = {0x4E, 0x45, 0xED, 0x5D, 0xED, 0x5D,
                                    0x47, 0x2D, 0x41, 0x44, 0x56};
  // Stops the test when the length differs, so memcmp does not read past the end of a shorter
  // name.
  ASSERT_EQ(std::strlen(GrammarSymbolNames[1807]), sizeof expected);
  EXPECT_EQ(std::memcmp(GrammarSymbolNames[1807], expected, sizeof expected), 0);
  EXPECT_EQ(
      FindGrammarSymbol(std::string(reinterpret_cast<const char*>(expected), sizeof expected)),
      1807);
}

// Lookup by name can return only one code, so a repeated name would leave one of its codes out of
// reach.
TEST(GrammarSymbolNames, NamesAreUniqueAndFoundByteForByte) {
  std::set<std::string> seen;
  for (int code = 0; code < kGrammarSymbolCount; ++code) {
    ASSERT_NE(GrammarSymbolNames[code], nullptr) << code;
    EXPECT_TRUE(seen.insert(GrammarSymbolNames[code]).second) << GrammarSymbolNames[code];
    EXPECT_EQ(FindGrammarSymbol(GrammarSymbolNames[code]), code);
  }
  // Not found is -1 and not 0, because 0 is the code of the first entry. Case and trailing blanks
  // count.
  EXPECT_EQ(FindGrammarSymbol("adj"), -1);
  EXPECT_EQ(FindGrammarSymbol(""), -1);
  EXPECT_EQ(FindGrammarSymbol("ADJ "), -1);
}

TEST(PublicSymbolTable, RowsAndTheirOrder) {
  EXPECT_EQ(PublicSymbolTable[0].id, 2u);
  EXPECT_STREQ(PublicSymbolTable[0].name, "ABOUT");
  EXPECT_STREQ(PublicSymbolTable[kPublicSymbolCount - 1].name, "CONJas");
  EXPECT_EQ(PublicSymbolTable[kPublicSymbolCount - 1].id, 611u);
  // An id is the row's index plus 2, so 610 rows run from id 2 to id 611 and a row can be found
  // from its id without a search.
  for (size_t i = 0; i < kPublicSymbolCount; ++i) EXPECT_EQ(PublicSymbolTable[i].id, i + 2);
  // Sorted by unsigned bytes up to the two rows that were appended out of order.
  for (size_t i = 1; i + 2 < kPublicSymbolCount; ++i) {
    EXPECT_LT(std::strcmp(PublicSymbolTable[i - 1].name, PublicSymbolTable[i].name), 0) << i;
  }
  EXPECT_STREQ(PublicSymbolTable[608].name, "VT01e");
}

TEST(PublicSymbolTable, EveryIdRoundTrips) {
  std::set<uint32_t> withoutSymbol;
  for (const PublicSymbolRow& row : PublicSymbolTable) {
    SCOPED_TRACE(row.name);
    const int32_t code = PublicIdToSymbol(row.id);
    // A row whose name is no grammar symbol converts to its own id. Such a result can also be a
    // valid code for another symbol, as with 26, so the number alone does not tell which case it
    // is.
    if (FindGrammarSymbol(row.name) < 0) {
      EXPECT_EQ(code, static_cast<int32_t>(row.id));
      withoutSymbol.insert(row.id);
      continue;
    }
    ASSERT_GE(code, 0);
    ASSERT_LT(code, kGrammarSymbolCount);
    EXPECT_STREQ(GrammarSymbolNames[code], row.name);
    EXPECT_EQ(SymbolToPublicId(code), row.id);
  }
  // Pins the exact set, so a symbol name that is added, dropped or misspelt shows up even when the
  // other rows still convert both ways.
  EXPECT_EQ(withoutSymbol, (std::set<uint32_t>{26, 89, 212, 215, 250, 364, 435, 436, 437, 438, 491,
                                                508, 509, 510, 511, 572, 607}));
}

// The first two names are the rows outside the sorted part, which a plain binary search over the
// whole table could miss; the others come from within it.
TEST(PublicSymbolTable, RowsAfterTheOrderBreakAreFound) {
  for (const char* name : {"VT01e", "CONJas", "years", "ABOUT", "would_you_please"}) {
    SCOPED_TRACE(name);
    const int code = FindGrammarSymbol(name);
    ASSERT_GE(code, 0);
    EXPECT_GT(SymbolToPublicId(code), kNoPublicId);
  }
  EXPECT_EQ(SymbolToPublicId(FindGrammarSymbol("VT01e")), 610u);
  EXPECT_EQ(SymbolToPublicId(FindGrammarSymbol("CONJas")), 611u);
}

TEST(PublicSymbolTable, Conversions) {
  EXPECT_EQ(SymbolToPublicId(3), 3u);  // "ADJ"
  EXPECT_EQ(SymbolToPublicId(FindGrammarSymbol("ABOUT")), 2u);
  EXPECT_EQ(SymbolToPublicId(0), kNoPublicId);  // "<<BAD>>"
  EXPECT_EQ(SymbolToPublicId(1), kNoPublicId);  // "5SKIP" is not public
  // Codes that name no symbol have no public id.
  for (int code : {-1, 1895, 15000, 0x7FFFFFFF}) EXPECT_EQ(SymbolToPublicId(code), kNoPublicId);

  EXPECT_EQ(PublicIdToSymbol(2), FindGrammarSymbol("ABOUT"));
  EXPECT_EQ(PublicIdToSymbol(26), 26);  // "ADVP'" is no grammar symbol
  // Ids run from 2 to 611, so 0, 1 and 612 lie just outside. They give 0, the code of "<<BAD>>",
  // and are not returned unchanged like the ids of rows without a symbol.
  for (uint32_t id : {0u, 1u, 612u, 0xFFFFFFFFu}) EXPECT_EQ(PublicIdToSymbol(id), 0);
}

}  // namespace
