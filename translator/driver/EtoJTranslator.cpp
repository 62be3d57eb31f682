// The sentence driver.
#include "translator/driver/EtoJTranslator.h"

#include <algorithm>

#include "core/AlternatesStore.h"
#include "core/FileException.h"
#include "core/FileRangeLock.h"
#include "core/HitLimitException.h"
#include "core/TokenIdAllocator.h"
#include "core/TokenKind.h"
#include "core/TokenKindPredicates.h"
#include "core/TokenSerialsExhausted.h"
#include "core/TokenTextStore.h"
#include "core/WideNarrow.h"
#include "dictionary/DictionaryRep_.h"
#include "dictionary/MakeCompositeLookupDictionary.h"
#include "english/TokenTexts.h"
#include "translator/ChainErrorReport.h"
#include "translator/POSMarkerTokens.h"
#include "translator/driver/OutputTokens.h"
#include "translator/driver/SentenceCoreSteps.h"
#include "translator/driver/SentenceObserver.h"
#include "translator/preparation/SentencePrepContext.h"
#include "translator/sentence/SentenceState.h"

namespace {

// The speed at which a sentence that hit a work limit at speed 0 is tried again.
constexpr uint16_t kRetrySpeed = 25;

// Tokens that the driver keeps and hands on; markers, translation switches, token breaks,
// selection regions and markup tokens stay behind.
bool IsPassedOn(int kind) {
  return IsPunctuationOrWordKind(kind) || kind == TokenKind::EndOfInput ||
         kind == TokenKind::EndOfSentence || kind == TokenKind::UserCancel ||
         kind == TokenKind::NoTranslate || kind == TokenKind::SkippedSent;
}

bool EndsSentence(int kind) {
  return kind == TokenKind::EndOfInput || kind == TokenKind::EndOfSentence ||
         kind == TokenKind::SkippedSent;
}

bool IsCountedWord(int kind) {
  return kind == TokenKind::Separator || kind == TokenKind::Number || kind == TokenKind::Word ||
         kind == TokenKind::NumberSequence || kind == TokenKind::PhoneNumber ||
         kind == TokenKind::InternetName;
}

bool IsLayoutKind(int kind) {
  return kind == TokenKind::Newline || kind == TokenKind::Space || kind == TokenKind::Tab;
}

// The dictionary variant of the politeness level: the formal forms for 0 and 1, the familiar
// ones for 2 and 3, the neutral ones otherwise.
uint32_t DictionaryVariantOfPoliteness(uint32_t politeness) {
  if (politeness <= 1) return 2;
  if (politeness <= 3) return 5;
  return 1;
}

// The code that a word inside the open settings is recorded with: the innermost setting that
// names a part of speech, with the literal flag when any open setting is a literal stretch.
uint16_t CoveringSettingCode(const std::vector<POSSetting>& open) {
  uint16_t literal = 0;
  uint16_t setting = 0;
  for (auto span = open.rbegin(); span != open.rend(); ++span) {
    literal |= span->code & kPOSLiteralFlag;
    if (setting == 0) setting = span->code & static_cast<uint16_t>(~kPOSLiteralFlag);
  }
  return setting | literal;
}

uint16_t ClampTo16(uint32_t value) {
  return static_cast<uint16_t>(std::min<uint32_t>(value, 0xFFFF));
}

// Puts a value back when the scope ends, however it ends.
template <class T>
class RestoreOnExit {
 public:
  RestoreOnExit(T& place, T value) : place_(place), value_(value) {}
  ~RestoreOnExit() { place_ = value_; }
  RestoreOnExit(const RestoreOnExit&) = delete;
  RestoreOnExit& operator=(const RestoreOnExit&) = delete;

 private:
  T& place_;
  T value_;
};

}  // namespace

CoreTranslator* MakeDefaultCoreTranslator() { return new EtoJTranslator(); }

EtoJTranslator::EtoJTranslator() : steps_(&DefaultSentenceCoreSteps()) {}

EtoJTranslator::~EtoJTranslator() = default;

