// The almighty idioms of a compiled dictionary, read from its file one punctuation kind at a time.
#include "dictionary/compiled/Dictionary50Compiled_AlmightyIdiomInterface.h"

#include <stdexcept>
#include <string>
#include <utility>

Dictionary50Compiled_AlmightyIdiomInterface::Dictionary50Compiled_AlmightyIdiomInterface(
    const CompiledDictionaryImage& image)
    : image_(image) {}

Dictionary50Compiled_AlmightyIdiomInterface::~Dictionary50Compiled_AlmightyIdiomInterface() =
    default;

const std::vector<AlmightyIdiom>& Dictionary50Compiled_AlmightyIdiomInterface::GetIdioms(
    uint32_t kind) {
  if (kind >= kKindCount) {
    throw std::out_of_range("there is no punctuation kind " + std::to_string(kind) +
                            "; the kinds are 0 to 7");
  }
  platform::CriticalSectionHolder hold(lock_);
  if (!loaded_[kind]) {
    // Built aside, so that a damaged list leaves nothing half loaded.
    std::vector<AlmightyIdiom> list;
    const uint32_t count = image_.IdiomCount(kind);  // checked against the file's size
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      const CompiledIdiom idiom = image_.IdiomAt(kind, i);
      list.push_back({std::string(idiom.text), idiom.value});
    }
    lists_[kind] = std::move(list);
    loaded_[kind] = true;
  }
  return lists_[kind];
}
