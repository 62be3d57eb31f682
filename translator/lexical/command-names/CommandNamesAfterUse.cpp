// A command named by its verb as the object of "use", "run" or "invoke": "If you use locate, you
// should run the included `updatedb' script" (findutils README), "you can use compress or gzip"
// (a compressor's manual), "run configure with --prefix" (an install note), "invoke find with
// -print" (a changelog). These verbs take a noun or "to" and an infinitive, never a bare verb, so
// a lower-case word right after them that the dictionaries read only as a verb, in its bare form,
// names the command, kept as written. A word after them may begin a longer object ("use sort
// order"), so the word after the name must show the object has ended: a mark, a conjunction, a
// preposition, "to" or an adverb. "Use make to build it", "Compress the file" and "To locate a
// file" keep their verbs: no such verb stands before them. Nor does a noun "use" after an
// article, an adjective or a preposition ("Files created for local use remain on the disk").
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// The verbs whose object names the command used.
bool TakesCommandObject(std::string_view word) {
  static constexpr std::string_view kVerbs[] = {"use",     "uses",    "using",  "used",
                                                "run",     "runs",    "ran",    "running",
                                                "invoke",  "invokes", "invoked", "invoking"};
  return EqualsAnyNoCaseAscii(word, kVerbs);
}

// The words after a verb's object that show the object has ended.
bool ClosesObjectSymbol(std::string_view symbol) {
  return IsPhraseEndMarkSymbol(symbol) || IsPrepositionSymbol(symbol) || symbol == "CONJ" ||
         symbol == "OR" || symbol == "ADV" || symbol == "TO";
}

// The words before "use" that make it the noun ("for local use", "the use", "in use").
bool MakesNounOfNextSymbol(std::string_view symbol) {
  return IsDeterminerSymbol(symbol) || IsAdjectiveSymbol(symbol) || IsPrepositionSymbol(symbol);
}

}  // namespace

void LexicalAnalysisContext::AddCommandNameReadingsAfterUse(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    const uint16_t before = static_cast<uint16_t>(w - 1);
    const uint16_t after = static_cast<uint16_t>(w + 1);
    if (!BeginsWithAsciiLowerCase(words[w].text) || words[w].hyphenStarts != 0 ||
        words[w].hyphenEnds != 0 || !ReadsOnlyAsVerb(w) || !HasBaseVerbReading(w) ||
        !TakesCommandObject(words[before].text) ||
        !HasReadingWhere(before, IsLexicalVerbSymbol) || !ReadsOnlyAs(after, ClosesObjectSymbol) ||
        (before > 0 && HasReadingWhere(before - 1, MakesNounOfNextSymbol))) {
      continue;
    }
    DropReadingsWhere(w, IsAnySymbolButNoun);
    AddCommandNameReading(w, recognisedForms);
  }
}
