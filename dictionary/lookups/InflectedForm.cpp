// English inflected forms from dictionary CF groups and spelling rules.
#include "dictionary/lookups/InflectedForm.h"

#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/model/DictionaryHandleForwarding.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "core/text/StringUtilities.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/SameFinePOS.h"
#include "dictionary/lookups/StartsWith.h"
#include "platform/UnicodeChar.h"

namespace {

// Where in a reading's first code string the CF letter of a form code stands.
struct FormLetter {
  char letter;
  std::size_t position;
};

// Verb codes five apart share a letter, so 5, 10 and 15 all ask for the '2' at position 1. Codes
// 4, 9 and 14 have no letter, and found stays untouched whenever the result is false.
bool LetterOf(uint32_t formCode, FormLetter& found) {
  switch (formCode) {
    case 3:
      found = {'P', 0};
      return true;
    case 5:
    case 10:
    case 15:
      found = {'2', 1};
      return true;
    case 6:
    case 11:
    case 16:
      found = {'S', 0};
      return true;
    case 7:
    case 12:
    case 17:
      found = {'G', 2};
      return true;
    case 8:
    case 13:
    case 18:
      found = {'D', 3};
      return true;
    default:
      return false;
  }
}

// The start of the grammar symbol names of the readings a form code is looked for in, or null.
const char* ReadingPrefixOf(uint32_t formCode) {
  if (formCode == 3) return "N";
  if ((formCode >= 5 && formCode <= 8) || (formCode >= 10 && formCode <= 13) ||
      (formCode >= 15 && formCode <= 18)) {
    return "V";
  }
  return nullptr;
}

// The vowels of the spelling rules; Y counts as one.
bool IsVowel(char c) {
  switch (platform::ToLowerNarrow(c)) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 'y':
      return true;
    default:
      return false;
  }
}

bool EndsWithAny(std::string_view word, std::initializer_list<std::string_view> suffixes) {
  for (std::string_view suffix : suffixes) {
    if (EndsWith(word, suffix)) return true;
  }
  return false;
}

// Ends with "y" after a letter that is not a vowel.
bool EndsWithConsonantY(std::string_view word) {
  // Reads the byte before the last, so word must have at least two bytes; InflectWordByRule
  // handles shorter words before it gets here.
  return EndsWith(word, "y") && !IsVowel(word[word.size() - 2]);
}

}  // namespace

void MakeInflectedForm(std::string* result, const std::string& word, uint32_t formCode,
                       Dictionary_EX dictionary) {
  if (result == nullptr) throw std::invalid_argument("MakeInflectedForm needs a result string");
  // The form is built apart from *result, and both branches finish reading word before they
  // assign, so result may point to word itself.
  std::string fromDictionary = FindDictionaryInflection(word, formCode, dictionary);
  const bool wordIsPhrase = word.find(' ') != std::string::npos;
  const bool formIsPhrase = fromDictionary.find(' ') != std::string::npos;
  if (!fromDictionary.empty() && formIsPhrase == wordIsPhrase) {
    *result = std::move(fromDictionary);
  } else {
    *result = InflectPhraseByRule(word, formCode);
  }
}

std::string FindDictionaryInflection(const std::string& word, uint32_t formCode,
                                     Dictionary_EX dictionary) {
  // Besides saving a lookup, this keeps word[0] below from standing for no letter.
  if (word.empty()) return std::string();
  const char* readingPrefix = ReadingPrefixOf(formCode);
  if (readingPrefix == nullptr) return std::string();

  std::string best;
  int bestValue = -32768;
  for (ForwardIterator<Entry_EX> entries = dictionary.LookupString(word); !entries.AtEnd();
       entries.Advance()) {
    const Entry_EX entry = entries.Current();
    for (ForwardIterator<FinePOS_EX> readings = entry.GetRep()->GetFinePOSes(); !readings.AtEnd();
         readings.Advance()) {
      const FinePOS_EX reading = readings.Current();
      EntryRep_EX* rep = reading.GetRep();
      const uint32_t fp = reading.GetIndex();
      // A reading whose CF base is another reading is passed over. A word found only as such a
      // member gives "" here, and MakeInflectedForm turns to the spelling rules.
      if (!SameFinePOS(reading, rep->GetCFBase(fp))) continue;
      const char* symbolName = GrammarSymbolName(rep->GetGrammarSymbol(fp));
      if (symbolName == nullptr || !StartsWith(symbolName, readingPrefix)) continue;
      std::string form = FindCFFormByCode(reading, formCode, word);
      if (form.empty()) continue;
      const int value = rep->GetPValue(fp, /*second=*/true);
      if (value <= bestValue) continue;
      // For "Run" the form "ran" becomes "Ran", but for "Go" the form "went" stays as it is,
      // because its first letter is a different one.
      if (platform::ToLowerNarrow(form[0]) == platform::ToLowerNarrow(word[0])) {
        form[0] = platform::IsNarrowUpper(word[0]) ? platform::ToUpperNarrow(form[0])
                                                   : platform::ToLowerNarrow(form[0]);
      }
      best = std::move(form);
      bestValue = value;
    }
  }
  return best;
}

