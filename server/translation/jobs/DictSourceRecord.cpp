// Word source records with a shared, copy-on-write word entry.
#include "server/translation/jobs/DictSourceRecord.h"

#include <utility>

DictSourceRecord::DictSourceRecord(std::vector<TextRange> sourceRanges,
                                   std::vector<TextRange> targetRanges,
                                   std::optional<WordEntryInfo> info)
    : sourceRanges(std::move(sourceRanges)), targetRanges(std::move(targetRanges)) {
  if (info) info_ = std::make_shared<const WordEntryInfo>(*info);
}

void DictSourceRecord::Change(uint32_t WordEntryInfo::*field, uint32_t value) {
  // Always a fresh entry: the old one may be shared with copies of this record.
  WordEntryInfo changed = info_ ? *info_ : WordEntryInfo{};
  changed.*field = value;
  info_ = std::make_shared<const WordEntryInfo>(changed);
}

bool operator==(const DictSourceRecord& a, const DictSourceRecord& b) {
  if (a.sourceRanges != b.sourceRanges || a.targetRanges != b.targetRanges) return false;
  if (a.HasInfo() != b.HasInfo()) return false;
  return !a.HasInfo() || *a.info_ == *b.info_;
}
