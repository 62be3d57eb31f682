// Making and setting up the English stages that a translator chain owns.
#include "translator/EnglishStages.h"

#include "english/LexTokenizer.h"
#include "english/MeasureUnitSplitter.h"
#include "english/SentenceRetriever.h"
#include "translator/PassThroughFilter.h"

Filter* MakeTokenizerStage() { return new LexTokenizer(); }
Filter* MakeMeasureUnitSplitterStage() { return new MeasureUnitSplitter(); }
Filter* MakeSentenceRetrieverStage(SentenceTokensDatabase* sentences) {
  return new SentenceRetriever(/*upstream=*/nullptr, /*allocator=*/nullptr, sentences);
}

void SetTokenizerCompoundDatabase(Filter& stage, CompoundTokenDatabase* database) {
  if (auto* tokenizer = dynamic_cast<LexTokenizer*>(&stage)) {
    tokenizer->SetCompoundTokenDatabase(database);
  }
}

// Until the English sentence-end finder is in the build, its place holds a pass-through stage
// and the sentence-ender setters have nothing to reach.
Filter* MakeSentenceEndFinderStage() { return new PassThroughFilter(); }
void SetSentenceEnderDictionaries(Filter&, const std::vector<Dictionary_EX>&) {}
void SetSentenceEnderMarkedTokens(Filter&, std::set<uint32_t>*) {}
void SetSentenceEnderLineStart(Filter&, bool) {}
void SetSentenceEnderParagraphRules(Filter&, bool) {}
