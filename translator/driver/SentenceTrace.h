// A trace of each sentence's way through the core: the words and their chart readings, the
// chosen parse tree, the transfer's passes and rules, and the Spanish made of it. The core steps
// tell it as they go and the driver tells it what became of the sentence; without one nothing is
// traced and nothing costs more than a test of a null pointer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "translator/driver/SentenceObserver.h"
#include "translator/transfer/TransferTrace.h"

class SentenceState;

class SentenceTrace : public TransferTrace, public SentenceObserver {
 public:
  // A reading of a span of words as lexical analysis put it in the chart.
  struct ChartReading {
    uint16_t firstWord = 0;  // the span's words, from 0
    uint16_t lastWord = 0;
    uint16_t symbol = 0;     // its grammar symbol
    uint32_t reading = 0;    // its index in the state's readings
    bool excluded = false;   // left out of the parse
  };

  ~SentenceTrace() override;

  // A parse run starts on the state's words with these readings. A sentence may be parsed twice
  // (again faster after a work limit).
  virtual void ParseStarts(const SentenceState& state,
                           const std::vector<ChartReading>& readings) = 0;

  // The parse run is over with result (kParseRunComplete ...).
  virtual void Parsed(const SentenceState& state, int32_t result) = 0;

  // The tree of the chosen parse, before transfer (null when there is none), with the parse's
  // score.
  virtual void TreeBuilt(const SentenceState& state, const ParseNode* root, float score) = 0;

  // The Spanish text (code page 1252) made from the transferred tree.
  virtual void Generated(std::string_view target) = 0;
};
