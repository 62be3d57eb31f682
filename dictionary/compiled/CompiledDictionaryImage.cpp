// A validated, read-only view over the bytes of a compiled dictionary file.
#include "dictionary/compiled/CompiledDictionaryImage.h"

#include "dictionary/compiled/CompiledDictionaryFormat.h"
#include "dictionary/compiled/CompiledKeyOrder.h"
#include "core/files/FileException.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

namespace fmt = CompiledDictionaryFormat;

namespace {

std::string Decimal(uint64_t value) { return std::to_string(value); }

// Other bits of the same word can carry flags or counts, as both words of an entry record do in
// ReadEntry, so an offset from such a word has to be masked before it is used.
uint32_t Offset25(uint32_t word) { return word & fmt::kOffsetMask; }

bool Bit(uint32_t word, uint32_t bit) { return (word & bit) != 0; }

// A NUL-padded field: the bytes up to its first NUL, at most max of them.
std::string_view PaddedField(const uint8_t* field, std::size_t max) {
  const void* nul = std::memchr(field, 0, max);
  const std::size_t length = nul == nullptr ? max : static_cast<const uint8_t*>(nul) - field;
  // The view points into the file's bytes and copies nothing. When the field fills all max bytes
  // there is no NUL behind it, so the result must not be passed on as a C string.
  return {reinterpret_cast<const char*>(field), length};
}

}  // namespace

// Once construction succeeds, the other methods read the header's arrays without checking them
// again. The offsets stored inside those arrays are not followed here; they are checked when a
// text or record is read through them.
CompiledDictionaryImage::CompiledDictionaryImage(std::span<const uint8_t> bytes) : bytes_(bytes) {
  // This has to come first, because the header loads below read at fixed positions with no check
  // of their own.
  if (bytes_.size() < fmt::kHeaderSize) {
    throw CorruptDictionary("the file is " + Decimal(bytes_.size()) + " bytes, shorter than its " +
                            Decimal(fmt::kHeaderSize) + "-byte header");
  }
  const uint8_t* header = bytes_.data();
  const auto& magic = fmt::MagicBytes();
  for (std::size_t i = 0; i < fmt::kMagicSize; ++i) {
    if (header[i] != magic[i]) {
      throw CorruptDictionary("the format magic differs at byte " + Decimal(i));
    }
  }
  const uint32_t stamp = fmt::LoadU32(header + fmt::kStampAt);
  if (stamp != fmt::kStamp) {
    throw CorruptDictionary("the stamp at offset 64 is " + Decimal(stamp) + ", not " + Decimal(fmt::kStamp));
  }
  dictionaryNumber_ = fmt::LoadU16(header + fmt::kDictionaryNumberAt);
  entryOrderArray_ = Offset25(fmt::LoadU32(header + fmt::kEntryOrderArrayAt));
  entryCount_ = fmt::LoadU32(header + fmt::kEntryCountAt);
  keyEntryArray_ = Offset25(fmt::LoadU32(header + fmt::kKeyEntryArrayAt));
  keyCount_ = fmt::LoadU32(header + fmt::kKeyCountAt);
  idiomTable_ = Offset25(fmt::LoadU32(header + fmt::kIdiomTableAt));
  keyArray_ = Offset25(fmt::LoadU32(header + fmt::kKeyArrayAt));
  grammaticalFormArray_ = Offset25(fmt::LoadU32(header + fmt::kGrammaticalFormArrayAt));
  grammaticalFormCount_ = fmt::LoadU32(header + fmt::kGrammaticalFormCountAt);
  for (std::size_t k = 0; k < 3; ++k) categoryMask_[k] = fmt::LoadU32(header + fmt::kCategoryMaskAt + 4 * k);
  keptWord_ = fmt::LoadU32(header + fmt::kKeptWordAt);

  // The zero tests are explicit because CheckRecord accepts any offset when the length is 0: with
  // a key count of 0, a key array offset of 0 would otherwise pass.
  if (entryOrderArray_ == 0) throw CorruptDictionary("the entry-order array offset at offset 70 is 0");
  if (keyArray_ == 0) throw CorruptDictionary("the key array offset at offset 90 is 0");
  if (keyEntryArray_ == 0) throw CorruptDictionary("the key-entry array offset at offset 78 is 0");

  // The arrays that every lookup and enumeration walks are checked once, here.
  CheckRecord(entryOrderArray_, 4 * (uint64_t{entryCount_} + 1), "the entry-order array");
  // The array has one word more than there are entries: with 3 entries, 16 bytes are checked and
  // the closing word lies 12 bytes in. EntryOrderAt relies on it when asked for position
  // entryCount_.
  const uint64_t closing = entryOrderArray_ + 4 * uint64_t{entryCount_};
  if (fmt::LoadU32(bytes_.data() + closing) != 0) {
    throw CorruptDictionary("the entry-order array has no closing 0 word at offset " + Decimal(closing));
  }
  // The product is formed in 64 bits. In 32 bits a count of 0x40000000 would wrap to a length of 0
  // and pass the check, and the unchecked reads in KeyAt and KeyEntryAt would then leave the file.
  CheckRecord(keyArray_, 4 * uint64_t{keyCount_}, "the key array");
  CheckRecord(keyEntryArray_, 4 * uint64_t{keyCount_}, "the key-entry array");
  if (grammaticalFormCount_ != 0) {
    if (grammaticalFormArray_ == 0) {
      throw CorruptDictionary("the header counts " + Decimal(grammaticalFormCount_) +
                              " grammatical-form words but gives no array");
    }
    CheckRecord(grammaticalFormArray_, 4 * uint64_t{grammaticalFormCount_}, "the grammatical-form word array");
  }
  // An offset of 0 means the file has no such table. Only the table itself is checked here; the
  // lists it points to are checked in IdiomCount and IdiomAt.
  if (idiomTable_ != 0) CheckRecord(idiomTable_, fmt::kIdiomTableSize, "the almighty-idiom table");
}

