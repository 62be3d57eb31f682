// The sentence driver.
#include "translator/driver/EtoJTranslator.h"

#include <algorithm>

#include "core/records/AlternatesStore.h"
#include "core/files/FileException.h"
#include "core/files/FileRangeLock.h"
#include "core/features/HitLimitException.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenSerialsExhausted.h"
#include "core/pipeline/TokenTextStore.h"
#include "core/text/WideNarrow.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/composite/MakeCompositeLookupDictionary.h"
#include "english/TokenTexts.h"
#include "platform/UnicodeChar.h"
#include "translator/ChainErrorReport.h"
#include "translator/POSMarkerTokens.h"
#include "translator/driver/LeadingLabel.h"
#include "translator/driver/TableCells.h"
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

// CollectSentence exempts these kinds from the token length limit and from the part-of-speech word
// map, although their texts still count towards the offsets.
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
  // Walks from the innermost span outwards. The first nonzero setting wins, while the literal bit
  // is gathered from every span: a purely literal span inside a setting yields that outer setting
  // plus the literal flag.
  for (auto span = open.rbegin(); span != open.rend(); ++span) {
    literal |= span->code & kPOSLiteralFlag;
    if (setting == 0) setting = span->code & static_cast<uint16_t>(~kPOSLiteralFlag);
  }
  return setting | literal;
}

// Saturates instead of wrapping: 70000 becomes 65535, not 4464.
uint16_t ClampTo16(uint32_t value) {
  return static_cast<uint16_t>(std::min<uint32_t>(value, 0xFFFF));
}

// Puts a value back when the scope ends, however it ends.
template <class T>
class RestoreOnExit {
 public:
  // The value put back is the one given here, which need not be the one the place holds now. The
  // guard keeps a reference, so the place must outlive it.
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
  // FillOutput queues a whole sentence at a time, and at least its end token, so the queue has a
  // front element once it returns.
  if (output_.empty()) FillOutput();
  *out = output_.front();
  output_.pop_front();
  return out;
}

// Reads tokens up to and including the sentence end, and resets the per-sentence state first. On
// return the end token is the last element of tokens, which lets the callers take all but the last
// as the body. Offsets count 16-bit characters of the token texts from the sentence start.
void EtoJTranslator::CollectSentence(std::vector<TokenId>& tokens, bool& translatable) {
  translatable = true;
  excess_ = SentenceExcess::None;
  standIns_.Clear();
  posSpans_.clear();
  unknownWords_.clear();
  std::vector<POSSetting> openSpans;
  uint32_t offset = 0;
  const TokenTextStore* store = GetTokenTextStore();

  for (;;) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    const int kind = GetTokenKind(token);

    // OfferToken has the first claim. A token it takes adds nothing to the offset and neither
    // opens nor closes a span, but its kind still decides below whether it is kept.
    if (!OfferToken(token, offset)) {
      if (kind == TokenKind::Separator) {
        NoteUntranslated(kUntranslatedHasSeparator);
        translatable = false;
      } else if (kind == TokenKind::ContinueSentence || kind == TokenKind::IgnoredEndOfSentence) {
        continue;
      } else if (IsBeginPOSMarkerKind(kind)) {
        // The end stays 0 until the matching end marker fills it in; a span still open when the
        // sentence ends does not reach posSpans_.
        openSpans.push_back({MarkerKindToPOSCode(kind), ClampTo16(offset), 0});
      } else if (IsEndPOSMarkerKind(kind)) {
        // An end marker closes the span opened last, and one with no open span is ignored.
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
          // Clearing translatable here does not yet decide the sentence's fate: excess_, worked
          // out after the loop, tells FillOutput whether to cut it into pieces or pass it on
          // unchanged.
          if (IsPunctuationOrWordKind(kind) && !IsLayoutKind(kind) &&
              static_cast<size_t>(length) > limits_.maxTokenLength) {
            NoteUntranslated(kUntranslatedTokenTooLong);
            translatable = false;
          }
          offset += static_cast<uint32_t>(length);
        }
        // Recorded by token serial while the spans are still open, so the entry reflects the
        // nesting at this word. Words outside any span get no entry.
        if (GetPOSWordMap() != nullptr && !openSpans.empty() && IsPunctuationOrWordKind(kind) &&
            !IsLayoutKind(kind)) {
          (*GetPOSWordMap())[GetTokenSerial(token)] = CoveringSettingCode(openSpans);
        }
      }
    }

    // Applies to tokens that OfferToken took as well. The end token is stored before the loop
    // stops.
    if (IsPassedOn(kind)) {
      tokens.push_back(token);
      if (EndsSentence(kind)) break;
    }
  }

  // Only the end token arrived, so there is nothing to translate and excess_ stays None.
  if (tokens.size() <= 1) {
    translatable = false;
    return;
  }
  // A separator line is a sentence of its own and stays as it is.
  const bool separated = std::any_of(tokens.begin(), tokens.end(), [](TokenId t) {
    return GetTokenKind(t) == TokenKind::Separator;
  });
  // Leaving excess_ at None makes FillOutput queue an untranslatable line as it came, without
  // trying to cut it.
  if (separated) return;
  // The end token is left out of the measurement.
  excess_ = FindSentenceExcess(std::span(tokens).first(tokens.size() - 1), store, limits_);
  if (excess_ == SentenceExcess::TooManyWords) NoteUntranslated(kUntranslatedTooManyWords);
  if (excess_ == SentenceExcess::TooManyPlacedTokens) NoteUntranslated(kUntranslatedTooManyTokens);
  if (excess_ != SentenceExcess::None) translatable = false;
}

