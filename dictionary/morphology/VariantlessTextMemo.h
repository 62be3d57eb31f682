// Answers, kept per thread, to whether a candidate text has any spelling variant the spelling
// rule set would offer. A rewriting lookup asks for every candidate it makes, and running text
// asks again and again for the same few texts (its common words, the stems the affix rules cut
// from its plurals); the answer depends on the text alone, since the rule tables are constant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Whether the spelling rule set consults the memo (on unless switched off). Off, every text is
// analysed; the switch is there so that tests and benchmarks compare the two.
void SetVariantlessTextMemo(bool on);
bool VariantlessTextMemoOn();

// Direct-mapped by a hash of the whole text; a newer text evicts the one in its slot. Keeps
// texts of at most kMaxTextLength characters. Used by its own thread only.
class VariantlessTextMemo {
 public:
  // Enough slots for the distinct words and stems of a long technical text, so that few of
  // them evict each other (32 bytes a slot).
  static constexpr std::size_t kSlotCount = 4096;
  static constexpr std::size_t kMaxTextLength = 30;

  // The calling thread's memo.
  static VariantlessTextMemo& Instance();

  // True when the text has no variant, false when it has one; none when the memo does not hold
  // the text.
  std::optional<bool> Find(std::string_view text) const;
  // Notes the answer for text; a text too long (or empty) is not kept.
  void Remember(std::string_view text, bool variantless);

 private:
  struct Slot {
    char text[kMaxTextLength] = {};
    uint8_t length = 0;  // 0 marks a free slot
    bool variantless = false;
  };

  VariantlessTextMemo() = default;
  static std::size_t SlotOf(std::string_view text);

  Slot slots_[kSlotCount];
};
