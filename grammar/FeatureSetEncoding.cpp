// Feature-set encoding of grammar codes.
#include "grammar/FeatureSetEncoding.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/features/FeatureNameTable.h"

namespace {

[[noreturn, gnu::noinline, gnu::cold]] void ThrowPastPayload(uint16_t firstBit, uint16_t bitCount,
                                                            size_t words) {
  throw std::out_of_range("feature bits " + std::to_string(firstBit) + "+" +
                          std::to_string(bitCount) + " run past a payload of " +
                          std::to_string(words) + " words");
}

// Inline in this file: every position of every lexical reading of every sentence is set here, and
// the call with its error path cost more than the bits.
inline void SetBits(std::span<uint16_t> payload, uint16_t firstBit, uint16_t bitCount,
                    uint16_t value) {
  if (size_t{firstBit} + bitCount > payload.size() * 16) {
    ThrowPastPayload(firstBit, bitCount, payload.size());
  }
  // The field's low bitCount bits of value, most significant first, a word's share at a time.
  for (unsigned done = 0; done < bitCount;) {
    const unsigned bit = firstBit + done;
    const unsigned room = 16 - bit % 16;
    const unsigned take = std::min<unsigned>(room, bitCount - done);
    const unsigned shift = bitCount - done - take;
    const unsigned part = shift >= 16 ? 0u : (unsigned{value} >> shift) & ((1u << take) - 1u);
    payload[bit / 16] = static_cast<uint16_t>(payload[bit / 16] | (part << (room - take)));
    done += take;
  }
}

// The payloads of the code texts encoded last on this thread. Readings of every sentence repeat a
// few hundred code texts, and a payload takes a lookup per position of its set: a text seen
// before is copied instead. Direct-mapped by a hash of the text, the set and the tables.
class PayloadMemo {
 public:
  static constexpr size_t kLongestText = 40;

  struct Slot {
    uint64_t tables = 0;  // the tables' serial; 0: empty
    uint16_t setId = 0;
    uint8_t length = 0;
    char text[kLongestText] = {};
    std::array<uint16_t, kMaxGroupWords> words{};
  };

  // The slot for the key: holding it when found is set, to be filled otherwise.
  Slot& Find(uint64_t tables, uint16_t setId, std::string_view text, bool& found) {
    uint64_t hash = 1469598103934665603ull ^ (tables * 0x9E3779B97F4A7C15ull) ^ setId;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    Slot& slot = slots_[(hash ^ (hash >> 29)) & (kSlots - 1)];
    found = slot.tables == tables && slot.setId == setId && slot.length == text.size() &&
            std::equal(text.begin(), text.end(), slot.text);
    return slot;
  }

 private:
  static constexpr size_t kSlots = 512;
  std::array<Slot, kSlots> slots_{};
};

PayloadMemo& ThreadPayloadMemo() {
  thread_local PayloadMemo memo;
  return memo;
}

}  // namespace

void SetFeatureBits(std::span<uint16_t> payload, uint16_t firstBit, uint16_t bitCount,
                    uint16_t value) {
  SetBits(payload, firstBit, bitCount, value);
}

size_t EncodeFeatureSet(std::span<uint16_t> payload, std::string_view text, uint16_t setId,
                        const FeatureTables& tables, FeatureNameTable& names) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
    if (payload.empty()) throw std::out_of_range("no room for a value word's code");
    const uint32_t code = names.CodeOf(text);
    if (code > 0xFFFF) {
      throw std::overflow_error("feature value \"" + std::string(text) + "\" has code " +
                                std::to_string(code) + ", which does not fit a 16-bit word");
    }
    payload[0] = static_cast<uint16_t>(code);
    return 1;
  }
  const FeatureGroupRow& set = tables.Group(setId);
  if (set.wordCount > payload.size()) {
    throw std::out_of_range("no room for the payload of feature set " + std::to_string(setId));
  }
  // The bits are set on a zero payload and then added: the memo keeps the bits a text sets.
  const bool memorable = text.size() <= PayloadMemo::kLongestText;
  bool found = false;
  PayloadMemo::Slot* slot =
      memorable ? &ThreadPayloadMemo().Find(tables.Serial(), setId, text, found) : nullptr;
  std::array<uint16_t, kMaxGroupWords> words{};
  if (found) {
    words = slot->words;
  } else {
    size_t next = 0;
    for (size_t i = 0; i < set.featureCount; ++i) {
      const char c = next < text.size() ? text[next++] : '_';
      const FeatureDescriptor& position = tables.Feature(size_t{set.firstFeature} + i);
      for (const FeatureLetter& pair : position.letters) {
        if (pair.letter != c) continue;
        SetBits(std::span<uint16_t>(words).first(set.wordCount), position.position,
                position.width, pair.value);
        break;
      }
    }
    if (slot != nullptr) {
      slot->tables = tables.Serial();
      slot->setId = setId;
      slot->length = static_cast<uint8_t>(text.size());
      std::copy(text.begin(), text.end(), slot->text);
      slot->words = words;
    }
  }
  for (size_t w = 0; w < set.wordCount; ++w) payload[w] = static_cast<uint16_t>(payload[w] | words[w]);
  return set.wordCount;
}

size_t EncodeFeatureBundle(std::array<uint16_t, kMaxBundleWords>& bundle, uint16_t symbol,
                           const GrammarCodeTexts& codes, const FeatureTables& tables,
                           FeatureNameTable& names) {
  bundle.fill(0);
  const SymbolFeatureGroups ids = tables.GroupsOfSymbol(symbol);
  static constexpr unsigned kShifts[3] = {12, 8, 4};
  size_t position = 1;
  uint16_t head = 0;
  for (size_t k = 0; k < 3; ++k) {
    // An empty code ends the encoding: the codes after it are read as empty too.
    if (codes[k].empty()) break;
    const auto payload = std::span<uint16_t>(bundle).subspan(position, kMaxGroupWords);
    position += EncodeFeatureSet(payload, codes[k], ids[k], tables, names);
    head = static_cast<uint16_t>(head | ids[k] << kShifts[k]);
  }
  if (position == 1) return 0;
  bundle[0] = head;
  return position;
}
