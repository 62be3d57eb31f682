// An unknown word that is "re" and a form of a verb the dictionary knows ("reapplied", "reorders",
// "reinitialize") says that verb's action done again, as Spanish says it with "re" before a verb
// that begins with a vowel: "are then reapplied" is "se reaplican", "reorder the commits"
// "reordena las confirmaciones", "reinitialize" "reinicializar". Left unknown, the word went out
// in English and its clause lost its verb. The English prefix is taken as "again" only before a
// vowel; before a consonant "re" often starts a word of another make ("recurse", "rebase",
// "reboot"). Before a Spanish verb that begins with a consonant "re" makes other words as often
// as not ("reintroduce": "presentar", not "representar"), and the word stays unknown. (A word
// with a hyphen, "re-open", is read as a hyphenated compound before this.) Real text: "The find
// program reorders tests" (find(1)), "processes are reordered according to their parents"
// (top(1)), "Reopen stdin as /dev/tty" (xargs(1)), "reapplied to the current branch"
// (git-rebase(1)).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/codes/FinePOSCodes.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/IteratorElements.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/PrefixedStems.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

constexpr std::size_t kShortestStem = 3;

// The Spanish prefix of an action done again.
constexpr std::string_view kAgain = "re";

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// The verb form after the prefix ("applied" in "reapplied"), or none when the word is not "re"
// and a lower-case stem that begins with a vowel. A capital R that opens a sentence counts as "r".
std::optional<std::string> StemAfterPrefix(std::string_view word) {
  const std::optional<std::string_view> stem = LowerCaseStemAfter("re", word);
  if (!stem || stem->size() < kShortestStem || !IsVowel(stem->front())) return std::nullopt;
  return std::string(*stem);
}

struct VerbTranslation {
  FinePOS_EX reading;
  std::string infinitive;
};

// The readings of the stem as a transitive or intransitive verb whose first translation is one
// verb that begins with a vowel, each with that verb's infinitive.
std::vector<VerbTranslation> FindVerbTranslations(Dictionary_EX dictionary,
                                                  const std::string& stem) {
  std::vector<VerbTranslation> found;
  for (const Entry_EX& entry : IteratorElements(dictionary.Lookup(stem.c_str()))) {
    if (entry.GetHeadword() != stem) continue;
    for (const FinePOS_EX& reading : IteratorElements(entry.GetRep()->GetFinePOSes())) {
      const std::string_view symbol = SymbolNameOf(reading);
      if (symbol != "VT01" && symbol != "VI01") continue;
      const std::vector<Paraphrase_EX> translations = TranslationsOf(reading);
      if (translations.empty()) continue;
      std::string infinitive = translations.front().GetTranslationInflection(0);
      if (infinitive.empty() || !IsVowel(infinitive.front()) ||
          infinitive.find(' ') != std::string::npos)
        continue;
      found.push_back(VerbTranslation{reading, std::move(infinitive)});
    }
  }
  return found;
}

}  // namespace

void LexicalAnalysisContext::AddRepeatedActionReadings(Dictionary_EX mainDictionary,
                                                       Dictionary_EX unknownWords) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w < count; ++w) {
    const std::string& text = words[w].text;
    if (IsWordCovered(w)) continue;
    const std::optional<std::string> stem = StemAfterPrefix(text);
    if (!stem) continue;
    for (const VerbTranslation& verb : FindVerbTranslations(mainDictionary, *stem)) {
      const char* row = SymbolNameOf(verb.reading) == std::string_view("VT01") ? "trans." : "intr.";
      const Paraphrase_EX made =
          AddRecognisedReading(unknownWords, text, std::string(kAgain) + verb.infinitive, row);
      // The form of the stem ("applied": a past that is also the participle) is the word's.
      const FinePOSCodes codes = verb.reading.GetRep()->GetCodes(verb.reading.GetIndex());
      made.GetFinePOS().GetRep()->SetCodes(made.GetFinePOS().GetIndex(), &codes);
      AddLexicalItem(made.GetFinePOS(), w, 0, false);
    }
  }
}
