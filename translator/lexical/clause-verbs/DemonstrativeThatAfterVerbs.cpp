// A word that is a noun and a bare verb, after a verb and "that", is the noun of the demonstrative
// "that": "to show units whose names match that pattern" (systemctl(1)), "you can then use the
// -F option to fix that archive" (zip(1)), "you may remove that term" (GPL-3). A relative "that"
// whose verb is bare needs a plural noun or a pronoun before it ("units that run"), and a clause
// after "that" needs its subject before its verb, so there the bare verb cannot stand; read as
// one it makes the noun a relative clause without its noun ("eliminar que denomina"). A verb
// that takes a bare verb after its object ("let that happen", "make that work") keeps it.
#include <array>
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Verbs whose object a bare verb follows.
constexpr std::array<std::string_view, 17> kVerbsBeforeObjectAndBareVerb = {
    "let",   "lets", "make", "makes", "made",  "have", "has",   "had",  "help",
    "helps", "see",  "sees", "saw",   "watch", "hear", "hears", "heard"};

bool IsPronounSymbol(std::string_view symbol) { return symbol == "PRN"; }

// What stands right before a verb and no noun: a subject pronoun, "to" or a modal.
bool OpensVerbPhrase(std::string_view symbol) {
  return IsPronounSymbol(symbol) || IsInfinitiveMarkSymbol(symbol) || symbol.starts_with("AUX");
}

bool IsVerbSymbol(std::string_view symbol) { return IsLexicalVerbSymbol(symbol); }

bool IsPluralNounReading(const FinePOS_EX& reading) {
  return CategoryValueOf(reading) == kNounCategoryValue && FormCodeOf(reading) == 'P';
}

}  // namespace

void LexicalAnalysisContext::DropBareVerbReadingsAfterDemonstrativeThat() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    if (!EqualsNoCaseAscii(words[w].text, "that")) continue;
    const uint16_t verb = static_cast<uint16_t>(w - 1);
    const uint16_t next = static_cast<uint16_t>(w + 1);
    if (!HasReadingWhere(verb, IsVerbSymbol)) continue;
    // A word that is a noun too is a verb only after its subject pronoun, "to" or a modal: a noun
    // there may be the relative clause's ("Basically there are extensions to each directory" /
    // "record that supply all of the additional information", mount(8)).
    const bool verbBySubject =
        verb > 0 && HasReadingWhere(static_cast<uint16_t>(verb - 1), OpensVerbPhrase);
    if (HasNounReading(verb) && !verbBySubject) continue;
    // A plural noun, or a word in "-s" that may be one, can be the relative clause's noun.
    if (HasReadingWhere(verb, IsPronounSymbol) ||
        HasLexicalReadingWhere(verb, IsPluralNounReading) ||
        (words[verb].text.ends_with('s') && HasNounReading(verb))) {
      continue;
    }
    if (EqualsAnyNoCaseAscii(words[verb].text, kVerbsBeforeObjectAndBareVerb)) continue;
    if (!HasNounReading(next) || !HasLexicalReadingWhere(next, IsBaseVerbReading)) continue;
    DropLexicalReadingsWhere(next, IsBaseVerbReading);
  }
}