// Reads one sentence and queues its result. The attempts run from the most specific to the most
// general: table row, leading label, whole sentence, then smaller pieces if a work limit was hit.
// An attempt that fails has put nothing in output_, so the next can start from the same tokens. If
// none succeeds, the source tokens are queued unchanged.
void EtoJTranslator::FillOutput() {
  std::vector<TokenId> tokens;
  bool translatable = false;
  CollectSentence(tokens, translatable);
  std::vector<TokenId> outputTokens;
  std::vector<AlternateRecord> alternates;
  // These describe the sentence for ReportSentence and must not carry over from the one before.
  lastParseResult_ = kParseRunNoUsableParse;
  wordsLookedUp_ = false;
  sentenceUnknownWords_.clear();

  if (translatable) {
    const std::vector<size_t> bars =
        FindTableBars(std::span(tokens).first(tokens.size() - 1), GetTokenTextStore());
    if (!bars.empty()) {
      // On success the row has already been reported, stored and queued.
      if (TranslateTableCells(tokens, bars)) return;
      sentenceUnknownWords_.clear();  // the whole row looks its words up again
    }
    const LeadingLabel label =
        FindLeadingLabel(std::span(tokens).first(tokens.size() - 1), GetTokenTextStore());
    if (label.end != 0) {
      if (TranslateAfterLabel(tokens, label)) return;
      sentenceUnknownWords_.clear();  // the whole sentence looks its words up again
    }
    if (TranslateCollected(tokens, outputTokens, alternates, /*continues=*/false)) {
      // Reported before StoreAlternates, because the list is moved away there.
      ReportSentence(true, tokens, outputTokens, alternates);
      StoreAlternates(tokens.back(), std::move(alternates));
      // The queue gets the source's own leading blanks, then the translation, then the source's
      // trailing blanks and the end token.
      for (TokenId token : tokens) {
        if (!IsBlankToken(token, GetTokenTextStore())) break;
        output_.push_back(token);
      }
      output_.insert(output_.end(), outputTokens.begin(), outputTokens.end());
      std::vector<TokenId> trailing;
      AppendTrailingBlanks(std::span(tokens).first(tokens.size() - 1), trailing);
      output_.insert(output_.end(), trailing.begin(), trailing.end());
      output_.push_back(tokens.back());
      return;
    }
    // hitLimit_ describes the latest try, here the whole sentence. Cutting needs at least two
    // tokens before the end token, and more than one of them placed; otherwise the sentence falls
    // through and is queued untranslated.
    if (hitLimit_ && tokens.size() > 2) {
      const std::span<const TokenId> body = std::span(tokens).first(tokens.size() - 1);
      if (MeasureSentence(body, GetTokenTextStore()).placedTokens > 1) {
        sentenceUnknownWords_.clear();  // the pieces look their words up again
        TranslateInPieces(tokens, HalvedLimits(body),
                          "the sentence was too hard to parse in one go");
        return;
      }
    }
  } else if (excess_ != SentenceExcess::None) {
    // Measured again only to give the warning its numbers.
    const SentenceSize size =
        MeasureSentence(std::span(tokens).first(tokens.size() - 1), GetTokenTextStore());
    std::string cause;
    switch (excess_) {
      case SentenceExcess::TooManyWords:
        cause = "the sentence has " + std::to_string(size.words) + " words, more than " +
                std::to_string(limits_.maxWords);
        break;
      case SentenceExcess::TooManyPlacedTokens:
        cause = "the sentence has " + std::to_string(size.placedTokens) +
                " words and punctuation marks, more than " +
                std::to_string(limits_.maxPlacedTokens);
        break;
      case SentenceExcess::TokenTooLong:
        cause = "the sentence holds a word of more than " + std::to_string(limits_.maxTokenLength) +
                " characters, which was kept as it is";
        break;
      case SentenceExcess::TextTooLong:
        cause = "the sentence has " + std::to_string(size.textLength) + " characters, more than " +
                std::to_string(limits_.maxTextLength);
        break;
      case SentenceExcess::None:
        break;
    }
    // TranslateInPieces does its own reporting, storing, queueing and warning, so nothing may
    // follow it here.
    TranslateInPieces(tokens, limits_, cause);
    return;
  }

  ReportSentence(false, tokens, {}, {});
  RecordUndefinedWords(tokens);
  // An empty list still gives the sentence its entry in the store; an analysis-only run adds none
  // on this path.
  if (GetAnalysisOnly() == 0) StoreAlternates(tokens.back(), {});
  output_.insert(output_.end(), tokens.begin(), tokens.end());
}

