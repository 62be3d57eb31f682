// Parse services over the sentence state.
#include "translator/selection/SentenceParseServices.h"

#include <algorithm>

#include "core/model/Entry_EX.h"
#include "dictionary/model/EntryRep_EX.h"
#include "grammar/GrammarTables.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/parser/ChartParseState.h"
#include "translator/scoring/ItemScore.h"
#include "translator/selection/ForestBuilder.h"
#include "translator/sentence/POSSettingRules.h"
#include "translator/sentence/SentenceState.h"

namespace {

// IsNounWord accepts these two categories whatever the word's first letter; a noun reading needs a
// capital as well.
constexpr int16_t kPronounCategory = 33;
constexpr int16_t kArticleCategory = 8;
// A first parse standing for fewer trees than this is no parse.
constexpr float kMinimumTreeCount = 0.5f;

}  // namespace

namespace {

// The two constructors are chosen here because the classes are passed on by reference, so a null
// pointer must never be dereferenced.
ScoringContext MakeScoringContext(SentenceState& state, const GrammarTables& grammar,
                                  const SemanticClasses* classes) {
  if (classes != nullptr) return ScoringContext(state, grammar, *classes);
  return ScoringContext(state, grammar);
}

}  // namespace

// The state is held by pointer, not copied, so it must outlive the services.
SentenceParseServices::SentenceParseServices(SentenceState& state, const GrammarTables& grammar,
                                             const SemanticClasses* classes)
    : state_(&state), context_(MakeScoringContext(state, grammar, classes)) {}

uint16_t SentenceParseServices::CategoryOfReading(uint32_t readingIndex) const {
  return static_cast<uint16_t>(CategoryValueOf(state_->EntryOfWord(readingIndex)));
}

GrammarCodeTexts SentenceParseServices::GrammarCodesOfReading(uint32_t readingIndex) const {
  // codes_ holds one reading's codes at a time: each call overwrites those of the call before,
  // although the method is const.
  codes_ = GrammarCodesOf(state_->EntryOfWord(readingIndex));
  return {codes_.Get(0), codes_.Get(1), codes_.Get(2)};
}

uint32_t SentenceParseServices::AddReading(const FinePOS_EX& reading) {
  return state_->AddEntry(reading);
}

bool SentenceParseServices::POSSettingAllows(uint16_t code, uint16_t symbol) const {
  // The leading :: reaches the free function; without it the method would call itself without end.
  return ::POSSettingAllows(code, symbol);
}

// One fitting reading is enough. An index past the last word gives false rather than an error.
bool SentenceParseServices::IsNounWord(uint16_t word) const {
  if (word >= state_->words.size()) return false;
  const SentenceWord& w = state_->words[word];
  // Only the ASCII capitals A to Z count, and the empty test must come first because the first
  // character is read.
  const bool capital = !w.text.empty() && w.text[0] >= 'A' && w.text[0] <= 'Z';
  for (const FinePOS_EX& reading : w.wordReadings) {
    // A headword with a blank in it belongs to an entry of several words, so its category is not
    // taken for this single word.
    if (Entry_EX(reading.GetRep()).GetHeadword().find(' ') != std::string::npos) continue;
    const int16_t category = CategoryValueOf(reading);
    if (category == kPronounCategory || category == kArticleCategory) return true;
    if (category == kNounCategoryValue && capital) return true;
  }
  return false;
}

void SentenceParseServices::MarkPhraseBoundaries(ChartParseState& state) {
  ::MarkPhraseBoundaries(state.sentence);
}

float SentenceParseServices::ScoreLexicalReading(uint32_t readingIndex, uint16_t lengthMinusOne,
                                                 uint16_t lastWord) {
  // The parts are worked out once, kept in the context under the same reading, length and last
  // word, and then weighted into the one number the parser gets. A reading of a single word has
  // lengthMinusOne 0.
  const ReadingScoreParts parts = ReadingScorePartsOf(context_, state_->EntryOfWord(readingIndex),
                                                      lengthMinusOne, lastWord);
  context_.KeepReadingParts(readingIndex, lengthMinusOne, lastWord, parts);
  return WeightedReadingScore(parts);
}

float SentenceParseServices::RulePriorScore(const ChartItem& item) {
  // The open-comma-list bit is a flag inside the rule index. It is masked off so that both forms
  // of a rule share one slot and the flag does not push the index far past the table.
  const uint16_t rule = item.ruleIndex & ~kOpenCommaListRuleBit;
  if (rule < priorScores_.size()) {
    const PriorScore& known = priorScores_[rule];
    // A slot remembers one symbol only. Another symbol for the same rule is a miss, and
    // WorkOutPriorScore then overwrites the slot.
    if (known.symbol == item.grammarSymbol) return known.score;
  }
  return WorkOutPriorScore(item, rule);
}

float SentenceParseServices::WorkOutPriorScore(const ChartItem& item, uint16_t rule) {
  if (rule >= priorScores_.size()) {
    // The table grows to the grammar's whole rule count at once, so that later rules need no
    // further resize. The rule's own index plus one is the lower bound: rule 9 in a grammar of 5
    // rules gives 10 slots, and the access below stays in range.
    priorScores_.resize(std::max(size_t{rule} + 1, context_.grammar->Contents().rules.size()));
  }
  PriorScore& known = priorScores_[rule];
  known.score = ::RulePriorScore(context_, item);
  known.symbol = item.grammarSymbol;
  return known.score;
}

void SentenceParseServices::SelectBestParses(ChartParseState& state) {
  ForestBuilder builder(state.sentence);
  builder.SelectBestParses(context_);
  // Only the first parse of the list decides the outcome. With a tree count of 0.4 the count is
  // stored but bestParseFound is false; with no parse at all the count is 0 and it is false too.
  const ForestNode* first = state.sentence.bestParses;
  state.firstTreeCount = first != nullptr ? first->treeCount : 0.0f;
  state.bestParseFound = first != nullptr && first->treeCount >= kMinimumTreeCount;
}

void SentenceParseServices::ReleaseForest(ChartParseState& state) {
  ::ReleaseForest(state.sentence);
}
