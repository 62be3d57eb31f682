// An unknown word that is "un" and the past participle of a verb the dictionary knows
// ("unmerged", "untested", "unverified") says that the verb's action has not been done to the
// thing, as Spanish says it with "sin" and the verb's infinitive: "unmerged paths" is "rutas sin
// fusionar", "unverified information" "información sin verificar". The words say a state, so the
// reading is an adjective; "sin" and an infinitive do not agree, so all four forms are the same.
// Left unknown, the word went out in English and often broke its sentence. Only a stem in "-ed" is
// taken: "under", "unless", "united" and "unit" have no verb after "un". A word the dictionary
// knows keeps its own reading ("unmounted", the past of "unmount"). Real text: "Omit diff
// output for unmerged entries" (git-diff(1)), "it returns cached unverified information"
// (blkid(8)), "Make brig unsupported on untested architectures" (gcc's changelog), "Add warning
// when ignoring entries for unencrypted protocols" (apt's changelog).
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/codes/FinePOSCodes.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/IteratorElements.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/PrefixedStems.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// "merged" is the shortest stem taken; "used" and "owed" are too short to be sure of.
constexpr std::size_t kShortestStem = 5;

// The Spanish word that says an action is not done.
constexpr std::string_view kWithout = "sin ";

// An adjective said with estar: "the path is unmerged" is "la ruta está sin fusionar".
constexpr std::string_view kStateAdjectiveCode = "A3_B0__E";

// The participle after the prefix ("merged" in "unmerged"), or none when the word is not "un"
// and a lower-case stem in "-ed". A capital U that opens a sentence counts as "u".
std::optional<std::string> StemAfterPrefix(std::string_view word) {
  const std::optional<std::string_view> stem = LowerCaseStemAfter("un", word);
  if (!stem || stem->size() < kShortestStem || !stem->ends_with("ed")) return std::nullopt;
  return std::string(*stem);
}

// The infinitive of the first translation of the stem read as a past or a participle of a
// transitive verb, or none.
std::optional<std::string> FindParticipleInfinitive(Dictionary_EX dictionary,
                                                    const std::string& stem) {
  for (const Entry_EX& entry : IteratorElements(dictionary.Lookup(stem.c_str()))) {
    if (entry.GetHeadword() != stem) continue;
    for (const FinePOS_EX& reading : IteratorElements(entry.GetRep()->GetFinePOSes())) {
      if (SymbolNameOf(reading) != std::string_view("VT01")) continue;
      const char form = FormCodeOf(reading);
      if (form != 'C' && form != '0') continue;
      const std::vector<Paraphrase_EX> translations = TranslationsOf(reading);
      if (translations.empty()) continue;
      std::string infinitive = translations.front().GetTranslationInflection(0);
      if (infinitive.empty() || !infinitive.ends_with('r')) continue;
      return infinitive;
    }
  }
  return std::nullopt;
}

}  // namespace

void LexicalAnalysisContext::AddNotDoneParticipleReadings(Dictionary_EX mainDictionary,
                                                          Dictionary_EX unknownWords) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w < count; ++w) {
    const std::string& text = words[w].text;
    if (IsWordCovered(w)) continue;
    const std::optional<std::string> stem = StemAfterPrefix(text);
    if (!stem) continue;
    const std::optional<std::string> infinitive = FindParticipleInfinitive(mainDictionary, *stem);
    if (!infinitive) continue;
    const std::string said = std::string(kWithout) + *infinitive;
    const Paraphrase_EX made = AddRecognisedReading(unknownWords, text, said, "adj.");
    EntryRep_EX& rep = *made.GetFinePOS().GetRep();
    for (uint32_t key = 1; key < 4; ++key) rep.SetTranslationInflection(made.GetIndex(), key, said);
    rep.SetTranslationCode(made.GetIndex(), std::string(kStateAdjectiveCode));
    AddLexicalItem(made.GetFinePOS(), w, 0, false);
  }
}
