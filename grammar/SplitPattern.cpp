// Preparation of split patterns into word offsets.
#include "grammar/SplitPattern.h"

#include "grammar/GrammarLoadError.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

SplitPattern::SplitPattern(const SplitPatternRecord& record) : record_(record) {
  const std::string& text = record_.text;
  if (text.size() >= SplitPatternRecord::kTextSize) {
    throw GrammarLoadError("split pattern \"" + text + "\" is longer than 31 bytes");
  }
  // The first word starts at the first byte; every run of blanks ends a word and the next one
  // starts after it.
  size_t at = 0;
  while (true) {
    if (wordCount_ == kMaxWords) {
      throw GrammarLoadError("split pattern \"" + text + "\" has more than 6 words");
    }
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    start_[wordCount_] = static_cast<uint8_t>(at);
    length_[wordCount_] = static_cast<uint8_t>(end - at);
    ++wordCount_;
    if (end == text.size()) break;
    at = end;
    while (at < text.size() && IsBlank(text[at])) ++at;
  }
}

std::string_view SplitPattern::Word(size_t i) const {
  if (i >= wordCount_) return {};
  return std::string_view(record_.text).substr(start_[i], length_[i]);
}
