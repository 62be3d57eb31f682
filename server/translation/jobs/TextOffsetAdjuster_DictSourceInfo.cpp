// Keeps the ranges of word source records in step with a changing text.
#include "server/translation/jobs/TextOffsetAdjuster_DictSourceInfo.h"

TextOffsetAdjuster_DictSourceInfo::~TextOffsetAdjuster_DictSourceInfo() = default;

void TextOffsetAdjuster_DictSourceInfo::AdjustOffsets(uint32_t position, uint32_t delta,
                                                      bool extend) {
  for (DictSourceRecord& record : records_) {
    for (TextRange& range : sourceSide_ ? record.sourceRanges : record.targetRanges) {
      AdjustRangeForTextChange(range, position, delta, extend);
    }
  }
}
