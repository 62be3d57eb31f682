// The user label vocabulary and the parsing and description of argument-slot labels.
#include "core/symbols/UserSemantics.h"

#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/symbols/SemanticCategoryTable.h"
#include "core/text/StringUtilities.h"
#include "platform/CodePage.h"

namespace {

using LabelMap = std::map<std::string, std::vector<uint16_t>, std::less<>>;

// The vocabulary that parsing and describing share, built once on first use. The map's byte order
// also gives the index that LabelAt takes, so adding a label shifts the index of those sorted
// after it.
const LabelMap& Labels() {
  static const LabelMap labels = {
      {"abstract", {33}},       {"action", {38}},         {"animate", {49}},
      {"artifact", {55}},       {"business", {96}},       {"cognition", {121}},
      {"communication", {124}}, {"document", {148}},      {"entity", {163}},
      {"food", {174}},          {"human", {198}},         {"inanimate", {217}},
      {"language", {235}},      {"mental_object", {258}}, {"nat_phenom", {277}},
      {"natural_object", {283}}, {"organization", {299}}, {"personname", {321}},
      {"place", {326}},         {"plant", {329}},         {"possession", {337}},
      {"quantity", {352}},      {"state", {402}},         {"statement", {403}},
      {"substance", {412}},     {"time", {422}},          {"vehicle", {437}},
  };
  return labels;
}

constexpr uint16_t kAllCategory = 44;
constexpr std::string_view kAutomatic = "automatic";


// Text that cannot be converted becomes an empty string rather than an error.
std::u16string Widen(const std::string& text) {
  return platform::MultiByteToWide(platform::CP_ACP, text).value_or(std::u16string());
}

}  // namespace

// The message reads word_, not the parameter, which has been moved from by then; this needs word_
// to stay declared before message_.
UserSemantics::InvalidSemanticLabel::InvalidSemanticLabel(std::string word)
    : word_(std::move(word)), message_("invalid semantic label \"" + word_ + "\"") {}

const char* UserSemantics::InvalidSemanticLabel::what() const noexcept { return message_.c_str(); }

uint32_t UserSemantics::LabelCount() { return static_cast<uint32_t>(Labels().size()); }

std::u16string UserSemantics::LabelAt(uint32_t index) {
  const LabelMap& labels = Labels();
  if (index >= labels.size()) {
    throw std::out_of_range("semantic label index " + std::to_string(index) + " is beyond the " +
                            std::to_string(labels.size()) + " labels");
  }
  // Map iterators only step, so this walks from the start: index 2 passes "abstract" and "action"
  // and gives "animate".
  return Widen(std::next(labels.begin(), index)->first);
}

std::vector<uint16_t> UserSemantics::CodeOfLabel(const char* label) {
  const std::string_view word = label == nullptr ? std::string_view() : std::string_view(label);
  const LabelMap& labels = Labels();
  const auto found = labels.find(word);
  if (found == labels.end()) throw InvalidSemanticLabel(std::string(word));
  return found->second;
}

ArgumentSlotInfo& UserSemantics::ParseLabels(ArgumentSlotInfo& slot, const std::string& text,
                                             bool flag, bool* tooMany) {
  // The text is read as a C string: it ends at its first zero byte.
  std::string_view cursor(text.c_str());
  // The set sorts and drops repeats, so "plant food plant" yields 174, 329 and counts as two codes
  // towards the limit.
  std::set<uint16_t> codes;
  for (std::string_view word = NextWordView(cursor); !word.empty(); word = NextWordView(cursor)) {
    if (word == kAutomatic) {
      // "automatic" must stand alone. After a label it is itself the reported word; before another
      // word, that next word is reported, even when it is a valid label: "automatic food" throws
      // with "food".
      if (!codes.empty()) throw InvalidSemanticLabel(std::string(kAutomatic));
      const std::string_view next = NextWordView(cursor);
      if (!next.empty()) throw InvalidSemanticLabel(std::string(next));
      slot.flags &= static_cast<uint8_t>(~ArgumentSlotInfo::kValueFlags);
      slot.codes[0] = 0;
      slot.words[0][0] = '\0';
      return slot;
    }
    for (uint16_t code : CodeOfLabel(std::string(word).c_str())) codes.insert(code);
  }

  // Nothing can fail from here on, so the slot is changed only by a successful parse.
  slot.flags &= static_cast<uint8_t>(~ArgumentSlotInfo::kValueFlags);
  slot.flags |= flag ? ArgumentSlotInfo::kNominal : ArgumentSlotInfo::kPresent;
  size_t count = 0;
  for (auto it = codes.begin(); it != codes.end() && count < ArgumentSlotInfo::kMaxCodes; ++it) {
    slot.codes[count++] = *it;
  }
  // Eight codes fill the array and need no end mark; with fewer, the 0 hides codes left from an
  // earlier value.
  if (count < ArgumentSlotInfo::kMaxCodes) slot.codes[count] = 0;
  // The second word keeps its old bytes, but a slot copy reads it only when the first is not
  // empty.
  slot.words[0][0] = '\0';
  if (tooMany != nullptr) *tooMany = codes.size() > ArgumentSlotInfo::kMaxCodes;
  return slot;
}

std::vector<std::u16string> UserSemantics::DescribeCodes(const std::vector<uint16_t>& codes) {
  std::set<std::u16string> described;
  for (uint16_t code : codes) {
    // The label search below still runs for 44; the set merges a label found twice.
    if (code == kAllCategory) {
      for (const char* broad : {"animate", "inanimate", "plant", "abstract"}) {
        described.insert(Widen(broad));
      }
    }
    // Empty for codes beyond the table, such as the two's complement of an excluded class.
    const std::span<const SemanticRelation> relations = SemanticCategoryRelations(code);
    for (const auto& [label, labelCodes] : Labels()) {
      for (uint16_t labelCode : labelCodes) {
        // A label's own code matches directly, so 174 gives "food" even if the relation table has
        // no entries for it. Broader labels come from the relations, so one code can yield
        // several.
        bool describes = labelCode == code;
        for (const SemanticRelation& relation : relations) {
          if (describes) break;
          describes = relation.code < kSemanticRelationFlag && relation.code == labelCode;
        }
        if (describes) described.insert(Widen(label));
      }
    }
  }
  return std::vector<std::u16string>(described.begin(), described.end());
}