void CompiledDictionaryImage::ThrowPastEnd(uint64_t offset, uint64_t length, const char* what) const {
  throw CorruptDictionary(std::string(what) + " at offset " + Decimal(offset) + " (" + Decimal(length) +
                          " bytes) runs past the end of the " + Decimal(bytes_.size()) + "-byte file");
}

void CompiledDictionaryImage::ThrowInsideHeader(uint32_t offset, const char* what) const {
  // The class keeps its own copy of the header size for the inline checks. This stops the build if
  // that copy and the format's constant ever drift apart.
  static_assert(kHeaderBytes == fmt::kHeaderSize);
  throw CorruptDictionary(std::string(what) + " at offset " + Decimal(offset) + " lies inside the " +
                          Decimal(fmt::kHeaderSize) + "-byte header");
}

uint32_t CompiledDictionaryImage::WordAt(uint64_t offset, const char* what) const {
  // CheckRange takes a 64-bit offset, so a position computed as base plus index is tested before
  // it can be cut to 32 bits. It does not reject offsets inside the header; the caller must have
  // checked the start of the array.
  CheckRange(offset, 4, what);
  return fmt::LoadU32(bytes_.data() + offset);
}

uint32_t CompiledDictionaryImage::MaxCFChainLength() const {
  // The division ignores the header and all other data, so the bound is generous but finite: a
  // 2,800-byte file gives 100 records of 28 bytes. CompiledCFChainCursor uses it to detect loops.
  return static_cast<uint32_t>(bytes_.size() / fmt::kFinePOSRecordSize);
}

uint32_t CompiledDictionaryImage::EntryOrderAt(uint32_t position) const {
  // The closing position is allowed, hence <= here where the key accessors use <.
  assert(position <= entryCount_);
  return fmt::LoadU32(bytes_.data() + entryOrderArray_ + 4 * uint64_t{position});
}

std::string_view CompiledDictionaryImage::KeyAt(uint32_t position) const {
  assert(position < keyCount_);
  // Text scans the whole key for its NUL on each call. The searches go through CompareKeyOver
  // instead, which looks no further than the searched word is long.
  return Text(fmt::LoadU32(bytes_.data() + keyArray_ + 4 * uint64_t{position}));
}

uint32_t CompiledDictionaryImage::KeyEntryAt(uint32_t position) const {
  assert(position < keyCount_);
  return fmt::LoadU32(bytes_.data() + keyEntryArray_ + 4 * uint64_t{position});
}

