// The engine's rewriting dictionary and its capabilities.
#include "dictionary/composite/RewritingDictionary_EX_Rep.h"

#include "core/model/CapabilityNames.h"
#include "dictionary/rulesets/RewriterRuleSets.h"
#include "dictionary/lookups/WordListLookupFactory.h"

namespace {

// Answers capability requests for a rewriting dictionary and builds such dictionaries. A request
// is refused, served by a lookup object kept in lookups_, or passed to the wrapped dictionary,
// tried in that order. A name's position in this array is also the index of its slot in lookups_,
// so the two must keep the same length and order.
constexpr const char* kOwnLookupNames[5] = {
    kLowerCaseWordsInterfaceName, kCannotBeginSentInterfaceName, kCannotEndSentInterfaceName,
    kCanUseUpPeriodInterfaceName, kSingleWordsWithPeriodsInterfaceName};

}  // namespace

RewritingDictionary_EX_Rep::~RewritingDictionary_EX_Rep() = default;

DictionaryInterface_* RewritingDictionary_EX_Rep::GetInterface(const std::string& name) {
  if (name == kDictionaryLearningInterfaceName) return nullptr;
  for (std::size_t i = 0; i < lookups_.size(); ++i) {
    if (name != kOwnLookupNames[i]) continue;
    if (!lookups_[i]) lookups_[i] = MakeSpecialWordLookup(name, this);
    return lookups_[i].get();
  }
  return GetWrappedDictionary().GetRep()->GetInterface(name);
}

Dictionary_EX MakeRewritingDictionary(Dictionary_EX dictionary) {
  // The rule sets need the handle before it is moved from; built inside the constructor call, they
  // might see it already emptied.
  std::vector<RuleSet<Entry_EX>> ruleSets = BuildRewriterRuleSets(dictionary);
  return Dictionary_EX(new RewritingDictionary_EX_Rep(std::move(dictionary), std::move(ruleSets)));
}

RewritingDictionary_EX_Rep& AsRewriting(const Dictionary_EX& dictionary) {
  return dynamic_cast<RewritingDictionary_EX_Rep&>(*dictionary.GetRep());
}
