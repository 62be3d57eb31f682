// "make sure" before a noun phrase opens a clause with its own subject: "to make sure the
// software is free for all its users" (GPL-2), "to make sure it remains free software" (GPL-3),
// "Make sure the certificate is issued to the host" (a runtime's manual), "Make sure a minus is
// used, not a hyphen" (a typesetter's notes). "make sure" takes no object of its own, so its
// reading with an object (kept for "make sure that ...") would read the subject for that object
// and leave the rest a clause without "que" ("asegurarse de el software sea libre"). Here only
// the reading of the verb before a clause stays, and "sure" loses its readings alone, which
// "make" would take for what the noun phrase is made ("hacer seguro el archivo").
#include <array>
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

constexpr std::array<std::string_view, 4> kFormsOfMake = {"make", "makes", "made", "making"};

bool IsObjectVerbSymbol(std::string_view symbol) { return symbol == "VT01"; }

// "sure" read alone: "make" would take it for what something is made ("hacer seguro").
bool IsSureAlone(std::string_view symbol) { return IsAdjectiveSymbol(symbol) || symbol == "ADV"; }

// A word that can open the subject of a clause; "that" opens the clause itself.
bool OpensSubjectReading(std::string_view symbol) {
  return IsDeterminerSymbol(symbol) || IsNounSymbol(symbol) || symbol == "PRN";
}

}  // namespace

void LexicalAnalysisContext::DropObjectReadingsOfMakeSureBeforeClauses() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    if (!EqualsNoCaseAscii(words[w].text, "sure")) continue;
    if (!EqualsAnyNoCaseAscii(words[w - 1].text, kFormsOfMake)) continue;
    const uint16_t next = static_cast<uint16_t>(w + 1);
    if (EqualsNoCaseAscii(words[next].text, "that")) continue;
    if (!HasReadingWhere(next, OpensSubjectReading)) continue;
    ChartCell& cell = Cell(1, w);
    bool clauseReading = false;
    for (uint16_t k = 0; k < cell.ItemCount; ++k) {
      if (!cell.Items[k].IsLexical()) continue;
      const char* name = SymbolNameOf(ReadingOf(cell.Items[k]));
      if (name != nullptr && std::string_view(name) == "VT16") clauseReading = true;
    }
    if (!clauseReading) continue;
    for (uint16_t k = cell.ItemCount; k-- > 0;) {
      if (!cell.Items[k].IsLexical()) continue;
      const char* name = SymbolNameOf(ReadingOf(cell.Items[k]));
      if (name != nullptr && IsObjectVerbSymbol(name)) cell.RemoveItem(k);
    }
    DropReadingsWhere(w, IsSureAlone);
  }
}