void EtoJTranslator::ReportSentence(bool translated, const std::vector<TokenId>& tokens,
                                    const std::vector<TokenId>& outputTokens,
                                    const std::vector<AlternateRecord>& alternates,
                                    bool inPieces) const {
  if (observer_ == nullptr) return;
  // An analysis-only run parses nothing and emits no Spanish.
  SentenceOutcome outcome = SentenceOutcome::kUntranslated;
  // The outcome rests on lastParseResult_, so callers must have set it for the whole sentence. An
  // analysis-only success keeps kParseRunNoUsableParse and is therefore reported as untranslated.
  if (translated && lastParseResult_ == kParseRunComplete) outcome = SentenceOutcome::kParsedWhole;
  if (translated && lastParseResult_ == kParseRunPartial) outcome = SentenceOutcome::kFragments;
  // A cut sentence counts as fragments even if its last piece parsed completely.
  if (translated && inPieces) outcome = SentenceOutcome::kFragments;
  // A null word list means that no lookup took place, as distinct from an empty list, which means
  // that no unknown words were noted.
  observer_->SentenceDone({outcome, tokens, outputTokens, alternates,
                           wordsLookedUp_ ? &sentenceUnknownWords_ : nullptr,
                           GetTokenTextStore()});
}

bool EtoJTranslator::TranslateCollected(const std::vector<TokenId>& tokens,
                                        std::vector<TokenId>& outputTokens,
                                        std::vector<AlternateRecord>& alternates, bool continues) {
  const std::vector<TokenId> core = WithStandIns(tokens);
  continuesSentence_ = continues;
  // Resets the flag to false on any exit, so the next text does not start as a continuation by
  // accident.
  RestoreOnExit<bool> restoreContinues(continuesSentence_, false);
  const bool translated = TranslateWithRetry(outputTokens, alternates, core);
  // Each word is copied, because RecordUndefinedWords still needs unknownWords_ as the core saw it
  // and clears it afterwards.
  for (SentenceText20 word : unknownWords_) {
    word.text = standIns_.NarrowOriginalOf(word.text);
    sentenceUnknownWords_.push_back(std::move(word));
  }
  RecordUndefinedWords(core);
  RestoreSourceTokens(alternates);
  return translated;
}

std::vector<TokenId> EtoJTranslator::WithStandIns(const std::vector<TokenId>& tokens) {
  std::vector<TokenId> core = tokens;
  if (GetTokenIdAllocator() != nullptr && GetTokenTextStore() != nullptr)
    standIns_.Substitute(core, *GetTokenIdAllocator(), *GetTokenTextStore());
  return core;
}

void EtoJTranslator::RestoreSourceTokens(std::vector<AlternateRecord>& alternates) const {
  if (standIns_.Empty()) return;
  for (AlternateRecord& record : alternates) {
    for (TokenId& token : record.sourceTokens) token = standIns_.Original(token);
  }
}

void EtoJTranslator::AppendLeadingBlanks(std::span<const TokenId> tokens,
                                         std::vector<TokenId>& output) const {
  for (TokenId token : tokens) {
    if (!IsBlankToken(token, GetTokenTextStore())) break;
    output.push_back(token);
  }
}

void EtoJTranslator::AppendTrailingBlanks(std::span<const TokenId> tokens,
                                          std::vector<TokenId>& output) const {
  // The layout after the last word (the line end of a list item, of a heading or of a last line
  // without a full stop, and trailing spaces) stays where it was: only words are translated.
  std::size_t trailing = tokens.size();
  while (trailing > 0 && IsBlankToken(tokens[trailing - 1], GetTokenTextStore())) --trailing;
  // Zero means that all the tokens are blank; AppendLeadingBlanks already copies such a run whole,
  // so adding it here would double it. With five tokens of which the last two are blank, trailing
  // is 3 and tokens 3 and 4 are appended.
  if (trailing > 0)
    output.insert(output.end(), tokens.begin() + static_cast<std::ptrdiff_t>(trailing),
                  tokens.end());
}

