// The rewriting dictionary that the engine builds: the rewriting lookup with the special-word
// capabilities answered through it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/model/Dictionary_EX.h"
#include "dictionary/composite/RewritingDictionaryRep_.h"

class RewritingDictionary_EX_Rep : public RewritingDictionaryRep_<Dictionary_EX> {
 public:
  using RewritingDictionaryRep_::RewritingDictionaryRep_;
  ~RewritingDictionary_EX_Rep() override;

  // "DictionaryLearningInterface": null, whatever the wrapped dictionary has (learning goes to
  // the dictionaries themselves, never through a rewritten form). "LowerCaseWordsInterface_",
  // "CannotBeginSentInterface_", "CannotEndSentInterface_", "CanUseUpPeriodInterface_" and
  // "SingleWordsWithPeriodsInterface_": this dictionary's own lookup object, made at the first
  // request, so the answers include rewritten forms. Any other name: the wrapped dictionary's
  // answer. Names are compared exactly.
  DictionaryInterface_* GetInterface(const std::string& name) override;

 private:
  // In the order of the names above; they point back at this object and die with it.
  std::array<std::unique_ptr<DictionaryInterface_>, 5> lookups_;
};

// A new rewriting dictionary over dictionary with the rule sets its number chooses
// (BuildRewriterRuleSets), no origin tracking and no capability objects yet. Throws
// NotSupportedOnDictionary when dictionary has no number (a composite or a rewriting one).
Dictionary_EX MakeRewritingDictionary(Dictionary_EX dictionary);

// The rewriting representation behind a handle; std::bad_cast for any other kind of dictionary.
RewritingDictionary_EX_Rep& AsRewriting(const Dictionary_EX& dictionary);
