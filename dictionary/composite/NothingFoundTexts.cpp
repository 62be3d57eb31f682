// The texts that a lookup dictionary answered with nothing, kept from one sentence to the next.
#include "dictionary/composite/NothingFoundTexts.h"

#include "dictionary/model/DictionaryRep_.h"

namespace {

// Compares representations by address and position, so the same dictionaries in another order
// count as a different list.
bool SameDictionaries(const std::vector<Dictionary_EX>& a, const std::vector<Dictionary_EX>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].GetRep() != b[i].GetRep()) return false;
  }
  return true;
}

}  // namespace

void NothingFoundTexts::KeepFor(const std::vector<Dictionary_EX>& dictionaries, uint32_t variant) {
  // An unusable memo never returns here, so each call asks the dictionaries again whether they are
  // editable.
  if (usable_ && variant == variant_ && SameDictionaries(dictionaries, dictionaries_)) return;
  texts_.clear();
  dictionaries_ = dictionaries;
  variant_ = variant;
  usable_ = true;
  for (const Dictionary_EX& dictionary : dictionaries_) {
    if (dictionary.GetRep()->IsEditable()) usable_ = false;
  }
}

std::optional<bool> NothingFoundTexts::Find(std::string_view text) const {
  if (!usable_) return std::nullopt;
  const auto found = texts_.find(text);
  if (found == texts_.end()) return std::nullopt;
  return found->second;
}

void NothingFoundTexts::Remember(std::string_view text, bool toldLonger) {
  if (!usable_) return;
  // A full memo is emptied even if the text is already in it: at 65536 texts, the next call leaves
  // just one.
  if (texts_.size() >= kMostTexts) texts_.clear();
  texts_.emplace(text, toldLonger);
}
