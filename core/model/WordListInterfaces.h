// The special-word capabilities: does the dictionary list a word as one that cannot begin a
// sentence, takes up a following period, and so on.
#pragma once

#include "core/model/DictionaryInterface_.h"

// Each answers for a NUL-terminated narrow word (the dictionaries' code page 1252 text).

class CannotBeginSentInterface_ : public DictionaryInterface_ {
public:
  ~CannotBeginSentInterface_() override;
  virtual bool IsListed(const char* word) = 0;
};

class CannotEndSentInterface_ : public DictionaryInterface_ {
public:
  ~CannotEndSentInterface_() override;
  virtual bool IsListed(const char* word) = 0;
};

class CannotBeginAndEndSentInterface_ : public DictionaryInterface_ {
public:
  ~CannotBeginAndEndSentInterface_() override;
  virtual bool IsListed(const char* word) = 0;
};

class CanUseUpPeriodInterface_ : public DictionaryInterface_ {
public:
  ~CanUseUpPeriodInterface_() override;
  virtual bool IsListed(const char* word) = 0;
};

class SingleWordsWithPeriodsInterface_ : public DictionaryInterface_ {
public:
  ~SingleWordsWithPeriodsInterface_() override;
  virtual bool IsListed(const char* word) = 0;
};

class LowerCaseWordsInterface_ : public DictionaryInterface_ {
public:
  ~LowerCaseWordsInterface_() override;
  virtual bool IsListed(const char* word) = 0;
};

class GrammaticalFormWordsInterface_ : public DictionaryInterface_ {
public:
  ~GrammaticalFormWordsInterface_() override;
  virtual bool IsListed(const char* word) = 0;
};
