// The special-word capabilities that judge a word by the entries a lookup in their dictionary
// finds: the sentence-position flags, the period shapes, lower-case and grammatical-form words.
#pragma once

#include "core/model/Entry_EX.h"
#include "core/model/WordListInterfaces.h"
#include "dictionary/model/DictionaryRep_.h"

// Each works over any dictionary and keeps only a plain pointer to it: the dictionary owns the
// object, not the other way round. They keep no state of their own, so they are as thread-safe
// as the dictionary's lookup. Words are NUL-terminated narrow texts; a null word, or one of 256
// characters or more, finds nothing and is not listed.
//
// The five flag-and-shape capabilities share one rule: a word whose first byte is not one of the
// letters a-z (a capitalised word, one beginning with a digit, a sign or a byte of 0x80 or more)
// is listed when any entry found qualifies; a word beginning with a-z only through a qualifying
// entry whose headword also begins with a-z. A lookup ignores the case of A-Z, so "Mr." at the
// start of a sentence is judged by "mr." as well, while "mr." only by lower-case headwords.

// An entry qualifies when one of its fine parts of speech cannot begin a sentence.
class CannotBeginSentInterface_Lookup : public CannotBeginSentInterface_ {
 public:
  explicit CannotBeginSentInterface_Lookup(DictionaryRep_<Entry_EX>* dictionary);
  ~CannotBeginSentInterface_Lookup() override;
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* dictionary_;
};

// An entry qualifies when one of its fine parts of speech cannot end a sentence.
class CannotEndSentInterface_Lookup : public CannotEndSentInterface_ {
 public:
  explicit CannotEndSentInterface_Lookup(DictionaryRep_<Entry_EX>* dictionary);
  ~CannotEndSentInterface_Lookup() override;
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* dictionary_;
};

// An entry qualifies when one of its fine parts of speech can neither begin nor end a sentence.
class CannotBeginAndEndSentInterface_Lookup : public CannotBeginAndEndSentInterface_ {
 public:
  explicit CannotBeginAndEndSentInterface_Lookup(DictionaryRep_<Entry_EX>* dictionary);
  ~CannotBeginAndEndSentInterface_Lookup() override;
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* dictionary_;
};

// An entry qualifies when its headword holds a period, and either no space or its first period
// comes before its first space ("etc.", "e.g. this"): the word takes up a following period.
class CanUseUpPeriodInterface_Lookup : public CanUseUpPeriodInterface_ {
 public:
  explicit CanUseUpPeriodInterface_Lookup(DictionaryRep_<Entry_EX>* dictionary);
  ~CanUseUpPeriodInterface_Lookup() override;
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* dictionary_;
};

// An entry qualifies when its headword holds a period and, after the spaces it begins with, no
// space (or it is all spaces but one byte): one word written with periods ("U.S.A.").
class SingleWordsWithPeriodsInterface_Lookup : public SingleWordsWithPeriodsInterface_ {
 public:
  explicit SingleWordsWithPeriodsInterface_Lookup(DictionaryRep_<Entry_EX>* dictionary);
  ~SingleWordsWithPeriodsInterface_Lookup() override;
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* dictionary_;
};

// Looks up the word lowered from its first character and answers whether any entry found has a
// headword that begins with a-z; the word's own case plays no part.
class LowerCaseWordsInterface_Lookup : public LowerCaseWordsInterface_ {
 public:
  explicit LowerCaseWordsInterface_Lookup(DictionaryRep_<Entry_EX>* dictionary);
  ~LowerCaseWordsInterface_Lookup() override;
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* dictionary_;
};

// True when an entry found has a fine part of speech whose grammar symbol is named "PREP", "ART"
// or "CONJ". Symbol codes of 15000 and more, and codes without a name, never match.
class GrammaticalFormWordsInterface_Lookup : public GrammaticalFormWordsInterface_ {
 public:
  explicit GrammaticalFormWordsInterface_Lookup(DictionaryRep_<Entry_EX>* dictionary);
  ~GrammaticalFormWordsInterface_Lookup() override;
  bool IsListed(const char* word) override;

 private:
  DictionaryRep_<Entry_EX>* dictionary_;
};
