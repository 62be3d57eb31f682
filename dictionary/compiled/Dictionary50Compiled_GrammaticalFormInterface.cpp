// The grammatical-form words of a compiled dictionary: a sorted word list searched in its file.
#include "dictionary/compiled/Dictionary50Compiled_GrammaticalFormInterface.h"

Dictionary50Compiled_GrammaticalFormInterface::Dictionary50Compiled_GrammaticalFormInterface(
    const CompiledDictionaryImage& image)
    : image_(image) {}

Dictionary50Compiled_GrammaticalFormInterface::~Dictionary50Compiled_GrammaticalFormInterface() =
    default;

bool Dictionary50Compiled_GrammaticalFormInterface::IsListed(const char* word) {
  return word != nullptr && image_.IsGrammaticalFormWord(word);
}
