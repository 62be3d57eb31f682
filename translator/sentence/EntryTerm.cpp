#include "translator/sentence/EntryTerm.h"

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
  return letter;
}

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
  return letters > 1 || (letters == 1 && at == 1);
}

}  // namespace

bool OpensWithEntryTerm(std::span<const SentenceWord> words) {
  return words.size() >= 3 && words[0].followedByBlank && words[1].followedByBlank &&
         IsTerm(words[0].text) && HeaderSpellsTerm(words[1].text, words[0].text);
}
