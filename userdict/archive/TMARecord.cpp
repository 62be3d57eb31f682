// Record construction and numbered text access.
#include "userdict/archive/TMARecord.h"

#include <cassert>

TMARecord::TMARecord(std::string_view key, std::string_view text1, std::string_view text2,
                     std::string_view text3)
    : keyText_(key), text1_(text1), text2_(text2), text3_(text3) {}

// Casting const away is sound here because MutableText itself changes nothing and the reference
// goes back as const.
const std::string& TMARecord::Text(int index) const {
  return const_cast<TMARecord*>(this)->MutableText(index);
}

std::string& TMARecord::MutableText(int index) {
  assert(index >= 0 && index <= 3 && "a record has four texts");
  switch (index) {
    case 0: return keyText_;
    case 1: return text1_;
    case 2: return text2_;
    // Index 3 comes here, as does any other value when asserts are compiled out.
    default: return text3_;
  }
}
