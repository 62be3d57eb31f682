// The special-word capabilities that answer through their owner's lookup.
#include "dictionary/SpecialWordLookups.h"

#include <cstring>
#include <string_view>

#include "core/CapabilityNames.h"
#include "core/Dictionary_EX.h"
#include "core/FinePOS_EX.h"
#include "core/GrammarSymbolNames.h"
#include "core/StringUtilities.h"
#include "dictionary/EntryRep_EX.h"

namespace {

// Answers yes-or-no questions about a word by looking it up in the owning dictionary and testing
// the entries found, so no separate word lists are kept here. Some questions are settled by flags
// or grammar symbols of an entry's fine parts of speech, others by the spelling of its headword.
// The factory at the end maps a capability name to the object that answers it, and each question
// makes its own handle on the owner and runs a fresh lookup.
bool BeginsWithSmallLetter(std::string_view text) {
  return !text.empty() && text[0] >= 'a' && text[0] <= 'z';
}

// Looks the word up through a handle on the owner (no callback; 256 characters or more find
// nothing) and answers true at the first entry that satisfies qualifies and, for a word that
// begins with a letter a-z, has a headword that begins with one too.
template <class Predicate>
bool AnyEntryQualifies(DictionaryRep_<Entry_EX>* owner, const char* word, Predicate qualifies) {
  // Must come before the call below, which builds a string_view and would read through the null
  // pointer.
  if (word == nullptr) return false;
  const bool smallWord = BeginsWithSmallLetter(word);
  const Dictionary_EX dictionary(owner);
  for (ForwardIterator<Entry_EX> found = dictionary.Lookup(word); !found.AtEnd();
       found.Advance()) {
    const Entry_EX entry = found.Current();
    if (!qualifies(entry)) continue;
    // An entry with the headword "May" does not count for the word "may", but for "May" a headword
    // in either case will do. The search goes on after a mismatch, since a later entry may still
    // fit.
    if (!smallWord || BeginsWithSmallLetter(entry.GetHeadword())) return true;
  }
  return false;
}

// True when flag holds for one of the entry's fine parts of speech.
template <class Flag>
bool AnyFinePOS(const Entry_EX& entry, Flag flag) {
  // One matching fine part of speech is enough; an entry without any gives false.
  for (ForwardIterator<FinePOS_EX> fine = entry.GetRep()->GetFinePOSes(); !fine.AtEnd();
       fine.Advance()) {
    const FinePOS_EX current = fine.Current();
    if (flag(*current.GetRep(), current.GetIndex())) return true;
  }
  return false;
}

// True when a period stands before the first space, that is, in the first word: "etc." and "U.S.
// dollar" (period at 1, space at 4) pass, "vice pres." (period at 9, space at 4) does not. A
// leading space makes the answer false.
bool UsesUpPeriod(const std::string& headword) {
  const std::size_t period = headword.find('.');
  if (period == std::string::npos) return false;
  const std::size_t space = headword.find(' ');
  return space == std::string::npos || period < space;
}

// Leading spaces are skipped, but any later space, even a trailing one, means more than one word:
// " p.m." passes, "U.S. dollar" and "etc. " do not.
bool IsSingleWordWithPeriods(const std::string& headword) {
  if (headword.find('.') == std::string::npos) return false;
  const std::size_t leading = headword.find_first_not_of(' ');
  const std::size_t spacesAtStart = leading == std::string::npos ? headword.size() : leading;
  if (spacesAtStart + 1 == headword.size()) return true;
  return headword.find(' ', spacesAtStart) == std::string::npos;
}

bool IsGrammaticalFormSymbol(int code) {
  // Anonymous symbols (15000 and up) and codes beyond the name list never match.
  const char* name = code < 15000 ? GrammarSymbolName(code) : nullptr;
  // strcmp must not be given a null name, so a code without a name ends here.
  if (name == nullptr) return false;
  return std::strcmp(name, "PREP") == 0 || std::strcmp(name, "ART") == 0 ||
         std::strcmp(name, "CONJ") == 0;
}

}  // namespace