TokenId* EtoJTranslator::NextToken(TokenId* out) {
  if (output_.empty()) FillOutput();
  *out = output_.front();
  output_.pop_front();
  return out;
}

void EtoJTranslator::CollectSentence(std::vector<TokenId>& tokens, bool& translatable) {
  translatable = true;
  posSpans_.clear();
  unknownWords_.clear();
  std::vector<POSSetting> openSpans;
  uint32_t offset = 0;
  const TokenTextStore* store = GetTokenTextStore();

  for (;;) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    const int kind = GetTokenKind(token);

    if (!OfferToken(token, offset)) {
      if (kind == TokenKind::Separator) {
        NoteUntranslated(kUntranslatedHasSeparator);
        translatable = false;
      } else if (kind == TokenKind::ContinueSentence || kind == TokenKind::IgnoredEndOfSentence) {
        continue;
      } else if (IsBeginPOSMarkerKind(kind)) {
        openSpans.push_back({MarkerKindToPOSCode(kind), ClampTo16(offset), 0});
      } else if (IsEndPOSMarkerKind(kind)) {
        if (!openSpans.empty()) {
          POSSetting span = openSpans.back();
          openSpans.pop_back();
          span.end = ClampTo16(offset);
          POSSetting* last = posSpans_.empty() ? nullptr : &posSpans_.back();
          // A literal stretch marked over the same text as a setting joins it as its flag.
          if (last != nullptr && last->start == span.start && last->end == span.end &&
              (last->code == kPOSLiteralFlag || span.code == kPOSLiteralFlag)) {
            last->code |= span.code;
          } else {
            posSpans_.push_back(span);
          }
        }
      } else {
        const char16_t* text = nullptr;
        int length = 0;
        if (store != nullptr && store->GetTextAndLength(token, &text, &length)) {
          if (IsPunctuationOrWordKind(kind) && !IsLayoutKind(kind) &&
              static_cast<size_t>(length) > kMaxTokenLength) {
            NoteUntranslated(kUntranslatedTokenTooLong);
            translatable = false;
          }
          offset += static_cast<uint32_t>(length);
        }
        if (GetPOSWordMap() != nullptr && !openSpans.empty() && IsPunctuationOrWordKind(kind) &&
            !IsLayoutKind(kind)) {
          (*GetPOSWordMap())[GetTokenSerial(token)] = CoveringSettingCode(openSpans);
        }
      }
    }

    if (IsPassedOn(kind)) {
      tokens.push_back(token);
      if (EndsSentence(kind)) break;
    }
  }

  const auto words = std::count_if(tokens.begin(), tokens.end(),
                                   [](TokenId t) { return IsCountedWord(GetTokenKind(t)); });
  if (words > maxWords_) {
    NoteUntranslated(kUntranslatedTooManyWords);
    translatable = false;
  } else if (tokens.size() <= 1) {
    translatable = false;
  }

  if (translatable && store != nullptr) {
    // Word offsets are 16-bit; narrowing never lengthens a text, so only a long 16-bit text
    // needs the exact narrow count.
    uint64_t wideLength = 0;
    for (TokenId token : tokens) {
      const char16_t* text = nullptr;
      int length = 0;
      if (store->GetTextAndLength(token, &text, &length))
        wideLength += static_cast<uint32_t>(length);
    }
    if (wideLength > kMaxNarrowSentenceLength) {
      uint64_t narrowLength = 0;
      for (TokenId token : tokens) {
        const char16_t* text = nullptr;
        if (store->GetText(token, &text)) narrowLength += WideToNarrowString(text).size();
      }
      if (narrowLength > kMaxNarrowSentenceLength) translatable = false;
    }
  }
}

