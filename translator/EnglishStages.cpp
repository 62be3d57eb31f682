// Making and setting up the English stages that a translator chain owns.
#include "translator/EnglishStages.h"

#include "translator/PassThroughFilter.h"

// Until the English stages are in the build, every place holds a pass-through stage and the
// setters have nothing to reach.
Filter* MakeTokenizerStage() { return new PassThroughFilter(); }
Filter* MakeMeasureUnitSplitterStage() { return new PassThroughFilter(); }
Filter* MakeSentenceEndFinderStage() { return new PassThroughFilter(); }
Filter* MakeSentenceRetrieverStage() { return new PassThroughFilter(); }

void SetTokenizerCompoundDatabase(Filter&, CompoundTokenDatabase*) {}
void SetSentenceEnderDictionaries(Filter&, const std::vector<Dictionary_EX>&) {}
void SetSentenceEnderMarkedTokens(Filter&, std::set<uint32_t>*) {}
void SetSentenceEnderLineStart(Filter&, bool) {}
void SetSentenceEnderParagraphRules(Filter&, bool) {}
void SetSentenceRetrieverDatabase(Filter&, SentenceTokensDatabase*) {}
