// The sink end of a job translator.
#include "server/translation/jobs/TerminalConsumerFromITranslationSink.h"

#include <algorithm>
#include <optional>

#include "core/records/AlternatesStore.h"
#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/Producer.h"
#include "core/pipeline/SentenceTokensDatabase.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "core/pipeline/UserCanceledException.h"
#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/CriticalSection.h"
#include "platform/HResult.h"
#include "platform/threads/TickCount.h"
#include "server/ErrorSeverity.h"
#include "server/ITranslationErrorHelper.h"
#include "server/TranslationCoreLock.h"
#include "server/translation/NewlineConversion.h"
#include "server/translation/jobs/DictSourceArrays.h"
#include "server/translation/jobs/DictionaryIdentities.h"
#include "server/translation/jobs/ProducerFromITranslationSource.h"
#include "server/translation/jobs/TextOffsetAdjuster_DictSourceInfo.h"
#include "server/VariantFromNarrowString.h"
#include "translator/BasicTranslator.h"
#include "translator/ChainErrorReport.h"

using namespace platform;

namespace {

// Drives the chain from its far end: Consume pulls tokens until a sentence or the input ends, then
// hands the gathered batch on to be written. The end token closing the batch is the key under
// which the sentence's source tokens and alternates are looked up. The text builder lays tokens
// out as one string and can note each token's range by serial, which is how word records find
// their places in the text. Pulls run under the core lock, while writes, warnings and progress
// reports run outside it and share a running source position.
constexpr std::size_t kSentenceTokenRoom = 100;
// A starting capacity, like the other room constants; longer texts and lists simply grow past it.
constexpr std::size_t kTextRoom = 1024;
constexpr std::size_t kWordListRoom = 50;

// The source part of speech reported for words of the dictionaries numbered 1000 to 4999.
constexpr uint32_t kTechnicalSourcePOS = 65001;

// The union of the ranges of the tokens that have one; {0, 0} when none has.
TextRange UnionOfRanges(const std::vector<TokenId>& tokens,
                        const std::map<uint32_t, TextRange>& map) {
  // The result also covers gaps between the tokens: ranges {3, 4} and {10, 2} give {3, 9}. The
  // optional keeps "nothing found" apart from a range that starts at 0.
  std::optional<uint32_t> start;
  uint32_t end = 0;
  for (TokenId token : tokens) {
    const auto found = map.find(GetTokenSerial(token));
    if (found == map.end()) continue;
    const TextRange& range = found->second;
    start = start ? std::min(*start, range.start) : range.start;
    end = std::max(end, range.start + range.length);
  }
  if (!start) return {0, 0};
  return {*start, end - *start};
}

}  // namespace

TerminalConsumerFromITranslationSink::TerminalConsumerFromITranslationSink(
    LocalPreferences* preferences, IUnknown* clientSink, Producer* upstream,
    TokenTextStore* textStore, ProducerFromITranslationSource* source, IUnknown* progress,
    BasicTranslator* translator)
    : TerminalConsumer(upstream),
      preferences_(preferences),
      textStore_(textStore),
      source_(source),
      translator_(translator) {
  SetTokenTextStore(textStore);
  if (clientSink != nullptr) {
    // Neither query is checked here; a client sink with no usable interface shows up only when the
    // first sentence is written.
    QueryInterfaceInto(clientSink, IID_ITranslationSink, plainSink_);
    QueryInterfaceInto(clientSink, IID_IFancyTranslationSink, fancySink_);
  }
  if (progress == nullptr) return;
  progressObject_ = ComPtr<IUnknown>(progress);
  QueryInterfaceInto(progress, IID_ISimpleTranslationProgress, progress_);
  try {
    // Thrown to the handler below, so that a missing interface and a failed read both end in
    // dropped progress and the job itself still runs.
    if (!progress_) throw E_NOINTERFACE;
    float seconds = 0.0f;
    const HRESULT read = progress_->get_NotificationFrequency(&seconds);
    if (FAILED(read)) throw read;
    if (seconds < 0.0f) {
      DropProgress();  // never report
      return;
    }
    // A frequency too large (or not a number) for a 32-bit millisecond count waits the longest.
    const double milliseconds = static_cast<double>(seconds) * 1000.0;
    // 2.5 seconds become 2500 ms; 5000000 seconds would be 5000000000 ms, past the 32-bit range,
    // and become UINT32_MAX.
    intervalMs_ = milliseconds < 4294967296.0 ? static_cast<uint32_t>(milliseconds) : UINT32_MAX;
  } catch (...) {
    DropProgress();
  }
}

TerminalConsumerFromITranslationSink::~TerminalConsumerFromITranslationSink() = default;

