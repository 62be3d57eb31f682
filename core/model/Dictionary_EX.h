// The value handle of a dictionary: lookups guarded by the word length and typed access to the
// dictionary's capabilities.
#pragma once

#include <cstdint>
#include <string>

#include "core/handles/BidirectionalIterator.h"
#include "core/model/Dictionary.h"
#include "core/model/DictionaryLearningInterface_.h"
#include "core/model/DictionaryModelFwd.h"
#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/model/MaybeAnyLongerCallback.h"
#include "core/model/Paraphrase_EX.h"
#include "core/handles/SharedRepHandle.h"
#include "core/model/WordListInterfaces.h"

// Every dictionary representation derives from DictionaryRep_<Entry_EX>. The operations forward
// to it; they are defined with the representation classes, in the dictionary library, on top of
// the helpers of core/model/DictionaryHandleForwarding.h, and only code that includes those
// classes may call them.
class Dictionary_EX : public SharedRepHandle<DictionaryRep_<Entry_EX>> {
public:
  using SharedRepHandle::SharedRepHandle;

  // Words of 256 bytes or more find nothing, without asking the representation. The callback may
  // be null; the caller keeps it alive while it uses the iterator.
  ForwardIterator<Entry_EX> Lookup(const char* word, MaybeAnyLongerCallback* callback = nullptr) const;
  ForwardIterator<Entry_EX> LookupString(const std::string& word,
                                         MaybeAnyLongerCallback* callback = nullptr) const;
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) const;

  // Every entry in the dictionary's order, from the first.
  BidirectionalIterator<Entry_EX> BeginEntries() const;

  // The dialect code that entries use to choose regional renderings. Only a DictionaryRep_EX has
  // one; on any other representation (composite, rewriting) both throw std::bad_cast.
  void SetUserValue(uint32_t value) const;
  uint32_t GetUserValue() const;

  // The capability of the name in core/model/CapabilityNames.h, or null when the dictionary has
  // none or answers with an object of another class.
  DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* GetLearningInterface(
      bool requireAvailable) const;
  AlmightyIdiomInterface_* GetAlmightyIdiomInterface() const;
  CannotBeginSentInterface_* GetCannotBeginSentInterface() const;
  CannotEndSentInterface_* GetCannotEndSentInterface() const;
  CannotBeginAndEndSentInterface_* GetCannotBeginAndEndSentInterface() const;
  CanUseUpPeriodInterface_* GetCanUseUpPeriodInterface() const;
  SingleWordsWithPeriodsInterface_* GetSingleWordsWithPeriodsInterface() const;
  LowerCaseWordsInterface_* GetLowerCaseWordsInterface() const;
  GrammaticalFormWordsInterface_* GetGrammaticalFormWordsInterface() const;
  Dictionary<Entry_EX>::LockingInterface_* GetLockingInterface() const;
};
