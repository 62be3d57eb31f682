// The sink end of a job translator: pumps the chain token by token and writes each translated
// sentence to the client's sink, with progress reports to the client's progress object.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/pipeline/TerminalConsumer.h"
#include "core/pipeline/TokenId.h"
#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "server/ISimpleTranslationProgress.h"
#include "server/translation/jobs/TextRangeAdjustment.h"
#include "server/typelib/ITranslationSink.h"

class AlternatesStore;
class BasicTranslator;
class CompoundTokenDatabase;
class LocalPreferences;
class ProducerFromITranslationSource;
class SentenceTokensDatabase;

// Each pull runs under the process-wide translation core lock, after the job's settings are
// applied to the core; writing to the client and progress reports run outside it, also when the
// caller holds the lock for the whole run. A sink that
// answers IFancyTranslationSink receives each sentence with its word source records (source and
// target ranges with CR LF line ends, dictionary IDs of the client); otherwise ITranslationSink
// receives the text alone, with LF line ends. Text after the last sentence end (the line end or
// spaces that close a text) is written at the end of the input, so nothing of the client's text
// is lost. Sentences the chain had to leave untranslated are reported to the error interface as
// warnings once they are written.
//
// A sink with neither interface gives E_NOINTERFACE at the first sentence end; a failing write is
// thrown as its HRESULT. Progress failures only stop further reports. After Cancel the next pull
// throws UserCanceledException.
//
// Used by the thread that runs the job; Cancel and Processed may come from any thread.
class TerminalConsumerFromITranslationSink : public TerminalConsumer {
public:
  // preferences (for the dictionary IDs), source (for the count of characters delivered),
  // progress and translator (whose settings each pull applies) may be null; none is owned.
  TerminalConsumerFromITranslationSink(LocalPreferences* preferences, platform::IUnknown* clientSink,
                                       Producer* upstream, TokenTextStore* textStore,
                                       ProducerFromITranslationSource* source,
                                       platform::IUnknown* progress, BasicTranslator* translator);
  ~TerminalConsumerFromITranslationSink() override;

  void SetAlternatesStore(AlternatesStore* alternates) { alternates_ = alternates; }
  void SetSentenceTokens(SentenceTokensDatabase* sentenceTokens) { sentenceTokens_ = sentenceTokens; }
  // A markup job's tokens made from character references, and the tokens each NoTranslate token
  // stands for; null in a plain job.
  void SetReferenceTokens(CompoundTokenDatabase* tokens) { referenceTokens_ = tokens; }
  void SetNoTranslateTokens(CompoundTokenDatabase* tokens) { noTranslateTokens_ = tokens; }
  // The job's error interface (may be null), which hears of the chain's sentence warnings: each
  // with severity Warning, code kSentenceWarningCode, the cause as the summary and as the first
  // argument, and as the second (VT_UI4) where the sentence starts in the client's text, in
  // UTF-16 units after line-end folding. Not owned; it must outlive the run.
  void SetErrorInterface(platform::IUnknown* errorInterface) { errorInterface_ = errorInterface; }

  // The engine code of a sentence warning: "Internal Translation Engine error - [%s]".
  static constexpr int32_t kSentenceWarningCode = 23;

  // Runs the chain to the end of its input; always answers false.
  bool Consume() override;

  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  // The characters the source had delivered at the last sentence end: the job's progress.
  uint32_t Processed() const { return processed_.load(std::memory_order_relaxed); }

private:
  using RangeMap = std::map<uint32_t, TextRange>;  // by token serial

  void ThrowIfCancelled() const;
  void WriteSentence(const std::vector<TokenId>& tokens);
  // Writes what was pulled after the last sentence end, when it has any text.
  void WriteRemainder(const std::vector<TokenId>& tokens);
  // Reports the warnings the chain gathered so far; sentenceStart is where the sentence just
  // written began.
  void ReportChainWarnings(uint32_t sentenceStart);
  // The length of the source text of the sentence that ends with the token.
  uint32_t SourceLength(TokenId end) const;
  // Length of the blanks and line ends that open the sentence ending at `end`.
  uint32_t LeadingBlankLength(TokenId end) const;
  void WriteFancySentence(const std::vector<TokenId>& tokens);
  void ReportProgress();
  void DropProgress();

  std::vector<TokenId> ExpandNoTranslate(const std::vector<TokenId>& tokens) const;
  // Appends the texts of the expanded tokens to text and, with a map, records their ranges;
  // returns the expanded tokens.
  std::vector<TokenId> BuildSentenceText(const std::vector<TokenId>& tokens, std::u16string& text,
                                         RangeMap* map) const;
  // Puts the client's own character references back into a source text, and their ranges.
  void RestoreReferences(const std::vector<TokenId>& tokens, std::u16string& text,
                         RangeMap& map) const;
  uint32_t TextLength(TokenId token) const;

  LocalPreferences* preferences_;
  std::atomic<uint32_t> processed_{0};
  platform::ComPtr<ITranslationSink> plainSink_;
  platform::ComPtr<IFancyTranslationSink> fancySink_;
  TokenTextStore* textStore_;
  CompoundTokenDatabase* referenceTokens_ = nullptr;
  CompoundTokenDatabase* noTranslateTokens_ = nullptr;
  ProducerFromITranslationSource* source_;
  AlternatesStore* alternates_ = nullptr;
  SentenceTokensDatabase* sentenceTokens_ = nullptr;
  platform::ComPtr<platform::IUnknown> progressObject_;
  platform::ComPtr<ISimpleTranslationProgress> progress_;
  uint32_t intervalMs_ = 0;
  uint32_t lastReportTick_ = 0;
  std::atomic<bool> cancelled_{false};
  BasicTranslator* translator_;
  platform::IUnknown* errorInterface_ = nullptr;
  // Source characters of the sentences written so far: where the next sentence starts.
  uint32_t sourceWritten_ = 0;
};
