// The semantic labels that users read and write for argument slots, and their category codes.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/symbols/ArgumentSlotInfo.h"

// Process-wide and read-only: every operation may run on any thread without locking.
class UserSemantics {
public:
  // Thrown for a word that is not a label, or for "automatic" mixed with labels.
  class InvalidSemanticLabel : public std::exception {
  public:
    explicit InvalidSemanticLabel(std::string word);
    const char* what() const noexcept override;
    // The offending word (narrow text; may be empty).
    const std::string& Word() const { return word_; }

  private:
    std::string word_;
    std::string message_;
  };

  // Number of labels (27).
  static uint32_t LabelCount();

  // The index-th label in byte order ("abstract" is 0). Throws std::out_of_range for an index
  // at or above LabelCount().
  static std::u16string LabelAt(uint32_t index);

  // The codes of a label (compared exactly, case-sensitively). Throws InvalidSemanticLabel
  // carrying the label when it is not one; a null label counts as the empty word.
  static std::vector<uint16_t> CodeOfLabel(const char* label);

  // Reads the white-space separated labels of text into the slot: flag bits become first = flag,
  // second = !flag, third clear; the codes are the smallest eight distinct codes in ascending
  // order; the first word is emptied; *tooMany (when given) tells whether there were more than
  // eight. "automatic" alone instead clears the flag bits, the codes and the first word and
  // leaves *tooMany unwritten. Throws InvalidSemanticLabel for an unknown word and for
  // "automatic" next to other words; the slot is then unchanged.
  static ArgumentSlotInfo& ParseLabels(ArgumentSlotInfo& slot, const std::string& text, bool flag,
                                       bool* tooMany);

  // The labels that describe the codes, sorted and without repetition: a label describes a code
  // that is its own code or a category below it; 44 ("all") is described by "abstract",
  // "animate", "inanimate" and "plant". Codes outside the category table (excluded classes
  // among them) are described by no label.
  static std::vector<std::u16string> DescribeCodes(const std::vector<uint16_t>& codes);
};
