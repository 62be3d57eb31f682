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
  size_t next = 0;
  for (size_t i = 0; i < set.featureCount; ++i) {
    const char c = next < text.size() ? text[next++] : '_';
    const FeatureDescriptor& position = tables.Feature(size_t{set.firstFeature} + i);
    for (const FeatureLetter& pair : position.letters) {
      if (pair.letter != c) continue;
      SetBits(payload.first(set.wordCount), position.position, position.width, pair.value);
      break;
    }
  }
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