void TerminalConsumerFromITranslationSink::DropProgress() {
  // Both pointers go together, since ReportProgress tests only progressObject_ to see whether
  // reports are still wanted.
  progress_.Reset();
  progressObject_.Reset();
}

void TerminalConsumerFromITranslationSink::ThrowIfCancelled() const {
  if (cancelled_.load(std::memory_order_relaxed)) throw UserCanceledException();
}

bool TerminalConsumerFromITranslationSink::Consume() {
  std::vector<TokenId> tokens;
  tokens.reserve(kSentenceTokenRoom);
  for (;;) {
    ThrowIfCancelled();
    TokenId token = 0;
    {
      const CriticalSectionHolder core(TranslationCoreLock());
      // Applied anew for each pull: the lock is given up between pulls, so another job may have
      // used the core in the meantime.
      if (translator_ != nullptr) translator_->ApplySettings();
      // Checked again because waiting for the lock can take long, and a cancel that came meanwhile
      // should not cost another pull.
      ThrowIfCancelled();
      GetProducer()->NextToken(&token);
    }
    // The end token stays in the batch, so a batch handed on is never empty and its last element
    // is the end token that the writers rely on.
    tokens.push_back(token);
    const int kind = GetTokenKind(token);
    if (kind != TokenKind::EndOfInput && kind != TokenKind::EndOfSentence) continue;
    // Writing and progress reports call the client: never under the core lock, also when the
    // caller holds it for its whole run.
    const OutsideTranslationCoreLock outside;
    if (kind == TokenKind::EndOfInput) {
      WriteRemainder(tokens);
      return false;
    }
    WriteSentence(tokens);
    tokens.clear();
  }
}

void TerminalConsumerFromITranslationSink::WriteRemainder(const std::vector<TokenId>& tokens) {
  std::u16string text;
  BuildSentenceText(tokens, text, nullptr);
  // Input that stops right after a sentence end leaves a batch without text. Nothing is written
  // then, but warnings still waiting are reported at the current source position.
  if (!text.empty()) {
    WriteSentence(tokens);
  } else {
    ReportChainWarnings(sourceWritten_);
  }
}

uint32_t TerminalConsumerFromITranslationSink::SourceLength(TokenId end) const {
  // Without the sentence store both this and the leading blanks count 0, so every warning names
  // position 0.
  if (sentenceTokens_ == nullptr) return 0;
  std::vector<TokenId> inputs;
  sentenceTokens_->GetComponents(end, inputs);
  uint32_t length = 0;
  for (TokenId token : ExpandNoTranslate(inputs)) length += TextLength(token);
  return length;
}

// Adds up blanks across token borders until the first other character: tokens "\n" and "  Hi" give
// 1 + 2 = 3. A sentence of blanks alone gives its whole length.
uint32_t TerminalConsumerFromITranslationSink::LeadingBlankLength(TokenId end) const {
  if (sentenceTokens_ == nullptr) return 0;
  std::vector<TokenId> inputs;
  sentenceTokens_->GetComponents(end, inputs);
  uint32_t length = 0;
  for (TokenId token : ExpandNoTranslate(inputs)) {
    const char16_t* text = nullptr;
    int size = 0;
    if (!textStore_->GetTextAndLength(token, &text, &size) || text == nullptr) continue;
    for (int i = 0; i < size; ++i) {
      if (text[i] != u' ' && text[i] != u'\t' && text[i] != u'\n' && text[i] != u'\r') return length + i;
    }
    length += static_cast<uint32_t>(size);
  }
  return length;
}

void TerminalConsumerFromITranslationSink::ReportChainWarnings(uint32_t sentenceStart) {
  if (translator_ == nullptr) return;
  const std::vector<SentenceWarning> warnings = translator_->GetErrorReport()->TakeWarnings();
  if (errorInterface_ == nullptr) return;
  for (const SentenceWarning& warning : warnings) {
    ScopedVariant cause;
    VariantFromNarrowString(cause.Get(), warning.cause.c_str());
    ScopedVariant start;
    start->vt = VT_UI4;
    start->ulVal = sentenceStart;
    const std::u16string summary = Utf8ToUtf16(warning.cause);
    // Each warning has its own try block, so one that the client rejects does not hold back those
    // after it.
    try {
      ITranslationErrorHelper(errorInterface_)
          .ReportError(ErrorSeverity::Warning, kSentenceWarningCode, cause.Get(), start.Get(),
                       nullptr, nullptr, summary.c_str());
    } catch (...) {
      // A warning the client cannot take is no reason to stop its translation.
    }
  }
}