SentenceLimits EtoJTranslator::HalvedLimits(std::span<const TokenId> tokens) const {
  const SentenceSize size = MeasureSentence(tokens, GetTokenTextStore());
  SentenceLimits halved = limits_;
  // Half of what the text measures, rounded down, but no more than the normal limit and no less
  // than 1: 41 words under a limit of 100 give 20, and a single word gives 1. The two length
  // limits stay as they are.
  halved.maxWords = std::max<size_t>(1, std::min(limits_.maxWords, size.words / 2));
  halved.maxPlacedTokens =
      std::max<size_t>(1, std::min(limits_.maxPlacedTokens, size.placedTokens / 2));
  return halved;
}

// Cuts the sentence, gathers the results of its pieces and handles it as one sentence again: one
// report, one entry of alternates, one end token and one warning that names the cause.
void EtoJTranslator::TranslateInPieces(const std::vector<TokenId>& tokens,
                                       const SentenceLimits& limits, const std::string& cause) {
  const TokenId endToken = tokens.back();
  std::vector<TokenId> output;
  std::vector<AlternateRecord> alternates;
  PieceCounts counts;
  // A copy is needed because TranslatePiece rewrites posSpans_ with spans counted from the start
  // of each piece; the sentence's own spans are put back afterwards.
  const std::vector<POSSetting> spans = posSpans_;
  TranslatePieces(std::span(tokens).first(tokens.size() - 1), 0, 0, endToken, spans, limits, output,
                  alternates, counts);
  posSpans_ = spans;
  // One translated piece is enough for the sentence to count as translated.
  if (counts.translated != 0) {
    ReportSentence(true, tokens, output, alternates, /*inPieces=*/true);
  } else {
    ReportSentence(false, tokens, {}, {});
  }
  if (GetAnalysisOnly() == 0 || counts.translated != 0) {
    StoreAlternates(endToken, std::move(alternates));
  }
  output_.insert(output_.end(), output.begin(), output.end());
  output_.push_back(endToken);

  // A piece that was cut again is counted through its smaller parts, and blank pieces are not
  // counted. Three translated and one failed piece read as "sentence translated in 4 pieces, 1 of
  // them left untranslated".
  const size_t pieces = counts.translated + counts.untranslated;
  const std::string inPieces = std::to_string(pieces) + (pieces == 1 ? " piece" : " pieces");
  std::string warning;
  if (counts.untranslated == 0) {
    warning = "sentence translated in " + inPieces;
  } else if (counts.translated == 0) {
    warning = "sentence left untranslated, even in " + inPieces;
  } else {
    warning = "sentence translated in " + inPieces + ", " + std::to_string(counts.untranslated) +
              " of them left untranslated";
  }
  Warn(tokens, warning + ": " + cause);
}

// The first token that is not blank decides. The argument first is the position in the sentence:
// at 0 the answer is false, and any other value leaves the decision to the capital letter, which
// is why TranslateTableCells passes 1. A piece at position 7 that begins with "and" continues the
// sentence; one that begins with "Then" does not.
bool EtoJTranslator::ContinuesSentence(std::span<const TokenId> tokens, size_t first) const {
  // A piece after the first continues the sentence, unless it starts with a capital.
  const TokenTextStore* store = GetTokenTextStore();
  for (TokenId token : tokens) {
    if (IsBlankToken(token, store)) continue;
    const std::u16string_view text = TokenText(token, store);
    return first > 0 && !(!text.empty() && platform::IsWideUpper(text.front()));
  }
  return first > 0;
}

