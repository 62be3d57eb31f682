// Sentences with hand-made charts, scripted parse services and text dumps of chart cells for the
// parser tests.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/features/FeatureNameTable.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "grammar/GrammarBuilder.h"
#include "grammar/GrammarTables.h"
#include "translator/parser/ChartParseState.h"
#include "translator/parser/ChartParser.h"
#include "translator/parser/ParseServices.h"
#include "translator/sentence/SentenceState.h"

namespace parser_fixture {

// One reading: its grammar symbol, codes and lexical score.
struct Reading {
  uint16_t symbol = 0;
  std::array<std::string, 3> codes{};
  float score = 0.0f;
};

// Readings by index; scores by rule weight; selection sees the whole-sentence cell.
class ScriptedServices : public ParseServices {
 public:
  explicit ScriptedServices(const GrammarTables& grammar) : grammar_(grammar) {}

  uint32_t Add(Reading reading) {
    readings.push_back(std::move(reading));
    return static_cast<uint32_t>(readings.size() - 1);
  }

  uint16_t CategoryOfReading(uint32_t index) const override { return readings.at(index).symbol; }
  GrammarCodeTexts GrammarCodesOfReading(uint32_t index) const override {
    const auto& codes = readings.at(index).codes;
    return {codes[0], codes[1], codes[2]};
  }
  uint32_t AddReading(const FinePOS_EX&) override { return Add(forcedReadings.at(forcedUsed++)); }
  bool POSSettingAllows(uint16_t code, uint16_t symbol) const override {
    const auto found = allowed.find(code);
    return found != allowed.end() && found->second.count(symbol) != 0;
  }
  bool IsNounWord(uint16_t word) const override { return nounWords.count(word) != 0; }
  void MarkPhraseBoundaries(ChartParseState&) override { ++setUps; }
  float ScoreLexicalReading(uint32_t index, uint16_t, uint16_t) override {
    return readings.at(index).score;
  }
  float RulePriorScore(const ChartItem& item) override {
    return grammar_.Rule(item.ruleIndex).weight;
  }
  void SelectBestParses(ChartParseState& state) override {
    ++selections;
    if (onSelect) onSelect(state);
    state.bestParseFound = bestParseFound;
    state.firstTreeCount = treeCount;
    state.sentence.fragmentUsed = fragment;
  }
  void ReleaseForest(ChartParseState&) override { ++forestReleases; }

  std::vector<Reading> readings;
  std::vector<Reading> forcedReadings;  // handed out in order by AddReading
  size_t forcedUsed = 0;
  std::map<uint16_t, std::set<uint16_t>> allowed;  // setting code -> grammar symbols
  std::set<uint16_t> nounWords;
  std::function<void(ChartParseState&)> onSelect;  // sees the chart before it is released
  bool bestParseFound = true;
  float treeCount = 1.0f;
  uint8_t fragment = 0;
  int setUps = 0, selections = 0, forestReleases = 0;

 private:
  const GrammarTables& grammar_;
};

inline std::string SymbolName(uint16_t symbol) {
  if (symbol >= GrammarTables::kFirstAnonymousSymbol) return "@" + std::to_string(symbol);
  const char* name = GrammarSymbolName(symbol);
  return name != nullptr ? name : std::to_string(symbol);
}

// "NP/k0:1,0#5" a binary item of split 0 from left item 1 and right item 0 by rule 5;
// "/lex:3" a lexical item of reading 3; "/u:2" a unary item over item 2; "+" the variant,
// "~" an inactive item (an alternative or excluded).
inline std::string DumpItems(const ChartCell& cell) {
  std::string out;
  for (size_t k = 0; k < cell.ItemCount; ++k) {
    const ChartItem& item = cell.Items[k];
    if (!out.empty()) out += ' ';
    if ((item.flags & kItemExcludedFlag) != 0) out += '~';
    out += SymbolName(item.grammarSymbol);
    if ((item.flags & kItemVariantFlag) != 0) out += '+';
    if (item.split == kLexicalItemSplit) {
      out += "/lex:" + std::to_string(item.firstIndex);
    } else if (item.split == kUnaryItemSplit) {
      out += "/u:" + std::to_string(item.firstIndex) + "#" + std::to_string(item.ruleIndex);
    } else {
      out += "/k" + std::to_string(item.split) + ":" + std::to_string(item.firstIndex) + "," +
             std::to_string(item.secondIndex) + "#" + std::to_string(item.ruleIndex);
    }
  }
  return out;
}

// "NP*2 VP*1!" : symbols with their item counts; "!" marks a symbol not usable as a part.
inline std::string DumpSymbols(const ChartCell& cell) {
  std::string out;
  if (cell.SymbolList == nullptr) return out;
  for (const SymbolListEntry* e = cell.SymbolList; e->symbol != GrammarTables::kEndOfSymbolList;
       ++e) {
    if (!out.empty()) out += ' ';
    out += SymbolName(static_cast<uint16_t>(e->symbol / 2));
    if (e->symbol % 2 != 0) out += '+';
    out += "*" + std::to_string(e->count);
    if ((e->flags & SymbolListEntry::kUsable) == 0) out += '!';
  }
  return out;
}

// A sentence state of the words with the empty chart that lexical analysis starts from; beam
// off, fallback allowed, no flags.
inline std::unique_ptr<SentenceState> EmptyChart(std::vector<std::string> texts) {
  auto state = std::make_unique<SentenceState>(TranslationParams{});
  std::vector<SentenceWord> words(texts.size());
  for (size_t k = 0; k < texts.size(); ++k) words[k].text = std::move(texts[k]);
  state->LoadPreparedTokens(std::move(words), {}, {});
  state->cells = std::vector<ChartCell>(ChartCellCount(state->wordCount));
  return state;
}

// A sentence whose cells hold the lexical items given per span.
struct Sentence {
  Sentence(const GrammarTables& grammar, std::vector<std::string> words)
      : services(grammar),
        owned(EmptyChart(std::move(words))),
        sentence(*owned),
        state(sentence),
        context(state, grammar, services, names) {}

  // A lexical item over words first..last for a new reading.
  void AddReading(size_t first, size_t last, Reading reading, uint8_t flags = 0) {
    ChartItem* item = Cell(first, last).NewItem();
    item->split = kLexicalItemSplit;
    item->flags = flags;
    item->firstIndex = static_cast<uint16_t>(services.Add(std::move(reading)));
  }

  ChartCell& Cell(size_t first, size_t last) { return state.Cell(last - first, last); }

  FeatureNameTable names;
  ScriptedServices services;
  std::unique_ptr<SentenceState> owned;
  SentenceState& sentence;
  ChartParseState state;
  ParseContext context;
};

inline uint16_t Sym(const char* name) { return static_cast<uint16_t>(FindGrammarSymbol(name)); }

}  // namespace parser_fixture
