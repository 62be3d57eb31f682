// An unknown word that is the comparative or the superlative of an adjective the dictionary knows
// ("trickier", "safer", "stricter", "safest", "widest") reads as that adjective said with "más":
// "trickier stuff" is "material más delicado". Left unknown, it went out in English.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/codes/FinePOSCodes.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/IteratorElements.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

constexpr std::size_t kShortestComparative = 5;

// "más " in the dictionary's narrow character set (code page 1252).
constexpr std::string_view kMore = "m\xE1s ";

bool IsLowerAsciiWord(std::string_view text) {
  for (const char c : text) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// The adjectives the word may be the "-er" or "-est" form of, by the spelling rules: "trickier"
// from "tricky", "safer" from "safe", "stricter" from "strict", "bigger" from "big".
std::vector<std::string> BaseFormsOf(std::string_view word) {
  std::vector<std::string> bases;
  for (const std::string_view ending : {std::string_view("er"), std::string_view("est")}) {
    if (!word.ends_with(ending)) continue;
    const std::string stem(word.substr(0, word.size() - ending.size()));
    if (stem.size() < 2) continue;
    if (stem.back() == 'i') {
      bases.push_back(stem.substr(0, stem.size() - 1) + "y");
      continue;
    }
    bases.push_back(stem + "e");
    bases.push_back(stem);
    const char last = stem.back();
    if (stem.size() >= 3 && last == stem[stem.size() - 2] && !IsVowel(last)) {
      bases.push_back(stem.substr(0, stem.size() - 1));
    }
  }
  return bases;
}

struct AdjectiveTranslation {
  FinePOS_EX reading;
  Paraphrase_EX translation;
};

// The first adjective reading of the base that has a translation, or none.
std::optional<AdjectiveTranslation> FindAdjectiveTranslation(Dictionary_EX dictionary,
                                                             const std::string& base) {
  for (const Entry_EX& entry : IteratorElements(dictionary.Lookup(base.c_str()))) {
    if (entry.GetHeadword() != base) continue;
    for (const FinePOS_EX& reading : IteratorElements(entry.GetRep()->GetFinePOSes())) {
      if (SymbolNameOf(reading) != std::string_view("ADJ")) continue;
      const std::vector<Paraphrase_EX> paraphrases =
          IteratorElements(reading.GetRep()->GetParaphrases(reading.GetIndex()));
      if (paraphrases.empty()) continue;
      return AdjectiveTranslation{reading, paraphrases.front()};
    }
  }
  return std::nullopt;
}

}  // namespace

void LexicalAnalysisContext::AddComparativeReadings(Dictionary_EX mainDictionary,
                                                    Dictionary_EX unknownWords) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w < count; ++w) {
    const std::string& text = words[w].text;
    if (text.size() < kShortestComparative || !IsLowerAsciiWord(text) || IsWordCovered(w)) {
      continue;
    }
    for (const std::string& base : BaseFormsOf(text)) {
      const std::optional<AdjectiveTranslation> found =
          FindAdjectiveTranslation(mainDictionary, base);
      if (!found) continue;
      const FinePOS_EX& adjective = found->reading;
      const Paraphrase_EX& translation = found->translation;
      const std::string masculine = translation.GetTranslationInflection(0);
      if (masculine.empty()) continue;
      const Paraphrase_EX made =
          AddRecognisedReading(unknownWords, text, std::string(kMore) + masculine, "adj.");
      EntryRep_EX& rep = *made.GetFinePOS().GetRep();
      const FinePOSCodes codes = adjective.GetRep()->GetCodes(adjective.GetIndex());
      rep.SetCodes(made.GetFinePOS().GetIndex(), &codes);
      for (uint32_t key = 1; key < 4; ++key) {
        const std::string form = translation.GetTranslationInflection(key);
        if (!form.empty()) {
          rep.SetTranslationInflection(made.GetIndex(), key, std::string(kMore) + form);
        }
      }
      AddLexicalItem(made.GetFinePOS(), w, 0, false);
      break;
    }
  }
}
