// The link between one piece of a sentence's Spanish text and the source words it translates.
#pragma once

#include <cstdint>

// Made from the output tree in narrow characters of the target and source texts; the sentence
// driver converts the four offsets to 16-bit characters before it emits the pieces. The fields
// from the dictionary number on are the alignment data of the piece's alternates record.
struct AlignmentRecord {
  uint16_t targetStart = 0;
  uint16_t targetLength = 0;
  uint16_t sourceStart = 0;
  uint16_t sourceLength = 0;
  uint16_t dictionaryNumber = 0;  // the dictionary the piece's translation came from; 0: none
  uint16_t ruleMarks = 0;
  uint16_t reserved = 0;
  uint32_t publicSymbol = 1;  // 1 when the node's symbol has no public id
  uint16_t alignmentKind = 0;

  friend bool operator==(const AlignmentRecord&, const AlignmentRecord&) = default;
};