// Keys before first compare below word, and keys from first + count on do not; each step keeps
// that true while count shrinks. It needs the keys sorted in the order of CompareKeyOver. With
// ant, bee, cat, cot, dog and the word "c", cat compares equal and count becomes 2, then bee is
// smaller and first becomes 2. That is cat, the first key beginning with "c", since longer keys
// count as equal over the word's length.
uint32_t CompiledDictionaryImage::KeyLowerBound(std::string_view word) const {
  uint32_t first = 0;
  uint32_t count = keyCount_;
  while (count > 0) {
    const uint32_t half = count / 2;
    if (CompareKeyOver(first + half, word) < 0) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return first;
}

const uint8_t* CompiledDictionaryImage::KeyBytesBeyond(uint32_t position, std::size_t length) const {
  assert(position < keyCount_);
  const uint32_t offset = fmt::LoadU32(bytes_.data() + keyArray_ + 4 * uint64_t{position});
  // The offset is tested against the size first so that the subtraction cannot wrap. At least
  // length + 1 bytes must remain: at offset 995 of a 1,000-byte file, length 4 is accepted and
  // length 5 gives null. Offset 0 also gives null, and KeyPrefixAt then treats it as an empty key.
  if (offset < fmt::kHeaderSize || offset >= bytes_.size() || bytes_.size() - offset <= length) {
    return nullptr;
  }
  return bytes_.data() + offset;
}

namespace {

// Only ASCII capitals change, so 'Q' becomes 'q' while bytes from 0x80 up stay as they are. The
// result does not depend on the locale.
inline uint8_t FoldKeyByte(uint8_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

int CompiledDictionaryImage::CompareKeyOver(uint32_t position, std::string_view word) const {
  // The searches compare keys by the million: read the key in place, once, where the file holds
  // more bytes after it than the word is long; near the end of the file (or for a damaged offset)
  // the checked path decides, and throws.
  const uint8_t* key = KeyBytesBeyond(position, word.size());
  // A search can take this path for one position and the loop below for the next, so both must
  // order keys the same way.
  if (key == nullptr) {
    return CompareCompiledKeysOver(KeyPrefixAt(position, word.size()), word, word.size());
  }
  const auto* text = reinterpret_cast<const uint8_t*>(word.data());
  for (std::size_t i = 0; i < word.size(); ++i) {
    const uint8_t k = key[i];
    const uint8_t w = text[i];
    if (k == w) continue;
    // The key "car" against the word "card" ends at the fourth byte and is therefore the smaller
    // one. Leaving here also keeps the loop from comparing whatever follows the key's NUL.
    if (k == 0) return -1;  // the key ends first
    // The bytes are unsigned, so those from 0x80 up sort after all ASCII characters. Only the sign
    // of the result has a meaning.
    const int difference = FoldKeyByte(k) - FoldKeyByte(w);
    if (difference != 0) return difference;
  }
  return 0;
}

bool CompiledDictionaryImage::KeyEquals(uint32_t position, std::string_view word) const {
  // Equality also has to look at the byte after the last compared one, so one more byte is asked
  // for than in CompareKeyOver.
  const uint8_t* key = KeyBytesBeyond(position, word.size() + 1);
  if (key == nullptr) {
    // A key longer than the word keeps one byte more than the word, enough to tell them apart.
    return CompareCompiledKeys(KeyPrefixAt(position, word.size() + 1), word) == 0;
  }
  const auto* text = reinterpret_cast<const uint8_t*>(word.data());
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (key[i] != text[i] && (key[i] == 0 || FoldKeyByte(key[i]) != FoldKeyByte(text[i]))) {
      return false;
    }
  }
  // The key must end where the word ends: for the word "car", the key "Cars" matches in its first
  // three letters but has 's' here and is not equal.
  return key[word.size()] == 0;
}

bool CompiledDictionaryImage::KeyBeginsWith(uint32_t position, std::string_view prefix) const {
  // CompareKeyOver stops at the prefix's length, so 0 means that the key begins with it. A key
  // shorter than the prefix compares as smaller and gives false.
  return CompareKeyOver(position, prefix) == 0;
}

std::string_view CompiledDictionaryImage::KeyPrefixAt(uint32_t position, std::size_t length) const {
  assert(position < keyCount_);
  const uint32_t offset = fmt::LoadU32(bytes_.data() + keyArray_ + 4 * uint64_t{position});
  // Offset 0 stands for an empty key and must be caught before CheckRecord, which would reject it
  // as lying inside the header.
  if (offset == 0) return std::string_view("", 0);
  CheckRecord(offset, 1, "a text");
  const uint8_t* start = bytes_.data() + offset;
  const std::size_t available = bytes_.size() - offset;
  const void* nul = std::memchr(start, 0, std::min(length, available));
  // Finding no NUL is an error only when the search reached the end of the file. If more bytes
  // remain, the key is at least length bytes long and is returned cut: with length 4, both "card"
  // and "cardinal" give "card". In that case the terminator has not been looked for, and the view
  // may not end at a NUL.
  if (nul == nullptr && available <= length) {
    throw CorruptDictionary("the text at offset " + Decimal(offset) + " has no terminating NUL before the end of the file");
  }
  const std::size_t size = nul == nullptr ? length : static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - start);
  return {reinterpret_cast<const char*>(start), size};
}

std::string_view CompiledDictionaryImage::Text(uint32_t offset) const {
  if (offset == 0) return std::string_view("", 0);  // not a null view: callers may pass it to C functions
  CheckRecord(offset, 1, "a text");
  const uint8_t* start = bytes_.data() + offset;
  // The scan is limited to the rest of the file. The view leaves out the NUL it finds, but that
  // NUL directly follows the view, so data() can serve as a C string here, unlike with
  // KeyPrefixAt.
  const void* nul = std::memchr(start, 0, bytes_.size() - offset);
  if (nul == nullptr) {
    throw CorruptDictionary("the text at offset " + Decimal(offset) + " has no terminating NUL before the end of the file");
  }
  return {reinterpret_cast<const char*>(start), static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - start)};
}

