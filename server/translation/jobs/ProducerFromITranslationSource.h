// The source end of a job translator: pulls the client's text chunk by chunk and hands it to the
// chain a word at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/Producer.h"
#include "core/pipeline/TextOffsetAdjuster.h"
#include "platform/Com.h"
#include "platform/ComPtr.h"

// A part-of-speech setting of the current chunk: a span in UTF-16 code units from the chunk's
// start, and the setting's name.
struct POSSettingRecord {
  uint32_t start = 0;
  uint32_t length = 0;
  std::u16string posName;

  friend bool operator==(const POSSettingRecord&, const POSSettingRecord&) = default;
};

// At the start of the text and after every LF, the run of spaces, "-" and ">" that quotes an
// e-mail is blanked (replaced by spaces); the length does not change.
void BlankEMailPrefixes(std::u16string& text);

// Each chunk comes from IPOSSettingTranslationSource::ReadSentence (with the settings of its
// sentence) when the client object has it, else from ITranslationSource::ReadCharacters; an empty
// chunk is the end of the input. A chunk is cleaned (e-mail prefixes when switched on, then its
// line ends folded to LF, which moves the settings with it) and delivered as "Word" tokens: one
// per word and the blanks (space, tab, LF) after it, cut where markers stand, so that no marker
// ever falls inside a token. In sentence mode each chunk is one sentence, closed by a "TokenBreak" (so that its
// last word never joins the next chunk's first) and an "EndOfSentence" token.
//
// Failures of the client's calls, arrays that are not one-dimensional or whose counts differ
// (E_INVALIDARG) and a client object with neither interface (E_NOINTERFACE) are thrown as
// HRESULTs; tokens already queued stay queued. After Cancel the next pull throws
// UserCanceledException before reading anything more.
//
// Used by the thread that pulls the chain; Cancel may come from any thread. The pull that needs
// a new chunk runs under the translation core lock; the client object is called with the lock
// set aside, so that a client slow to answer holds up no other job.
class ProducerFromITranslationSource : public Producer, public TextOffsetAdjuster {
public:
  // A null client source makes the first pull fail with E_NOINTERFACE.
  ProducerFromITranslationSource(platform::IUnknown* clientSource, TokenIdAllocator* allocator,
                                 bool sentenceMode);
  ~ProducerFromITranslationSource() override;

  TokenId* NextToken(TokenId* out) override;

  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  // The character tokens delivered since construction (after line-end folding).
  uint32_t CharactersDelivered() const { return delivered_; }
  void SetSentenceMode(bool on) { sentenceMode_ = on; }
  void SetHandleEMailPrefixes(bool on) { handleEMailPrefixes_ = on; }

  // Moves the settings of the current chunk along with a change of its text.
  void AdjustOffsets(uint32_t position, uint32_t delta, bool extend) override;

protected:
  // Queues the marker tokens that stand before the character at position; nothing here.
  virtual void EmitMarkersAt(uint32_t position);
  // The first position after position where EmitMarkersAt queues anything; UINT32_MAX when there
  // is none (always here).
  virtual uint32_t NextMarkerPositionAfter(uint32_t position) const;
  // Cleans a chunk in place when e-mail prefix handling is on.
  virtual void CleanChunk(std::u16string& text);

  // Queues a new token of the kind, without text.
  void QueueMarker(int kind);
  // The settings of the current chunk, longest first.
  const std::vector<POSSettingRecord>& PosSettings() const { return posSettings_; }

private:
  struct Chunk {
    std::u16string text;
    std::vector<POSSettingRecord> settings;
  };

  void FillQueue();
  // Calls the client object only; what it reads becomes the current chunk afterwards.
  Chunk ReadChunk() const;

  bool handleEMailPrefixes_ = false;
  platform::ComPtr<platform::IUnknown> clientSource_;
  std::u16string text_;
  std::vector<POSSettingRecord> posSettings_;
  uint32_t position_ = 0;
  uint32_t delivered_ = 0;
  std::deque<TokenId> queue_;
  std::atomic<bool> cancelled_{false};
  bool sentenceMode_;
};

// The source stage of the job translators: adds the marker tokens of the chunk's settings and of
// the client's selected regions. Nested spans open outer-first and close inner-first.
class EJProducerFromITranslationSource : public ProducerFromITranslationSource {
public:
  using Selection = std::pair<uint32_t, uint32_t>;  // {start, end}, end exclusive

  EJProducerFromITranslationSource(platform::IUnknown* clientSource, TokenIdAllocator* allocator,
                                   bool sentenceMode)
      : ProducerFromITranslationSource(clientSource, allocator, sentenceMode) {}
  ~EJProducerFromITranslationSource() override;

  // Keeps a copy, widest first. The regions are offsets into each chunk, matched against every
  // chunk.
  void SetSelections(const std::vector<Selection>& selections);
  const std::vector<Selection>& Selections() const { return selections_; }

  void AdjustOffsets(uint32_t position, uint32_t delta, bool extend) override;

protected:
  void EmitMarkersAt(uint32_t position) override;
  uint32_t NextMarkerPositionAfter(uint32_t position) const override;

private:
  std::vector<Selection> selections_;
};
