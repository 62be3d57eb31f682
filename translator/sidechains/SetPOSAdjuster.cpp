#include "translator/sidechains/SetPOSAdjuster.h"

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "dictionary/composite/MakeCompositeLookupDictionary.h"
#include "english/EnglishSentenceEnder.h"
#include "translator/CoreTranslator.h"
#include "translator/sentence/POSSettingRules.h"

StringProducer::~StringProducer() = default;

TokenId* StringProducer::NextToken(TokenId* out) {
  if (position_ >= text_.size()) return GetTokenIdAllocator()->NewToken(out, TokenKind::EndOfInput);
  GetTokenIdAllocator()->NewToken(out, TokenKind::Word);
  GetTokenTextStore()->SetText(*out, text_.data() + position_, 1);
  ++position_;
  return out;
}

DummyTerminalConsumer::~DummyTerminalConsumer() = default;

// The source and the terminal stage are handed to the base before they are built; the base
// only stores the pointers.
SetPOSAdjuster::SetPOSAdjuster(std::u16string_view sentence, const DecorePrefs& prefs)
    : BasicTranslator(&source_, &terminal_, prefs),
      source_(sentence),
      dictionary_(MakeCompositeLookupDictionary(GetSettings().dictionaries)),
      state_(GetTranslationParams()) {
  // A plain ender ends the sentence only where the input does: the whole text is one sentence.
  SetSentenceEndFinder(new EnglishSentenceEnder(), /*owned=*/true);
  if (GetCoreTranslator() == nullptr) SetCoreTranslator(nullptr);
  Connect();
  GetCoreTranslator()->PrepareNextSentence(state_, dictionary_);
}

SetPOSAdjuster::~SetPOSAdjuster() = default;

uint16_t SetPOSAdjuster::GetSettingStatus(const POSSetting& setting, POSSetting* conflicting) {
  if (state_.WordCount() == 0) return kPOSSettingNoWords;
  switch (state_.AddPOSSetting(setting, conflicting)) {
    case kPOSSettingNestsWordLevel:
      return kPOSSettingWouldNest;
    case kPOSSettingCrosses:
      return kPOSSettingCrossesAnother;
    default:
      return kPOSSettingUsable;
  }
}

std::vector<POSSetting> SetPOSAdjuster::GetAdjustedSettings() const { return state_.posSettings; }
