// Making and setting up the English stages that a translator chain owns: the tokenizer, the
// measure-unit splitter, the sentence-end finder and the sentence retriever.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/model/Dictionary_EX.h"

class CompoundTokenDatabase;
class Filter;
class SentenceTokensDatabase;

// The chain holds its stages as Filters, so that a subclass may put another filter in any
// place (a plain sentence ender where the finder stands, a stand-in in tests). Each setter
// below reaches the stage only when it is of the kind named and does nothing for any other.
Filter* MakeTokenizerStage();
Filter* MakeMeasureUnitSplitterStage();
Filter* MakeSentenceEndFinderStage();
// The retriever stores each sentence's tokens in sentences (not owned).
Filter* MakeSentenceRetrieverStage(SentenceTokensDatabase* sentences);

void SetTokenizerCompoundDatabase(Filter& stage, CompoundTokenDatabase* database);
void SetSentenceEnderDictionaries(Filter& stage, const std::vector<Dictionary_EX>& dictionaries);
void SetSentenceEnderMarkedTokens(Filter& stage, std::set<uint32_t>* markedTokens);
void SetSentenceEnderLineStart(Filter& stage, bool atLineStart);
void SetSentenceEnderParagraphRules(Filter& stage, bool on);
