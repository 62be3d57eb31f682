// The lookup dictionary of the English stages and the sentence driver.
#include "dictionary/composite/MakeCompositeLookupDictionary.h"

#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"

Dictionary_EX MakeCompositeLookupDictionary(const std::vector<Dictionary_EX>& dictionaries) {
  return MakeCompositeDictionary(WrapInRewritingDictionaries(dictionaries));
}