CompiledEntryRecord CompiledDictionaryImage::ReadEntry(uint32_t offset) const {
  CheckRecord(offset, fmt::kEntryRecordSize, "an entry record");
  const uint8_t* p = bytes_.data() + offset;
  const uint32_t w0 = fmt::LoadU32(p);
  const uint32_t w1 = fmt::LoadU32(p + 4);
  CompiledEntryRecord entry;
  entry.offset = offset;
  entry.headword = Offset25(w0);
  entry.finePOSArray = Offset25(w1);
  // The count is split: its main part sits above the array offset in the second word, and a flag
  // in the first word adds a fixed amount.
  entry.finePOSCount = (w1 >> fmt::kEntryCountShift) + (Bit(w0, fmt::kEntryCountExtensionBit) ? fmt::kEntryCountExtension : 0);
  // The whole array is checked along with the entry. With a count of 0 the array offset is not
  // examined at all, so it may hold any value.
  CheckRecord(entry.finePOSArray, 4 * uint64_t{entry.finePOSCount}, "a fine-POS offset array");
  return entry;
}

uint32_t CompiledDictionaryImage::FinePOSOffsetAt(const CompiledEntryRecord& entry, uint32_t index) const {
  assert(index < entry.finePOSCount);
  // The result is an unchecked offset taken from the file; ReadFinePOS checks it when the record
  // is read.
  return WordAt(entry.finePOSArray + 4 * uint64_t{index}, "a fine-POS offset array");
}

// Paraphrases are reached through the base, because ReadFinePOS leaves paraphraseArray at 0 for a
// member. Only one link is followed: a member that names another member throws, so damaged links
// cannot send this into a loop.
CompiledFinePOSRecord CompiledDictionaryImage::ReadCFBase(const CompiledFinePOSRecord& finePOS) const {
  if (!finePOS.isCFMember) return finePOS;
  CompiledFinePOSRecord base = ReadFinePOS(finePOS.cfBase);
  if (base.isCFMember) {
    throw CorruptDictionary("the CF base at offset " + Decimal(base.offset) + " named by the fine POS at offset " +
                            Decimal(finePOS.offset) + " is itself a CF member");
  }
  return base;
}

std::array<std::string_view, 3> CompiledDictionaryImage::ReadCodes(const CompiledFinePOSRecord& finePOS) const {
  const uint8_t* block = CodeBlockBytes(finePOS);
  std::array<std::string_view, 3> codes;
  // The fields are kCodeFieldSize bytes apart, but at most kCodeMaxLength bytes of each are taken.
  // The views point into the file.
  for (std::size_t k = 0; k < 3; ++k) codes[k] = PaddedField(block + k * fmt::kCodeFieldSize, fmt::kCodeMaxLength);
  return codes;
}

const uint8_t* CompiledDictionaryImage::CodeBlockBytes(const CompiledFinePOSRecord& finePOS) const {
  CheckRecord(finePOS.codeBlock, fmt::kCodeBlockSize, "a code-string block");
  return bytes_.data() + finePOS.codeBlock;
}

