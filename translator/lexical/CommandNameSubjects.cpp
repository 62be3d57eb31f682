// A sentence that opens with a lower-case word which the dictionaries know only as a verb or an
// adjective, followed by a verb in the third person singular, names a program or a subcommand in
// that first word: "clean clears out the local repository" (apt-get(8)), "install is followed by
// one or more packages" (apt-get(8)), "zsoelim is always run as the very first preprocessor"
// (man(1)), "apt is the main command-line package manager" (apt README). Prose capitalises its
// first word, and a command ("clean the files") takes no finite verb after its verb, so the word
// also reads as a name kept as written. The verb after it must not be a noun too ("remove files
// ..." is a help line's command), and a word the dictionaries know as a noun ("check is a
// diagnostic tool") is left to its noun reading.
#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "core/text/WideNarrow.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool BeginsWithAsciiLowerCase(std::string_view text) {
  return !text.empty() && text.front() >= 'a' && text.front() <= 'z';
}

// The auxiliaries and modals that agree with a third person singular subject; the lexicon gives
// them symbols of their own, without the person mark of other verbs.
bool IsThirdPersonAuxiliary(std::string_view word) {
  for (const std::string_view auxiliary :
       {"is", "was", "has", "does", "will", "can", "may", "must", "should", "would", "could",
        "might", "cannot"}) {
    if (word == auxiliary) return true;
  }
  return false;
}

bool IsVerbOrAdjectiveSymbol(std::string_view symbol) {
  return symbol.starts_with("VT") || symbol.starts_with("VI") || symbol.starts_with("ADJ");
}

}  // namespace

void LexicalAnalysisContext::AddCommandNameSubjectReadings(Dictionary_EX recognisedForms) {
  if (WordCount() < 3) return;
  const std::vector<SentenceWord>& words = State->words;
  if (!BeginsWithAsciiLowerCase(words[0].text) || words[0].hyphenStarts != 0) return;
  if (!IsWordCovered(0) || HasNounReading(0) || !HasReadingWhere(0, IsVerbOrAdjectiveSymbol)) {
    return;
  }
  const bool finiteVerbAfter =
      IsThirdPersonAuxiliary(words[1].text) || (HasThirdPersonPresentReading(1, false) && !HasNounReading(1));
  if (!finiteVerbAfter) return;
  const std::string name = WideToNarrowString(State->BracedSourceText(0, 0).c_str());
  AddWordReading(0, recognisedForms, name, "N_CODE_TEXT");
}
