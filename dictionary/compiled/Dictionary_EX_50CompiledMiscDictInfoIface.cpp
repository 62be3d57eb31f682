// General information about a compiled dictionary: its number of entries and its file size.
#include "dictionary/compiled/Dictionary_EX_50CompiledMiscDictInfoIface.h"

Dictionary_EX_50CompiledMiscDictInfoIface::Dictionary_EX_50CompiledMiscDictInfoIface(
    uint32_t numberOfEntries, uint32_t fileSize)
    : numberOfEntries_(numberOfEntries), fileSize_(fileSize) {}

Dictionary_EX_50CompiledMiscDictInfoIface::~Dictionary_EX_50CompiledMiscDictInfoIface() = default;

uint32_t Dictionary_EX_50CompiledMiscDictInfoIface::NumberOfEntries() { return numberOfEntries_; }

uint32_t Dictionary_EX_50CompiledMiscDictInfoIface::FileSize() { return fileSize_; }

bool Dictionary_EX_50CompiledMiscDictInfoIface::Modifiable() { return false; }