uint32_t CompiledDictionaryImage::FeatureCount(const CompiledFinePOSRecord& base) const {
  if (base.featureList == 0) return 0;
  CheckRecord(base.featureList, 1, "a feature list");
  // The list begins with a one-byte count, so there are at most 255 items. That byte is checked
  // before it is read, and only then is the length of the items known and checked.
  const uint32_t count = bytes_[base.featureList];
  CheckRange(uint64_t{base.featureList} + 1, uint64_t{count} * fmt::kFeatureItemSize, "a feature list");
  return count;
}

CompiledFeatureItem CompiledDictionaryImage::FeatureAt(const CompiledFinePOSRecord& base, uint32_t index) const {
  assert(index < FeatureCount(base));
  // The added 1 skips the count byte. Items therefore need not lie on a 4-byte boundary and are
  // read through the Load functions.
  const uint64_t at = uint64_t{base.featureList} + 1 + uint64_t{index} * fmt::kFeatureItemSize;
  // The checks are repeated here because the assert above, and with it the call to FeatureCount,
  // is gone from builds with NDEBUG.
  CheckRecord(base.featureList, 1, "a feature list");
  CheckRange(at, fmt::kFeatureItemSize, "a feature list");
  CompiledFeatureItem item;
  item.feature = fmt::LoadU32(bytes_.data() + at);
  item.value = fmt::LoadU16(bytes_.data() + at + 4);
  // Feature numbers index the slots of a feature vector; one outside them must not get that far.
  if (item.feature < fmt::kFirstFeature || item.feature > fmt::kLastFeature) {
    throw CorruptDictionary("the feature number " + Decimal(item.feature) + " at offset " + Decimal(at) +
                            " is outside 1-80");
  }
  return item;
}

uint32_t CompiledDictionaryImage::ParaphraseOffsetAt(const CompiledFinePOSRecord& base, uint32_t index) const {
  assert(!base.isCFMember && index < base.paraphraseCount);
  // Pass the base and not a member: a member's paraphraseArray is 0, which this check rejects as
  // lying inside the header.
  CheckRecord(base.paraphraseArray, 4 * uint64_t{base.paraphraseCount}, "a paraphrase offset array");
  return fmt::LoadU32(bytes_.data() + base.paraphraseArray + 4 * uint64_t{index});
}

CompiledParaphraseRecord CompiledDictionaryImage::ReadParaphrase(uint32_t offset) const {
  CheckRecord(offset, fmt::kParaphraseRecordSize, "a paraphrase record");
  const uint8_t* p = bytes_.data() + offset;
  const uint32_t w2 = fmt::LoadU32(p + 8);
  const bool hasFrame = Bit(w2, fmt::kHasArgumentFrameBit);
  const bool hasBitset = Bit(w2, fmt::kHasBitsetBit);
  const std::size_t optionalWords = (hasFrame ? 1 : 0) + (hasBitset ? 1 : 0);
  // The record's length depends on two flags in its third word. The fixed part is checked first so
  // that this word can be read, then the record is checked again with 4 more bytes for each flag
  // that is set.
  CheckRecord(offset, fmt::kParaphraseRecordSize + 4 * optionalWords, "a paraphrase record");
  const uint32_t w3 = fmt::LoadU32(p + 12);
  CompiledParaphraseRecord r;
  r.offset = offset;
  r.translationKey = static_cast<int32_t>(fmt::LoadU32(p));
  r.owner = Offset25(fmt::LoadU32(p + 4));
  r.dialectList = Offset25(w2);
  // The low 16 bits are a signed number, so 0xFFFF reads as -1.
  r.pValue = static_cast<int16_t>(w3 & 0xFFFF);
  r.translationPOS = static_cast<uint16_t>((w3 >> fmt::kTranslationPOSShift) & fmt::kTranslationPOSMask);
  r.blocked = Bit(w3, fmt::kParaphraseBlockedBit);
  r.dialectCount = static_cast<uint8_t>(fmt::LoadU32(p + 16) & fmt::kDialectCountMask);
  if (hasFrame) r.argumentFrame = fmt::LoadU32(p + 20);
  // The optional words are packed without a gap. The frame offset, if present, is at byte 20, and
  // the bitset offset follows at 24, or takes byte 20 itself when there is no frame.
  if (hasBitset) r.bitset = fmt::LoadU32(p + (hasFrame ? 24 : 20));
  return r;
}

