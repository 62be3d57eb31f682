// The special-word capabilities that judge a word by the entries a lookup in their dictionary
// finds.
#include "dictionary/lookups/WordListLookups.h"

#include <cstring>
#include <string>
#include <string_view>

#include "core/model/Dictionary_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "core/text/StringUtilities.h"
#include "dictionary/model/EntryRep_EX.h"

namespace {

// Symbols from this code up are anonymous and never a grammatical form.
constexpr int kFirstAnonymousSymbol = 15000;

// Tests for a to z only, so a text that begins with an accented letter, a digit or a mark does not
// count as lower case.
bool BeginsLowerCase(std::string_view text) {
  return !text.empty() && text.front() >= 'a' && text.front() <= 'z';
}

// True when one of the entry's fine parts of speech answers true to flag.
bool AnyFinePOS(const Entry_EX& entry, bool (EntryRep_EX::*flag)(uint32_t)) {
  for (ForwardIterator<FinePOS_EX> fine = entry.GetRep()->GetFinePOSes(); !fine.AtEnd();
       fine.Advance()) {
    const FinePOS_EX current = fine.Current();
    // Calls the flag's accessor through the member pointer on the reading's own rep; the first
    // reading that has the flag settles the answer.
    if ((current.GetRep()->*flag)(current.GetIndex())) return true;
  }
  return false;
}

// True when the first period stands before the first space, or when there is no space: "etc."
// qualifies, but "New St." does not, with its space at 3 and its period at 6.
bool CanUseUpPeriod(std::string_view headword) {
  const std::size_t period = headword.find('.');
  if (period == std::string_view::npos) return false;
  const std::size_t space = headword.find(' ');
  return space == std::string_view::npos || period < space;
}

// Leading spaces are skipped and any later space disqualifies: "U.S." passes and "U.S. Army"
// fails, although CanUseUpPeriod accepts both.
bool IsSingleWordWithPeriods(std::string_view headword) {
  if (headword.find('.') == std::string_view::npos) return false;
  const std::size_t leading = headword.find_first_not_of(' ');
  const std::size_t leadingSpaces = leading == std::string_view::npos ? headword.size() : leading;
  if (leadingSpaces + 1 == headword.size()) return true;
  return headword.find(' ', leadingSpaces) == std::string_view::npos;
}

// The shared body of the five flag-and-shape capabilities.
template <class Qualifies>
bool IsListedByEntries(DictionaryRep_<Entry_EX>* dictionary, const char* word,
                       Qualifies qualifies) {
  // Must come before the string_view is made from word, which is undefined for a null pointer.
  if (word == nullptr) return false;
  const bool lowerCaseWord = BeginsLowerCase(word);
  for (ForwardIterator<Entry_EX> found = Dictionary_EX(dictionary).Lookup(word); !found.AtEnd();
       found.Advance()) {
    const Entry_EX entry = found.Current();
    if (!qualifies(entry)) continue;
    // A word in lower case needs an entry in lower case, so "us" is not listed on the strength of
    // "US". A word that begins otherwise accepts either kind, since its capital may come from its
    // place in the sentence. A refused entry does not end the search.
    if (!lowerCaseWord || BeginsLowerCase(entry.GetHeadword())) return true;
  }
  return false;
}

bool IsGrammaticalFormSymbol(int symbol) {
  // Checks the range before the name is asked for, so negative and anonymous codes never reach
  // GrammarSymbolName.
  if (symbol < 0 || symbol >= kFirstAnonymousSymbol) return false;
  // Codes below the anonymous ones but beyond the name list have no name.
  const char* name = GrammarSymbolName(symbol);
  // The names are compared whole, so a symbol whose name merely begins with "PREP", "ART" or
  // "CONJ" does not count.
  return name != nullptr && (std::strcmp(name, "PREP") == 0 || std::strcmp(name, "ART") == 0 ||
                             std::strcmp(name, "CONJ") == 0);
}

}  // namespace

// Keeps the bare pointer without owning it, as the other lookup classes here do; the dictionary
// must outlive the object.
CannotBeginSentInterface_Lookup::CannotBeginSentInterface_Lookup(
    DictionaryRep_<Entry_EX>* dictionary)
    : dictionary_(dictionary) {}
CannotBeginSentInterface_Lookup::~CannotBeginSentInterface_Lookup() = default;
// One flagged reading is enough, even when other readings of the same entry lack the flag.
bool CannotBeginSentInterface_Lookup::IsListed(const char* word) {
  return IsListedByEntries(dictionary_, word, [](const Entry_EX& entry) {
    return AnyFinePOS(entry, &EntryRep_EX::CannotBeginSent);
  });
}

