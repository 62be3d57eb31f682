// What lookups of the lookup dictionary found, kept from one sentence and one job to the next.
#include "dictionary/composite/LookupMemo.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/compiled/EntryRep_EX_50Compiled.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"

// The outcomes kept for one list of dictionaries and one variant; any thread may use them.
class LookupOutcomes {
 public:
  std::optional<LookupMemo::Outcome> Find(std::string_view text) const {
    const std::lock_guard<std::mutex> hold(lock_);
    const auto found = texts_.find(text);
    if (found == texts_.end()) return std::nullopt;
    return found->second;
  }

  void Remember(std::string_view text, LookupMemo::Outcome outcome) {
    const std::lock_guard<std::mutex> hold(lock_);
    // A long text run keeps the memo to this size by starting it again.
    if (texts_.size() >= kMostTexts) texts_.clear();
    texts_.emplace(text, std::move(outcome));
  }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };

  static constexpr std::size_t kMostTexts = 1 << 16;

  mutable std::mutex lock_;
  std::unordered_map<std::string, LookupMemo::Outcome, TextHash, std::equal_to<>> texts_;
};

namespace {

bool SameDictionaries(const std::vector<Dictionary_EX>& a, const std::vector<Dictionary_EX>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].GetRep() != b[i].GetRep()) return false;
  }
  return true;
}

// Names a list of compiled dictionaries and a variant. The dictionaries' serials are never given
// to another dictionary, so the outcomes of a list whose dictionaries are gone are never taken
// for a new list, and their entry records never read.
struct SharedKey {
  std::vector<uint64_t> serials;
  uint32_t variant = 0;

  friend bool operator==(const SharedKey&, const SharedKey&) = default;
};

// The serials of the dictionaries when they are all compiled.
std::optional<SharedKey> SharedKeyOf(const std::vector<Dictionary_EX>& dictionaries,
                                     uint32_t variant) {
  SharedKey key;
  key.variant = variant;
  for (const Dictionary_EX& dictionary : dictionaries) {
    const auto* compiled = dynamic_cast<const DictionaryRep_EX_50Compiled*>(dictionary.GetRep());
    if (compiled == nullptr) return std::nullopt;
    key.serials.push_back(compiled->Serial());
  }
  return key;
}

// The outcomes of the few lists used last, the newest first: a process translates with one
// list at a time, or with a few side by side.
std::shared_ptr<LookupOutcomes> SharedOutcomes(const SharedKey& key) {
  constexpr std::size_t kListsKept = 4;
  static std::mutex lock;
  static std::vector<std::pair<SharedKey, std::shared_ptr<LookupOutcomes>>> kept;
  const std::lock_guard<std::mutex> hold(lock);
  auto found = std::find_if(kept.begin(), kept.end(),
                            [&](const auto& entry) { return entry.first == key; });
  if (found == kept.end()) {
    if (kept.size() == kListsKept) kept.pop_back();
    kept.emplace(kept.begin(), key, std::make_shared<LookupOutcomes>());
  } else {
    std::rotate(kept.begin(), found, found + 1);
  }
  return kept.front().second;
}

}  // namespace

LookupMemo::LookupMemo() = default;
LookupMemo::~LookupMemo() = default;

void LookupMemo::KeepFor(const std::vector<Dictionary_EX>& dictionaries, uint32_t variant) {
  if (kept_ && variant == variant_ && SameDictionaries(dictionaries, dictionaries_)) return;
  outcomes_.reset();
  dictionaries_ = dictionaries;
  variant_ = variant;
  kept_ = true;
  for (const Dictionary_EX& dictionary : dictionaries_) {
    if (dictionary.GetRep()->IsEditable()) return;
  }
  const std::optional<SharedKey> key = SharedKeyOf(dictionaries_, variant_);
  outcomes_ = key ? SharedOutcomes(*key) : std::make_shared<LookupOutcomes>();
}

std::optional<LookupMemo::Outcome> LookupMemo::Find(std::string_view text) const {
  if (!outcomes_) return std::nullopt;
  return outcomes_->Find(text);
}

std::optional<bool> LookupMemo::FindNothing(std::string_view text) const {
  const std::optional<Outcome> outcome = Find(text);
  if (!outcome || !outcome->entries.empty()) return std::nullopt;
  return outcome->toldLonger;
}

void LookupMemo::RememberNothing(std::string_view text, bool toldLonger) {
  if (!outcomes_) return;
  outcomes_->Remember(text, Outcome{{}, toldLonger});
}

void LookupMemo::Remember(std::string_view text, const std::vector<Entry_EX>& entries,
                          bool toldLonger) {
  if (!outcomes_) return;
  Outcome outcome;
  outcome.toldLonger = toldLonger;
  outcome.entries.reserve(entries.size());
  for (const Entry_EX& entry : entries) {
    EntryRep_EX_50Compiled* compiled = entry.GetRep()->AsCompiled();
    if (compiled == nullptr) return;
    const auto of = [&](const Dictionary_EX& dictionary) {
      return dictionary.GetRep() == compiled->Owner();
    };
    if (std::none_of(dictionaries_.begin(), dictionaries_.end(), of)) return;
    outcome.entries.push_back({compiled->Owner(), compiled->Record()});
  }
  outcomes_->Remember(text, std::move(outcome));
}
