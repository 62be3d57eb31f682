// The source end of a job translator.
#include "server/translation/jobs/ProducerFromITranslationSource.h"

#include <algorithm>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "core/pipeline/UserCanceledException.h"
#include "platform/Bstr.h"
#include "platform/HResult.h"
#include "platform/Variant.h"
#include "server/translation/NewlineConversion.h"
#include "server/translation/jobs/POSSettingTable.h"
#include "server/translation/jobs/SafeArrayView.h"
#include "server/translation/jobs/TextRangeAdjustment.h"
#include "server/TranslationCoreLock.h"
#include "server/typelib/ITranslationSource.h"

using namespace platform;

namespace {

// Turns a client's text into a queue of word and marker tokens, refilled when a pull finds it
// empty. A refill first reads a new chunk if the current one is used up, cleans it and moves its
// settings to match, then queues the markers at the current position and one run of text. The
// derived producer supplies the markers through two virtual methods, one telling where the next
// marker stands and one queueing it, and these must agree on the positions. Text, settings and
// position describe the same chunk and are replaced together, before cleaning starts.
bool IsEMailPrefixCharacter(char16_t c) { return c == u' ' || c == u'-' || c == u'>'; }

bool IsRunBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

std::u16string ChunkText(BSTR text) {
  return text == nullptr ? std::u16string() : std::u16string(text);  // up to the first NUL
}

// Joins three parallel arrays by index into one record per setting. Without a starts array the
// sentence has no settings, and the other two are not looked at.
std::vector<POSSettingRecord> ReadSettings(const VARIANT& starts, const VARIANT& lengths,
                                           const VARIANT& names) {
  if (starts.vt == VT_EMPTY) return {};
  const SafeArrayView startView(starts);
  const SafeArrayView lengthView(lengths);
  const SafeArrayView nameView(names);
  // Both counts are compared before the values are read, because the loop below indexes all three
  // arrays by the count of the first.
  if (lengthView.ValueCount() != startView.ValueCount()) throw E_INVALIDARG;
  if (nameView.ValueCount() != startView.ValueCount()) throw E_INVALIDARG;
  const std::vector<uint32_t> startValues = startView.ReadWords();
  const std::vector<uint32_t> lengthValues = lengthView.ReadWords();
  const std::vector<std::u16string> nameValues = nameView.ReadStrings();
  std::vector<POSSettingRecord> records;
  for (std::size_t i = 0; i < startValues.size(); ++i) {
    records.push_back({startValues[i], lengthValues[i], nameValues[i]});
  }
  return records;
}

}  // namespace

void BlankEMailPrefixes(std::u16string& text) {
  bool lineStart = true;
  for (char16_t& c : text) {
    if (lineStart && IsEMailPrefixCharacter(c)) {
      c = u' ';
      continue;
    }
    // Prefix characters skip this line, so the flag stays set through a whole run of them and
    // falls at the first other character. "> a-b", LF, "->c" becomes two spaces, "a-b", LF, two
    // spaces, "c": the hyphen inside the line is kept.
    lineStart = c == u'\n';
  }
}

ProducerFromITranslationSource::ProducerFromITranslationSource(IUnknown* clientSource,
                                                               TokenIdAllocator* allocator,
                                                               bool sentenceMode)
    : clientSource_(clientSource), sentenceMode_(sentenceMode) {
  SetTokenIdAllocator(allocator);
}

ProducerFromITranslationSource::~ProducerFromITranslationSource() = default;

TokenId* ProducerFromITranslationSource::NextToken(TokenId* out) {
  // A refill that returns leaves at least one token queued, a word or the end marker, so front()
  // below is valid. One that throws leaves the caller's token unchanged.
  FillQueue();
  *out = queue_.front();
  queue_.pop_front();
  return out;
}

