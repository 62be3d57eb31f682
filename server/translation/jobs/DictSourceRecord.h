// Which dictionary word produced which stretches of a translation from which stretches of its
// source, as the engine exchanges it with clients.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "server/translation/jobs/TextRangeAdjustment.h"

// The dictionary ID a record answers when it has no word entry, or when its dictionary is not
// among the client's.
inline constexpr uint32_t kUnknownDictID = 99999;

struct WordEntryInfo {
  uint32_t dictID = 0;
  uint32_t dictWordLen = 0;
  uint32_t srcPOS = 0;
  uint32_t trgPOS = 0;

  friend bool operator==(const WordEntryInfo&, const WordEntryInfo&) = default;
};

// Copies share one word entry; a setter gives its record a private copy first, so a change never
// shows through another record. A record without an entry answers kUnknownDictID and zeros, and
// a setter first gives it an all-zero entry.
class DictSourceRecord {
public:
  DictSourceRecord() = default;
  DictSourceRecord(std::vector<TextRange> sourceRanges, std::vector<TextRange> targetRanges,
                   std::optional<WordEntryInfo> info);

  std::vector<TextRange> sourceRanges;  // of the source text
  std::vector<TextRange> targetRanges;  // of the translated text

  bool HasInfo() const { return info_ != nullptr; }
  uint32_t GetDictID() const { return info_ ? info_->dictID : kUnknownDictID; }
  uint32_t GetDictWordLen() const { return info_ ? info_->dictWordLen : 0; }
  uint32_t GetSrcPOS() const { return info_ ? info_->srcPOS : 0; }
  uint32_t GetTrgPOS() const { return info_ ? info_->trgPOS : 0; }

  void SetDictID(uint32_t value) { Change(&WordEntryInfo::dictID, value); }
  void SetDictWordLen(uint32_t value) { Change(&WordEntryInfo::dictWordLen, value); }
  void SetSrcPOS(uint32_t value) { Change(&WordEntryInfo::srcPOS, value); }
  void SetTrgPOS(uint32_t value) { Change(&WordEntryInfo::trgPOS, value); }

  // Whether this record and other share one entry object (not merely equal values).
  bool SharesInfoWith(const DictSourceRecord& other) const {
    return info_ != nullptr && info_ == other.info_;
  }

  // Equal ranges and equal entries (both without an entry, or with equal values).
  friend bool operator==(const DictSourceRecord& a, const DictSourceRecord& b);

private:
  void Change(uint32_t WordEntryInfo::*field, uint32_t value);

  std::shared_ptr<const WordEntryInfo> info_;
};
