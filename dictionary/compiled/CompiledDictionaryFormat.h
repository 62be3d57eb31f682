// The byte layout of a compiled dictionary file (.sdes, .tdes), shared by its reader and writer.
//
// General rules. Every number is little-endian; a word is an unsigned 32-bit value. Records are
// addressed by their byte offset from the start of the file and may lie at any byte boundary. A
// "25-bit offset" is bits 0-24 of a word (kOffsetMask); the other bits of that word carry flags or
// small counts. A "whole-word offset" uses all 32 bits. A text is a NUL-terminated string of code
// page 1252 bytes; a text offset of 0 means "no text". Bits marked "not read" are written as 0.
//
// Header (kHeaderSize = 126 bytes at offset 0):
//
//   offset size  field
//   ------ ----  -----------------------------------------------------------------------------
//      0    64   magic: the 36 characters of kMagicText, then 28 zero bytes; all 64 must match
//     64     4   stamp: kStamp (98093001)
//     68     2   dictionary number (u16)
//     70     4   entry-order array, 25-bit offset, never 0
//     74     4   entry count, whole word
//     78     4   key-entry array, 25-bit offset, never 0
//     82     4   key count, whole word (elements of the key array and of the key-entry array)
//     86     4   almighty-idiom table, 25-bit offset; 0 when there is none
//     90     4   key array, 25-bit offset, never 0
//     94     8   reserved, not read
//    102     4   grammatical-form word array, 25-bit offset (0 with a count of 0: none)
//    106     4   grammatical-form word count, whole word
//    110    12   category mask: three words, bit i of word k is bit 32k+i; bits 80-95 are 0
//    122     4   kept word: read and kept, not used
//
// Entry-order array: entry-count whole-word offsets of entry records, then one 0 word.
// Key array / key-entry array: key-count whole-word offsets each, parallel: element i of the key
//   array is a key text, element i of the key-entry array the entry record it finds. Sorted
//   ascending by the key order of CompiledKeyOrder.h; equal keys are adjacent.
//
// Entry record (kEntryRecordSize = 8):
//   word 0  bits 0-24 headword text; bit 25 count extension (adds 127 to the fine-POS count)
//   word 1  bits 0-24 fine-POS offset array; bits 25-31 fine-POS count (0-127)
// Fine-POS offset array: count whole-word offsets of fine-POS records.
//
// Fine-POS record (kFinePOSRecordSize = 28, always read whole):
//   word 0  bits 0-24 owning entry record; 25-27 priority; 28 primed; 29 lexical flag;
//           30 hidden; 31 blocked
//   word 1  bits 0-15 first p-value (i16); bits 16-31 second p-value (i16)
//   word 2  bits 0-24 code-string block; 25 cannot begin a sentence; 26 cannot end a sentence;
//           27 can neither begin nor end one; 28 has a next CF member; 29 is not the CF base
//           (word 4 names the base); 30 has a feature list (word 5)
//   word 3  bits 0-14 grammar symbol; bits 15-20 paraphrase count (0-63)
//   word 4  CF member: offset of the CF base; CF base: offset of the paraphrase offset array
//   word 5  with a feature list: its offset; otherwise: the next CF member
//   word 6  with a feature list: the next CF member; otherwise not read
// A CF group is a chain from its base through "next member" links; features and paraphrases
// are stored on the base only.
//
// Code-string block (kCodeBlockSize = 75): three NUL-padded fields of 25 bytes; at most 24
//   characters of each are read.
// Feature list: one count byte N, then N items of 6 bytes: u32 feature number (1-80), u16 value.
// Paraphrase offset array: paraphrase-count whole-word offsets of paraphrase records.
//
// Paraphrase record (kParaphraseRecordSize = 20, then 0-2 optional words):
//   word 0  translation key (i32)
//   word 1  bits 0-24 owning fine-POS record (the CF base)
//   word 2  bits 0-24 dialect list; bit 25 has an argument frame; bit 26 has a bitset
//   word 3  bits 0-15 p-value (i16); bits 16-24 translation part of speech; bit 25 blocked
//   word 4  bits 0-7 dialect count
//   word 5  bit 25 set: argument frame offset; bit 25 clear and bit 26 set: bitset offset
//   word 6  bits 25 and 26 set: bitset offset
// Dialect list: count 1: the offset of the one dialect record itself; count 2 or more: an array
//   of that many whole-word offsets of dialect records; count 0: none.
//
// Dialect record (kDialectRecordSize = 44):
//   word 0      bits 0-2 dialect number; bits 9-10 number of forms minus 1
//   word 1      bits 0-24 transfer pattern text (0: none)
//   word 2      bits 0-24 translation code text (0: none)
//   words 3-10  four forms of two words: inflection key (whole word, bits 0-1 select the form),
//               form text (bits 0-24, 0: none). All four are present; form 4 is the fallback.
//
// Argument frame (kArgumentFrameSize = 126): three slots of 42 bytes (subject, first object,
//   second object):
//   slot offset 0 (1 byte): bits 0-2 flags; offset 1: not read; offset 2 (16 bytes): up to eight
//   u16 semantic-class codes ended by the first 0; offset 18 (12 bytes): first word, NUL-padded;
//   offset 30 (12 bytes): second word, read only when the first is not empty.
// Bitset (kBitsetSize = 12): three words, bit i of word k is bit 32k+i.
//
// Almighty-idiom table (kIdiomTableSize = 64): for each punctuation kind 0-7 a pair of words:
//   whole-word offset of the kind's list, item count. A list: count pairs of words: whole-word
//   offset of the idiom text, a 32-bit value.
// Grammatical-form word array: count whole-word offsets of texts, sorted by the key order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace CompiledDictionaryFormat {

