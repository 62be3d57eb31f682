// Parsing, copying and the shared noun frames of argument frames.
#include "dictionary/codes/ArgumentFrame.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/text/StringUtilities.h"
#include "dictionary/codes/SemanticClassNames.h"

namespace {

// Turns frame texts into three slots of flags, class codes and literal words, and copies, merges
// and tests such slots. The parser appends to a current slot, which the marker words switch. A
// code list shorter than its capacity ends with a 0, and the parser, Merge and ExpandHumanSubject
// all restore that 0 after appending.
constexpr uint16_t kHumanClass = 198;
constexpr uint16_t kDospeakClass = 151;


// Resets only what IsEmpty looks at: the value flags, the first code and the first word's first
// byte. Bits outside kValueFlags stay as they were.
void ClearSlot(ArgumentSlotInfo& slot) {
  slot.flags &= static_cast<uint8_t>(~ArgumentSlotInfo::kValueFlags);
  slot.codes[0] = 0;
  slot.words[0][0] = '\0';
}

// Keeps only the first slot of a parsed frame.
ArgumentFrame FirstSlotOf(const char* text) {
  ArgumentFrame frame;
  frame.slots[0] = ParseArgumentFrame(text).slots[0];
  return frame;
}

}  // namespace

bool ArgumentFrame::IsEmpty() const {
  return std::all_of(std::begin(slots), std::end(slots), [](const ArgumentSlotInfo& slot) {
    return (slot.flags & ArgumentSlotInfo::kValueFlags) == 0 && slot.codes[0] == 0 &&
           slot.words[0][0] == '\0';
  });
}

ArgumentFrame& ArgumentFrame::Assign(const ArgumentFrame& source) {
  // Without this test, assigning a nominal frame to itself would clear its own object slots.
  if (this == &source) return *this;
  slots[0] = source.slots[0];
  if ((source.slots[0].flags & ArgumentSlotInfo::kNominal) != 0) {
    ClearSlot(slots[1]);
    ClearSlot(slots[2]);
  } else {
    slots[1] = source.slots[1];
    slots[2] = source.slots[2];
  }
  return *this;
}

void ArgumentFrame::Merge(ArgumentSlotInfo* targets, const ArgumentFrame& frame) {
  for (size_t s = 0; s < 3; ++s) {
    ArgumentSlotInfo& target = targets[s];
    const ArgumentSlotInfo& source = frame.slots[s];
    target.flags |= static_cast<uint8_t>(source.flags & ArgumentSlotInfo::kValueFlags);
    size_t count = target.CodeCount();
    for (size_t i = 0; i < source.CodeCount() && count < ArgumentSlotInfo::kMaxCodes; ++i) {
      bool present = false;
      // Codes are compared as stored, so a class and its excluded form count as two codes. Targets
      // 5, 7 merged with 7, 9 become 5, 7, 9. Literal words are not merged.
      for (size_t j = 0; j < count; ++j) present = present || target.codes[j] == source.codes[i];
      if (present) continue;
      target.codes[count++] = source.codes[i];
      if (count < ArgumentSlotInfo::kMaxCodes) target.codes[count] = 0;
    }
  }
}

ArgumentFrame ParseArgumentFrame(const char* text) {
  ArgumentFrame frame;
  if (text == nullptr) return frame;

  std::string_view cursor(text);
  ArgumentSlotInfo* current = &frame.slots[0];
  size_t codeCount = 0;
  size_t wordCount = 0;
  bool subjectSeen = false;
  // The counts restart with the slot, so after "SUBJ a OBJ1 b SUBJ c" the subject holds only c.
  const auto choose = [&](size_t slot) {
    current = &frame.slots[slot];
    codeCount = 0;
    wordCount = 0;
  };

  for (std::string_view word = NextWordView(cursor); !word.empty(); word = NextWordView(cursor)) {
    if (word == "N") {
      frame.slots[0].flags |= ArgumentSlotInfo::kNominal;
      choose(0);
    } else if (word == "SUBJ") {
      frame.slots[0].flags |= ArgumentSlotInfo::kPresent;
      subjectSeen = true;
      choose(0);
    } else if (word == "OBJ1") {
      frame.slots[1].flags |= ArgumentSlotInfo::kPresent;
      choose(1);
    } else if (word == "OBJ2") {
      frame.slots[2].flags |= ArgumentSlotInfo::kPresent;
      choose(2);
    } else if (word.front() == '"') {
      // The quote and the last byte, whatever it is, are dropped.
      const std::string_view inner = word.size() >= 2 ? word.substr(1, word.size() - 2) : "";
      if (wordCount < ArgumentSlotInfo::kWordCount) {
        char* target = current->words[wordCount];
        std::memset(target, 0, ArgumentSlotInfo::kWordSize);
        // The final 0 then cuts an ordinary word to ten characters; one that begins with "!" keeps
        // eleven.
        std::memcpy(target, inner.data(), std::min<size_t>(inner.size(), 11));
        // A word that begins with "!" keeps one byte more.
        target[!inner.empty() && inner.front() == '!' ? 11 : 10] = '\0';
        ++wordCount;
        if (wordCount < ArgumentSlotInfo::kWordCount) current->words[wordCount][0] = '\0';
      }
    } else {
      bool excluded = false;
      if (word.front() == '+') {
        word.remove_prefix(1);
      } else if (word.front() == '-') {
        word.remove_prefix(1);
        excluded = true;
      }
      const int code = SemanticClassNames.CodeOf(word);
      if (code < 0 || codeCount >= ArgumentSlotInfo::kMaxCodes) continue;
      // An excluded class is stored as its negative in 16 bits: "-human" becomes 65536 - 198 =
      // 65338, which ExpandHumanSubject does not take for 198.
      current->codes[codeCount++] =
          static_cast<uint16_t>(excluded ? -static_cast<int32_t>(code) : code);
      if (codeCount < ArgumentSlotInfo::kMaxCodes) current->codes[codeCount] = 0;
    }
  }

  // Done after the whole text is read, because classes of the subject may still follow any marker.
  if (subjectSeen) ExpandHumanSubject(frame.slots[0]);
  return frame;
}

void ExpandHumanSubject(ArgumentSlotInfo& slot) {
  const size_t count = slot.CodeCount();
  for (size_t i = 0; i < count; ++i) {
    if (slot.codes[i] != kHumanClass) continue;
    // Codes 198, 5 become 151, 5, 198: the new class takes the old place and the old one moves to
    // the end.
    slot.codes[i] = kDospeakClass;
    if (count < ArgumentSlotInfo::kMaxCodes) {
      slot.codes[count] = kHumanClass;
      if (count + 1 < ArgumentSlotInfo::kMaxCodes) slot.codes[count + 1] = 0;
    }
    return;
  }
}

const ArgumentFrame& PlainNounFrame() {
  static const ArgumentFrame frame = FirstSlotOf("N");
  return frame;
}

const ArgumentFrame& NamedNounFrame() {
  static const ArgumentFrame frame = FirstSlotOf("N townname personname product");
  return frame;
}
