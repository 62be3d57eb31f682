// The English grammar source compiles, and its rules take every part of speech that the core
// lexicon gives its words, so that lexicon and grammar do not drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/features/FeatureNameTable.h"
#include "core/features/FeatureTables.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "core/symbols/SemanticCategoryTable.h"
#include "dictionary/codes/GrammarCodeTable.h"
#include "grammar/FeatureSetEncoding.h"
#include "grammar/GrammarBuilder.h"
#include "grammar/GrammarTables.h"
#include "grammar/source/GrammarSourceCompiler.h"

namespace {

const std::string kGrammar = ENGINE_SOURCE_DIR "/resources/grammar/english/english.grammar";
const std::string kLexicon = ENGINE_SOURCE_DIR "/resources/dictionary/core-lexicon.dsrc";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<const GrammarTables> Compile() {
  return CompileGrammarSource(kGrammar, ReadFile(kGrammar), GrammarSourceFiles());
}

TEST(EnglishGrammarTest, CompilesWithTheSentenceAsItsTop) {
  const auto grammar = Compile();
  bool sentenceWithFinalPeriod = false;
  for (const GrammarRule& rule : grammar->Rules())
    sentenceWithFinalPeriod = sentenceWithFinalPeriod ||
                              (rule.resultSymbol == FindGrammarSymbol("S") &&
                               rule.leftSymbol == FindGrammarSymbol("S0") && rule.rightSymbol == FindGrammarSymbol("PRD"));
  EXPECT_TRUE(sentenceWithFinalPeriod);
  const auto inClass = [&](int number, const char* name) {
    for (const SymbolClassEntry& entry : grammar->SymbolClasses().Entries(number))
      if (entry.symbol == FindGrammarSymbol(name)) return true;
    return false;
  };
  EXPECT_TRUE(inClass(18, "PRN"));
  EXPECT_TRUE(inClass(37, "BE"));
  EXPECT_TRUE(inClass(26, "PP"));
  EXPECT_FALSE(inClass(26, "NP"));
}

TEST(EnglishGrammarTest, RulesTakeEveryPartOfSpeechOfTheCoreLexicon) {
  const auto grammar = Compile();
  std::set<int> parts;
  for (const GrammarRule& rule : grammar->Rules()) {
    parts.insert(rule.leftSymbol);
    parts.insert(rule.rightSymbol);
  }
  // Signs that no rule joins yet: sentences holding them are translated as fragments.
  const std::set<std::string> fragmentsOnly = {"MATHSYMBOL", "PLUS",  "HYPHEN",    "VERSUS",  "TABTAB",
                                               "SLASH",      "PLUSand", "MinusHyph", "BULLET", "APOSTRO"};
  const std::string lexicon = ReadFile(kLexicon);
  ASSERT_FALSE(lexicon.empty());
  const std::regex posLine(R"re(\n  pos "([^"]+)")re");
  std::set<std::string> missing;
  for (std::sregex_iterator it(lexicon.begin(), lexicon.end(), posLine), end; it != end; ++it) {
    const std::string symbol = (*it)[1];
    if (!fragmentsOnly.count(symbol) && !parts.count(FindGrammarSymbol(symbol))) missing.insert(symbol);
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// The whole sentence is "S" variant 0, and it takes in the final mark and the line-break word
// that sentence preparation leaves at its end.
TEST(EnglishGrammarTest, TheSentenceTakesItsFinalMarkAndTheLineBreak) {
  const auto grammar = Compile();
  const auto endsSentence = [&](const char* last) {
    for (const GrammarRule& rule : grammar->Rules()) {
      if (rule.resultSymbol == FindGrammarSymbol("S") && (rule.flags & 1) == 0 &&
          rule.rightSymbol == FindGrammarSymbol(last))
        return true;
    }
    return false;
  };
  for (const char* last : {"PRD", "QMARK", "EXMRK", "EOSMARK"})
    EXPECT_TRUE(endsSentence(last)) << last;
}

// The classes that the translation steps test by number hold the phrase symbols they look for;
// the classes that the high-level parts of speech reach by name stay empty.
TEST(EnglishGrammarTest, SymbolClassesTheStepsTestByNumber) {
  const auto grammar = Compile();
  const auto inClass = [&](int number, const char* name) {
    for (const SymbolClassEntry& entry : grammar->SymbolClasses().Entries(number))
      if (entry.symbol == FindGrammarSymbol(name)) return true;
    return false;
  };
  const std::pair<int, const char*> members[] = {
      {12, "NP"}, {12, "N"},  {18, "N"},  {18, "PRN"},  {19, "VT01"}, {20, "ADJ"}, {21, "ADV"},
      {22, "N"},  {22, "NP"}, {23, "VP"}, {24, "ADJP"}, {25, "ADVP"}, {26, "PP"},  {37, "BE"}};
  for (const auto& [number, name] : members)
    EXPECT_TRUE(inClass(number, name)) << number << " " << name;
  for (const int number : {0, 11, 32, 33, 34, 35, 36})
    EXPECT_TRUE(grammar->SymbolClasses().Entries(number).empty()) << number;
}

// The semantic classes are the engine's categories, with every ancestor and weight; the
// restrictions and the dictionary's labels read the same table.
TEST(EnglishGrammarTest, SemanticClassesAreTheEnginesCategories) {
  const auto grammar = Compile();
  const GrammarContents& contents = grammar->Contents();
  const GrammarContents core = GrammarBuilder().AddCoreSemanticClasses().Contents();
  ASSERT_EQ(contents.semanticClasses.size(), size_t{kSemanticCategoryCount});
  EXPECT_EQ(contents.semanticClasses, core.semanticClasses);
  EXPECT_EQ(contents.semanticDepths, core.semanticDepths);
  EXPECT_EQ(contents.semanticAncestors, core.semanticAncestors);

  const auto codeOf = [&](std::string_view name) {
    for (size_t code = 0; code < contents.semanticClasses.size(); ++code)
      if (contents.semanticClasses[code].name == name) return code;
    return size_t{0};
  };
  const SemanticClassRow& vehicle = contents.semanticClasses.at(codeOf("vehicle"));
  std::set<std::string> ancestors;
  for (uint16_t i = 0; i < vehicle.ancestorCount; ++i) {
    const SemanticAncestorEntry& entry = contents.semanticAncestors.at(vehicle.firstAncestor + i);
    if (entry.flag == 0) ancestors.insert(contents.semanticClasses.at(entry.ancestor).name);
  }
  for (const char* name : {"vehicle", "artifact", "entity", "inanimate", "all"})
    EXPECT_TRUE(ancestors.count(name)) << name;
}

// Every reading of the core lexicon with its symbol and codes (codes="A","B","C"; none when absent).
struct LexiconReading {
  std::string word;
  std::string symbol;
  std::vector<std::string> codes;
};

std::vector<LexiconReading> LexiconReadings() {
  const std::string lexicon = ReadFile(kLexicon);
  const std::regex line(R"re(\n(entry "([^"]*)"|  pos "([^"]+)"[^\n]*?(codes=("[^\n]*"))?(?=\n)))re");
  const std::regex quoted(R"re("([^"]*)")re");
  std::vector<LexiconReading> readings;
  std::string word;
  for (std::sregex_iterator it(lexicon.begin(), lexicon.end(), line), end; it != end; ++it) {
    if ((*it)[2].matched) {
      word = (*it)[2];
      continue;
    }
    LexiconReading reading{word, (*it)[3], {}};
    const std::string codes = (*it)[5];
    for (std::sregex_iterator q(codes.begin(), codes.end(), quoted), qend; q != qend; ++q)
      reading.codes.push_back((*q)[1]);
    readings.push_back(reading);
  }
  return readings;
}

std::vector<uint16_t> Encode(const GrammarTables& grammar, FeatureNameTable& names,
                             std::string_view symbol, const std::vector<std::string>& codes) {
  GrammarCodeTexts texts{};
  for (size_t k = 0; k < codes.size() && k < texts.size(); ++k) texts[k] = codes[k];
  std::array<uint16_t, kMaxBundleWords> bundle{};
  const size_t length = EncodeFeatureBundle(
      bundle, static_cast<uint16_t>(FindGrammarSymbol(symbol)), texts, grammar.Features(), names);
  return std::vector<uint16_t>(bundle.begin(), bundle.begin() + length);
}

// The compiled value names come first in the name table, "by" among them, so a preposition's
// value word has the same code in every process.
TEST(EnglishGrammarTest, ValueNamesAreTheCompiledPrepositions) {
  const auto grammar = Compile();
  const std::vector<std::string>& compiled = grammar->Contents().featureNames;
  ASSERT_EQ(compiled.size(), 126u);
  EXPECT_TRUE(std::is_sorted(compiled.begin(), compiled.end()));
  EXPECT_EQ(std::set<std::string>(compiled.begin(), compiled.end()).size(), compiled.size());
  FeatureNameTable names;
  grammar->SupplyFeatureNames(names);
  EXPECT_EQ(names.CodeOf("about"), 1u);
  EXPECT_EQ(names.CodeOf("by"), 33u);
  EXPECT_EQ(names.NameOf(126), "x_times");
}

// Real readings of the core lexicon through the grammar's feature sets: the head names the sets,
// the number letters of a noun read as bit sets (P 01, S 10, C 11 from bit 0), a verb's form
// letter reads three bits, and a preposition's value word is its code.
TEST(EnglishGrammarTest, LexiconReadingsEncodeThroughTheFeatureSets) {
  const auto grammar = Compile();
  FeatureNameTable names;
  grammar->SupplyFeatureNames(names);
  const std::vector<LexiconReading> readings = LexiconReadings();
  const auto reading = [&](std::string_view word, std::string_view symbol) {
    for (const LexiconReading& r : readings)
      if (r.word == word && r.symbol == symbol) return r;
    ADD_FAILURE() << "no " << symbol << " reading of " << word;
    return LexiconReading{};
  };
  using Words = std::vector<uint16_t>;
  struct Case {
    const char* word;
    const char* symbol;
    Words bundle;
  };
  const Case cases[] = {
      // XNP1 XNP2 XNP3: "PPPC..." plural; the third code marks the word as a dictionary form.
      {"people", "N",
       {0x6780, 0x55A5, 0xB490, 0x0000, 0x5555, 0x5554, 0x0000, 0x0000, 0x2000, 0x0000}},
      {"friend", "N",
       {0x6780, 0xA9A6, 0xA490, 0x0000, 0x5555, 0x5554, 0x0000, 0x0000, 0x0000, 0x0000}},
      // XVP: "S1..." third person present; "S" is value 4 in bits 0-2.
      {"sees", "VT01", {0x5000, 0x8802, 0xA800, 0x0000, 0x0000}},
      {"big", "ADJ", {0x1000, 0x5555, 0x0800, 0x0000}},
      {"quickly", "ADV", {0x2000, 0xAA59, 0x5500, 0x0000}},
      // The value word, then XPP2.
      {"by", "PREP", {0xF900, 33, 0x6980, 0x0000}},
      // The lexicon's articles carry no codes: no bundle.
      {"the", "ART", {}},
  };
  for (const Case& c : cases) {
    const LexiconReading r = reading(c.word, c.symbol);
    EXPECT_EQ(Encode(*grammar, names, c.symbol, r.codes), c.bundle) << c.word;
  }
  // An article code: '0' at 1 (value 1, bit 0), 'S' at 2 (value 2, bits 1-2), '0' at 3 (bit 3);
  // positions 4 and 5 read '_', which the article set does not list.
  EXPECT_EQ(Encode(*grammar, names, "ART", {"0S0"}), (Words{0x3000, 0xD000}));
}

// Every character of every code of the core lexicon and of the compiled-in grammar-code rows is
// one that its position lists ('_' standing where the text has ended), and no code is longer than
// its set; a code starting with a lower-case letter, or the rows' "#" (the word the row is
// applied to), falls on the value-word set.
TEST(EnglishGrammarTest, EveryCodeOfTheLexiconAndTheRowsDecodes) {
  const auto grammar = Compile();
  const FeatureTables& tables = grammar->Features();
  std::set<std::string> faults;
  const auto check = [&](const std::string& where, uint32_t symbol,
                         const std::vector<std::string>& codes) {
    const SymbolFeatureGroups sets = tables.GroupsOfSymbol(symbol);
    for (size_t k = 0; k < codes.size() && !codes[k].empty(); ++k) {
      const std::string& code = codes[k];
      const std::string at = where + " code " + std::to_string(k + 1) + " \"" + code + "\"";
      const bool valueWord = (code[0] >= 'a' && code[0] <= 'z') || code == "#";
      if (valueWord != (sets[k] == kCodeGroup)) {
        faults.insert(at + ": set " + std::to_string(sets[k]));
        continue;
      }
      if (valueWord) continue;
      const FeatureGroupRow& set = tables.Group(sets[k]);
      if (set.featureCount == 0 || code.size() > set.featureCount) {
        faults.insert(at + ": longer than set " + std::to_string(sets[k]));
        continue;
      }
      for (size_t i = 0; i < set.featureCount; ++i) {
        const char c = i < code.size() ? code[i] : '_';
        bool listed = false;
        for (const FeatureLetter& pair : tables.Feature(size_t{set.firstFeature} + i).letters)
          listed = listed || pair.letter == c;
        if (!listed) faults.insert(at + ": '" + c + "' at position " + std::to_string(i + 1));
      }
    }
  };
  const std::vector<LexiconReading> readings = LexiconReadings();
  ASSERT_GT(readings.size(), 1000u);
  for (const LexiconReading& r : readings) {
    ASSERT_GE(FindGrammarSymbol(r.symbol), 0) << r.symbol;
    check(r.symbol + " \"" + r.word + "\"", static_cast<uint32_t>(FindGrammarSymbol(r.symbol)),
          r.codes);
  }
  for (const GrammarCodeRecord& row : GrammarCodeTable())
    check(std::string("row ") + row.name, GrammarCodeSymbol(row),
          {row.codes[0], row.codes[1], row.codes[2]});
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
