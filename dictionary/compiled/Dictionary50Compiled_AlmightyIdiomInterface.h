// The almighty idioms of a compiled dictionary, read from its file one punctuation kind at a time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dictionary/lookups/AlmightyIdiomInterface_.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "platform/CriticalSection.h"

// Made by the compiled dictionary only when its file has an almighty-idiom table, and owned by it;
// the image must outlive the object. Each kind's list is read once, on first use, under the
// object's lock, so two threads asking for one kind load it once; a loaded list is only read.
class Dictionary50Compiled_AlmightyIdiomInterface : public AlmightyIdiomInterface_ {
 public:
  explicit Dictionary50Compiled_AlmightyIdiomInterface(const CompiledDictionaryImage& image);
  ~Dictionary50Compiled_AlmightyIdiomInterface() override;

  // A damaged list throws CorruptDictionary and stays unloaded.
  const std::vector<AlmightyIdiom>& GetIdioms(uint32_t kind) override;

 private:
  const CompiledDictionaryImage& image_;
  std::array<bool, kKindCount> loaded_{};
  std::array<std::vector<AlmightyIdiom>, kKindCount> lists_;
  platform::CriticalSection lock_;
};
