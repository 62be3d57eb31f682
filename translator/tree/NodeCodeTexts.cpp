// Spelling a bundle's codes out takes a bit test per feature bit and a letter search per feature,
// three times a node, for every node of every tree; the same few hundred bundles come back
// sentence after sentence. A thread keeps the texts of the bundles it spelled last, direct-mapped
// by a hash of the bundle's words and the tables.
#include "translator/tree/NodeCodeTexts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/features/FeatureBundle.h"

namespace {

void CopyCode(char (&out)[kNodeCodeSize], const std::string& code) {
  const size_t n = std::min(code.size(), kNodeCodeSize - 1);
  std::memset(out, 0, kNodeCodeSize);
  std::memcpy(out, code.data(), n);
}

void Spell(const FeatureTables& tables, std::span<const uint16_t> bundle,
           char (&codes)[3][kNodeCodeSize]) {
  for (size_t k = 0; k < 3; ++k) CopyCode(codes[k], FeatureBundle::Describe(tables, bundle, k));
}

// A code group spells a name from the process's name table, which can still learn it: such a
// bundle is spelled every time.
bool HasCodeGroup(uint16_t head) {
  return ((head >> 12) & 0xF) == kCodeGroup || ((head >> 8) & 0xF) == kCodeGroup ||
         ((head >> 4) & 0xF) == kCodeGroup;
}

class NodeCodeMemo {
 public:
  struct Slot {
    uint64_t tables = 0;  // the tables' serial; 0: empty
    size_t length = 0;
    std::array<uint16_t, kMaxBundleWords> words{};
    char codes[3][kNodeCodeSize] = {};
  };

  Slot& Find(uint64_t tables, std::span<const uint16_t> bundle, bool& found) {
    uint64_t hash = 1469598103934665603ull ^ (tables * 0x9E3779B97F4A7C15ull);
    for (const uint16_t w : bundle) hash = (hash ^ w) * 1099511628211ull;
    Slot& slot = slots_[(hash ^ (hash >> 29)) & (kSlots - 1)];
    found = slot.tables == tables && slot.length == bundle.size() &&
            std::equal(bundle.begin(), bundle.end(), slot.words.begin());
    return slot;
  }

 private:
  static constexpr size_t kSlots = 256;
  std::array<Slot, kSlots> slots_{};
};

NodeCodeMemo& ThreadNodeCodeMemo() {
  thread_local NodeCodeMemo memo;
  return memo;
}

}  // namespace

void DescribeNodeCodes(const FeatureTables& tables, std::span<const uint16_t> bundle,
                       char (&codes)[3][kNodeCodeSize]) {
  if (bundle.empty() || bundle.size() > kMaxBundleWords || HasCodeGroup(bundle[0])) {
    Spell(tables, bundle, codes);
    return;
  }
  bool found = false;
  NodeCodeMemo::Slot& slot = ThreadNodeCodeMemo().Find(tables.Serial(), bundle, found);
  if (!found) {
    // Spelled aside first: a bundle that throws leaves the slot as it was.
    char spelled[3][kNodeCodeSize];
    Spell(tables, bundle, spelled);
    std::memcpy(slot.codes, spelled, sizeof spelled);
    std::copy(bundle.begin(), bundle.end(), slot.words.begin());
    slot.length = bundle.size();
    slot.tables = tables.Serial();
  }
  std::memcpy(codes, slot.codes, sizeof codes);
}