inline constexpr std::string_view kMagicText = "Quenbrook E2J 5.0 CompiledDictFormat";
inline constexpr std::size_t kMagicSize = 64;
inline constexpr uint32_t kStamp = 98093001;  // 0x05D8C7C9

inline constexpr uint32_t kOffsetMask = 0x1FFFFFF;

// Header field offsets.
inline constexpr std::size_t kHeaderSize = 126;
inline constexpr std::size_t kStampAt = 64;
inline constexpr std::size_t kDictionaryNumberAt = 68;
inline constexpr std::size_t kEntryOrderArrayAt = 70;
inline constexpr std::size_t kEntryCountAt = 74;
inline constexpr std::size_t kKeyEntryArrayAt = 78;
inline constexpr std::size_t kKeyCountAt = 82;
inline constexpr std::size_t kIdiomTableAt = 86;
inline constexpr std::size_t kKeyArrayAt = 90;
inline constexpr std::size_t kReservedAt = 94;
inline constexpr std::size_t kGrammaticalFormArrayAt = 102;
inline constexpr std::size_t kGrammaticalFormCountAt = 106;
inline constexpr std::size_t kCategoryMaskAt = 110;
inline constexpr std::size_t kKeptWordAt = 122;

// Record sizes.
inline constexpr std::size_t kEntryRecordSize = 8;
inline constexpr std::size_t kFinePOSRecordSize = 28;
inline constexpr std::size_t kCodeBlockSize = 75;
inline constexpr std::size_t kCodeFieldSize = 25;
inline constexpr std::size_t kCodeMaxLength = 24;
inline constexpr std::size_t kFeatureItemSize = 6;
inline constexpr std::size_t kParaphraseRecordSize = 20;
inline constexpr std::size_t kDialectRecordSize = 44;
inline constexpr std::size_t kArgumentFrameSize = 126;
inline constexpr std::size_t kArgumentSlotSize = 42;
inline constexpr std::size_t kSlotCodesAt = 2;
inline constexpr std::size_t kSlotFirstWordAt = 18;
inline constexpr std::size_t kSlotSecondWordAt = 30;
inline constexpr std::size_t kSlotWordSize = 12;
inline constexpr std::size_t kSlotCodeCount = 8;
inline constexpr std::size_t kBitsetSize = 12;
inline constexpr std::size_t kIdiomKinds = 8;
inline constexpr std::size_t kIdiomTableSize = 8 * kIdiomKinds;
inline constexpr std::size_t kIdiomItemSize = 8;

// Entry record.
inline constexpr uint32_t kEntryCountExtensionBit = 1u << 25;  // word 0
inline constexpr unsigned kEntryCountShift = 25;               // word 1
inline constexpr uint32_t kEntryCountExtension = 127;
inline constexpr uint32_t kMaxFinePOSCount = 254;

// Fine-POS record, word 0.
inline constexpr unsigned kPriorityShift = 25;
inline constexpr uint32_t kPriorityMask = 0x7;
inline constexpr uint32_t kPrimedBit = 1u << 28;
inline constexpr uint32_t kLexicalFlagBit = 1u << 29;
inline constexpr uint32_t kHiddenBit = 1u << 30;
inline constexpr uint32_t kBlockedBit = 1u << 31;
// Fine-POS record, word 2.
inline constexpr uint32_t kCannotBeginSentBit = 1u << 25;
inline constexpr uint32_t kCannotEndSentBit = 1u << 26;
inline constexpr uint32_t kCannotBeginAndEndSentBit = 1u << 27;
inline constexpr uint32_t kHasNextCFBit = 1u << 28;
inline constexpr uint32_t kIsCFMemberBit = 1u << 29;
inline constexpr uint32_t kHasFeatureListBit = 1u << 30;
// Fine-POS record, word 3.
inline constexpr uint32_t kGrammarSymbolMask = 0x7FFF;
inline constexpr unsigned kParaphraseCountShift = 15;
inline constexpr uint32_t kParaphraseCountMask = 0x3F;

// Feature lists.
inline constexpr uint32_t kMaxFeatureCount = 255;
inline constexpr uint32_t kFirstFeature = 1;
inline constexpr uint32_t kLastFeature = 80;

// Paraphrase record.
inline constexpr uint32_t kHasArgumentFrameBit = 1u << 25;  // word 2
inline constexpr uint32_t kHasBitsetBit = 1u << 26;         // word 2
inline constexpr unsigned kTranslationPOSShift = 16;        // word 3
inline constexpr uint32_t kTranslationPOSMask = 0x1FF;
inline constexpr uint32_t kParaphraseBlockedBit = 1u << 25;  // word 3
inline constexpr uint32_t kDialectCountMask = 0xFF;          // word 4

// Dialect record.
inline constexpr uint32_t kDialectNumberMask = 0x7;
inline constexpr unsigned kFormCountShift = 9;
inline constexpr uint32_t kFormCountMask = 0x3;
inline constexpr std::size_t kFormSlots = 4;
inline constexpr uint32_t kInflectionKeySelectMask = 0x3;

// Argument slot flags.
inline constexpr uint8_t kSlotFlagsMask = 0x7;

// Little-endian loads and stores over bytes whose bounds the caller has checked.
inline uint16_t LoadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void StoreU16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

// The 64 magic bytes: the text, then zero padding.
const std::array<uint8_t, kMagicSize>& MagicBytes();

}  // namespace CompiledDictionaryFormat
