// The key=value header text in stream 1 of every user-dictionary file.
#pragma once

#include <string>

#include "core/text/KeyValueText.h"

class MultiStreamFile;

// "FileType", "FileVersion" and "LanguagePair" with the values a new file gets.
const KeyValueMap& UDHeaderDefaults();

// The current stream up to its NUL. UDEntryBadFormatException when the stream ends first.
std::string ReadHeaderText(MultiStreamFile& file);

// With stream 1 current: for a new file writes the default header (lines joined by line feeds,
// then a NUL); for an old one reads and checks it. CorruptUDFile for another "FileType",
// WrongFileVersion for another "FileVersion", WrongLanguagePair for another "LanguagePair", in
// that order; a missing key counts as empty and other keys are ignored.
void CheckOrWriteUDFileHeader(MultiStreamFile& file, bool newFile);