bool CannotBeginSentInterface_Lookup::IsListed(const char* word) {
  return AnyEntryQualifies(owner_, word, [](const Entry_EX& entry) {
    return AnyFinePOS(entry, [](EntryRep_EX& rep, uint32_t fp) { return rep.CannotBeginSent(fp); });
  });
}

bool CannotEndSentInterface_Lookup::IsListed(const char* word) {
  return AnyEntryQualifies(owner_, word, [](const Entry_EX& entry) {
    return AnyFinePOS(entry, [](EntryRep_EX& rep, uint32_t fp) { return rep.CannotEndSent(fp); });
  });
}

// Reads a flag of its own; the answer is not put together from the two capabilities above.
bool CannotBeginAndEndSentInterface_Lookup::IsListed(const char* word) {
  return AnyEntryQualifies(owner_, word, [](const Entry_EX& entry) {
    return AnyFinePOS(entry,
                      [](EntryRep_EX& rep, uint32_t fp) { return rep.CannotBeginAndEndSent(fp); });
  });
}

// The period is sought in the headword of the entry found, not in the word asked about.
bool CanUseUpPeriodInterface_Lookup::IsListed(const char* word) {
  return AnyEntryQualifies(owner_, word,
                           [](const Entry_EX& entry) { return UsesUpPeriod(entry.GetHeadword()); });
}

bool SingleWordsWithPeriodsInterface_Lookup::IsListed(const char* word) {
  return AnyEntryQualifies(owner_, word, [](const Entry_EX& entry) {
    return IsSingleWordWithPeriods(entry.GetHeadword());
  });
}

// Lowers a copy of the word first, so "March" is looked up as "march" and needs a headword that
// begins with a-z. This is stricter than AnyEntryQualifies, which drops the headword condition for
// words that begin with a digit or other sign.
bool LowerCaseWordsInterface_Lookup::IsListed(const char* word) {
  if (word == nullptr) return false;
  std::string lower(word);
  MakeLowerNarrow(lower);
  const Dictionary_EX dictionary(owner_);
  for (ForwardIterator<Entry_EX> found = dictionary.LookupString(lower); !found.AtEnd();
       found.Advance()) {
    if (BeginsWithSmallLetter(found.Current().GetHeadword())) return true;
  }
  return false;
}

// Headword case plays no part here, unlike in the other capabilities: one fine part of speech with
// a matching symbol settles it.
bool GrammaticalFormWordsInterface_Lookup::IsListed(const char* word) {
  if (word == nullptr) return false;
  const Dictionary_EX dictionary(owner_);
  for (ForwardIterator<Entry_EX> found = dictionary.Lookup(word); !found.AtEnd();
       found.Advance()) {
    const bool listed = AnyFinePOS(found.Current(), [](EntryRep_EX& rep, uint32_t fp) {
      return IsGrammaticalFormSymbol(rep.GetGrammarSymbol(fp));
    });
    if (listed) return true;
  }
  return false;
}

// Names are compared exactly, and a null result tells the caller that the name is none of these
// capabilities.
std::unique_ptr<DictionaryInterface_> MakeSpecialWordLookup(const std::string& name,
                                                            DictionaryRep_<Entry_EX>* owner) {
  if (name == kCannotBeginSentInterfaceName)
    return std::make_unique<CannotBeginSentInterface_Lookup>(owner);
  if (name == kCannotEndSentInterfaceName)
    return std::make_unique<CannotEndSentInterface_Lookup>(owner);
  if (name == kCannotBeginAndEndSentInterfaceName)
    return std::make_unique<CannotBeginAndEndSentInterface_Lookup>(owner);
  if (name == kCanUseUpPeriodInterfaceName)
    return std::make_unique<CanUseUpPeriodInterface_Lookup>(owner);
  if (name == kSingleWordsWithPeriodsInterfaceName)
    return std::make_unique<SingleWordsWithPeriodsInterface_Lookup>(owner);
  if (name == kLowerCaseWordsInterfaceName)
    return std::make_unique<LowerCaseWordsInterface_Lookup>(owner);
  if (name == kGrammaticalFormWordsInterfaceName)
    return std::make_unique<GrammaticalFormWordsInterface_Lookup>(owner);
  return nullptr;
}