void ProducerFromITranslationSource::FillQueue() {
  // Tested before the queue, so that a cancelled job stops even when tokens are still waiting.
  if (cancelled_.load(std::memory_order_relaxed)) throw UserCanceledException();
  if (!queue_.empty()) return;
  // True on the first pull as well, when text and position are both zero, and again after an empty
  // chunk.
  if (position_ >= text_.size()) {
    Chunk chunk;
    {
      // The pull that got here runs under the core lock; the client is asked without it.
      const OutsideTranslationCoreLock outside;
      // Read into a local first: if the client's call fails, the current chunk and its settings
      // are untouched.
      chunk = ReadChunk();
    }
    text_ = std::move(chunk.text);
    posSettings_ = std::move(chunk.settings);
    position_ = 0;
    if (handleEMailPrefixes_) CleanChunk(text_);
    // Folding reports each change of length to this object's AdjustOffsets, so the new settings
    // must already be in posSettings_. The prefix cleaning before it keeps the length and needs no
    // such report.
    text_ = NativeToNL(text_, *this);
    std::stable_sort(posSettings_.begin(), posSettings_.end(),
                     [](const POSSettingRecord& a, const POSSettingRecord& b) {
                       return a.length > b.length;
                     });
  }
  // Markers go in ahead of the text they precede. The run below ends no later than the next marker
  // position, so each later stop is met here by a following pull.
  EmitMarkersAt(position_);
  if (text_.empty()) {
    QueueMarker(TokenKind::EndOfInput);
    return;
  }
  // A run is a word and the blanks after it, cut short where markers stand: the chain then
  // reads little more than it needs to find its tokens and sentences, and the progress reports
  // count what was delivered.
  const std::size_t limit = std::min<std::size_t>(text_.size(), NextMarkerPositionAfter(position_));
  // "Hi  there" gives "Hi  " and then "there"; a marker at 1 would give "H" and "i  " instead.
  // Blanks at the start of a chunk form a run of their own. The limit lies beyond position_, so a
  // run has at least one character and the position moves on.
  std::size_t end = position_;
  while (end < limit && !IsRunBlank(text_[end])) ++end;
  while (end < limit && IsRunBlank(text_[end])) ++end;
  const auto length = static_cast<uint32_t>(end - position_);
  TokenId token = 0;
  GetTokenIdAllocator()->NewToken(&token, TokenKind::Word);
  GetTokenTextStore()->SetText(token, text_.data() + position_, length);
  queue_.push_back(token);
  // position_ starts again with each chunk, while delivered_ runs on over all of them.
  position_ += length;
  delivered_ += length;
  if (sentenceMode_ && position_ == text_.size()) {
    // Spans that end with the sentence have to be closed now, since the next pull replaces the
    // settings before it queues markers.
    EmitMarkersAt(position_);
    // The next chunk's text follows at once; the break keeps the tokenizer from joining the last
    // word of this sentence and the first of the next into one.
    QueueMarker(TokenKind::TokenBreak);
    QueueMarker(TokenKind::EndOfSentence);
  }
}

ProducerFromITranslationSource::Chunk ProducerFromITranslationSource::ReadChunk() const {
  ComPtr<IPOSSettingTranslationSource> sentences;
  ComPtr<ITranslationSource> characters;
  if (clientSource_) {
    QueryInterfaceInto(clientSource_.Get(), IID_IPOSSettingTranslationSource, sentences);
    // The plain interface is asked for only when the sentence interface is missing, so a client
    // with both is read by sentences.
    if (!sentences) QueryInterfaceInto(clientSource_.Get(), IID_ITranslationSource, characters);
  }
  ScopedBstr text;
  std::vector<POSSettingRecord> settings;
  if (sentences) {
    ScopedVariant starts, lengths, names;
    const HRESULT read =
        sentences->ReadSentence(text.Receive(), starts.Get(), lengths.Get(), names.Get());
    if (FAILED(read)) throw read;
    settings = ReadSettings(*starts.Get(), *lengths.Get(), *names.Get());
  } else if (characters) {
    const HRESULT read = characters->ReadCharacters(text.Receive());
    if (FAILED(read)) throw read;
  } else {
    throw E_NOINTERFACE;
  }
  // Because the text is cut at the first NUL, a chunk that begins with one counts as empty and so
  // as the end of the input.
  return {ChunkText(text.Get()), std::move(settings)};
}

