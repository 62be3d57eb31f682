// A one-letter option and the word after it that is its value are one piece of code, kept as
// written and in their order, never a noun compound ("remontaje -o" for "-o remount"):
//   "change mount options recursively (for example with -o rbind,ro)." (mount(8))
//   "Identical to -o pid,format,state,tname,time,command or ..." (ps(1))
//   "dselect disk methods mount with -o nosuid,nodev." (dpkg changelog)
// The word is the value where values are joined by commas without a blank, or where a word the
// dictionary lacks ("ro") or a bare verb ("remount", "sync") is followed by nothing prose could go
// on with: the end of a phrase, "and", "or" or the finite verb of the clause ("if -o remount is
// specified"). Prose keeps its words: a verb in "-s" or the past ("-v prints more"), a noun the
// option qualifies ("the -f option is", "a -o/-a conjunction"), a function word ("-l and -s").
#include <string_view>
#include <vector>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }

// "-o", "-t", "-O": a dash and one letter.
bool IsOneLetterOption(std::string_view text) {
  return text.size() == 2 && text[0] == '-' &&
         (IsSmallLetter(text[1]) || (text[1] >= 'A' && text[1] <= 'Z'));
}

// A word a value may be: small letters, digits and underscores, a small letter first.
bool IsValueWord(std::string_view text) {
  if (text.empty() || !IsSmallLetter(text.front())) return false;
  for (const char c : text) {
    if (!IsSmallLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// The nouns that name what comes before them, or the kind of thing it selects: "the -f option",
// "-Q flag", "the SCO compress -H format", "the -s spelling".
bool NamesTheOption(std::string_view text) {
  static constexpr std::string_view kNouns[] = {
      "option",    "options",   "flag",       "flags",   "switch",   "switches", "argument",
      "arguments", "parameter", "parameters", "command", "commands", "format",   "formats",
      "mode",      "modes",     "style",      "form",    "spelling", "syntax"};
  return EqualsAnyNoCaseAscii(text, kNouns);
}

bool IsAndOr(std::string_view text) { return text == "and" || text == "or"; }

// A mark that ends a phrase, or the parenthesis that opens an aside after it.
bool EndsOrOpensAside(std::string_view symbol) {
  return IsPhraseEndMarkSymbol(symbol) || symbol == "OPENPAREN";
}

bool IsPastOrThirdPersonForm(const FinePOS_EX& reading) {
  const char* symbol = SymbolNameOf(reading);
  const char form = FormCodeOf(reading);
  return symbol != nullptr && IsLexicalVerbSymbol(symbol) && (form == 'C' || form == 'S');
}

}  // namespace

void LexicalAnalysisContext::AddOptionValueReadings(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w + 1 < count; ++w) {
    if (!IsOneLetterOption(words[w].text) || !words[w].followedByBlank) continue;
    const uint16_t value = static_cast<uint16_t>(w + 1);
    if (!IsValueWord(words[value].text)) continue;
    // Values joined by commas without a blank: "remount,bind,ro".
    uint16_t last = value;
    while (last + 2 < count && !words[last].followedByBlank && words[last + 1].text == "," &&
           !words[last + 1].followedByBlank && IsValueWord(words[last + 2].text)) {
      last = static_cast<uint16_t>(last + 2);
    }
    if (last == value) {
      if (NamesTheOption(words[value].text) || IsAndOr(words[value].text) ||
          !(HasBaseVerbReading(value) ||
            (words[value].wordFlags & kDictionaryHasLowerCaseFlag) == 0) ||
          HasReadingWhere(value, IsPrepositionSymbol) ||
          HasReadingWhere(value, IsDeterminerSymbol) ||
          HasLexicalReadingWhere(value, IsPastOrThirdPersonForm)) {
        continue;
      }
      // Only an end, an aside, "and", "or" or a finite verb may follow a value in prose.
      const uint16_t next = static_cast<uint16_t>(value + 1);
      if (next < count && !IsAndOr(words[next].text) && !HasReadingWhere(next, EndsOrOpensAside) &&
          !OnlyClauseEndsFrom(next) && !(HasFiniteVerbReading(next) && !HasNounReading(next))) {
        continue;
      }
    }
    AddCodeTextSpan(w, last, recognisedForms);
    w = last;
  }
}
