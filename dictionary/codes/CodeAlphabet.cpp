// The Spanish part-of-speech and number alphabets.
#include "dictionary/codes/CodeAlphabet.h"

namespace {

// Gives names their codes by position in null-terminated lists, whose lengths are counted at
// compile time, so both alphabets are ready before dynamic initialisation begins.
constexpr size_t CountNames(const char* const* names) {
  size_t count = 0;
  while (names[count] != nullptr) ++count;
  return count;
}

// The order is the code: inserting a name renumbers those after it. Case matters too: "N" is 3 and
// "n" is 17.
constexpr const char* kPOSLetters[] = {"<<BAD>>", "<<UNKNOWN>>", "A", "N", "P", "Q", "V",
                                       "R",       "Y",           "C", "E", "D", "I", "J",
                                       "U",       "W",           "?", "n", "B", nullptr};

constexpr const char* kNumberLetters[] = {"S", "P", nullptr};

}  // namespace

int CodeAlphabet::CodeOf(std::string_view name) const {
  for (size_t code = 0; code < count; ++code) {
    if (name == names[code]) return static_cast<int>(code);
  }
  return -1;
}

constinit const CodeAlphabet POSLetters{kPOSLetters, CountNames(kPOSLetters)};
constinit const CodeAlphabet NumberLetters{kNumberLetters, CountNames(kNumberLetters)};
