// The grammatical-form words of a compiled dictionary: a sorted word list searched in its file.
#pragma once

#include "core/model/WordListInterfaces.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"

// Owned by the compiled dictionary; the image must outlive it. Reads constant data only, so any
// thread may use it.
class Dictionary50Compiled_GrammaticalFormInterface : public GrammaticalFormWordsInterface_ {
 public:
  explicit Dictionary50Compiled_GrammaticalFormInterface(const CompiledDictionaryImage& image);
  ~Dictionary50Compiled_GrammaticalFormInterface() override;

  // True when the file's grammatical-form word array holds the word, the letters A-Z compared
  // without case (a binary search). A null word is not listed.
  bool IsListed(const char* word) override;

 private:
  const CompiledDictionaryImage& image_;
};