void ProducerFromITranslationSource::EmitMarkersAt(uint32_t) {}

uint32_t ProducerFromITranslationSource::NextMarkerPositionAfter(uint32_t) const {
  return UINT32_MAX;
}

void ProducerFromITranslationSource::CleanChunk(std::u16string& text) { BlankEMailPrefixes(text); }

void ProducerFromITranslationSource::QueueMarker(int kind) {
  TokenId token = 0;
  GetTokenIdAllocator()->NewToken(&token, kind);
  queue_.push_back(token);
}

void ProducerFromITranslationSource::AdjustOffsets(uint32_t position, uint32_t delta,
                                                   bool extend) {
  for (POSSettingRecord& record : posSettings_) {
    AdjustRangeForTextChange(record.start, record.length, position, delta, extend);
  }
}

EJProducerFromITranslationSource::~EJProducerFromITranslationSource() = default;

void EJProducerFromITranslationSource::SetSelections(const std::vector<Selection>& selections) {
  selections_ = selections;
  std::stable_sort(selections_.begin(), selections_.end(),
                   [](const Selection& a, const Selection& b) {
                     return a.second - a.first > b.second - b.first;
                   });
}

void EJProducerFromITranslationSource::AdjustOffsets(uint32_t position, uint32_t delta,
                                                     bool extend) {
  // An end standing exactly at position stays; only later ones move. The sum wraps at 32 bits, so
  // a delta of 0xFFFFFFFF moves back by one: with position 3, the region {3, 8} becomes {3, 7}.
  for (Selection& selection : selections_) {
    if (selection.first > position) selection.first += delta;
    if (selection.second > position) selection.second += delta;
  }
  ProducerFromITranslationSource::AdjustOffsets(position, delta, extend);
}

// Must consider every place where EmitMarkersAt queues a token, or a run would pass over a marker.
// With a setting at 2 of length 3 and a selection {4, 9}, the answers from 0 onwards are 2, 4, 5,
// 9 and then UINT32_MAX.
uint32_t EJProducerFromITranslationSource::NextMarkerPositionAfter(uint32_t position) const {
  uint32_t next = UINT32_MAX;
  const auto consider = [&](uint32_t place) {
    if (place > position && place < next) next = place;
  };
  for (const POSSettingRecord& record : PosSettings()) {
    consider(record.start);
    consider(record.start + record.length);
  }
  for (const Selection& selection : selections_) {
    consider(selection.first);
    consider(selection.second);
  }
  return next;
}

// Settings that end here are closed before others open, so neighbouring spans do not overlap. The
// lists are sorted widest first: walking them forwards opens the outer span first, and walking
// them backwards closes the inner one first. A selection's start goes before its end, which keeps
// an empty selection in order. An unknown name gets the "Group" markers at both ends, so its pair
// still matches.
void EJProducerFromITranslationSource::EmitMarkersAt(uint32_t position) {
  const std::vector<POSSettingRecord>& settings = PosSettings();
  for (auto record = settings.rbegin(); record != settings.rend(); ++record) {
    if (record->start + record->length == position) {
      QueueMarker(LookupPOSSetting(record->posName).endKind);
    }
  }
  for (const Selection& selection : selections_) {
    if (selection.first == position) QueueMarker(TokenKind::StartSelectionRegion);
  }
  for (auto selection = selections_.rbegin(); selection != selections_.rend(); ++selection) {
    if (selection->second == position) QueueMarker(TokenKind::EndSelectionRegion);
  }
  for (const POSSettingRecord& record : settings) {
    if (record.start == position) QueueMarker(LookupPOSSetting(record.posName).beginKind);
  }
}
