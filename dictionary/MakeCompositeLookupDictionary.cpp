// The lookup dictionary of the English stages and the sentence driver.
#include "dictionary/MakeCompositeLookupDictionary.h"

#include "dictionary/CompositeDictionaryRep_EX.h"
#include "dictionary/RewritingCompositeDictionaryRep_XX.h"

Dictionary_EX MakeCompositeLookupDictionary(const std::vector<Dictionary_EX>& dictionaries) {
  return MakeCompositeDictionary(WrapInRewritingDictionaries(dictionaries));
}
