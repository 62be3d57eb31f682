/*
 * Finds the colon that ends an option label at the start of a line, by walking over touching label
 * words until a colon follows one of them, then checking that a capital opens the text behind it.
 */
#include "translator/sentence/OpeningLabel.h"

#include <string>

namespace {

// Labels of option lists are short: "configure-any", "statoverride-remove".
constexpr size_t kMostLabelWords = 7;

bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }

bool IsLabelText(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsSmallLetter(c) && !(c >= '0' && c <= '9') && c != '-') return false;
  }
  return true;
}

bool OpensSentence(const std::string& text) {
  return !text.empty() && text.front() >= 'A' && text.front() <= 'Z';
}

}  // namespace

size_t ColonAfterOpeningLabel(std::span<const SentenceWord> words) {
  // For a label of one word this asks for the colon and at least two words after it.
  if (words.size() < 4 || words[0].text.empty() || !IsSmallLetter(words[0].text.front())) {
    return 0;
  }
  for (size_t w = 0; w + 1 < words.size() && w < kMostLabelWords; ++w) {
    // A blank before the colon is reached ends the search, which is also what keeps the colon
    // glued to the label.
    if (!IsLabelText(words[w].text) || words[w].followedByBlank) return 0;
    const size_t colon = w + 1;
    if (words[colon].text != ":") continue;
    if (!words[colon].followedByBlank || colon + 1 >= words.size() ||
        !OpensSentence(words[colon + 1].text)) {
      return 0;
    }
    return colon;
  }
  return 0;
}
