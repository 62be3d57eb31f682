// The empty chart of a sentence.
#include "translator/parser/ChartParseState.h"

#include <stdexcept>

ChartParseState::ChartParseState(std::vector<std::string> words) : wordTexts(std::move(words)) {
  if (wordTexts.size() > 0xFFFF) throw std::length_error("more than 65535 words in a sentence");
  wordCount = static_cast<uint16_t>(wordTexts.size());
  cells.resize(size_t{wordCount} * (wordCount + 1u) / 2);
}
