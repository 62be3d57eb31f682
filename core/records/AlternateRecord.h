// The link from one piece of a translated sentence back to the source words it came from.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pipeline/TokenId.h"

// The four words carry the alignment data of the piece, as the sentence driver writes them and
// the server and the markup annotator read them:
//
//   word  bits    meaning
//   0     0-15    dictionary number of the translation's dictionary (read as signed 16-bit)
//   0     16-31   rule marks of the piece's tree node
//   1     0-31    0
//   2     0-31    public grammar symbol id of the piece
//   3     0-31    alignment kind (0, 1 or 2, plus 4 when a learned weight was applied)
struct AlternateRecord {
  uint32_t word0 = 0;
  uint32_t word1 = 0;
  uint32_t word2 = 0;
  uint32_t word3 = 0;
  std::vector<TokenId> sourceTokens;  // the input tokens that the piece translates
  std::vector<TokenId> targetTokens;  // the output token that carries it, when one was emitted

  void SetAlignment(uint16_t dictionaryNumber, uint16_t ruleMarks, uint32_t publicSymbol,
                    uint16_t alignmentKind) {
    word0 = dictionaryNumber | static_cast<uint32_t>(ruleMarks) << 16;
    word1 = 0;
    word2 = publicSymbol;
    word3 = alignmentKind;
  }
  int16_t DictionaryNumber() const { return static_cast<int16_t>(word0 & 0xFFFFu); }
  uint16_t RuleMarks() const { return static_cast<uint16_t>(word0 >> 16); }
  uint32_t PublicSymbol() const { return word2; }
  uint32_t AlignmentKind() const { return word3; }

  friend bool operator==(const AlternateRecord&, const AlternateRecord&) = default;
};