// Walks the members of the CF group and collects the headword of each one whose first code string
// has the wanted letter in place; the number collected then decides how strict the choice is.
std::string FindCFFormByCode(FinePOS_EX reading, uint32_t formCode, const std::string& word) {
  FormLetter wanted{};
  if (!LetterOf(formCode, wanted)) return std::string();

  std::vector<std::string> candidates;
  for (ForwardIterator<FinePOS_EX> members = reading.GetRep()->GetCFs(reading.GetIndex());
       !members.AtEnd(); members.Advance()) {
    const FinePOS_EX member = members.Current();
    const FinePOSCodes codes = member.GetRep()->GetCodes(member.GetIndex());
    const std::string_view code = codes.Get(0);
    // The length test comes first because a code string may be too short to have the wanted
    // position.
    if (code.size() > wanted.position && code[wanted.position] == wanted.letter) {
      candidates.push_back(ReadHeadword(*member.GetRep()));
    }
  }
  if (candidates.empty()) return std::string();
  // A single candidate is taken whatever its length, so "ran" can serve for "run" although it is
  // no longer than the word.
  if (candidates.size() == 1) return candidates.front();
  const std::string* longest = &candidates.front();
  for (const std::string& candidate : candidates) {
    if (candidate.size() > longest->size()) longest = &candidate;
  }
  // With "dreamt" and "dreamed" for "dream", the longer "dreamed" wins. If even the longest does
  // not exceed word in length, the choice counts as undecided and gives "".
  return longest->size() > word.size() ? *longest : std::string();
}

std::string InflectPhraseByRule(const std::string& word, uint32_t formCode) {
  // A plural applies to the whole text, so "prime number" becomes "prime numbers". A verb code
  // changes the first part only: "look up" with code 7 splits after "look" and gives "looking up".
  if (formCode < 4 || formCode > 18) return InflectWordByRule(word, formCode);
  std::size_t split = 0;
  while (split < word.size() && !platform::IsNarrowSpace(word[split])) ++split;
  return InflectWordByRule(word.substr(0, split), formCode) + word.substr(split);
}

std::string InflectWordByRule(const std::string& word, uint32_t formCode) {
  // Trailing white space has to go first, or the suffix tests would look at the blank and the
  // ending would be added after it.
  std::string w = TrimRightNarrow(word);
  switch (formCode) {
    case 3:
    case 6:
      // One-byte and empty words skip the suffix tests, as EndsWithConsonantY needs two bytes.
      if (w.size() < 2) return w + "s";
      if (EndsWithAny(w, {"s", "sh", "ch", "o", "x", "z"})) return w + "es";
      // The "y" is dropped only after a consonant: "city" gives "cities", while "day" gives
      // "days".
      if (EndsWithConsonantY(w)) return w.substr(0, w.size() - 1) + "ies";
      return w + "s";
    case 5:
    case 8:
      if (w.size() < 2) return w + "ed";
      // A final "e" needs only a "d", as in "baked"; the next test turns "carry" into "carried".
      if (EndsWith(w, "e")) return w + "d";
      if (EndsWithConsonantY(w)) return w.substr(0, w.size() - 1) + "ied";
      return w + "ed";
    case 7:
      if (w.size() < 2) return w + "ing";
      // "make" loses its "e" and gives "making", but "see" keeps both and gives "seeing".
      if (EndsWith(w, "e") && !EndsWith(w, "ee")) return w.substr(0, w.size() - 1) + "ing";
      return w + "ing";
    case 23:
      return "more " + w;
    case 24:
      return "most " + w;
    default:
      return w;
  }
}
