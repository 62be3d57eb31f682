// Encoding and strict decoding of feature program instructions.
#include "grammar/source/FeatureInstruction.h"

#include <cstdio>

namespace {

constexpr uint16_t kCompare = 0x1000;
constexpr uint16_t kCopyLeft = 0x2000;
constexpr uint16_t kCopyRight = 0x3000;
constexpr uint16_t kStore = 0x4000;
constexpr uint16_t kEnd = 0x0200;

// The mode sits above the position bits: modes 1, 2 and 3 give 0x0080, 0x0100 and 0x0180.
uint16_t Mode(unsigned mode) { return static_cast<uint16_t>(mode << 7); }

std::string Hex(uint16_t word) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", word);
  return text;
}

}  // namespace

void FeatureInstruction::AppendWords(std::vector<uint16_t>& words) const {
  // Positions are not masked here, so both must be 0 to 2 for the word to read back. Target 2 and
  // source 1 give 0x41.
  const auto positions = static_cast<uint16_t>((target << 5) | source);
  switch (kind) {
    case Kind::Pass:
      words.push_back(kCompare | positions);
      break;
    case Kind::And:
      words.push_back(kCompare | Mode(2) | positions);
      break;
    case Kind::Match:
      words.push_back(kCompare | Mode(3) | positions);
      break;
    case Kind::Test:
      words.insert(words.end(),
                   {static_cast<uint16_t>(kCompare | Mode(1) | positions), operand1, operand2});
      break;
    case Kind::CopyLeft:
      words.push_back(kCopyLeft | positions);
      break;
    case Kind::CopyRight:
      words.push_back(kCopyRight | positions);
      break;
    // The source is left out of the word, as the decoder refuses a Store or Set whose source bits
    // are not 0.
    case Kind::Store:
      words.push_back(static_cast<uint16_t>(kStore | (target << 5)));
      break;
    case Kind::Set:
      words.insert(words.end(),
                   {static_cast<uint16_t>(kStore | Mode(1) | (target << 5)), operand1, operand2});
      break;
    case Kind::End:
      words.push_back(kEnd);
      break;
  }
}

std::optional<std::string> DecodeFeatureProgram(std::span<const uint16_t> words,
                                                std::vector<FeatureInstruction>& out) {
  // After a fault, out holds the instructions decoded before it, so callers must look at the
  // result first.
  out.clear();
  for (size_t at = 0; at < words.size();) {
    const uint16_t word = words[at];
    const auto where = [&] { return "word " + std::to_string(at) + " (" + Hex(word) + ")"; };
    if (!out.empty() && out.back().kind == FeatureInstruction::Kind::End) {
      return where() + " follows the end of the program";
    }
    FeatureInstruction instruction;
    instruction.target = static_cast<uint8_t>((word >> 5) & 3);
    instruction.source = static_cast<uint8_t>(word & 3);
    // The mask clears bits 0, 1, 5 and 6 and keeps 2 to 4, so a stray bit there matches no form
    // below. For example 0x1141 leaves 0x1100, an And with target 2 and source 1.
    const uint16_t head = word & 0xFF9C;  // the word without its two positions
    bool threeWords = false;
    bool noSource = false;
    using Kind = FeatureInstruction::Kind;
    // End is compared as a whole word because it takes no positions: 0x0201 is refused.
    if (word == kEnd) {
      instruction = {};
    } else if (head == kCompare) {
      instruction.kind = Kind::Pass;
    } else if (head == (kCompare | Mode(2))) {
      instruction.kind = Kind::And;
    } else if (head == (kCompare | Mode(3))) {
      instruction.kind = Kind::Match;
    } else if (head == (kCompare | Mode(1))) {
      instruction.kind = Kind::Test;
      threeWords = true;
    } else if (head == kCopyLeft) {
      instruction.kind = Kind::CopyLeft;
    } else if (head == kCopyRight) {
      instruction.kind = Kind::CopyRight;
    } else if (head == kStore) {
      instruction.kind = Kind::Store;
      noSource = true;
    } else if (head == (kStore | Mode(1))) {
      instruction.kind = Kind::Set;
      noSource = true;
      threeWords = true;
    } else {
      return where() + " is not a feature instruction";
    }
    // Two bits can hold 3, which is no position.
    if (instruction.kind != Kind::End && (instruction.target > 2 || instruction.source > 2 ||
                                          (noSource && instruction.source != 0))) {
      return where() + " names a position other than A, B or C";
    }
    if (threeWords) {
      // The subtraction cannot wrap, since at is below the size. Operands are stepped over unread,
      // so one that equals the end word does not end the program.
      if (words.size() - at < 3) return where() + " lacks its two operand words";
      instruction.operand1 = words[at + 1];
      instruction.operand2 = words[at + 2];
      at += 3;
    } else {
      at += 1;
    }
    out.push_back(instruction);
  }
  // A program that is empty or has no end instruction is accepted too.
  return std::nullopt;
}
