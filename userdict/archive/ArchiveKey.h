// Keys as the archive's tries see them: normalisation, the bit order of each trie and the first
// bit at which two keys differ.
#pragma once

#include "userdict/archive/TMARecord.h"

#include <cstdint>
#include <string>
#include <string_view>

// Bit n of key in the forward order (most significant bit of the first byte first) or the
// backward order (least significant bit of the last byte first). Bits past the key read as 0.
int ArchiveKeyBit(std::string_view key, uint32_t n, bool forward);

// The first bit, in the chosen order, at which the keys differ, or -1 when they are equal.
// Bytes past the shorter key read as 0.
int64_t ArchiveFirstDifference(std::string_view a, std::string_view b, bool forward);

// The form in which keys are compared and walked: white space trimmed, inner runs made one
// space, letters a to z upper-cased.
std::string ArchiveLookupKey(std::string_view key);

// Tidies a record for storing: the key normalised without case mapping, the further texts
// trimmed of ASCII white space. Answers whether the record may be stored: its key is not all
// white space, a further text is not empty, no text holds a NUL byte, the key fits the tries
// (archive_layout::kMaxKeyLength bytes) and the record fits one area (65,535 bytes).
bool NormalizeArchiveRecord(TMARecord& record);

// The bytes a record's area needs: 24 plus each text's length and NUL.
uint64_t ArchiveRecordSpace(const TMARecord& record);