uint32_t CompiledDictionaryImage::DialectRecordOffsetAt(const CompiledParaphraseRecord& paraphrase,
                                                        uint32_t index) const {
  assert(index < paraphrase.dialectCount);
  // Read as a list, a single dialect would have the first word of its record, which holds the
  // dialect number and form count, taken for an offset.
  if (paraphrase.dialectCount == 1) return paraphrase.dialectList;
  CheckRecord(paraphrase.dialectList, 4 * uint64_t{paraphrase.dialectCount}, "a dialect list");
  return fmt::LoadU32(bytes_.data() + paraphrase.dialectList + 4 * uint64_t{index});
}

CompiledDialectRecord CompiledDictionaryImage::ReadDialect(uint32_t offset) const {
  CheckRecord(offset, fmt::kDialectRecordSize, "a dialect record");
  const uint8_t* p = bytes_.data() + offset;
  const uint32_t w0 = fmt::LoadU32(p);
  CompiledDialectRecord r;
  r.offset = offset;
  r.dialect = static_cast<uint8_t>(w0 & fmt::kDialectNumberMask);
  // The count is stored less one, so a stored 0 means 1 form and a stored 3 means 4.
  r.formCount = static_cast<uint8_t>(((w0 >> fmt::kFormCountShift) & fmt::kFormCountMask) + 1);
  r.transferPattern = Offset25(fmt::LoadU32(p + 4));
  r.translationCode = Offset25(fmt::LoadU32(p + 8));
  // All slots are decoded whatever formCount says, because FormForKey may answer with any of them.
  // Each slot takes 8 bytes, key first: slot 2 has its key at byte 28 and its text offset at byte
  // 32.
  for (std::size_t i = 0; i < fmt::kFormSlots; ++i) {
    r.forms[i].key = fmt::LoadU32(p + 12 + 8 * i);
    r.forms[i].text = Offset25(fmt::LoadU32(p + 16 + 8 * i));
  }
  return r;
}

uint8_t CompiledDictionaryImage::ReadDialectNumber(uint32_t offset) const {
  // The whole record is checked although one word is read, so an offset that ReadDialect would
  // reject is rejected here too.
  CheckRecord(offset, fmt::kDialectRecordSize, "a dialect record");
  return static_cast<uint8_t>(fmt::LoadU32(bytes_.data() + offset) & fmt::kDialectNumberMask);
}

const uint8_t* CompiledDictionaryImage::ArgumentFrameBytes(uint32_t offset) const {
  CheckRecord(offset, fmt::kArgumentFrameSize, "an argument frame");
  return bytes_.data() + offset;
}

CompiledArgumentFrame CompiledDictionaryImage::ReadArgumentFrame(uint32_t offset) const {
  // This one check covers the complete frame, so the slot reads below need none of their own.
  const uint8_t* frame = ArgumentFrameBytes(offset);
  CompiledArgumentFrame slots;
  for (std::size_t s = 0; s < slots.size(); ++s) {
    const uint8_t* p = frame + s * fmt::kArgumentSlotSize;
    CompiledArgumentSlot& slot = slots[s];
    slot.flags = p[0] & fmt::kSlotFlagsMask;
    for (std::size_t i = 0; i < fmt::kSlotCodeCount; ++i) {
      const uint16_t code = fmt::LoadU16(p + fmt::kSlotCodesAt + 2 * i);
      // The first 0 ends the list of codes. Anything stored after it is ignored, and codeCount
      // tells how many entries were filled.
      if (code == 0) break;
      slot.codes[slot.codeCount++] = code;
    }
    slot.firstWord = PaddedField(p + fmt::kSlotFirstWordAt, fmt::kSlotWordSize);
    if (!slot.firstWord.empty()) slot.secondWord = PaddedField(p + fmt::kSlotSecondWordAt, fmt::kSlotWordSize);
  }
  return slots;
}

CompiledWordMask CompiledDictionaryImage::ReadBitset(uint32_t offset) const {
  CheckRecord(offset, fmt::kBitsetSize, "a bitset");
  CompiledWordMask mask;
  for (std::size_t k = 0; k < 3; ++k) mask[k] = fmt::LoadU32(bytes_.data() + offset + 4 * k);
  return mask;
}

