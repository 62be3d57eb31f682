// A command named by its verb beside another program's name in a list: "find and xargs comply
// with POSIX 1003.2" (findutils README), "This package contains the GNU find, xargs, and locate
// programs" (findutils README), "If find or xargs cannot write to stdout" (findutils NEWS). Verbs
// are joined to verbs, and names to names, so a lower-case word that the dictionaries read only as
// a verb, in its bare form, joined by "and" or "or" to a program's name (one the lexicon keeps as
// written, or one named earlier), is a name too. "find and replace" and "read or write" join two
// verbs and stay verbs, as does a verb beside a word no dictionary knows, which may be a verb too.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "dictionary/rulesets/AffixEntryAcceptorRep.h"
#include "dictionary/unknown/SurfaceFormTranslation.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// A comma alone may end a phrase before a command ("problems with curl, submit an issue"), so
// only "and" and "or" join a name to a list, with or without a comma before them.
bool JoinsListMembers(std::string_view word) {
  static constexpr std::string_view kJoins[] = {"and", "or"};
  return EqualsAnyNoCaseAscii(word, kJoins);
}

bool IsIdentifierSymbol(std::string_view symbol) { return symbol == "IDENTIFIER"; }
bool IsNounOrIdentifierSymbol(std::string_view symbol) {
  return symbol == "N" || IsIdentifierSymbol(symbol);
}
bool IsAnySymbolButIdentifier(std::string_view symbol) { return !IsIdentifierSymbol(symbol); }

}  // namespace

void LexicalAnalysisContext::AddCommandNameReadingsInLists(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  const auto isCandidate = [&](uint16_t w) {
    return BeginsWithAsciiLowerCase(words[w].text) && words[w].hyphenStarts == 0 &&
           words[w].hyphenEnds == 0 && ReadsOnlyAsVerb(w) && HasBaseVerbReading(w);
  };
  // A name the lexicon keeps as written translates only to the word itself; a noun that Spanish
  // spells as English does ("auto") is a word of the language.
  const auto keptAsWritten = [&](uint16_t w) {
    const ChartCell& cell = Cell(0, w);
    bool kept = false;
    for (uint16_t k = 0; k < cell.ItemCount; ++k) {
      if (!cell.Items[k].IsLexical()) continue;
      for (const Paraphrase_EX& translation : TranslationsOf(ReadingOf(cell.Items[k]))) {
        if (!GetFinePOSTranslation(translation).starts_with(kUseSurfaceFormTranslation)) {
          return false;
        }
        kept = true;
      }
    }
    return kept;
  };
  const auto isProgramName = [&](uint16_t w) {
    return BeginsWithAsciiLowerCase(words[w].text) && words[w].hyphenStarts == 0 &&
           words[w].hyphenEnds == 0 &&
           (HasReadingWhere(w, IsIdentifierSymbol) ||
            (ReadsOnlyAs(w, IsNounOrIdentifierSymbol) && keptAsWritten(w)));
  };
  // The member beside w across its joining words ("," and "and" together count as one join);
  // count when there is none.
  const auto memberAfter = [&](uint16_t w) -> uint16_t {
    uint16_t m = static_cast<uint16_t>(w + 1);
    if (m < count && words[m].text == ",") ++m;
    if (m >= count || !JoinsListMembers(words[m].text)) return count;
    return m + 1 < count ? static_cast<uint16_t>(m + 1) : count;
  };
  const auto memberBefore = [&](uint16_t w) -> uint16_t {
    if (w < 2 || !JoinsListMembers(words[w - 1].text)) return count;
    uint16_t m = static_cast<uint16_t>(w - 2);
    if (words[m].text == "," && m > 0) --m;
    return m;
  };
  // A name found in a list may make the next member a name, so the list is walked until nothing
  // changes; every pass names one more word or ends the loop.
  for (bool changed = true; changed;) {
    changed = false;
    for (uint16_t w = 0; w < count; ++w) {
      if (!isCandidate(w)) continue;
      const uint16_t after = memberAfter(w);
      const uint16_t before = memberBefore(w);
      if ((after < count && isProgramName(after)) || (before < count && isProgramName(before))) {
        DropReadingsWhere(w, IsAnySymbolButIdentifier);
        AddCommandNameReading(w, recognisedForms);
        changed = true;
      }
    }
  }
}