// Translates part of a sentence as if it were a sentence. On failure output and alternates are
// untouched, so the caller can cut further or copy the source tokens instead. It leaves posSpans_
// holding the piece's spans, which the callers have to restore.
bool EtoJTranslator::TranslatePiece(std::span<const TokenId> tokens, bool continues,
                                    uint32_t offset, TokenId endToken,
                                    const std::vector<POSSetting>& spans,
                                    std::vector<TokenId>& output,
                                    std::vector<AlternateRecord>& alternates) {
  const TokenTextStore* store = GetTokenTextStore();
  std::vector<TokenId> pieceTokens(tokens.begin(), tokens.end());
  // Later steps expect the last token to be a sentence end, so each piece borrows the end token of
  // the whole sentence.
  pieceTokens.push_back(endToken);

  // The part-of-speech spans that lie within the piece, from its start.
  const uint32_t length = static_cast<uint32_t>(MeasureSentence(tokens, store).textLength);
  posSpans_.clear();
  for (const POSSetting& span : spans) {
    // For a piece at offset 20 with length 15, a span from 24 to 30 becomes 4 to 10, while one
    // from 30 to 40 reaches past 35 and is left out of this piece.
    if (span.start >= offset && span.end <= offset + length) {
      posSpans_.push_back({span.code, static_cast<uint16_t>(span.start - offset),
                           static_cast<uint16_t>(span.end - offset)});
    }
  }
  std::vector<TokenId> pieceOutput;
  std::vector<AlternateRecord> pieceAlternates;
  if (!TranslateCollected(pieceTokens, pieceOutput, pieceAlternates, continues)) return false;
  AppendLeadingBlanks(tokens, output);
  output.insert(output.end(), pieceOutput.begin(), pieceOutput.end());
  AppendTrailingBlanks(tokens, output);
  alternates.insert(alternates.end(), pieceAlternates.begin(), pieceAlternates.end());
  return true;
}

// Translates the label and the text after it separately and joins them. If either part fails it
// returns false with nothing queued, and FillOutput goes on to translate the sentence as a whole.
bool EtoJTranslator::TranslateAfterLabel(const std::vector<TokenId>& tokens,
                                         const LeadingLabel& label) {
  const TokenTextStore* store = GetTokenTextStore();
  const std::span<const TokenId> body = std::span(tokens).first(tokens.size() - 1);
  const std::span<const TokenId> labelTokens = body.first(label.end);
  const std::span<const TokenId> sentence = body.subspan(label.end);
  const TokenId endToken = tokens.back();
  const std::vector<POSSetting> spans = posSpans_;
  // Both parts overwrite posSpans_, and the whole-sentence attempt that follows a failure needs
  // the original spans.
  RestoreOnExit<std::vector<POSSetting>> restoreSpans(posSpans_, spans);
  std::vector<TokenId> output;
  std::vector<AlternateRecord> alternates;

  // A list of names stays as it is written; any other label is translated on its own.
  bool whole = true;
  if (label.names) {
    output.insert(output.end(), labelTokens.begin(), labelTokens.end());
  } else {
    // Its first word keeps the case it has: "(all)" is "(todo)", "(Optional)" "(Opcional)".
    if (!TranslatePiece(labelTokens, !label.capitalised, 0, endToken, spans, output, alternates))
      return false;
    // Read at once, because the next piece overwrites lastParseResult_.
    whole = lastParseResult_ == kParseRunComplete;
  }
  // The text length of the label is where the rest begins, and it turns the sentence's span
  // offsets into offsets of the rest.
  const uint32_t offset = static_cast<uint32_t>(MeasureSentence(labelTokens, store).textLength);
  if (!TranslatePiece(sentence, /*continues=*/false, offset, endToken, spans, output, alternates))
    return false;
  whole = whole && lastParseResult_ == kParseRunComplete;
  QueueSentenceOfParts(tokens, whole, output, alternates);
  return true;
}

// Translates the cells between the bars one by one and copies the bars themselves. One failed cell
// gives up the whole row: it returns false with nothing queued, and the row is then tried as
// ordinary text.
bool EtoJTranslator::TranslateTableCells(const std::vector<TokenId>& tokens,
                                         const std::vector<size_t>& bars) {
  const TokenTextStore* store = GetTokenTextStore();
  const std::span<const TokenId> body = std::span(tokens).first(tokens.size() - 1);
  const TokenId endToken = tokens.back();
  const std::vector<POSSetting> spans = posSpans_;
  RestoreOnExit<std::vector<POSSetting>> restoreSpans(posSpans_, spans);
  std::vector<TokenId> output;
  std::vector<AlternateRecord> alternates;

  // The row counts as parsed whole when each of its cells is.
  bool whole = true;
  size_t begin = 0;
  // Runs once more than there are bars, to reach the cell after the last one. Bars at 0, 3 and 6
  // in a body of seven tokens give the cells 0 to 0, 1 to 3, 4 to 6 and 7 to 7; the empty first
  // and last cells count as blank.
  for (size_t b = 0; b <= bars.size(); ++b) {
    const size_t end = b < bars.size() ? bars[b] : body.size();
    const std::span<const TokenId> cell = body.subspan(begin, end - begin);
    const bool blank = std::all_of(cell.begin(), cell.end(),
                                   [&](TokenId token) { return IsBlankToken(token, store); });
    if (blank) {
      output.insert(output.end(), cell.begin(), cell.end());
    } else {
      // A cell keeps the case of its first word: "active" stays in small letters.
      const uint32_t offset =
          static_cast<uint32_t>(MeasureSentence(body.first(begin), store).textLength);
      if (!TranslatePiece(cell, ContinuesSentence(cell, 1), offset, endToken, spans, output,
                          alternates)) {
        return false;
      }
      whole = whole && lastParseResult_ == kParseRunComplete;
    }
    if (b < bars.size()) output.push_back(body[end]);
    begin = end + 1;
  }
  QueueSentenceOfParts(tokens, whole, output, alternates);
  return true;
}

