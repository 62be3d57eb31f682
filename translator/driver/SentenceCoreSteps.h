// The steps of translating a prepared sentence that come after lexical analysis: the parse run,
// and the tree, transfer and output text with its alignment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "translator/output/AlignmentRecord.h"

class GraphNodePool;
class SentenceState;

// Results of RunParse.
inline constexpr int32_t kParseRunComplete = 0;
inline constexpr int32_t kParseRunNoUsableParse = 61;
inline constexpr int32_t kParseRunPartial = 62;  // partly parsed, or not parsed by request

// The sentence driver reaches the parser and the generation stages only through this, so each
// can be replaced on its own (tests give the driver doubles). Stateless implementations may be
// shared by every driver of the process.
class SentenceCoreSteps {
 public:
  virtual ~SentenceCoreSteps();

  // Runs the chart parser over the analysed sentence; kParseRunComplete, kParseRunPartial or a
  // failure code. Throws HitLimitException when a work limit is reached.
  virtual int32_t RunParse(SentenceState& state) = 0;

  // After a successful parse: readies the state's graph pool, builds, transfers and keeps the
  // tree as the state asks, and writes the Spanish text (code page 1252) with its alignment
  // records, offsets counted in narrow characters of the target and source texts.
  virtual void GenerateTarget(SentenceState& state, std::string& targetText,
                              std::vector<AlignmentRecord>& records) = 0;

  // The same for the parse of the scored pool's parseChoice (the alternates translator picks
  // it); when the pool holds a found source extent, maps it into the target text. Without a
  // parser: an empty text.
  virtual void GenerateTargetOfChoice(SentenceState& state, GraphNodePool& pool,
                                      std::string& targetText,
                                      std::vector<AlignmentRecord>& records);
};

// The steps every driver uses unless it is given others.
SentenceCoreSteps& DefaultSentenceCoreSteps();
