// An option, a path or a number that opens a clause and stands alone before a word in "-s" is
// the clause's subject, and the word its verb: "For example, -M90% means Git should consider a
// delete/add pair to be a rename" (git-diff(1)), "1 means you believe the key is owned by the
// person who claims to own it" (gpg(1)), "In the initrd[2], /etc/initrd-release plays the same
// role as os-release in the main system" (os-release(5)). Such a subject names one thing,
// written as it is typed, and does not begin a compound with a plural noun after it: read as the
// noun ("Los medios -M90%", "1 medios"), the word left the clause without its verb.
// A finite verb after the word leaves it a noun ("--all options are accepted", "2 files were
// changed"), and so do a mark that ends the phrase (a count in a list: "2 files.") and a
// preposition or "to", after which a noun is as likely ("*.conf files in the directory", "8
// numbers to select a color").
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/lexical/verb-agreement/ClauseOpenings.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool JoinsPhrases(std::string_view word) {
  return EqualsNoCaseAscii(word, "and") || EqualsNoCaseAscii(word, "or");
}

bool IsColonSymbol(std::string_view symbol) { return symbol == "COLON"; }

bool IsOptionOrNumberSymbol(std::string_view symbol) {
  return symbol == "IDENTIFIER" || symbol == "DECINUMBER";
}

}  // namespace

uint16_t LexicalAnalysisContext::FirstWordOfOptionOrNumberBefore(uint16_t word) const {
  // An option or a path may be read as one item of several words ("-M90 %").
  const auto last = static_cast<uint16_t>(word - 1);
  for (uint16_t extra = 0; extra <= last && extra < ItemExtraLimit(); ++extra) {
    const ChartCell& cell = Cell(extra, last);
    bool only = false;
    for (uint16_t k = 0; k < cell.ItemCount; ++k) {
      if (!cell.Items[k].IsLexical()) continue;
      const char* name = SymbolNameOf(ReadingOf(cell.Items[k]));
      only = name != nullptr && IsOptionOrNumberSymbol(name);
      if (!only) break;
    }
    if (only) return static_cast<uint16_t>(last - extra);
  }
  return word;
}

void LexicalAnalysisContext::DropNounReadingsOfVerbsAfterOptionsAndNumbers() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    if (!words[w].text.ends_with('s') || !HasThirdPersonPresentReading(w, false)) continue;
    if (!HasNounReading(w)) continue;
    const uint16_t subject = FirstWordOfOptionOrNumberBefore(w);
    if (subject == w) continue;
    if (subject > 0 && !OpensClause(words[subject - 1].text) &&
        !ReadsOnlyAs(static_cast<uint16_t>(subject - 1), IsMarkBeforeClause)) {
      continue;
    }
    // After "and" or "or" the option may be one more noun of a list ("the limits.conf file and
    // *.conf files in the directory").
    if (subject > 0 && JoinsPhrases(words[subject - 1].text)) continue;
    // After a colon the option is more often a value that names the noun after it
    // ("Content-Type: application/metalink4+xml files download").
    if (subject > 0 && ReadsOnlyAs(static_cast<uint16_t>(subject - 1), IsColonSymbol)) continue;
    const auto after = static_cast<uint16_t>(w + 1);
    if (ReadsOnlyAs(after, IsPhraseEndMarkSymbol) || HasFiniteVerbReading(after)) continue;
    if (HasReadingWhere(after, IsPrepositionSymbol) ||
        HasReadingWhere(after, IsInfinitiveMarkSymbol))
      continue;
    DropNounReadingsOf(w);
  }
}
