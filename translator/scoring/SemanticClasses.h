// The semantic class hierarchy of the grammar as the restriction features walk it, with the
// classes that scoring names.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/symbols/ArgumentSlotInfo.h"
#include "grammar/ScoringData.h"

struct GrammarContents;

class SemanticClasses {
 public:
  static constexpr size_t kIdiomClassCount = 23;

  explicit SemanticClasses(const GrammarContents& grammar);

  // The class's ancestor entries, sorted by ancestor; empty for an unknown code.
  std::span<const SemanticAncestorEntry> Ancestors(uint16_t code) const;
  float Depth(uint16_t code) const;  // 0 without a depth row
  uint8_t RowFlags(uint16_t code) const;
  std::string_view Name(uint16_t code) const;
  uint16_t Code(std::string_view name) const;  // 0 when the grammar has no such class
  // The code is the class or has it as an ordinary ancestor.
  bool Covers(uint16_t code, uint16_t ancestor) const;

  uint16_t all = 0, any = 0, coordAny = 0, dospeak = 0, nonhuman = 0, partitive = 0, place = 0,
           reflex = 0, vsfNonagent = 0, asfStative = 0;
  // The idiom classes in their fixed order (0 for one the grammar lacks).
  std::array<uint16_t, kIdiomClassCount> idioms{};

 private:
  const GrammarContents* grammar_;
  std::unordered_map<std::string, uint16_t> codes_;
};

// A slot has a class when the class is one of its codes or an ordinary ancestor of one; an
// excluded class (a negative code, stored as its 16-bit two's complement) asks for its absence.
// With strict set, a slot that is both a filler and an expectation (or third-marked) has none.
bool SlotHasClass(const SemanticClasses& classes, const ArgumentSlotInfo& slot, uint16_t code,
                  bool strict);
// Drops the slot's "vsf_" classes, keeping the others in order.
void RemoveVsfClasses(const SemanticClasses& classes, ArgumentSlotInfo& slot);
// Every class of the first slot of the frame text is present in the slot.
bool FrameClassesPresent(const SemanticClasses& classes, const ArgumentSlotInfo& slot,
                         const char* frameText);
