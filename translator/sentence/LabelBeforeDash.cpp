/*
 * Finds the dash between a label that opens a line and its description. It checks the opening
 * word, then walks over touching words until the first blank, which ends the label. The word after
 * that blank must be the dash, and the word after the dash must not turn it into a value.
 */
#include "translator/sentence/LabelBeforeDash.h"

#include <array>
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/preparation/SpecialWords.h"

namespace {

// Labels are short: "ABOUT-NLS", "examples/", "flex-announce@lists.sourceforge.net".
constexpr size_t kMostLabelWords = 7;

bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsCapitalLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLabelPiece(std::string_view text) {
  // A word with the special-word prefix is a marker, not label text, whatever characters follow.
  if (text.empty() || text.starts_with(SpecialWord::kPrefix)) return false;
  for (const char c : text) {
    if (!IsSmallLetter(c) && !IsCapitalLetter(c) && !IsDigit(c) && c != '-' && c != '_' &&
        c != '.' && c != '/' && c != '@' && c != '+') {
      return false;
    }
  }
  return true;
}

bool HasLetter(std::string_view text) {
  for (const char c : text) {
    if (IsSmallLetter(c) || IsCapitalLetter(c)) return true;
  }
  return false;
}

// A word of running text that opens a sentence: a capital and small letters.
bool IsCapitalised(std::string_view text) {
  return text.size() >= 2 && IsCapitalLetter(text[0]) && IsSmallLetter(text[1]);
}

// Words after a dash that make it the value "-" in a sentence.
bool TakesDashAsValue(std::string_view text) {
  static constexpr std::string_view kWords[] = {"to", "as", "is", "are", "was", "for", "or", "and"};
  return EqualsAnyNoCaseAscii(text, kWords);
}

}  // namespace

size_t DashAfterOpeningLabel(std::span<const SentenceWord> words) {
  // A bullet moves the label one word on, but the index returned still counts from the start of
  // the words. The dash is at index 1 or later, which leaves 0 free to mean none.
  const size_t first = !words.empty() && words[0].text == SpecialWord::kBullet ? 1 : 0;
  if (words.size() < first + 3) return 0;
  const std::string_view opening = words[first].text;
  // The first character must be a letter or digit, although a hyphen, dot or slash may stand later
  // in the label: an opening "-x" is no label.
  if (opening.empty() || !(IsSmallLetter(opening.front()) || IsCapitalLetter(opening.front()) ||
                           IsDigit(opening.front())) ||
      IsCapitalised(opening)) {
    return 0;
  }
  bool letter = false;
  for (size_t w = first; w < words.size() && w < first + kMostLabelWords; ++w) {
    if (!IsLabelPiece(words[w].text)) return 0;
    letter = letter || HasLetter(words[w].text);
    // A word that touches the next one is only a piece of the label, so the walk goes on.
    if (!words[w].followedByBlank) continue;
    const size_t dash = w + 1;
    // The first blank settles the answer either way. Without the letter test "10 - 20 files" would
    // pass as a label. The bounds test comes before the reads of the dash and the word after it.
    if (!letter || dash + 1 >= words.size() || words[dash].text != SpecialWord::kDash ||
        !words[dash].followedByBlank || TakesDashAsValue(words[dash + 1].text)) {
      return 0;
    }
    return dash;
  }
  // The words ran out, or the label was still unbroken after kMostLabelWords pieces.
  return 0;
}