void EtoJTranslator::QueueSentenceOfParts(const std::vector<TokenId>& tokens, bool whole,
                                          std::vector<TokenId>& output,
                                          std::vector<AlternateRecord>& alternates) {
  // Until now this held the result of the last part only; ReportSentence reads it as the result of
  // the whole sentence.
  lastParseResult_ = whole ? kParseRunComplete : kParseRunPartial;
  ReportSentence(true, tokens, output, alternates);
  StoreAlternates(tokens.back(), std::move(alternates));
  output_.insert(output_.end(), output.begin(), output.end());
  output_.push_back(tokens.back());
}

// Cuts the body and translates piece by piece, calling itself with halved limits for a piece that
// is still too hard. The arguments first and bodyOffset give the body's place in the sentence, as
// token position and text offset, so spans and continuation are judged against the sentence at
// every depth.
void EtoJTranslator::TranslatePieces(std::span<const TokenId> body, size_t first,
                                     uint32_t bodyOffset, TokenId endToken,
                                     const std::vector<POSSetting>& spans,
                                     const SentenceLimits& limits, std::vector<TokenId>& output,
                                     std::vector<AlternateRecord>& alternates,
                                     PieceCounts& counts) {
  const TokenTextStore* store = GetTokenTextStore();
  // The 16-bit offset of the current piece in the sentence.
  uint32_t pieceOffset = bodyOffset;
  for (const SentencePiece& piece : CutSentenceIntoPieces(body, store, limits)) {
    const std::span<const TokenId> tokens = body.subspan(piece.begin, piece.end - piece.begin);
    const SentenceSize size = MeasureSentence(tokens, store);
    const uint32_t offset = pieceOffset;
    // Advanced before any piece is skipped, since blank and overlong pieces take up text too.
    pieceOffset += static_cast<uint32_t>(size.textLength);
    const bool blank = std::all_of(tokens.begin(), tokens.end(),
                                   [&](TokenId token) { return IsBlankToken(token, store); });
    // These go out as they are and count as neither translated nor untranslated.
    if (piece.tooLongToken || blank) {
      if (piece.tooLongToken) ++counts.keptTokens;
      output.insert(output.end(), tokens.begin(), tokens.end());
      continue;
    }
    const bool continues = ContinuesSentence(tokens, first + piece.begin);
    if (TranslatePiece(tokens, continues, offset, endToken, spans, output, alternates)) {
      ++counts.translated;
    } else if (hitLimit_ && size.placedTokens > 1) {
      TranslatePieces(tokens, first + piece.begin, offset, endToken, spans, HalvedLimits(tokens),
                      output, alternates, counts);
    } else {
      output.insert(output.end(), tokens.begin(), tokens.end());
      ++counts.untranslated;
    }
  }
}

// Tries once at the speed that was set; if that speed is 0 and the try brings no result, it tries
// again at kRetrySpeed. On a false return hitLimit_ tells the caller whether the last try ran into
// a work limit, which is what makes cutting the text worthwhile.
bool EtoJTranslator::TranslateWithRetry(std::vector<TokenId>& outputTokens,
                                        std::vector<AlternateRecord>& alternates,
                                        const std::vector<TokenId>& tokens) {
  TranslationParams& params = MutableTranslationParams();
  hitLimit_ = false;
  const uint8_t savedFallback = params.fallbackAllowed;
  RestoreOnExit<uint8_t> restoreFallback(params.fallbackAllowed, savedFallback);
  // At the best speed the first try must find a full parse; a fragment analysis is only
  // accepted from the faster retry.
  if (params.speed == 0) params.fallbackAllowed = 0;

  try {
    if (TranslateSentence(outputTokens, alternates, tokens)) return true;
    if (params.speed != 0) return false;
  } catch (const HitLimitException&) {
    // Tried again below at speed 0; otherwise the caller may cut the sentence smaller.
    hitLimit_ = true;
  } catch (...) {
    // Other failures end the sentence without a second try.
    return OutcomeOfFailure(tokens);
  }

  // The retry runs with the caller's own fallback setting.
  params.fallbackAllowed = savedFallback;
  // Here hitLimit_ is still true, because at a nonzero speed only a work limit leads this far.
  if (params.speed != 0) return false;
  // From here on the flag speaks for the retry alone.
  hitLimit_ = false;
  params.speed = kRetrySpeed;
  // Only speed 0 gets this far, so 0 is the value to put back; the next sentence starts at the
  // best speed again.
  RestoreOnExit<uint16_t> restoreSpeed(params.speed, 0);
  try {
    return TranslateSentence(outputTokens, alternates, tokens);
  } catch (const HitLimitException&) {
    hitLimit_ = true;
    return false;
  } catch (...) {
    return OutcomeOfFailure(tokens);
  }
}