void EtoJTranslator::FillOutput() {
  std::vector<TokenId> tokens;
  bool translatable = false;
  CollectSentence(tokens, translatable);
  std::vector<TokenId> outputTokens;
  std::vector<AlternateRecord> alternates;
  lastParseResult_ = kParseRunNoUsableParse;
  wordsLookedUp_ = false;

  if (translatable && TranslateWithRetry(outputTokens, alternates, tokens)) {
    ReportSentence(true, tokens, outputTokens, alternates);
    RecordUndefinedWords(tokens);
    StoreAlternates(tokens.back(), alternates);
    const TokenTextStore* store = GetTokenTextStore();
    for (TokenId token : tokens) {
      if (!IsBlankToken(token, store)) break;
      output_.push_back(token);
    }
    output_.insert(output_.end(), outputTokens.begin(), outputTokens.end());
    // The layout after the last word (the line end of a list item, of a heading or of a last
    // line without a full stop, and trailing spaces) stays where it was: only words are
    // translated.
    std::size_t trailing = tokens.size() - 1;
    while (trailing > 0 && IsBlankToken(tokens[trailing - 1], store)) --trailing;
    if (trailing > 0) {
      output_.insert(output_.end(), tokens.begin() + static_cast<std::ptrdiff_t>(trailing),
                     tokens.end() - 1);
    }
    output_.push_back(tokens.back());
    return;
  }

  ReportSentence(false, tokens, {}, {});
  RecordUndefinedWords(tokens);
  if (GetAnalysisOnly() == 0) StoreAlternates(tokens.back(), {});
  output_.insert(output_.end(), tokens.begin(), tokens.end());
}

void EtoJTranslator::ReportSentence(bool translated, const std::vector<TokenId>& tokens,
                                    const std::vector<TokenId>& outputTokens,
                                    const std::vector<AlternateRecord>& alternates) const {
  if (observer_ == nullptr) return;
  // An analysis-only run parses nothing and emits no Spanish.
  SentenceOutcome outcome = SentenceOutcome::kUntranslated;
  if (translated && lastParseResult_ == kParseRunComplete) outcome = SentenceOutcome::kParsedWhole;
  if (translated && lastParseResult_ == kParseRunPartial) outcome = SentenceOutcome::kFragments;
  observer_->SentenceDone(
      {outcome, tokens, outputTokens, alternates, wordsLookedUp_ ? &unknownWords_ : nullptr});
}

bool EtoJTranslator::TranslateWithRetry(std::vector<TokenId>& outputTokens,
                                        std::vector<AlternateRecord>& alternates,
                                        const std::vector<TokenId>& tokens) {
  TranslationParams& params = MutableTranslationParams();
  const uint8_t savedFallback = params.fallbackAllowed;
  RestoreOnExit<uint8_t> restoreFallback(params.fallbackAllowed, savedFallback);
  // At the best speed the first try must find a full parse; a fragment analysis is only
  // accepted from the faster retry.
  if (params.speed == 0) params.fallbackAllowed = 0;

  try {
    if (TranslateSentence(outputTokens, alternates, tokens)) return true;
    if (params.speed != 0) return false;
  } catch (const HitLimitException&) {
    // Tried again below.
  } catch (...) {
    return OutcomeOfFailure(tokens);
  }

  params.fallbackAllowed = savedFallback;
  if (params.speed != 0) return false;
  params.speed = kRetrySpeed;
  RestoreOnExit<uint16_t> restoreSpeed(params.speed, 0);
  try {
    return TranslateSentence(outputTokens, alternates, tokens);
  } catch (...) {
    return OutcomeOfFailure(tokens);
  }
}

bool EtoJTranslator::OutcomeOfFailure(const std::vector<TokenId>& tokens) {
  try {
    throw;
  } catch (const LockAttemptFailed&) {
    throw;
  } catch (const TokenSerialsExhausted&) {
    throw;
  } catch (const CorruptDictionary& error) {
    Warn(tokens, std::string("sentence left untranslated: ") + error.what());
  } catch (const FileException& error) {
    Warn(tokens, "sentence left untranslated: file error " + std::to_string(error.Code()) +
                     " on \"" + error.FileName() + "\"");
  } catch (...) {
    // Work limits, lack of memory and failures of the core cost only this sentence.
  }
  return false;
}

void EtoJTranslator::Warn(const std::vector<TokenId>& tokens, std::string cause) {
  if (GetErrorReport() == nullptr) return;
  const uint32_t serial = tokens.empty() ? 0 : GetTokenSerial(tokens.back());
  GetErrorReport()->Warn(serial, std::move(cause));
}

