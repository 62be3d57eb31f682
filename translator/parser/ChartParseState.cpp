// The parser's view of a sentence state.
#include "translator/parser/ChartParseState.h"

#include <stdexcept>

// Keeps a reference, so the sentence state must outlive this view; three words need six cells, one
// per span.
ChartParseState::ChartParseState(SentenceState& state) : sentence(state) {
  if (sentence.cells.size() != ChartCellCount(sentence.wordCount) ||
      sentence.words.size() != sentence.wordCount) {
    throw std::invalid_argument("the sentence state holds no chart for its words");
  }
}
