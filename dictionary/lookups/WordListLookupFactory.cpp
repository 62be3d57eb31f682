// The special-word lookup objects by capability name.
#include "dictionary/lookups/WordListLookupFactory.h"

#include "core/model/CapabilityNames.h"
#include "dictionary/lookups/WordListLookups.h"

// Compares name as a whole and with letter case, so a name that differs in one byte gets null. The
// constructors only store owner; the dictionary is first consulted when IsListed is called on the
// new object. Each call makes a separate object, and nothing is cached here.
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
