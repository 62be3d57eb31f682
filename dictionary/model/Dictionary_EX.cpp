// The operations of the dictionary handle, forwarded to the abstract representations.
#include "core/model/Dictionary_EX.h"

#include "core/model/CapabilityNames.h"
#include "core/model/DictionaryHandleForwarding.h"
#include "dictionary/model/DictionaryRep_EX.h"

// GetAlmightyIdiomInterface is defined with the idiom capability's class, which the compiled
// dictionary provides.

ForwardIterator<Entry_EX> Dictionary_EX::Lookup(const char* word,
                                                MaybeAnyLongerCallback* callback) const {
  // The representation's Lookup takes a pointer and a length and relies on never getting more than
  // 255 characters, so the terminated word goes through this helper instead of straight to the
  // virtual call.
  return LookupCStringWithinLimit(*GetRep(), word, callback);
}

ForwardIterator<Entry_EX> Dictionary_EX::LookupString(const std::string& word,
                                                      MaybeAnyLongerCallback* callback) const {
  // The length comes from the string itself, so a zero byte inside it does not mark the end here.
  return LookupWithinLimit(*GetRep(), word.data(), word.size(), callback);
}

ForwardIterator<Entry_EX> Dictionary_EX::LookupByPrefix(const std::string& prefix) const {
  return LookupByPrefixWithinLimit(*GetRep(), prefix);
}

BidirectionalIterator<Entry_EX> Dictionary_EX::BeginEntries() const {
  // Iterators from here walk the live order of the entries, while the lookups above answer with
  // snapshots.
  return GetRep()->BeginEntries();
}

void Dictionary_EX::SetUserValue(uint32_t value) const {
  // Only DictionaryRep_EX declares the user value, hence the cast. Its reference form throws for
  // any other representation, where a pointer cast would give null and need a check.
  dynamic_cast<DictionaryRep_EX&>(*GetRep()).SetUserValue(value);
}

uint32_t Dictionary_EX::GetUserValue() const {
  // Failing like the setter keeps a dictionary without a user value from answering 0, which is the
  // code of the common dialect.
  return dynamic_cast<DictionaryRep_EX&>(*GetRep()).GetUserValue();
}

DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* Dictionary_EX::GetLearningInterface(
    bool requireAvailable) const {
  return FindLearningCapability(*GetRep(), requireAvailable);
}

CannotBeginSentInterface_* Dictionary_EX::GetCannotBeginSentInterface() const {
  // The template argument and the name must belong together, because the representation finds a
  // capability by its name alone and answers with the base type. The dictionary owns the object,
  // so the pointer must not be used after the dictionary is gone.
  return FindCapability<CannotBeginSentInterface_>(*GetRep(), kCannotBeginSentInterfaceName);
}

CannotEndSentInterface_* Dictionary_EX::GetCannotEndSentInterface() const {
  return FindCapability<CannotEndSentInterface_>(*GetRep(), kCannotEndSentInterfaceName);
}

CannotBeginAndEndSentInterface_* Dictionary_EX::GetCannotBeginAndEndSentInterface() const {
  // This is a capability with its own name, not the two above combined: it rests on a separate
  // flag of the fine parts of speech.
  return FindCapability<CannotBeginAndEndSentInterface_>(*GetRep(),
                                                         kCannotBeginAndEndSentInterfaceName);
}

CanUseUpPeriodInterface_* Dictionary_EX::GetCanUseUpPeriodInterface() const {
  return FindCapability<CanUseUpPeriodInterface_>(*GetRep(), kCanUseUpPeriodInterfaceName);
}

SingleWordsWithPeriodsInterface_* Dictionary_EX::GetSingleWordsWithPeriodsInterface() const {
  return FindCapability<SingleWordsWithPeriodsInterface_>(*GetRep(),
                                                          kSingleWordsWithPeriodsInterfaceName);
}

LowerCaseWordsInterface_* Dictionary_EX::GetLowerCaseWordsInterface() const {
  return FindCapability<LowerCaseWordsInterface_>(*GetRep(), kLowerCaseWordsInterfaceName);
}

GrammaticalFormWordsInterface_* Dictionary_EX::GetGrammaticalFormWordsInterface() const {
  return FindCapability<GrammaticalFormWordsInterface_>(*GetRep(),
                                                        kGrammaticalFormWordsInterfaceName);
}

Dictionary<Entry_EX>::LockingInterface_* Dictionary_EX::GetLockingInterface() const {
  return FindCapability<Dictionary<Entry_EX>::LockingInterface_>(*GetRep(), kLockingInterfaceName);
}
