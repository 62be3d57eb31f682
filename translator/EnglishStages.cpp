// Making and setting up the English stages that a translator chain owns.
#include "translator/EnglishStages.h"

#include "english/EnglishSentenceEndFinder.h"
#include "english/EnglishSentenceEnder.h"
#include "english/LexTokenizer.h"
#include "english/MeasureUnitSplitter.h"
#include "english/SentenceRetriever.h"

Filter* MakeTokenizerStage() { return new LexTokenizer(); }
Filter* MakeMeasureUnitSplitterStage() { return new MeasureUnitSplitter(); }
Filter* MakeSentenceEndFinderStage() { return new EnglishSentenceEndFinder(); }
Filter* MakeSentenceRetrieverStage(SentenceTokensDatabase* sentences) {
  return new SentenceRetriever(/*upstream=*/nullptr, /*allocator=*/nullptr, sentences);
}

void SetTokenizerCompoundDatabase(Filter& stage, CompoundTokenDatabase* database) {
  if (auto* tokenizer = dynamic_cast<LexTokenizer*>(&stage)) {
    tokenizer->SetCompoundTokenDatabase(database);
  }
}

// A plain ender takes the same settings as the finder (it ignores the dictionaries and the
// paragraph rules).
void SetSentenceEnderDictionaries(Filter& stage, const std::vector<Dictionary_EX>& dictionaries) {
  if (auto* ender = dynamic_cast<EnglishSentenceEnder*>(&stage))
    ender->SetDictionaries(dictionaries);
}

void SetSentenceEnderMarkedTokens(Filter& stage, std::set<uint32_t>* markedTokens) {
  if (auto* ender = dynamic_cast<EnglishSentenceEnder*>(&stage))
    ender->SetMarkedTokenSet(markedTokens);
}

void SetSentenceEnderLineStart(Filter& stage, bool atLineStart) {
  if (auto* ender = dynamic_cast<EnglishSentenceEnder*>(&stage)) ender->SetLineStart(atLineStart);
}

void SetSentenceEnderParagraphRules(Filter& stage, bool on) {
  if (auto* ender = dynamic_cast<EnglishSentenceEnder*>(&stage)) ender->SetParagraphRules(on);
}