// Must be called from inside a catch handler, as it rethrows the current exception to sort it by
// type; with none active, the bare throw would end the program. Failed lock attempts and exhausted
// token serials go on to the caller, and everything else becomes false, with a warning for
// dictionary and file errors.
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
  // The serial of the last token, normally the sentence end, identifies the sentence in the
  // report; an empty list gives 0.
  const uint32_t serial = tokens.empty() ? 0 : GetTokenSerial(tokens.back());
  GetErrorReport()->Warn(serial, std::move(cause));
}

bool EtoJTranslator::TranslateSentence(std::vector<TokenId>& outputTokens,
                                       std::vector<AlternateRecord>& alternates,
                                       const std::vector<TokenId>& tokens) {
  const TranslationParams& params = GetTranslationParams();
  const uint32_t variant = DictionaryVariantOfPoliteness(params.politeness);
  // The variant is set on every dictionary, and the memo is told of it, before the composite
  // dictionary is built over them.
  for (const Dictionary_EX& dictionary : GetDictionaries()) dictionary.SetUserValue(variant);
  lookupMemo_->KeepFor(GetDictionaries(), variant);
  Dictionary_EX dictionary = MakeCompositeLookupDictionary(GetDictionaries(), lookupMemo_);

  // Each try builds a new state, so a retry repeats the preparation and the word lookup.
  SentenceState state(params);
  state.conjugations = Conjugations(GetDictionaries());
  state.honorPriority1 = GetHonorPriority1();
  state.honorPriority2 = GetHonorPriority2();
  state.technicalDomain = GetTechnicalDomain();
  state.continuesSentence = continuesSentence_;
  state.features.MergeSummary(dictionary.GetRep()->GetCategoryMask());
  // Brings in the feature summary saved after an earlier sentence. It is replaced below once
  // ParseAndGenerate returns, even with false; if that call throws, the earlier summary stays.
  state.features.MergeSummary(carriedFeatures_);

  if (!PrepareSentence(state, tokens, dictionary)) return false;
  // An analysis-only run succeeds once the words are analysed, and leaves outputTokens empty.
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

  // The source tokens are handed over only for text closed by an end-of-sentence token, not for
  // text cut off by the end of the input or by a skipped sentence.
  if (!tokens.empty() && GetTokenKind(tokens.back()) == TokenKind::EndOfSentence)
    state.SetSourceTokens(GetTokenTextStore(), tokens);

  std::vector<SentenceWord> words;
  std::vector<SentenceSpan24> spans;
  std::vector<SentenceText20> phrases;
  context.PrepareSentenceTokens(words, spans, phrases, tokens);
  state.LoadPreparedTokens(std::move(words), std::move(spans), std::move(phrases));

  // Added after the prepared tokens are loaded and before the words are analysed. The result of
  // each call is not used.
  for (const POSSetting& span : posSpans_) {
    POSSetting result;
    state.AddPOSSetting(span, &result);
  }

  // Leaves before wordsLookedUp_ is set, so a text without words is not reported as looked up.
  if (state.WordCount() == 0) return false;
  // A retry looks the words up again; they are kept once.
  unknownWords_.clear();
  wordsLookedUp_ = true;
  return AnalyseWords(state, dictionary);
}

bool EtoJTranslator::AnalyseWords(SentenceState& state, Dictionary_EX dictionary) {
  // A sentence of mostly unknown words is refused here. The words noted up to then stay in
  // unknownWords_, so they are still recorded for a sentence left untranslated.
  return state.AnalyseWords(&EtoJTranslator::NoteUnknownWord, &unknownWords_, dictionary) !=
         kSentenceMostlyUnknown;
}

// Does nothing here; CollectSentence passes its verdict on through translatable and excess_.
void EtoJTranslator::NoteUntranslated(int) {}

