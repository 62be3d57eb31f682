// The persisted form of a preferences object's pairs: every pair twice, first as code page 932
// text, then as UTF-16 text. All counts and lengths are 32-bit unsigned little-endian; there is
// no padding and no terminator:
//
//   narrow count   N
//   narrow pairs   N times: tag length (bytes), tag bytes, value length (bytes), value bytes
//   marker         1 (a reader takes anything else as "no UTF-16 section")
//   UTF-16 count   N
//   UTF-16 pairs   N times: tag length (units), tag units, value length (units), value units
//
// Both sections list the pairs in ascending UTF-16 code-unit order of their tags.
#pragma once

#include "platform/storage/Stream.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// Tag to value, ordered by ascending UTF-16 code units of the tag.
using PreferencePairs = std::map<std::u16string, std::u16string>;

// The longest string a reader accepts: bytes in the narrow section, code units in the UTF-16
// section.
inline constexpr uint32_t kMaxPreferenceStringLength = 102400;

// The narrow copy of a text: code page 932, else the system code page, else empty.
std::string NarrowPreferenceText(std::u16string_view text);
// The reverse: code page 932, else the system code page, else empty.
std::u16string WidenPreferenceText(std::string_view text);

// The exact number of bytes that SavePreferencePairs writes.
uint64_t SavedPreferencesSize(const PreferencePairs& pairs);

// Writes the pairs. STG_E_INVALIDPOINTER for a null stream; a failing Write gives its HRESULT
// and a short one STG_E_WRITEFAULT. Pairs that a reader would refuse (a string over the limit in
// either form) are refused with STG_E_WRITEFAULT before anything is written, so a saved stream
// always loads again.
platform::HRESULT SavePreferencePairs(platform::IStream* stream, const PreferencePairs& pairs);

// Reads pairs, all or nothing: *pairs changes only on S_OK. STG_E_INVALIDPOINTER for a null
// stream; a failing Read in the narrow section gives its HRESULT, a short read or a string over
// the limit STG_E_READFAULT. After the narrow section nothing fails: without the marker 1 the
// narrow pairs are taken; a UTF-16 section that ends early or is damaged keeps the UTF-16 pairs
// read before the damage, and the narrow pairs give every other tag. Counts read from the
// stream never size an allocation.
platform::HRESULT LoadPreferencePairs(platform::IStream* stream, PreferencePairs* pairs);