CannotEndSentInterface_Lookup::CannotEndSentInterface_Lookup(DictionaryRep_<Entry_EX>* dictionary)
    : dictionary_(dictionary) {}
CannotEndSentInterface_Lookup::~CannotEndSentInterface_Lookup() = default;
bool CannotEndSentInterface_Lookup::IsListed(const char* word) {
  return IsListedByEntries(dictionary_, word, [](const Entry_EX& entry) {
    return AnyFinePOS(entry, &EntryRep_EX::CannotEndSent);
  });
}

CannotBeginAndEndSentInterface_Lookup::CannotBeginAndEndSentInterface_Lookup(
    DictionaryRep_<Entry_EX>* dictionary)
    : dictionary_(dictionary) {}
CannotBeginAndEndSentInterface_Lookup::~CannotBeginAndEndSentInterface_Lookup() = default;
// Asks for a flag of its own and does not combine the answers of the two capabilities above.
bool CannotBeginAndEndSentInterface_Lookup::IsListed(const char* word) {
  return IsListedByEntries(dictionary_, word, [](const Entry_EX& entry) {
    return AnyFinePOS(entry, &EntryRep_EX::CannotBeginAndEndSent);
  });
}

CanUseUpPeriodInterface_Lookup::CanUseUpPeriodInterface_Lookup(DictionaryRep_<Entry_EX>* dictionary)
    : dictionary_(dictionary) {}
CanUseUpPeriodInterface_Lookup::~CanUseUpPeriodInterface_Lookup() = default;
// Judges the shape of the headword that was found, not that of word, so the answer rests on how
// the dictionary spells the entry.
bool CanUseUpPeriodInterface_Lookup::IsListed(const char* word) {
  return IsListedByEntries(
      dictionary_, word, [](const Entry_EX& entry) { return CanUseUpPeriod(entry.GetHeadword()); });
}

SingleWordsWithPeriodsInterface_Lookup::SingleWordsWithPeriodsInterface_Lookup(
    DictionaryRep_<Entry_EX>* dictionary)
    : dictionary_(dictionary) {}
SingleWordsWithPeriodsInterface_Lookup::~SingleWordsWithPeriodsInterface_Lookup() = default;
bool SingleWordsWithPeriodsInterface_Lookup::IsListed(const char* word) {
  return IsListedByEntries(dictionary_, word, [](const Entry_EX& entry) {
    return IsSingleWordWithPeriods(entry.GetHeadword());
  });
}

LowerCaseWordsInterface_Lookup::LowerCaseWordsInterface_Lookup(DictionaryRep_<Entry_EX>* dictionary)
    : dictionary_(dictionary) {}
LowerCaseWordsInterface_Lookup::~LowerCaseWordsInterface_Lookup() = default;
// Lowers a copy of word first, so its own capitals do not matter: "The" is looked up as "the" and
// is listed if an entry found begins in lower case. A word whose entries all begin with a capital
// is not listed.
bool LowerCaseWordsInterface_Lookup::IsListed(const char* word) {
  if (word == nullptr) return false;
  std::string lowered(word);
  MakeLowerNarrow(lowered);
  for (ForwardIterator<Entry_EX> found = Dictionary_EX(dictionary_).LookupString(lowered);
       !found.AtEnd(); found.Advance()) {
    if (BeginsLowerCase(found.Current().GetHeadword())) return true;
  }
  return false;
}

GrammaticalFormWordsInterface_Lookup::GrammaticalFormWordsInterface_Lookup(
    DictionaryRep_<Entry_EX>* dictionary)
    : dictionary_(dictionary) {}
GrammaticalFormWordsInterface_Lookup::~GrammaticalFormWordsInterface_Lookup() = default;
// Does its own walk instead of using IsListedByEntries, because the letter case of word and
// headword plays no part here: any reading of any entry found can list the word by its grammar
// symbol.
bool GrammaticalFormWordsInterface_Lookup::IsListed(const char* word) {
  if (word == nullptr) return false;
  for (ForwardIterator<Entry_EX> found = Dictionary_EX(dictionary_).Lookup(word); !found.AtEnd();
       found.Advance()) {
    const Entry_EX entry = found.Current();
    for (ForwardIterator<FinePOS_EX> fine = entry.GetRep()->GetFinePOSes(); !fine.AtEnd();
         fine.Advance()) {
      const FinePOS_EX current = fine.Current();
      if (IsGrammaticalFormSymbol(current.GetRep()->GetGrammarSymbol(current.GetIndex()))) {
        return true;
      }
    }
  }
  return false;
}
