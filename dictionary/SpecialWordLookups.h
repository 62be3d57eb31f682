// The special-word capabilities that answer by looking the word up in their owning dictionary, so
// that composite and rewriting dictionaries judge a word by every entry they find for it.
#pragma once

#include <memory>
#include <string>

#include "core/Entry_EX.h"
#include "core/SpecialWordInterfaces.h"
#include "dictionary/DictionaryRep_.h"

// Each holds a plain pointer to the dictionary that made it and owns it: the object lives as long
// as that dictionary, and takes no reference so as not to keep it alive. They keep no state, so
// they are as thread-safe as the owner's lookup. A null word is listed nowhere.
//
// The five flag-and-shape lookups (cannot begin, cannot end, cannot begin and end, uses up the
// period, single word with periods) judge a word that begins with a letter a-z only by entries
// whose headword also begins with one; any other word by every entry found.

class CannotBeginSentInterface_Lookup : public CannotBeginSentInterface_ {
 public:
  explicit CannotBeginSentInterface_Lookup(DictionaryRep_<Entry_EX>* owner) : owner_(owner) {}
  // Some fine part of speech of an entry found cannot begin a sentence.
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* owner_;
};

class CannotEndSentInterface_Lookup : public CannotEndSentInterface_ {
 public:
  explicit CannotEndSentInterface_Lookup(DictionaryRep_<Entry_EX>* owner) : owner_(owner) {}
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* owner_;
};

class CannotBeginAndEndSentInterface_Lookup : public CannotBeginAndEndSentInterface_ {
 public:
  explicit CannotBeginAndEndSentInterface_Lookup(DictionaryRep_<Entry_EX>* owner)
      : owner_(owner) {}
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* owner_;
};

class CanUseUpPeriodInterface_Lookup : public CanUseUpPeriodInterface_ {
 public:
  explicit CanUseUpPeriodInterface_Lookup(DictionaryRep_<Entry_EX>* owner) : owner_(owner) {}
  // An entry's headword has a period, and no space or its first period before its first space.
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* owner_;
};

class SingleWordsWithPeriodsInterface_Lookup : public SingleWordsWithPeriodsInterface_ {
 public:
  explicit SingleWordsWithPeriodsInterface_Lookup(DictionaryRep_<Entry_EX>* owner)
      : owner_(owner) {}
  // An entry's headword has a period and no space after the spaces it begins with (or consists of
  // spaces but one character).
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* owner_;
};

class LowerCaseWordsInterface_Lookup : public LowerCaseWordsInterface_ {
 public:
  explicit LowerCaseWordsInterface_Lookup(DictionaryRep_<Entry_EX>* owner) : owner_(owner) {}
  // The word in lower case finds an entry whose headword begins with a letter a-z; the word's own
  // case plays no part.
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* owner_;
};

class GrammaticalFormWordsInterface_Lookup : public GrammaticalFormWordsInterface_ {
 public:
  explicit GrammaticalFormWordsInterface_Lookup(DictionaryRep_<Entry_EX>* owner)
      : owner_(owner) {}
  // Some fine part of speech of an entry found has the symbol "PREP", "ART" or "CONJ".
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* owner_;
};

// A new lookup object of the capability named name over owner, or null when name is not one of
// the seven special-word names.
std::unique_ptr<DictionaryInterface_> MakeSpecialWordLookup(const std::string& name,
                                                            DictionaryRep_<Entry_EX>* owner);
