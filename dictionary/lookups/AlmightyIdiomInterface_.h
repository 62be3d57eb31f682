// The almighty-idiom capability: the idioms a dictionary lists for each kind of punctuation mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/DictionaryInterface_.h"

// One idiom: its narrow text and the 32-bit value stored with it.
struct AlmightyIdiom {
  std::string text;
  uint32_t value = 0;

  friend bool operator==(const AlmightyIdiom&, const AlmightyIdiom&) = default;
};

// The sentence-end finder takes the list of the punctuation mark it stands at and matches the
// idioms against the text there; the capability only stores and hands out the lists.
class AlmightyIdiomInterface_ : public DictionaryInterface_ {
 public:
  // Punctuation kinds.
  static constexpr uint32_t kKindCount = 8;

  ~AlmightyIdiomInterface_() override;

  // The idioms of a punctuation kind 0-7, in their stored order. The list belongs to the
  // capability and does not change once handed out. A kind outside 0-7 throws std::out_of_range.
  virtual const std::vector<AlmightyIdiom>& GetIdioms(uint32_t kind) = 0;

  // The list of the kind that the first code unit of text stands for: 0 full stop, 1 question
  // mark, 2 exclamation mark, 3 hyphen-minus, U+2010-U+2015 and the bullets U+2022 and U+2023, 4
  // the double quotation marks U+0022, U+201C and U+201D, 5 the apostrophes U+0027 and U+02BC and
  // the single quotation marks U+2018 and U+2019, 6 right parenthesis, 7 right square bracket.
  // Null for any other first code unit and for an empty text.
  const std::vector<AlmightyIdiom>* IdiomsForPunctuation(std::u16string_view text);
};
