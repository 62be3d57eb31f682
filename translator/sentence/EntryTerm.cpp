/*
 * Decides how many words at the start of a list entry are its term, using ASCII letter tests on
 * the words' texts. EntryTermWords first tries a term followed by its header, which
 * HeaderSpellsTerm matches letter by letter. Failing that, it tries a lone term and takes the
 * shape of the next two words as evidence that a sentence begins.
 */
#include "translator/sentence/EntryTerm.h"

#include <array>
#include <string_view>

namespace {

bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsCapitalLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsTerm(std::string_view text) {
  bool letter = false;
  for (const char c : text) {
    if (IsSmallLetter(c)) {
      letter = true;
    } else if (!IsDigit(c) && c != '_') {
      return false;
    }
  }
  // Digits and underscores alone make no term, and neither does an empty text.
  return letter;
}

// Each header letter is sought in the term after the place of the last match. "TIME" in "bsdtime"
// skips to index 3 and matches to the end; "SIZE" in "use" finds the s, then no i, and fails.
bool HeaderSpellsTerm(std::string_view header, std::string_view term) {
  size_t letters = 0;
  size_t at = 0;
  for (const char c : header) {
    if (IsDigit(c) || c == '_') continue;
    if (!IsCapitalLetter(c)) return false;
    const char small = static_cast<char>(c - 'A' + 'a');
    while (at < term.size() && term[at] != small) ++at;
    if (at == term.size()) return false;
    ++at;
    ++letters;
  }
  // A single letter counts only if it matched the term's first character, which leaves at on 1. A
  // header without letters fails.
  return letters > 1 || (letters == 1 && at == 1);
}

bool IsCapitalsTerm(std::string_view text) {
  if (text.empty() || !IsCapitalLetter(text.front())) return false;
  for (const char c : text) {
    if (!IsCapitalLetter(c) && !IsDigit(c) && c != '_') return false;
  }
  return true;
}

// Words that open a phrase of running text rather than name a term.
bool IsFunctionWord(std::string_view text) {
  constexpr std::array<std::string_view, 24> kWords = {
      "the",  "an", "and",  "or",    "but",  "nor", "of", "in",   "on",   "at",   "to",  "for",
      "with", "by", "from", "under", "into", "as",  "if", "than", "that", "this", "see", "use"};
  std::string small(text);
  for (char& c : small) {
    if (IsCapitalLetter(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  for (const std::string_view word : kWords) {
    if (small == word) return true;
  }
  // These are compared as written, so a small "a" can still be a term.
  return text == "A" || text == "I";
}

bool IsCapitalised(std::string_view text) {
  return text.size() >= 2 && IsCapitalLetter(text[0]) && IsSmallLetter(text[1]);
}

}  // namespace

size_t EntryTermWords(std::span<const SentenceWord> words) {
  if (words.size() < 3 || !words[0].followedByBlank) return 0;
  const std::string_view term = words[0].text;
  // This form is tried before the function-word test, since a header that spells the term is
  // evidence enough.
  if (words[1].followedByBlank && IsTerm(term) && HeaderSpellsTerm(words[1].text, term)) return 2;
  // IsTerm lets a digit come first, so the lone term needs its own test of the first character:
  // "7z" is refused here.
  const bool termShape = (IsTerm(term) && IsSmallLetter(term.front())) || IsCapitalsTerm(term);
  if (!termShape || IsFunctionWord(term) || !IsCapitalised(words[1].text)) return 0;
  const std::string_view after = words[2].text;
  if (!after.empty() && IsCapitalLetter(after.front())) return 0;
  return 1;
}
