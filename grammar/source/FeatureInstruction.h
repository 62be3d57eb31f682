// The instructions of a rule's feature program, between their words and their source form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One instruction. Positions are 0 (A), 1 (B) and 2 (C).
//
//   kind       source form                 words
//   Pass       pass X Y                    0x1000 | X << 5 | Y          (compare, mode 0: nothing)
//   And        and X Y                     0x1100 | X << 5 | Y          (compare, mode 2)
//   Match      match X Y                   0x1180 | X << 5 | Y          (compare, mode 3)
//   Test       test X F Y G                0x1080 | X << 5 | Y, F, G    (compare, mode 1)
//   CopyLeft   copy left Y to X            0x2000 | X << 5 | Y
//   CopyRight  copy right Y to X           0x3000 | X << 5 | Y
//   Store      store X                     0x4000 | X << 5              (the temporary group)
//   Set        set X SYMBOL F              0x4080 | X << 5, F, SYMBOL   (one two-bit feature)
//   End        end                         0x0200                       (mode 4 ends the program)
//
// Only these words are written; every other word is refused when a program is read back, so a
// program's text and its words map one to one.
struct FeatureInstruction {
  enum class Kind { Pass, And, Match, Test, CopyLeft, CopyRight, Store, Set, End };

  Kind kind = Kind::End;
  uint8_t target = 0;     // X: the left position of a compare, the result slot otherwise
  uint8_t source = 0;     // Y: the right position of a compare, the copied child's position
  uint16_t operand1 = 0;  // F
  uint16_t operand2 = 0;  // G, or the symbol of Set

  void AppendWords(std::vector<uint16_t>& words) const;
};

// Reads a program back into instructions. Returns what is wrong (quoting the word and its index)
// when a word is none of the forms above, a three-word instruction is cut short, or anything
// follows an end.
std::optional<std::string> DecodeFeatureProgram(std::span<const uint16_t> words,
                                                std::vector<FeatureInstruction>& out);