bool EtoJTranslator::TranslateSentence(std::vector<TokenId>& outputTokens,
                                       std::vector<AlternateRecord>& alternates,
                                       const std::vector<TokenId>& tokens) {
  const TranslationParams& params = GetTranslationParams();
  const uint32_t variant = DictionaryVariantOfPoliteness(params.politeness);
  for (const Dictionary_EX& dictionary : GetDictionaries()) dictionary.SetUserValue(variant);
  Dictionary_EX dictionary = MakeCompositeLookupDictionary(GetDictionaries());

  SentenceState state(params);
  state.honorPriority1 = GetHonorPriority1();
  state.honorPriority2 = GetHonorPriority2();
  state.technicalDomain = GetTechnicalDomain();
  state.features.MergeSummary(dictionary.GetRep()->GetCategoryMask());
  state.features.MergeSummary(carriedFeatures_);

  if (!PrepareSentence(state, tokens, dictionary)) return false;
  if (GetAnalysisOnly() != 0) return true;
  const bool translated = ParseAndGenerate(outputTokens, alternates, state, tokens);
  carriedFeatures_ = state.features.BuildSummary();
  return translated;
}

bool EtoJTranslator::PrepareSentence(SentenceState& state, const std::vector<TokenId>& tokens,
                                     Dictionary_EX dictionary) {
  SentencePrepContext context(GetTokenIdAllocator());
  context.markedTokens = GetMarkedTokens();
  context.SetDictionary(dictionary);
  context.SetTokenTextStore(GetTokenTextStore());

  if (!tokens.empty() && GetTokenKind(tokens.back()) == TokenKind::EndOfSentence)
    state.SetSourceTokens(GetTokenTextStore(), tokens);

  std::vector<SentenceWord> words;
  std::vector<SentenceSpan24> spans;
  std::vector<SentenceText20> phrases;
  context.PrepareSentenceTokens(words, spans, phrases, tokens);
  state.LoadPreparedTokens(std::move(words), std::move(spans), std::move(phrases));

  for (const POSSetting& span : posSpans_) {
    POSSetting result;
    state.AddPOSSetting(span, &result);
  }

  if (state.WordCount() == 0) return false;
  // A retry looks the words up again; they are kept once.
  unknownWords_.clear();
  wordsLookedUp_ = true;
  return AnalyseWords(state, dictionary);
}

bool EtoJTranslator::AnalyseWords(SentenceState& state, Dictionary_EX dictionary) {
  return state.AnalyseWords(&EtoJTranslator::NoteUnknownWord, &unknownWords_, dictionary) !=
         kSentenceMostlyUnknown;
}

void EtoJTranslator::NoteUntranslated(int) {}

bool EtoJTranslator::Parse(SentenceState& state) {
  lastParseResult_ = kParseRunNoUsableParse;  // kept when the run throws
  const int32_t result = steps_->RunParse(state);
  lastParseResult_ = result;
  return result == kParseRunComplete || result == kParseRunPartial;
}

void EtoJTranslator::GenerateAndEmit(std::vector<TokenId>& outputTokens,
                                     std::vector<AlternateRecord>& alternates, SentenceState& state,
                                     const std::vector<TokenId>& tokens) {
  std::string target;
  std::vector<AlignmentRecord> records;
  steps_->GenerateTarget(state, target, records);
  EmitTarget(outputTokens, alternates, target, std::move(records), tokens);
}

