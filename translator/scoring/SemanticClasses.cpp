// Look-ups in the semantic class hierarchy.
#include "translator/scoring/SemanticClasses.h"

#include "dictionary/codes/ArgumentFrame.h"
#include "grammar/GrammarTables.h"

namespace {

// Answers questions about semantic classes by code, reading the rows, ancestor entries and depths
// that the grammar holds. The constructor builds a name index and resolves the classes that
// scoring names, so later tests can compare 16-bit codes instead of strings. Code 0 stands for a
// class the grammar lacks. Covers checks one class against its ancestors, and SlotHasClass applies
// it to the codes of a slot.
constexpr std::string_view kIdiomNames[SemanticClasses::kIdiomClassCount] = {
    "idiom",   "idiom1",       "idiom10",      "idiom11",      "idiom12human",
    "idiom2",  "idiom3",       "idiom4",       "idiom4way",    "idiom5",
    "idiom6",  "idiom7",       "idiom9",       "idiom_howto",  "idiom12what",
    "idiom8",  "idiom11_they", "idiom11_gold", "idiom11_trip", "idiom11_interest",
    "idiom13", "idiom_slide",  "idiom_step",
};

}  // namespace

SemanticClasses::SemanticClasses(const GrammarContents& grammar) : grammar_(&grammar) {
  const auto& rows = grammar.semanticClasses;
  // Starts at 1 because 0 means no class. emplace keeps the first of two rows with the same name.
  // The Code calls below need this index filled.
  for (size_t c = 1; c < rows.size(); ++c) {
    if (!rows[c].name.empty()) codes_.emplace(rows[c].name, static_cast<uint16_t>(c));
  }
  all = Code("all");
  any = Code("any");
  coordAny = Code("coord_any");
  dospeak = Code("dospeak");
  nonhuman = Code("nonhuman");
  partitive = Code("partitive");
  place = Code("place");
  reflex = Code("reflex");
  vsfNonagent = Code("vsf_nonagent");
  asfStative = Code("asf_stative");
  for (size_t i = 0; i < kIdiomClassCount; ++i) idioms[i] = Code(kIdiomNames[i]);
}

std::span<const SemanticAncestorEntry> SemanticClasses::Ancestors(uint16_t code) const {
  const auto& rows = grammar_->semanticClasses;
  if (code >= rows.size()) return {};
  const SemanticClassRow& row = rows[code];
  // The span views the grammar's own table, so the grammar must outlive this object and the spans
  // it hands out.
  return std::span(grammar_->semanticAncestors).subspan(row.firstAncestor, row.ancestorCount);
}

float SemanticClasses::Depth(uint16_t code) const {
  const auto& rows = grammar_->semanticClasses;
  if (code >= rows.size() || rows[code].depthRow < 0) return 0.0f;
  return grammar_->semanticDepths[static_cast<size_t>(rows[code].depthRow)].depth;
}

uint8_t SemanticClasses::RowFlags(uint16_t code) const {
  const auto& rows = grammar_->semanticClasses;
  // An unknown code reads as having no flags set, the same as a row whose flags are 0.
  return code < rows.size() ? rows[code].flags : 0;
}

std::string_view SemanticClasses::Name(uint16_t code) const {
  const auto& rows = grammar_->semanticClasses;
  return code < rows.size() ? std::string_view(rows[code].name) : std::string_view();
}

uint16_t SemanticClasses::Code(std::string_view name) const {
  const auto found = codes_.find(std::string(name));
  return found == codes_.end() ? 0 : found->second;
}

bool SemanticClasses::Covers(uint16_t code, uint16_t ancestor) const {
  if (code == ancestor) return true;
  for (const SemanticAncestorEntry& entry : Ancestors(code)) {
    // A flagged entry does not count here, although ClassPairScore can accept one through
    // allowFlagged.
    if (entry.ancestor == ancestor && entry.flag == 0) return true;
  }
  return false;
}

bool SlotHasClass(const SemanticClasses& classes, const ArgumentSlotInfo& slot, uint16_t code,
                  bool strict) {
  // This refusal comes before the sign is looked at, so a strict test fails for an excluded class
  // too.
  if (strict && (slot.flags & ArgumentSlotInfo::kNominal) != 0 &&
      (slot.flags & (ArgumentSlotInfo::kPresent | ArgumentSlotInfo::kThird)) != 0) {
    return false;
  }
  const bool negative = (code & 0x8000) != 0;
  // 0xFFFB, for example, negates to 5: the slot passes when none of its codes covers class 5, so a
  // slot without codes passes.
  const auto wanted = negative ? static_cast<uint16_t>(-code) : code;
  bool matched = false;
  for (size_t i = 0; i < slot.CodeCount() && !matched; ++i) {
    matched = classes.Covers(slot.codes[i], wanted);
  }
  return matched != negative;
}

void RemoveVsfClasses(const SemanticClasses& classes, ArgumentSlotInfo& slot) {
  size_t kept = 0;
  // Counted before the loop because compacting in place rewrites the codes being counted.
  const size_t count = slot.CodeCount();
  for (size_t i = 0; i < count; ++i) {
    if (classes.Name(slot.codes[i]).starts_with("vsf_")) continue;
    slot.codes[kept++] = slot.codes[i];
  }
  if (kept < ArgumentSlotInfo::kMaxCodes) slot.codes[kept] = 0;
}

bool FrameClassesPresent(const SemanticClasses& classes, const ArgumentSlotInfo& slot,
                         const char* frameText) {
  const ArgumentFrame frame = ParseArgumentFrame(frameText);
  const ArgumentSlotInfo& wanted = frame.slots[0];
  // An empty list of wanted classes passes, and a negative code asks for absence through
  // SlotHasClass.
  for (size_t i = 0; i < wanted.CodeCount(); ++i) {
    if (!SlotHasClass(classes, slot, wanted.codes[i], false)) return false;
  }
  return true;
}
