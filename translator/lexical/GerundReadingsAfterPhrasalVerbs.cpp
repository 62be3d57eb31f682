// A word in "-ing" right after a phrasal verb of the dictionary that takes an object ("give up",
// "end up", "carry on", "put off") is that verb's gerund object: "gives up trying to find a
// minimum length" (a regular expression library's manual), "ended up failing with a segfault"
// (a tracer's changelog), "keep on looking" (a file system tool's notes). Said in Spanish with
// the whole verb: "deja de intentar", "acabó fallando", "seguirá buscando".
// - The particle alone gives way, so that no parse splits the verb from its particle and reads
//   the particle as a preposition of the gerund ("da arriba de intentar") or an adverb after a
//   noun ("los fines ... arriba").
// - The phrasal verb's readings without an object give way to the one with it: "they gave up
//   waiting" is no "se rindieron esperando".
// - A phrasal verb without an object ("carry on matching", a regular expression library's
//   manual) keeps its readings; only the particle's reading as a preposition gives way.
// - The word in "-ing" keeps its gerund reading, save as an adjective before a bare noun or
//   adjective ("clean up existing files"), where the gerund gives way instead.
// - "being" counts as a gerund too: "if it ends up being an issue" (a tool set's changelog), "the
//   code ended up being nicely cleaner" (an awk's changelog), "ends up being a nop" (a TLS
//   library's changelog): "acaba siendo", not "termina arriba de ser".
#include <string_view>

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// The most words before its particle that a phrasal verb of the dictionary has ("look forward
// to").
constexpr uint16_t kMaxWordsBeforeParticle = 2;

bool IsTransitiveVerbSymbol(std::string_view symbol) { return symbol.starts_with("VT"); }
bool IsIntransitiveVerbSymbol(std::string_view symbol) { return symbol.starts_with("VI"); }

bool IsAnySymbol(std::string_view) { return true; }
bool IsParticleSymbol(std::string_view symbol) {
  return IsPrepositionSymbol(symbol) || symbol == "ADV";
}

bool IsGerundOfBe(const FinePOS_EX& reading) {
  const char* name = SymbolNameOf(reading);
  return name != nullptr && std::string_view(name) == "BE" && HasGerundFormCode(reading);
}

}  // namespace

void LexicalAnalysisContext::SettleReadingsOfGerundsAfterPhrasalVerbs() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 2; w < count; ++w) {
    if (!words[w].text.ends_with("ing")) continue;
    if (!HasLexicalReadingWhere(w, IsGerundReading) && !HasLexicalReadingWhere(w, IsGerundOfBe))
      continue;
    const uint16_t particle = static_cast<uint16_t>(w - 1);
    // A particle is an adverb or a preposition alone ("up", "on", "to"); a verb's item that
    // ends at another word, such as the participle of a hyphenated compound
    // ("user-defined encoding"), makes no phrasal verb.
    if (!HasReadingWhere(particle, IsParticleSymbol)) continue;
    // The cell of the phrasal verb that ends at the particle, and whether it takes an object.
    ChartCell* verbCell = nullptr;
    bool transitive = false;
    for (uint16_t extra = 1; extra <= kMaxWordsBeforeParticle && extra <= particle; ++extra) {
      ChartCell& cell = Cell(extra, particle);
      for (uint16_t k = 0; k < cell.ItemCount; ++k) {
        if (!cell.Items[k].IsLexical()) continue;
        const char* name = SymbolNameOf(ReadingOf(cell.Items[k]));
        if (name == nullptr || !IsLexicalVerbSymbol(name)) continue;
        verbCell = &cell;
        transitive = transitive || IsTransitiveVerbSymbol(name);
      }
      if (verbCell != nullptr) break;
    }
    if (verbCell == nullptr) continue;
    if (!transitive) {
      // A verb without an object ("carry on", "come back") may have the gerund beside it as it
      // would any verb phrase; the particle is still no preposition of it.
      DropReadingsWhere(particle, IsPrepositionSymbol);
      continue;
    }
    DropReadingsWhere(particle, IsAnySymbol);
    for (uint16_t k = verbCell->ItemCount; k-- > 0;) {
      if (!verbCell->Items[k].IsLexical()) continue;
      const char* name = SymbolNameOf(ReadingOf(verbCell->Items[k]));
      if (name != nullptr && IsIntransitiveVerbSymbol(name)) verbCell->RemoveItem(k);
    }
    const uint16_t next = static_cast<uint16_t>(w + 1);
    if (next < count && HasReadingWhere(w, IsAdjectiveSymbol) &&
        HasReadingWhere(next, IsNounOrAdjectiveSymbol)) {
      DropLexicalReadingsWhere(w, IsGerundReading);
    } else {
      DropReadingsWhere(w, IsNounOrAdjectiveSymbol);
    }
  }
}
