/*
 * Produces several translations of one sentence, one per call of FillOutput. The first call parses
 * the sentence and ranks the analyses of its ambiguous span; the state, pool and score graph then
 * stay alive so that later calls can generate from them. EmitNextAlternative walks through the
 * ranked choices and skips texts already produced. When the choices run out, the source sentence
 * stands in if nothing was emitted, and an end token closes the output.
 */
#include "translator/alternates/EtoJAltTranslator.h"

#include <algorithm>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/text/WideNarrow.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/composite/MakeCompositeLookupDictionary.h"
#include "translator/alternates/AlternatesWalkers.h"
#include "translator/driver/SentenceCoreSteps.h"
#include "translator/parser/GraphNodePool.h"
#include "translator/selection/ScoreGraph.h"
#include "translator/sentence/SentenceState.h"

EtoJAltTranslator::EtoJAltTranslator() = default;

EtoJAltTranslator::~EtoJAltTranslator() {
  // The next use of the translator starts from this sentence's features.
  if (keptState_) SetCarriedFeatures(keptState_->features.BuildSummary());
  // The score graph and the pool were made over the state, so they are dropped before it.
  scoreGraph_.reset();
  pool_.reset();
  keptState_.reset();
}

bool EtoJAltTranslator::OfferToken(TokenId token, uint32_t offset) {
  return regions_.Offer(token, offset);
}

void EtoJAltTranslator::ComputeAlternatives() {
  // Set before anything can return early: a count left at kNotComputed would make the next
  // FillOutput collect another sentence.
  alternativeCount_ = 0;
  bool translatable = false;
  CollectSentence(sentenceTokens_, translatable);
  // Nothing later runs on a sentence that was not collected, prepared or parsed.
  if (sentenceTokens_.empty()) return;

  // The last sentence's state, and what was made over it, go before the dictionaries its
  // readings borrow.
  scoreGraph_.reset();
  pool_.reset();
  keptState_.reset();
  lookupDictionary_.emplace(MakeCompositeLookupDictionary(GetDictionaries()));
  TranslationParams params = GetTranslationParams();
  // params is a copy, so the raised parse count applies to this sentence only.
  params.topParseCount = kTopParses;
  keptState_ = std::make_unique<SentenceState>(params);
  keptState_->conjugations = Conjugations(GetDictionaries());
  keptState_->honorPriority1 = GetHonorPriority1();
  keptState_->honorPriority2 = GetHonorPriority2();
  keptState_->technicalDomain = GetTechnicalDomain();
  keptState_->features.MergeSummary(lookupDictionary_->GetRep()->GetCategoryMask());
  keptState_->features.MergeSummary(CarriedFeatures());

  coreTokens_ = WithStandIns(sentenceTokens_);
  if (!PrepareSentence(*keptState_, coreTokens_, *lookupDictionary_)) return;
  if (!Parse(*keptState_)) return;

  pool_ = std::make_unique<GraphNodePool>(*keptState_);
  SentenceState& state = *keptState_;
  pool_->AllocateBlocks([&](GraphNodePool& pool) { BuildScoreGraph(pool, state.bestParses); });
  scoreGraph_ = std::make_unique<AltScoreGraph>(keptState_.get());

  // Without a closed region the target runs from 0 to 65535 and is later clamped to the whole
  // sentence.
  SpanExtent target{0, kNoSpanOffset};
  if (!regions_.Closed().empty()) {
    const SelectionRegion& region = regions_.Closed().front();
    // Limited before the cast, which would otherwise wrap: 70000 would become 4464 instead of
    // 65535.
    target = {static_cast<uint16_t>(std::min<uint32_t>(region.start, kNoSpanOffset)),
              static_cast<uint16_t>(std::min<uint32_t>(region.end, kNoSpanOffset))};
  }
  // A single-parse sentence has no score graph to search.
  if (pool_->blockCount == 0 || !FindAlternativeSpan(*pool_, *scoreGraph_, target)) {
    // A count of 1 makes EmitNextAlternative generate once without calling SelectAlternative, so
    // the pool's parse choice is left alone.
    alternativeCount_ = 1;
    return;
  }
  alternativeCount_ = RankPinnedChoices(*pool_, *scoreGraph_);
  pool_->alternatesDone = 1;
}

void EtoJAltTranslator::SelectAlternative(uint16_t index) {
  // Needs the pool, so it may be called only after ComputeAlternatives has parsed the sentence.
  pool_->targetExtentFound = 0;
  pool_->parseChoice = index;
}

bool EtoJAltTranslator::EmitNextAlternative() {
  while (nextAlternative_ < alternativeCount_) {
    if (alternativeCount_ > 1) SelectAlternative(static_cast<uint16_t>(nextAlternative_));
    // Advanced before generating, so a repeated text is not tried again. If the choices give texts
    // A, A and B, the first call emits A and the second passes over index 1 and emits B.
    ++nextAlternative_;
    std::string target;
    std::vector<AlignmentRecord> records;
    CoreSteps().GenerateTargetOfChoice(*keptState_, *pool_, target, records);
    const std::u16string wide = NarrowToWideString(target.c_str());
    if (!producedTexts_.insert(wide).second) continue;  // the same Spanish as an earlier one

    std::vector<TokenId> outputTokens;
    std::vector<AlternateRecord> alternates;
    EmitTarget(outputTokens, alternates, target, std::move(records), coreTokens_);
    RestoreSourceTokens(alternates);
    StoreAlternates(sentenceTokens_.back(), std::move(alternates));
    std::deque<TokenId>& output = OutputQueue();
    output.insert(output.end(), outputTokens.begin(), outputTokens.end());
    output.push_back(sentenceTokens_.back());
    emittedAny_ = 1;
    return true;
  }
  return false;
}

void EtoJAltTranslator::EndOutput() {
  TokenId end = 0;
  // Once the output has ended, a further FillOutput on an empty queue comes here again and adds
  // another end token.
  GetTokenIdAllocator()->NewToken(&end, TokenKind::EndOfInput);
  OutputQueue().push_back(end);
}

void EtoJAltTranslator::FillOutput() {
  if (!OutputQueue().empty()) return;
  if (alternativeCount_ == kNotComputed) ComputeAlternatives();
  // The pool is null when the sentence was empty or could not be prepared or parsed; the fallback
  // below then applies.
  if (pool_ != nullptr && EmitNextAlternative()) return;
  if (emittedAny_ == 0) {
    // Set even though no alternative was made, so that the source sentence goes out once and the
    // next call ends the output.
    emittedAny_ = 1;
    if (!sentenceTokens_.empty()) {
      StoreAlternates(sentenceTokens_.back(), {});
      std::deque<TokenId>& output = OutputQueue();
      output.insert(output.end(), sentenceTokens_.begin(), sentenceTokens_.end());
      return;
    }
  }
  EndOutput();
}