void TerminalConsumerFromITranslationSink::WriteSentence(const std::vector<TokenId>& tokens) {
  // A warning names where the sentence's text starts, past the blank lines before it.
  const uint32_t sentenceStart = sourceWritten_ + LeadingBlankLength(tokens.back());
  // Must follow the computation of sentenceStart, which needs the old position. With 40 characters
  // written before, "\n\nHello." starts at 42 and moves the position to 48.
  sourceWritten_ += SourceLength(tokens.back());
  // The fancy sink wins when the client answers both interfaces, so a sentence is written once.
  if (fancySink_) {
    WriteFancySentence(tokens);
  } else {
    if (!plainSink_) throw E_NOINTERFACE;
    std::u16string text;
    text.reserve(kTextRoom);
    BuildSentenceText(tokens, text, nullptr);
    const ScopedBstr translation(text);
    const HRESULT written = plainSink_->WriteCharacters(translation.Get());
    if (FAILED(written)) throw written;
  }
  // Reached only after a successful write, since a failing one throws. The count is what the
  // source has handed out, which may run ahead of the sentence just written if the chain reads
  // ahead.
  if (source_ != nullptr) processed_.store(source_->CharactersDelivered(), std::memory_order_relaxed);
  ReportChainWarnings(sentenceStart);
  ReportProgress();
}

void TerminalConsumerFromITranslationSink::ReportProgress() {
  if (!progressObject_) return;
  const uint32_t now = GetTickCount();
  // With an interval of 500 and the last report at tick 10000, a sentence finished at 10400 is
  // passed over and one at 10500 is reported.
  if (lastReportTick_ + intervalMs_ > now) return;
  const HRESULT noted =
      progress_ ? progress_->NoteBytesProcessed(static_cast<int32_t>(Processed())) : E_NOINTERFACE;
  if (FAILED(noted)) DropProgress();
  // The clock is read again so that time spent inside the client's call does not count towards the
  // next interval.
  lastReportTick_ = GetTickCount();
}

std::vector<TokenId> TerminalConsumerFromITranslationSink::ExpandNoTranslate(
    const std::vector<TokenId>& tokens) const {
  if (noTranslateTokens_ == nullptr) return tokens;
  std::vector<TokenId> expanded;
  expanded.reserve(tokens.size());
  for (TokenId token : tokens) {
    if (GetTokenKind(token) != TokenKind::NoTranslate) {
      expanded.push_back(token);
      continue;
    }
    std::vector<TokenId> parts;
    // A NoTranslate token with no recorded components drops out of the list, and so out of the
    // text and its lengths. Components are inserted as they are, without a second expansion.
    if (noTranslateTokens_->GetComponents(token, parts)) {
      expanded.insert(expanded.end(), parts.begin(), parts.end());
    }
  }
  return expanded;
}

uint32_t TerminalConsumerFromITranslationSink::TextLength(TokenId token) const {
  const char16_t* text = nullptr;
  int length = 0;
  if (!textStore_->GetTextAndLength(token, &text, &length)) return 0;
  return static_cast<uint32_t>(length);
}

std::vector<TokenId> TerminalConsumerFromITranslationSink::BuildSentenceText(
    const std::vector<TokenId>& tokens, std::u16string& text, RangeMap* map) const {
  std::vector<TokenId> expanded = ExpandNoTranslate(tokens);
  // Each range starts where the text stood before its piece was added: "Hello", " " and "world" in
  // an empty text get {0, 5}, {5, 1} and {6, 5}. Tokens without stored text get no range.
  for (TokenId token : expanded) {
    const char16_t* piece = nullptr;
    int length = 0;
    if (!textStore_->GetTextAndLength(token, &piece, &length)) continue;
    if (map != nullptr) {
      (*map)[GetTokenSerial(token)] = {static_cast<uint32_t>(text.size()),
                                       static_cast<uint32_t>(length)};
    }
    text.append(piece, static_cast<std::size_t>(length));
  }
  return expanded;
}

void TerminalConsumerFromITranslationSink::RestoreReferences(const std::vector<TokenId>& tokens,
                                                             std::u16string& text,
                                                             RangeMap& map) const {
  // The text and its ranges are laid out again from the tokens: a token made from a character
  // reference stands for the reference as the client wrote it.
  std::u16string restored;
  restored.reserve(text.size());
  RangeMap ranges;
  for (TokenId token : tokens) {
    const auto start = static_cast<uint32_t>(restored.size());
    std::vector<TokenId> parts;
    // If "&" stands for the client's "&amp;", the text "A&B" becomes "A&amp;B", with ranges {0,
    // 1}, {1, 5} and {6, 1}. The range stays under the serial of the made token, so a record that
    // names it covers the whole reference.
    const bool reference = referenceTokens_->GetComponents(token, parts);
    for (TokenId piece : reference ? parts : std::vector<TokenId>{token}) {
      const char16_t* pieceText = nullptr;
      int length = 0;
      if (textStore_->GetTextAndLength(piece, &pieceText, &length)) {
        restored.append(pieceText, static_cast<std::size_t>(length));
      }
    }
    if (reference || map.count(GetTokenSerial(token)) != 0) {
      ranges[GetTokenSerial(token)] = {start, static_cast<uint32_t>(restored.size()) - start};
    }
  }
  // Replaced only after the loop, which still consults the old map to see which tokens had a
  // range.
  text = std::move(restored);
  map = std::move(ranges);
}