void EtoJTranslator::EmitTarget(std::vector<TokenId>& outputTokens,
                                std::vector<AlternateRecord>& alternates, const std::string& target,
                                std::vector<AlignmentRecord> records,
                                const std::vector<TokenId>& tokens) {

  // The records count narrow characters. The source offsets are taken back to the source
  // tokens' own texts, where a surrogate pair is two units although it narrowed to one "?".
  const std::vector<SourceTokenText> sourceTexts =
      ReadSourceTokenTexts(tokens, *GetTokenTextStore());
  const std::vector<uint32_t> wideSourceOffsets = WideOffsetsOfNarrowSourceOffsets(sourceTexts);
  const auto wideSourceOffset = [&](uint32_t narrow) {
    return wideSourceOffsets[std::min<size_t>(narrow, wideSourceOffsets.size() - 1)];
  };
  for (AlignmentRecord& record : records) {
    const uint32_t targetStart = WideLengthOfNarrowPrefix(target, record.targetStart);
    const uint32_t targetEnd =
        WideLengthOfNarrowPrefix(target, uint32_t{record.targetStart} + record.targetLength);
    const uint32_t sourceStart = wideSourceOffset(record.sourceStart);
    const uint32_t sourceEnd =
        wideSourceOffset(uint32_t{record.sourceStart} + record.sourceLength);
    record.targetStart = ClampTo16(targetStart);
    record.targetLength = ClampTo16(targetEnd - targetStart);
    record.sourceStart = ClampTo16(sourceStart);
    record.sourceLength = ClampTo16(sourceEnd - sourceStart);
  }

  const std::u16string wideTarget = NarrowToWideString(target.c_str());
  EmitOutputTokens({GetTokenIdAllocator(), GetTokenTextStore(), &outputTokens,
                    GetAlternatesStore() != nullptr ? &alternates : nullptr},
                   wideTarget, records, sourceTexts);
}

bool EtoJTranslator::OfferToken(TokenId, uint32_t) { return false; }

bool EtoJTranslator::ParseAndGenerate(std::vector<TokenId>& outputTokens,
                                      std::vector<AlternateRecord>& alternates,
                                      SentenceState& state, const std::vector<TokenId>& tokens) {
  try {
    if (!Parse(state)) return false;
    GenerateAndEmit(outputTokens, alternates, state, tokens);
    return true;
  } catch (const HitLimitException&) {
    throw;
  } catch (const LockAttemptFailed&) {
    throw;
  } catch (const TokenSerialsExhausted&) {
    throw;
  } catch (const FileException&) {
    throw;  // reported once, by TranslateWithRetry
  } catch (...) {
    return false;
  }
}

bool EtoJTranslator::PrepareNextSentence(SentenceState& state, Dictionary_EX dictionary) {
  std::vector<TokenId> tokens;
  bool translatable = false;
  CollectSentence(tokens, translatable);
  if (!translatable) return false;
  try {
    return PrepareSentence(state, tokens, dictionary);
  } catch (...) {
    return OutcomeOfFailure(tokens);
  }
}

void EtoJTranslator::NoteUnknownWord(const char* text, uint16_t start, void* data) {
  auto* records = static_cast<std::vector<SentenceText20>*>(data);
  records->push_back({text != nullptr ? text : "", start, 0});
}

void EtoJTranslator::RecordUndefinedWords(const std::vector<TokenId>& tokens) {
  std::set<uint32_t>* undefined = GetUndefinedWordSet();
  if (undefined != nullptr && !unknownWords_.empty()) {
    const TokenTextStore* store = GetTokenTextStore();
    // The narrow start offset of every token that has a text.
    std::vector<std::pair<uint32_t, TokenId>> starts;
    uint32_t offset = 0;
    for (TokenId token : tokens) {
      const char16_t* text = nullptr;
      if (store == nullptr || !store->GetText(token, &text)) continue;
      starts.emplace_back(offset, token);
      offset += static_cast<uint32_t>(WideToNarrowString(text).size());
    }
    for (const SentenceText20& word : unknownWords_) {
      const auto match = std::find_if(starts.begin(), starts.end(),
                                      [&](const auto& start) { return start.first == word.first; });
      // A word that starts at no token's start has no serial to record.
      if (match != starts.end()) undefined->insert(GetTokenSerial(match->second));
    }
  }
  unknownWords_.clear();
}

void EtoJTranslator::StoreAlternates(TokenId endToken, const std::vector<AlternateRecord>& list) {
  if (GetAlternatesStore() != nullptr) GetAlternatesStore()->Add(GetTokenSerial(endToken), list);
}