// The reference points into the dialect passed in, so that record must outlive it; do not call
// this with a temporary and keep the result.
const CompiledForm& CompiledDictionaryImage::FormForKey(const CompiledDialectRecord& dialect, uint32_t key) {
  for (std::size_t i = 0; i < 3; ++i) {
    // The XOR leaves a 1 wherever the keys differ, and the mask drops differences outside the
    // selecting bits. Keys ending in binary 0101 and 1101 differ only in bit 3 and therefore
    // match.
    if (((dialect.forms[i].key ^ key) & fmt::kInflectionKeySelectMask) == 0) return dialect.forms[i];
  }
  return dialect.forms[3];
}

uint32_t CompiledDictionaryImage::IdiomCount(uint32_t kind) const {
  assert(kind < fmt::kIdiomKinds);
  if (idiomTable_ == 0) return 0;
  // The table holds one 8-byte pair of list offset and count for each kind, so kind 3 starts at
  // byte 24. The constructor has already checked that the table lies inside the file.
  const uint8_t* pair = bytes_.data() + idiomTable_ + 8 * kind;
  const uint32_t list = fmt::LoadU32(pair);
  const uint32_t count = fmt::LoadU32(pair + 4);
  // A count of 0 passes whatever the list offset is, so an empty list needs no valid offset.
  CheckRecord(list, uint64_t{count} * fmt::kIdiomItemSize, "an almighty-idiom list");
  return count;
}

CompiledIdiom CompiledDictionaryImage::IdiomAt(uint32_t kind, uint32_t index) const {
  assert(index < IdiomCount(kind));
  const uint32_t list = fmt::LoadU32(bytes_.data() + idiomTable_ + 8 * kind);
  const uint64_t at = list + uint64_t{index} * fmt::kIdiomItemSize;
  CheckRecord(list, 1, "an almighty-idiom list");
  CheckRange(at, fmt::kIdiomItemSize, "an almighty-idiom list");
  // Each item starts with a text offset and then its value. The text is checked by Text at this
  // point, so a bad offset throws here and not in IdiomCount.
  return {Text(fmt::LoadU32(bytes_.data() + at)), fmt::LoadU32(bytes_.data() + at + 4)};
}

std::string_view CompiledDictionaryImage::GrammaticalFormWordAt(uint32_t index) const {
  assert(index < grammaticalFormCount_);
  return Text(fmt::LoadU32(bytes_.data() + grammaticalFormArray_ + 4 * uint64_t{index}));
}

// This is the same halving search as KeyLowerBound, but over whole words, so a word that merely
// begins with the searched one does not count as a match. It depends on the array being sorted in
// that order.
bool CompiledDictionaryImage::IsGrammaticalFormWord(std::string_view word) const {
  uint32_t first = 0;
  uint32_t count = grammaticalFormCount_;
  while (count > 0) {
    const uint32_t half = count / 2;
    if (CompareCompiledKeys(GrammaticalFormWordAt(first + half), word) < 0) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  // The search stops at the first entry that is not smaller than word. If word is not smaller than
  // that entry either, the two are equal. The bounds test comes first because first equals the
  // count when every entry is smaller or the array is empty.
  return first < grammaticalFormCount_ && CompareCompiledKeys(word, GrammaticalFormWordAt(first)) >= 0;
}

// Any member of the group may be passed, since the walk starts at its base. The cursor keeps a
// pointer to the image, which must outlive it and its copies.
CompiledCFChainCursor::CompiledCFChainCursor(const CompiledDictionaryImage& image, const CompiledFinePOSRecord& member)
    : image_(&image), current_(image.ReadCFBase(member).offset) {}

void CompiledCFChainCursor::Advance() {
  assert(current_ != 0);
  // The last member has a nextCF of 0, which makes AtEnd true, and Advance must not be called
  // after that. steps_ counts the links followed: if the file can hold 100 records, 99 links reach
  // the hundredth and a further one throws.
  const uint32_t next = image_->ReadFinePOS(current_).nextCF;
  // Members are distinct 28-byte records, so a chain can hold no more than the file does.
  if (next != 0 && ++steps_ >= image_->MaxCFChainLength()) {
    throw CorruptDictionary("the CF chain through the fine POS at offset " + std::to_string(current_) +
                            " is longer than the file can hold (it loops)");
  }
  current_ = next;
}
