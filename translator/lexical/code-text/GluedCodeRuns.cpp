// Pieces of code that the scanner cuts into several words because they hold signs: "src/"
// (coreutils README), "OSF/1" (findutils README), "s///" (sed(1)), "-o/-a" (findutils NEWS),
// "38;5;0" (grep(1)), "*g*.h" (grep(1)), "%%" and "\%" (man(1)), "[abcd]" (grep(1)), "=755"
// (chmod(1)), "sl=" (grep(1)). Written without a blank, such a run is one name, kept as written,
// with the quotes that hold it ("'</>'", apt-get(8)): a noun phrase that the grammar reads as an
// identifier. So is a run of signs that code page 1252 lacks, which reach the core under stand-in
// names: a table's rule "├──────┤" (systemctl(1)), "α→β". Prose keeps its words: words joined
// by slashes alone ("and/or", "read/write", "TCP/IP"), a number and its percent sign ("60-70%",
// gzip(1)), a time ("00:00:01"), a word set between asterisks for emphasis ("*never*",
// apt-get(8)) and words joined by hyphens.
#include <string_view>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"
#include "translator/sentence/StandInNames.h"

namespace {

// The signs that join the parts of a piece of code.
bool IsJoiningSign(std::string_view text) {
  static constexpr std::string_view kSigns[] = {"/", ";", "*", "%", "\\", "[",
                                                "]", "=", ":", "|", "~",  "^"};
  return EqualsAnyNoCaseAscii(text, kSigns);
}

// Marks that never belong to a run: sentence and phrase punctuation, quotes, parentheses and the
// special words the sentence stage writes for them ("zxjOPENQ").
bool EndsRun(std::string_view text) {
  return text.empty() || text == "." || text == "," || text == "(" || text == ")" || text == "?" ||
         text == "!" || text == "'" || text == "\"" || text.starts_with(SpecialWord::kPrefix);
}

// Marks that may join inside a run but neither open nor close it: "Item:", "list;".
bool IsInnerOnlySign(std::string_view text) { return text == ":" || text == ";"; }

bool IsAsciiLetters(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A number as prose writes it: "60", "0.015", "1,024", "60-70".
bool IsWrittenNumber(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  for (const char c : text) {
    if ((c < '0' || c > '9') && c != '.' && c != ',' && c != '-') return false;
  }
  return true;
}

// Whether a word after the first of the run opens a quote ("'C" of "LC_ALL='C'").
bool OpensQuoteInside(const std::vector<SentenceWord>& words, uint16_t first, uint16_t last) {
  for (uint16_t w = static_cast<uint16_t>(first + 1); w <= last; ++w) {
    if (words[w].text.size() > 1 && words[w].text.front() == '\'') return true;
  }
  return false;
}

// A piece of code that the scanner passed whole (an option, a manual reference, a file name, a
// metavariable) with more written onto it: "glob(3)-style" (tar(1)), "-cert.pub" (ssh(1)),
// "2.4.<x>" (mount(8)), "ls(1)-compatible". A possessive ending ("ls(1)'s") is no part of it.
bool GluesCodeToken(const std::vector<SentenceWord>& words, uint16_t first, uint16_t last) {
  bool codeToken = false;
  for (uint16_t w = first; w <= last; ++w) {
    if (words[w].text.front() == '\'') return false;
    if (words[w].Kind() == TokenKind::InternetName) codeToken = true;
  }
  return codeToken;
}

// Signs under stand-in names, alone or with words under stand-in names and joining signs; a word
// of English glued to a sign ("│active") keeps its reading.
bool IsStandInSignRun(const std::vector<SentenceWord>& words, uint16_t first, uint16_t last) {
  bool sign = false;
  for (uint16_t w = first; w <= last; ++w) {
    const std::string_view text = words[w].text;
    if (IsSignStandInName(text)) {
      sign = true;
    } else if (!IsStandInName(text) && !IsJoiningSign(text)) {
      return false;
    }
  }
  return sign;
}

}  // namespace

bool LexicalAnalysisContext::IsCodeRun(uint16_t first, uint16_t last) const {
  const std::vector<SentenceWord>& words = State->words;
  bool hasSign = false;
  bool onlySlashesBetweenWords = true;
  bool onlyPercentAfterNumber = true;
  bool onlyColonsBetweenDigits = true;
  int openBrackets = 0;
  for (uint16_t w = first; w <= last; ++w) {
    const std::string_view text = words[w].text;
    if (text == "[") ++openBrackets;
    if (text == "]" && --openBrackets < 0) return false;
    if (!IsJoiningSign(text)) {
      if (!IsAsciiLetters(text)) onlySlashesBetweenWords = false;
      if (!IsWrittenNumber(text)) onlyPercentAfterNumber = false;
      if (!IsDigits(text)) onlyColonsBetweenDigits = false;
      continue;
    }
    hasSign = true;
    // "and/or": one slash between two words; "s///", "src/" and "/-a" are code.
    if (text != "/" || w == first || w == last || !IsAsciiLetters(words[w - 1].text) ||
        !IsAsciiLetters(words[w + 1].text)) {
      onlySlashesBetweenWords = false;
    }
    if (text != "%" || w == first || !IsWrittenNumber(words[w - 1].text)) {
      onlyPercentAfterNumber = false;
    }
    if (text != ":") onlyColonsBetweenDigits = false;
  }
  const bool emphasis = last > first + 1 && words[first].text == "*" && words[last].text == "*";
  if (openBrackets == 0 && IsStandInSignRun(words, first, last)) return true;
  if (!hasSign && !GluesCodeToken(words, first, last)) return false;
  return openBrackets == 0 && !onlySlashesBetweenWords && !onlyPercentAfterNumber &&
         !onlyColonsBetweenDigits && !emphasis;
}

void LexicalAnalysisContext::AddGluedCodeRunReadings(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  uint16_t first = 0;
  while (first < count) {
    if (EndsRun(words[first].text) || IsInnerOnlySign(words[first].text)) {
      ++first;
      continue;
    }
    uint16_t last = first;
    while (last + 1 < count && !words[last].followedByBlank && !EndsRun(words[last + 1].text)) {
      ++last;
    }
    const uint16_t next = static_cast<uint16_t>(last + 1);
    while (last > first && IsInnerOnlySign(words[last].text)) --last;
    if (last > first && IsCodeRun(first, last)) {
      // Quotes right around the run are part of its name.
      if (first > 0 && last + 1 < count && words[first - 1].text == SpecialWord::kOpenQuote &&
          !words[first - 1].followedByBlank && !words[last].followedByBlank &&
          words[last + 1].text == SpecialWord::kCloseQuote) {
        --first;
        ++last;
      } else if (last + 1 < count && !words[last].followedByBlank &&
                 words[last + 1].text == SpecialWord::kCloseQuote &&
                 OpensQuoteInside(words, first, last)) {
        // A value quoted inside the name closes with it: "LC_ALL='C'" (grep(1)), "FMT='date'"
        // (date(1)), "mathsize='big'" (eqn(1)).
        ++last;
      }
      // The run is one name.
      AddCodeTextSpan(first, last, recognisedForms);
    }
    first = next;
  }
}