bool EtoJTranslator::Parse(SentenceState& state) {
  lastParseResult_ = kParseRunNoUsableParse;  // kept when the run throws
  const int32_t result = steps_->RunParse(state);
  lastParseResult_ = result;
  // Fragments count as usable too; whether a run may settle for them is set beforehand through
  // fallbackAllowed.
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
    // Offsets past the end of the table take its last entry.
    return wideSourceOffsets[std::min<size_t>(narrow, wideSourceOffsets.size() - 1)];
  };
  // The stand-in names of words that code page 1252 cannot hold get their own texts back; the
  // target offsets follow them.
  std::vector<uint32_t> wideTargetOffsets;
  const std::u16string wideTarget = standIns_.Empty()
                                        ? NarrowToWideString(target.c_str())
                                        : standIns_.Restore(target, &wideTargetOffsets);
  const auto wideTargetOffset = [&](uint32_t narrow) {
    if (wideTargetOffsets.empty()) return WideLengthOfNarrowPrefix(target, narrow);
    return wideTargetOffsets[std::min<size_t>(narrow, wideTargetOffsets.size() - 1)];
  };
  // Start and end are converted separately and the length is taken from their difference, because
  // a length cannot be converted alone. In a source narrowed to "a?b", where "?" was a surrogate
  // pair, the record with start 1 and length 1 runs from wide offset 1 to 3 and gets length 2. All
  // four positions are worked out before a field is overwritten.
  for (AlignmentRecord& record : records) {
    const uint32_t targetStart = wideTargetOffset(record.targetStart);
    const uint32_t targetEnd = wideTargetOffset(uint32_t{record.targetStart} + record.targetLength);
    const uint32_t sourceStart = wideSourceOffset(record.sourceStart);
    const uint32_t sourceEnd = wideSourceOffset(uint32_t{record.sourceStart} + record.sourceLength);
    record.targetStart = ClampTo16(targetStart);
    record.targetLength = ClampTo16(targetEnd - targetStart);
    record.sourceStart = ClampTo16(sourceStart);
    record.sourceLength = ClampTo16(sourceEnd - sourceStart);
  }

  // Without an alternates store the pointer is null and no list is asked for.
  EmitOutputTokens({GetTokenIdAllocator(), GetTokenTextStore(), &outputTokens,
                    GetAlternatesStore() != nullptr ? &alternates : nullptr},
                   wideTarget, records, sourceTexts);
}

// Takes no token, so CollectSentence handles each one itself.
bool EtoJTranslator::OfferToken(TokenId, uint32_t) { return false; }

bool EtoJTranslator::ParseAndGenerate(std::vector<TokenId>& outputTokens,
                                      std::vector<AlternateRecord>& alternates,
                                      SentenceState& state, const std::vector<TokenId>& tokens) {
  try {
    if (!Parse(state)) return false;
    GenerateAndEmit(outputTokens, alternates, state, tokens);
    return true;
  } catch (const HitLimitException&) {
    // Has to reach TranslateWithRetry, which sets hitLimit_ and so opens the way to a retry or to
    // cutting.
    throw;
  } catch (const LockAttemptFailed&) {
    throw;
  } catch (const TokenSerialsExhausted&) {
    throw;
  } catch (const FileException&) {
    throw;  // reported once, by TranslateWithRetry
  } catch (...) {
    // Returning false keeps the second try at speed 0 open; an exception passed on from here would
    // end the sentence in TranslateWithRetry.
    return false;
  }
}

// Reads and prepares the next sentence in the caller's state without parsing it or queueing any
// output. The tokens it reads are used up, also when it returns false because the sentence is not
// translatable.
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

// Callback for the word analysis. The data pointer must be the vector that AnalyseWords passed in;
// a null text is kept as an empty string.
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
    // Counted in narrow characters like the word offsets, unlike the 16-bit offsets of
    // CollectSentence. The texts "The", " " and "cat" start at 0, 3 and 4, so an unknown word at 4
    // leads to the serial of "cat". Tokens without a text take no room.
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
      if (match != starts.end())
        undefined->insert(GetTokenSerial(standIns_.Original(match->second)));
    }
  }
  // Cleared even when there is no set to fill, so that the next piece starts with an empty list.
  unknownWords_.clear();
}

// The serial of the end token is the key, so all pieces of one sentence share a single entry.
// Without a store the list is dropped.
void EtoJTranslator::StoreAlternates(TokenId endToken, std::vector<AlternateRecord> list) {
  if (GetAlternatesStore() != nullptr) {
    GetAlternatesStore()->Add(GetTokenSerial(endToken), std::move(list));
  }
}
