// Keeps the ranges of word source records in step with a text whose line ends are rewritten.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pipeline/TextOffsetAdjuster.h"
#include "server/translation/jobs/DictSourceRecord.h"

// Moves one side of the records: the source ranges, or the target ranges. The records must
// outlive the adjuster.
class TextOffsetAdjuster_DictSourceInfo : public TextOffsetAdjuster {
public:
  TextOffsetAdjuster_DictSourceInfo(std::vector<DictSourceRecord>& records, bool sourceSide)
      : records_(records), sourceSide_(sourceSide) {}
  ~TextOffsetAdjuster_DictSourceInfo() override;

  void AdjustOffsets(uint32_t position, uint32_t delta, bool extend) override;

private:
  std::vector<DictSourceRecord>& records_;
  bool sourceSide_;
};
