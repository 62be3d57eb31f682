// A command named by the keys that give it, between an article and "command": "When used with
// the [[ command" (bash(1)), "corrected sample code equivalence for the | command" (bc's
// changelog), "the :defer command does not check the function arguments" (vim's changelog),
// "see the :n and :p commands below" (the pager's manual). Such a name opens with a sign and is
// written without a blank ("[[", "|", ":n", "&"); it is one name, kept as written, not the
// conjunction "&" or a colon and a letter. Names joined by "and" or "or" before the plural share
// its article. Words ("the find command") and letters ("the m command") are left to the
// dictionaries, which read them already.
#include <string_view>
#include <vector>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsCommandNoun(std::string_view word) {
  static constexpr std::string_view kNouns[] = {"command", "commands"};
  return EqualsAnyNoCaseAscii(word, kNouns);
}

bool OpensNamedCommand(std::string_view word) {
  static constexpr std::string_view kWords[] = {"the", "a", "an", "each", "this", "any"};
  return EqualsAnyNoCaseAscii(word, kWords);
}

bool JoinsNames(std::string_view word) {
  static constexpr std::string_view kWords[] = {"and", "or", ","};
  return EqualsAnyNoCaseAscii(word, kWords);
}

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A sign that may open a key's name: no letter or digit, and none of the marks of prose
// (the marks that end a sentence or a phrase, brackets, quotes and the special words written
// for them).
bool IsKeySign(std::string_view text) {
  if (text.empty() || text.starts_with(SpecialWord::kPrefix)) return false;
  static constexpr std::string_view kProseMarks[] = {".",  ",", "(", ")", "'",
                                                     "\"", ";", "-", "!", "?"};
  if (EqualsAnyNoCaseAscii(text, kProseMarks)) return false;
  for (const char c : text) {
    if (IsAsciiLetterOrDigit(c) || static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsLettersOrSigns(std::string_view text) {
  if (text.empty() || text.starts_with(SpecialWord::kPrefix)) return false;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == ',' || c == '(' || c == ')' || c == '"' ||
        c == '\'') {
      return false;
    }
  }
  return true;
}

struct Span {
  uint16_t first;
  uint16_t last;
};

}  // namespace

void LexicalAnalysisContext::ReadKeyNamesBeforeCommandNouns(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  // The key's name that ends at last, written without a blank and opening with a sign; its first
  // word, or count when there is none.
  const auto nameEndingAt = [&](uint16_t last) -> uint16_t {
    if (!words[last].followedByBlank) return count;
    uint16_t first = last;
    while (first > 0 && !words[first - 1].followedByBlank) --first;
    if (first == 0 || !IsKeySign(words[first].text)) return count;
    for (uint16_t w = first; w <= last; ++w) {
      if (!IsLettersOrSigns(words[w].text)) return count;
    }
    return first;
  };
  for (uint16_t noun = 2; noun < count; ++noun) {
    if (!IsCommandNoun(words[noun].text)) continue;
    std::vector<Span> names;
    uint16_t last = static_cast<uint16_t>(noun - 1);
    bool opened = false;
    while (true) {
      const uint16_t first = nameEndingAt(last);
      if (first == count) break;
      names.push_back({first, last});
      const std::string_view before = words[first - 1].text;
      if (OpensNamedCommand(before)) {
        opened = true;
        break;
      }
      if (!JoinsNames(before) || first < 3) break;
      last = static_cast<uint16_t>(first - 2);
    }
    if (!opened) continue;
    for (const Span& name : names) {
      if (name.first == name.last) {
        DropReadingsWhere(name.first, [](std::string_view) { return true; });
        AddCommandNameReading(name.first, recognisedForms);
      } else {
        AddCodeTextSpan(name.first, name.last, recognisedForms);
      }
    }
  }
}
