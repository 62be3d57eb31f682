// The lookup dictionary of the English stages and the sentence driver.
#include "dictionary/composite/MakeCompositeLookupDictionary.h"

#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"

#include <utility>

// The wrapping comes first and the composite is built over the wrappers, so each member applies
// its own rules to a looked-up word.
Dictionary_EX MakeCompositeLookupDictionary(const std::vector<Dictionary_EX>& dictionaries) {
  return MakeCompositeDictionary(WrapInRewritingDictionaries(dictionaries));
}

Dictionary_EX MakeCompositeLookupDictionary(const std::vector<Dictionary_EX>& dictionaries,
                                            std::shared_ptr<LookupMemo> memo) {
  auto* composite = new CompositeDictionaryRep_EX(WrapInRewritingDictionaries(dictionaries));
  // The handle takes the new composite before SetLookupMemo runs, so a throw there still releases
  // it.
  Dictionary_EX result(composite);
  composite->SetLookupMemo(std::move(memo));
  return result;
}
