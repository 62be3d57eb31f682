// The grammar's symbol classes answer the membership test of the translation core.
#include <gtest/gtest.h>

#include "ParserFixture.h"
#include "translator/matching/SymbolClasses.h"

namespace {

using parser_fixture::Sym;

TEST(GrammarSymbolClasses, ServeCategoryInClass) {
  GrammarBuilder b;
  b.AddRule({.result = "NP", .left = "N"});
  // Class 18 gets two symbols and class 38 a different one, so the checks below cover several
  // members in one class as well as separate classes.
  b.AddToClass(18, "PRN").AddToClass(18, "N").AddToClass(38, "BUT");
  const auto grammar = b.Build();
  const SymbolClassTable& table = grammar->SymbolClasses();
  EXPECT_TRUE(CategoryInClass(table, 18, Sym("N")));
  EXPECT_TRUE(CategoryInClass(table, 18, Sym("PRN")));
  EXPECT_FALSE(CategoryInClass(table, 18, Sym("VT01")));
  EXPECT_TRUE(CategoryInClass(table, 38, Sym("BUT")));
  // Class 21 was given no symbol, so even N, a member of class 18, is not in it.
  EXPECT_FALSE(CategoryInClass(table, 21, Sym("N")));
}

}  // namespace