void TerminalConsumerFromITranslationSink::WriteFancySentence(const std::vector<TokenId>& tokens) {
  const TokenId end = tokens.back();

  std::u16string translation;
  translation.reserve(kTextRoom);
  RangeMap targetMap;
  BuildSentenceText(tokens, translation, &targetMap);

  std::vector<TokenId> inputs;
  if (sentenceTokens_ != nullptr) sentenceTokens_->GetComponents(end, inputs);
  std::u16string sourceText;
  sourceText.reserve(kTextRoom);
  RangeMap sourceMap;
  // The expanded tokens replace the inputs, because RestoreReferences has to walk the same tokens
  // whose ranges were just recorded.
  inputs = BuildSentenceText(inputs, sourceText, &sourceMap);
  // Has to come before the alternates are read, as their source ranges are taken from the map that
  // this rewrites.
  if (referenceTokens_ != nullptr) RestoreReferences(inputs, sourceText, sourceMap);

  DictSourceLists lists;
  lists.sharedEntries.reserve(kWordListRoom);
  lists.sourceWords.reserve(kWordListRoom);
  lists.targetWords.reserve(kWordListRoom);
  std::vector<AlternateRecord> alternates;
  if (alternates_ != nullptr && alternates_->Lookup(GetTokenSerial(end), alternates)) {
    for (const AlternateRecord& record : alternates) {
      // The index of the shared entry about to be added; the source and target word both carry it,
      // which ties the three lists together.
      const auto which = static_cast<uint32_t>(lists.sharedEntries.size());
      // word0 packs two values: 0x000307D0 has 0x07D0 = 2000 in the low half, which selects the
      // technical part of speech for the source, and 3 in the high half, which goes to the target
      // word. The low half is signed, so 0xFFFF reads as -1.
      const int16_t number = static_cast<int16_t>(record.word0 & 0xFFFFu);
      const uint32_t sourcePOS =
          number >= 1000 && number <= 4999 ? kTechnicalSourcePOS : record.word2;
      const TextRange source = UnionOfRanges(record.sourceTokens, sourceMap);
      const TextRange target = UnionOfRanges(record.targetTokens, targetMap);
      lists.sourceWords.push_back({source.start, source.length, sourcePOS, which});
      lists.targetWords.push_back({target.start, target.length, record.word0 >> 16, which});
      lists.sharedEntries.push_back(
          {static_cast<uint32_t>(static_cast<int32_t>(number)), record.word1 & 0xFFFFu});
    }
  }
  std::vector<DictSourceRecord> records = DictSourceFromArrays(lists);

  {
    // Each side gets its own adjuster, since source and translation break lines at different
    // places. When "a\nb" becomes "a\r\nb", a word at offset 2 belongs at 3, so this must be done
    // before the records are packed.
    TextOffsetAdjuster_DictSourceInfo sourceSide(records, /*sourceSide=*/true);
    sourceText = NLToNative(sourceText, sourceSide);
    TextOffsetAdjuster_DictSourceInfo targetSide(records, /*sourceSide=*/false);
    translation = NLToNative(translation, targetSide);
  }

  // Without preferences no dictionary can be named to the client.
  records = preferences_ != nullptr
                ? RemapDictIDs(GetDictionaryIdentities(*preferences_), records)
                : RemapDictIDs(DictionaryIdentities({}, {}), records);

  DictSourceVariants arrays;
  PackDictSourceArrays(records, arrays.Out());
  const ScopedBstr translationText(translation);
  // The client gets the length of the source text, not the text itself. It is measured after the
  // line-end conversion, so it agrees with the source ranges in the arrays.
  const HRESULT written = fancySink_->FancyWriteCharacters(
      arrays[0], arrays[1], arrays[2], arrays[3], arrays[4], arrays[5], arrays[6], arrays[7],
      arrays[8], arrays[9], static_cast<uint32_t>(sourceText.size()), translationText.Get());
  if (FAILED(written)) throw written;
}
