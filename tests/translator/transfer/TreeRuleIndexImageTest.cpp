// The tree-rule indexes saved beside the built-in grammar restore to the indexes that building
// gives, answer alike, and bytes that do not fit the grammar are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "grammar/GrammarLoadError.h"
#include "grammar/GrammarTables.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "translator/transfer/TreeRuleIndex.h"
#include "translator/transfer/TreeRuleIndexImage.h"

namespace {

// Loaded once and kept for the whole run, because the tests hold references into its tables and
// build several indexes over them.
const GrammarTables& BuiltIn() {
  static const std::unique_ptr<const GrammarTables> grammar = LoadBuiltInGrammar();
  return *grammar;
}

// Symbols to ask about: a spread of the named ones and one past them, which has no name.
std::vector<uint32_t> SampleSymbols() {
  std::vector<uint32_t> symbols;
  for (uint32_t s = 0; s < static_cast<uint32_t>(kGrammarSymbolCount); s += 7) symbols.push_back(s);
  symbols.push_back(static_cast<uint32_t>(kGrammarSymbolCount) + 3);
  return symbols;
}

// Asks both indexes the same questions for rules, terms, items and openings. Coverage and the
// number of openings are checked first, since the loops use one set of numbers for both. A failed
// ASSERT leaves this helper but not the calling test.
void ExpectSameAnswers(const TreeRuleTable& table, const TreeRuleIndex& built,
                       const TreeRuleIndex& restored) {
  ASSERT_TRUE(restored.Covers(table));
  ASSERT_EQ(restored.OpeningCount(), built.OpeningCount());
  const std::vector<uint32_t> symbols = SampleSymbols();
  for (size_t r = 0; r < table.rules.size(); ++r) {
    ASSERT_EQ(restored.OpeningOf(r), built.OpeningOf(r)) << r;
    ASSERT_EQ(restored.FirstOpeningOf(r), built.FirstOpeningOf(r)) << r;
    ASSERT_EQ(restored.LeadingTestsOf(r), built.LeadingTestsOf(r)) << r;
    // These are pointers, so equality means that both indexes refer to the very same string and
    // not to equal copies. The addresses compared for Opening further down work the same way.
    ASSERT_EQ(restored.ExactHeadwordOf(r), built.ExactHeadwordOf(r)) << r;
    ASSERT_EQ(restored.ExactTextOf(r), built.ExactTextOf(r)) << r;
    if (const std::string_view* headword = built.ExactHeadwordOf(r)) {
      // Checked for null before the next line dereferences it; the built index is known to have
      // this headword because the rule came from there.
      ASSERT_NE(restored.RulesWithHeadword(*headword), nullptr);
      ASSERT_EQ(*restored.RulesWithHeadword(*headword), *built.RulesWithHeadword(*headword));
    }
    if (const std::string_view* text = built.ExactTextOf(r)) {
      ASSERT_NE(restored.RulesWithText(*text), nullptr);
      ASSERT_EQ(*restored.RulesWithText(*text), *built.RulesWithText(*text));
    }
  }
  for (size_t t = 0; t < table.terms.size(); ++t) {
    const auto a = restored.ConditionsOf(t);
    // Copied into vectors so that the two ranges are compared element by element.
    const auto b = built.ConditionsOf(t);
    ASSERT_EQ(std::vector<uint32_t>(a.begin(), a.end()), std::vector<uint32_t>(b.begin(), b.end())) << t;
  }
  for (size_t i = 0; i < table.items.size(); ++i) {
    ASSERT_EQ(restored.ExactSymbolOf(i), built.ExactSymbolOf(i)) << i;
    for (const uint32_t s : {0u, 100u, static_cast<uint32_t>(kGrammarSymbolCount) + 3}) {
      bool knownA = false;
      bool knownB = false;
      ASSERT_EQ(restored.SymbolNameHolds(i, s, &knownA), built.SymbolNameHolds(i, s, &knownB)) << i;
      // The flag is part of the answer: two indexes could return the same value and still differ
      // on whether the name was known.
      ASSERT_EQ(knownA, knownB) << i;
    }
  }
  for (size_t o = 0; o < built.OpeningCount(); ++o) {
    ASSERT_EQ(restored.ParentOf(o), built.ParentOf(o)) << o;
    ASSERT_EQ(&restored.Opening(o), &built.Opening(o)) << o;
    ASSERT_EQ(restored.IsSymbolOpening(o), built.IsSymbolOpening(o)) << o;
    ASSERT_EQ(restored.IsBeginningOpening(o), built.IsBeginningOpening(o)) << o;
    ASSERT_EQ(restored.FieldsReadBy(o), built.FieldsReadBy(o)) << o;
    ASSERT_EQ(restored.RulesFirstOpenedBy(o), built.RulesFirstOpenedBy(o)) << o;
    // SymbolPasses is asked just for openings that test a symbol, and both indexes have already
    // agreed on which those are.
    if (built.IsSymbolOpening(o)) {
      for (const uint32_t s : symbols) ASSERT_EQ(restored.SymbolPasses(o, s), built.SymbolPasses(o, s));
    }
  }
  for (const uint32_t s : symbols) {
    ASSERT_EQ(restored.FirstOpeningsAdmitting(s), built.FirstOpeningsAdmitting(s)) << s;
  }
  EXPECT_EQ(restored.RulesWithoutHeadword(), built.RulesWithoutHeadword());
  EXPECT_EQ(restored.RulesWithoutText(), built.RulesWithoutText());
  EXPECT_EQ(restored.RulesWithoutFirstSymbol(), built.RulesWithoutFirstSymbol());
}

TEST(TreeRuleIndexImageTest, TheBuiltInGrammarsSavedIndexesAreTheBuiltOnes) {
  const TransferTables& tables = BuiltIn().Transfer();
  const TreeRuleIndexes built(tables);
  const std::span<const uint8_t> saved = BuiltInTreeRuleIndexImage();
  // Without this check the test could pass for the wrong reason: empty bytes make TreeRuleIndexes
  // build its indexes, and a built index would then be compared with another built one.
  ASSERT_FALSE(saved.empty());
  // Saving is deterministic: the program holds what the indexes it would build save to.
  EXPECT_EQ(SaveTreeRuleIndexes(built), std::vector<uint8_t>(saved.begin(), saved.end()));
  const TreeRuleIndexes restored(tables, saved);
  ExpectSameAnswers(tables.mainRules, built.main, restored.main);
  ExpectSameAnswers(tables.firstRules, built.first, restored.first);
}

TEST(TreeRuleIndexImageTest, NoSavedBytesBuildsTheIndexes) {
  const TransferTables& tables = BuiltIn().Transfer();
  const TreeRuleIndexes built(tables);
  const TreeRuleIndexes unsaved(tables, {});
  EXPECT_EQ(SaveTreeRuleIndexes(unsaved), SaveTreeRuleIndexes(built));
}

// Sets the word at index `word` of the bytes.
void PutWord(std::vector<uint8_t>& bytes, size_t word, uint32_t value) {
  // Words are four bytes in the machine's own byte order. The caller must keep the index inside
  // the buffer, as nothing is resized here.
  std::memcpy(bytes.data() + word * 4, &value, 4);
}

TEST(TreeRuleIndexImageTest, BytesThatDoNotFitTheGrammarAreRefused) {
  const TransferTables& tables = BuiltIn().Transfer();
  const std::span<const uint8_t> saved = BuiltInTreeRuleIndexImage();
  const std::vector<uint8_t> good(saved.begin(), saved.end());
  const TreeRuleTable& main = tables.mainRules;
  // The main table's section starts after six header words with seven counts, then five words
  // per rule and one per term and one more before its conditions.
  const size_t counts = 6;
  // Counted in words from the start of the bytes. With 2 rules and 3 terms it would be 6 + 7 + 10
  // + 3 + 1 = 27, which is byte 108.
  const size_t firstCondition = counts + 7 + 5 * main.rules.size() + main.terms.size() + 1;
  // The number of items is the smallest index that is out of range, so the condition case tests
  // the exact limit.
  const auto items = static_cast<uint32_t>(main.items.size());
  // The damages cover the header, the total length, a count and two references. The resize to 24
  // keeps just the six header words, and the insert and resize by 4 change the length by one whole
  // word, so the bytes remain aligned.
  const struct {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"empty after the header", [](auto& b) { b.resize(24); }},
      {"wrong magic", [](auto& b) { b[0] ^= 1; }},
      {"another version", [](auto& b) { PutWord(b, 2, kSavedTreeRuleIndexVersion + 1); }},
      {"one word short", [](auto& b) { b.resize(b.size() - 4); }},
      {"one word more", [](auto& b) { b.insert(b.end(), 4, 0); }},
      {"another number of rules", [&](auto& b) { PutWord(b, counts, static_cast<uint32_t>(main.rules.size() + 1)); }},
      {"a condition past the items", [&](auto& b) { PutWord(b, firstCondition, items); }},
      {"a rule's opening past the openings", [&](auto& b) { PutWord(b, counts + 7, 0x7FFFFFFF); }},
  };
  for (const auto& c : cases) {
    // A fresh copy per case, so that one damage cannot cause the refusal expected from another.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    // The extra parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    EXPECT_THROW((TreeRuleIndexes{tables, bytes}), GrammarLoadError) << c.name;
  }
  // Bytes saved for one table do not restore the other's index.
  std::vector<uint8_t> swapped = good;
  // Header words 4 and 5 hold the lengths of the two sections in words; they are put together here
  // from bytes 16 to 23, lowest byte first.
  const size_t mainWords = good[16] | good[17] << 8 | good[18] << 16 | good[19] << 24;
  const size_t firstWords = good[20] | good[21] << 8 | good[22] << 16 | good[23] << 24;
  if (mainWords != firstWords) {
    // The two sections change places and their lengths in the header change with them. Header and
    // layout therefore still agree, and the refusal has to come from comparing a section with the
    // table it is restored for.
    std::vector<uint8_t> rebuilt(good.begin(), good.begin() + 24);
    PutWord(rebuilt, 4, static_cast<uint32_t>(firstWords));
    PutWord(rebuilt, 5, static_cast<uint32_t>(mainWords));
    rebuilt.insert(rebuilt.end(), good.begin() + 24 + mainWords * 4, good.end());
    rebuilt.insert(rebuilt.end(), good.begin() + 24, good.begin() + 24 + mainWords * 4);
    EXPECT_THROW((TreeRuleIndexes{tables, rebuilt}), GrammarLoadError);
  }
}

}  // namespace
