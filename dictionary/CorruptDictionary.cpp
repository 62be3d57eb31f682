// The failure of a compiled dictionary file that is not what its format promises.
#include "dictionary/CorruptDictionary.h"

CorruptDictionary::CorruptDictionary(const std::string& what)
    : std::runtime_error("corrupt compiled dictionary: " + what) {}

// Out of line, so that the class's vtable is emitted in one place.
CorruptDictionary::~CorruptDictionary() = default;
