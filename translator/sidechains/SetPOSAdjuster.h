// The side chain that checks a client's part-of-speech settings against one sentence and gives
// back the settings as the engine will apply them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/DecorePrefs.h"
#include "core/model/Dictionary_EX.h"
#include "core/records/POSSetting.h"
#include "core/pipeline/Producer.h"
#include "core/pipeline/TerminalConsumer.h"
#include "translator/BasicTranslator.h"
#include "translator/sentence/SentenceState.h"

// Hands out the text one character at a time, each as a "Word" token, then "EOF" tokens for
// ever; the tokenizer joins the characters again.
class StringProducer : public Producer {
 public:
  explicit StringProducer(std::u16string_view text) : text_(text) {}
  ~StringProducer() override;
  TokenId* NextToken(TokenId* out) override;

 private:
  std::u16string text_;
  size_t position_ = 0;
};

// A terminal stage that pulls nothing: the adjuster drives its chain by hand.
class DummyTerminalConsumer : public TerminalConsumer {
 public:
  ~DummyTerminalConsumer() override;
  bool Consume() override { return false; }
};

// Statuses of GetSettingStatus.
inline constexpr uint16_t kPOSSettingUsable = 0;
inline constexpr uint16_t kPOSSettingCrossesAnother = 1;
inline constexpr uint16_t kPOSSettingWouldNest = 2;
inline constexpr uint16_t kPOSSettingNoWords = 3;

// Built for one request: the constructor runs the whole sentence (ended only by the end of
// input) through the English front end and the driver's preparation and lexical analysis into
// the adjuster's sentence state; nothing is parsed. The caller then offers its settings one by
// one and reads back the settings the state keeps.
class SetPOSAdjuster : public BasicTranslator {
 public:
  SetPOSAdjuster(std::u16string_view sentence, const DecorePrefs& prefs);
  ~SetPOSAdjuster() override;

  // kPOSSettingNoWords (nothing added) when the sentence has no words; otherwise merges the
  // setting into the state: kPOSSettingUsable when it was taken, kPOSSettingCrossesAnother or
  // kPOSSettingWouldNest, with the setting in the way in *conflicting, when it was refused.
  uint16_t GetSettingStatus(const POSSetting& setting, POSSetting* conflicting);

  // A copy of the settings the state keeps, in its order.
  std::vector<POSSetting> GetAdjustedSettings() const;

  const SentenceState& State() const { return state_; }

 private:
  StringProducer source_;
  DummyTerminalConsumer terminal_;
  Dictionary_EX dictionary_;
  SentenceState state_;
};
