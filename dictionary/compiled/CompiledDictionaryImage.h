// A validated, read-only view over the bytes of a compiled dictionary file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "dictionary/compiled/CompiledDictionaryFormat.h"

// The decoded words of an entry record.
struct CompiledEntryRecord {
  uint32_t offset = 0;        // where the record lies
  uint32_t headword = 0;      // text offset
  uint32_t finePOSArray = 0;  // offset of the fine-POS offset array
  uint32_t finePOSCount = 0;  // 0 to 254, the count extension applied
};

// The decoded words of a fine-POS record. Offsets that the record does not hold are 0.
struct CompiledFinePOSRecord {
  uint32_t offset = 0;
  uint32_t entry = 0;  // owning entry record
  uint8_t priority = 0;
  bool primed = false;
  bool lexicalFlag = false;
  bool hidden = false;
  bool blocked = false;
  int16_t firstPValue = 0;
  int16_t secondPValue = 0;
  uint32_t codeBlock = 0;
  bool cannotBeginSent = false;
  bool cannotEndSent = false;
  bool cannotBeginAndEndSent = false;
  bool isCFMember = false;     // word 4 names the CF base
  uint16_t grammarSymbol = 0;  // 15 bits
  uint8_t paraphraseCount = 0;
  uint32_t cfBase = 0;           // the base's offset; this record's own offset for a base
  uint32_t paraphraseArray = 0;  // a base's paraphrase offset array
  uint32_t featureList = 0;      // 0 when the record has no feature list
  uint32_t nextCF = 0;           // next member of the CF group; 0 for the last one
};

// One item of a feature list.
struct CompiledFeatureItem {
  uint32_t feature = 0;  // 1 to 80
  uint16_t value = 0;
};

// The decoded words of a paraphrase record.
struct CompiledParaphraseRecord {
  uint32_t offset = 0;
  int32_t translationKey = 0;
  uint32_t owner = 0;  // the CF base's fine-POS record
  uint32_t dialectList = 0;
  int16_t pValue = 0;
  uint16_t translationPOS = 0;  // 9 bits
  bool blocked = false;
  uint8_t dialectCount = 0;
  uint32_t argumentFrame = 0;  // 0: none (also when the frame flag is set with offset 0)
  uint32_t bitset = 0;         // 0: none
};

// One form of a dialect record: an inflection key and a text offset (0: none).
struct CompiledForm {
  uint32_t key = 0;
  uint32_t text = 0;
};

// The decoded words of a dialect record: one dialect's rendering of a paraphrase.
struct CompiledDialectRecord {
  uint32_t offset = 0;
  uint8_t dialect = 0;          // 0 to 7
  uint8_t formCount = 1;        // 1 to 4
  uint32_t transferPattern = 0;  // text offset, 0: none
  uint32_t translationCode = 0;  // text offset, 0: none
  std::array<CompiledForm, 4> forms{};  // all four slots; the fourth is the fallback
};

// One argument slot as the file holds it. The words view the file and are not NUL-terminated
// when they fill all 12 bytes; the second word is empty whenever the first is.
struct CompiledArgumentSlot {
  uint8_t flags = 0;  // bits 0-2
  uint8_t codeCount = 0;
  std::array<uint16_t, 8> codes{};  // codeCount used, the rest 0
  std::string_view firstWord;
  std::string_view secondWord;
};

using CompiledArgumentFrame = std::array<CompiledArgumentSlot, 3>;
using CompiledWordMask = std::array<uint32_t, 3>;

// One item of an almighty-idiom list.
struct CompiledIdiom {
  std::string_view text;
  uint32_t value = 0;
};

// Reads a compiled dictionary in place from bytes that the caller keeps alive and unchanged.
//
// The constructor checks the header (magic with its zero padding, stamp, the three offsets that
// must not be 0) and that the entry-order array with its closing 0 word, the key array, the
// key-entry array, the grammatical-form word array and the almighty-idiom table lie inside the
// bytes. Every other record is checked when it is read: an offset past the end, a record or list
// that overruns the end, a record offset inside the header, a text without its NUL, a feature
// number outside 1-80, a CF base that is itself a member or a CF chain longer than the file can
// hold throws CorruptDictionary. No read ever leaves the bytes, so a damaged or hostile file
// costs at most an exception. Checks are a few comparisons per record; nothing is copied.
//
// Arguments that only a caller's mistake can make wrong (an index past a count the caller was
// given) are asserted, not checked.
class CompiledDictionaryImage {
public:
  // Throws CorruptDictionary when the header or the fixed arrays are wrong.
  explicit CompiledDictionaryImage(std::span<const uint8_t> bytes);

  std::span<const uint8_t> Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

  // Header.
  uint16_t DictionaryNumber() const { return dictionaryNumber_; }
  uint32_t EntryCount() const { return entryCount_; }
  uint32_t KeyCount() const { return keyCount_; }
  bool HasAlmightyIdiomTable() const { return idiomTable_ != 0; }
  uint32_t GrammaticalFormWordCount() const { return grammaticalFormCount_; }
  const CompiledWordMask& CategoryMask() const { return categoryMask_; }
  uint32_t KeptWord() const { return keptWord_; }

  // The entry-order array: the record offset at a position 0 to EntryCount(); the closing
  // position answers 0.
  uint32_t EntryOrderAt(uint32_t position) const;

  // Keys: positions 0 to KeyCount() - 1.
  std::string_view KeyAt(uint32_t position) const;
  uint32_t KeyEntryAt(uint32_t position) const;
  // The first position whose key, compared with word over the word's length, is not smaller
  // (KeyCount() when there is none); a binary search that halves a count.
  uint32_t KeyLowerBound(std::string_view word) const;
  // The key at a position compared with word over the word's length (negative: the key is
  // smaller), equal to it by the whole comparison, or beginning with it. Each reads no further
  // into the key than the word is long (and one byte more for equality).
  int CompareKeyOver(uint32_t position, std::string_view word) const;
  bool KeyEquals(uint32_t position, std::string_view word) const;
  bool KeyBeginsWith(uint32_t position, std::string_view prefix) const;

  // A text; offset 0 means "no text" and answers "".
  std::string_view Text(uint32_t offset) const;

  // Entries and their fine parts of speech.
  CompiledEntryRecord ReadEntry(uint32_t offset) const;
  uint32_t FinePOSOffsetAt(const CompiledEntryRecord& entry, uint32_t index) const;
  // Inline: the getters of an entry each want one field, and the compiler reads only that one.
  CompiledFinePOSRecord ReadFinePOS(uint32_t offset) const;
  // The CF base of a fine POS: the record itself for a base, else the base it names, which
  // must be a base.
  CompiledFinePOSRecord ReadCFBase(const CompiledFinePOSRecord& finePOS) const;
  // The three code strings (each at most 24 characters, up to its first NUL) and the block.
  std::array<std::string_view, 3> ReadCodes(const CompiledFinePOSRecord& finePOS) const;
  const uint8_t* CodeBlockBytes(const CompiledFinePOSRecord& finePOS) const;

  // Features and paraphrases of a CF base (pass the base, see ReadCFBase).
  uint32_t FeatureCount(const CompiledFinePOSRecord& base) const;
  CompiledFeatureItem FeatureAt(const CompiledFinePOSRecord& base, uint32_t index) const;
  uint32_t ParaphraseOffsetAt(const CompiledFinePOSRecord& base, uint32_t index) const;

  // Paraphrases, their dialect records, argument frames and bitsets.
  CompiledParaphraseRecord ReadParaphrase(uint32_t offset) const;
  // The count-1 rule: with one dialect the list offset is the record itself.
  uint32_t DialectRecordOffsetAt(const CompiledParaphraseRecord& paraphrase, uint32_t index) const;
  CompiledDialectRecord ReadDialect(uint32_t offset) const;
  // The dialect number of the dialect record at offset, checked as ReadDialect checks it.
  uint8_t ReadDialectNumber(uint32_t offset) const;
  CompiledArgumentFrame ReadArgumentFrame(uint32_t offset) const;
  const uint8_t* ArgumentFrameBytes(uint32_t offset) const;  // 126 checked bytes
  CompiledWordMask ReadBitset(uint32_t offset) const;

  // The form a key selects: the first of forms 1-3 whose key agrees in bits 0-1, else form 4.
  // The record's number of forms is not consulted.
  static const CompiledForm& FormForKey(const CompiledDialectRecord& dialect, uint32_t key);

  // Almighty idioms by punctuation kind 0-7 (count 0 without a table).
  uint32_t IdiomCount(uint32_t kind) const;
  CompiledIdiom IdiomAt(uint32_t kind, uint32_t index) const;

  // Grammatical-form words, sorted by the key order.
  std::string_view GrammaticalFormWordAt(uint32_t index) const;
  // True when a word of the array equals word under the key order (ASCII case ignored).
  bool IsGrammaticalFormWord(std::string_view word) const;

  // The most fine-POS records the file can hold; a CF chain is never longer.
  uint32_t MaxCFChainLength() const;

private:
  // The file's header size: no record lies inside it.
  static constexpr uint32_t kHeaderBytes = 126;

  // Throws CorruptDictionary unless length bytes at offset lie inside the file. Inline: every
  // read of a record is checked, and only the throw is out of line.
  void CheckRange(uint64_t offset, uint64_t length, const char* what) const {
    if (offset > bytes_.size() || length > bytes_.size() - offset) [[unlikely]] {
      ThrowPastEnd(offset, length, what);
    }
  }
  // As CheckRange, and the record must not lie inside the header.
  void CheckRecord(uint32_t offset, uint64_t length, const char* what) const {
    if (length == 0) return;  // nothing is read
    // Nothing but the header lives in its bytes; an offset there is garbage, 0 included.
    if (offset < kHeaderBytes) [[unlikely]] ThrowInsideHeader(offset, what);
    CheckRange(offset, length, what);
  }
  [[noreturn]] void ThrowPastEnd(uint64_t offset, uint64_t length, const char* what) const;
  [[noreturn]] void ThrowInsideHeader(uint32_t offset, const char* what) const;
  uint32_t WordAt(uint64_t offset, const char* what) const;
  // The key at a position, cut to at most length bytes: a search over a word's length never
  // reads further into a long key.
  std::string_view KeyPrefixAt(uint32_t position, std::size_t length) const;
  // The key's first byte when the key lies outside the header and the file holds more than
  // length bytes from it on; otherwise null (the checked path must decide).
  const uint8_t* KeyBytesBeyond(uint32_t position, std::size_t length) const;

  std::span<const uint8_t> bytes_;
  uint16_t dictionaryNumber_ = 0;
  uint32_t entryOrderArray_ = 0;
  uint32_t entryCount_ = 0;
  uint32_t keyEntryArray_ = 0;
  uint32_t keyCount_ = 0;
  uint32_t idiomTable_ = 0;
  uint32_t keyArray_ = 0;
  uint32_t grammaticalFormArray_ = 0;
  uint32_t grammaticalFormCount_ = 0;
  CompiledWordMask categoryMask_{};
  uint32_t keptWord_ = 0;
};

// Walks a CF group from its base through the "next member" links. Copyable, so that iterators
// that clone themselves can hold one. A chain longer than the file can hold is a loop and
// throws CorruptDictionary.
class CompiledCFChainCursor {
public:
  // Starts at the CF base of the given record (ReadCFBase).
  CompiledCFChainCursor(const CompiledDictionaryImage& image, const CompiledFinePOSRecord& member);

  bool AtEnd() const { return current_ == 0; }
  uint32_t Current() const { return current_; }  // the current member's record offset
  void Advance();

private:
  const CompiledDictionaryImage* image_;
  uint32_t current_;
  uint32_t steps_ = 0;
};

inline CompiledFinePOSRecord CompiledDictionaryImage::ReadFinePOS(uint32_t offset) const {
  namespace fmt = CompiledDictionaryFormat;
  CheckRecord(offset, fmt::kFinePOSRecordSize, "a fine-POS record");
  const uint8_t* p = bytes_.data() + offset;
  uint32_t w[7];
  for (std::size_t i = 0; i < 7; ++i) w[i] = fmt::LoadU32(p + 4 * i);
  CompiledFinePOSRecord r;
  r.offset = offset;
  r.entry = w[0] & fmt::kOffsetMask;
  r.priority = static_cast<uint8_t>((w[0] >> fmt::kPriorityShift) & fmt::kPriorityMask);
  r.primed = (w[0] & fmt::kPrimedBit) != 0;
  r.lexicalFlag = (w[0] & fmt::kLexicalFlagBit) != 0;
  r.hidden = (w[0] & fmt::kHiddenBit) != 0;
  r.blocked = (w[0] & fmt::kBlockedBit) != 0;
  r.firstPValue = static_cast<int16_t>(w[1] & 0xFFFF);
  r.secondPValue = static_cast<int16_t>(w[1] >> 16);
  r.codeBlock = w[2] & fmt::kOffsetMask;
  r.cannotBeginSent = (w[2] & fmt::kCannotBeginSentBit) != 0;
  r.cannotEndSent = (w[2] & fmt::kCannotEndSentBit) != 0;
  r.cannotBeginAndEndSent = (w[2] & fmt::kCannotBeginAndEndSentBit) != 0;
  r.isCFMember = (w[2] & fmt::kIsCFMemberBit) != 0;
  const bool hasNext = (w[2] & fmt::kHasNextCFBit) != 0;
  const bool hasFeatures = (w[2] & fmt::kHasFeatureListBit) != 0;
  r.grammarSymbol = static_cast<uint16_t>(w[3] & fmt::kGrammarSymbolMask);
  r.paraphraseCount = static_cast<uint8_t>((w[3] >> fmt::kParaphraseCountShift) &
                                           fmt::kParaphraseCountMask);
  r.cfBase = r.isCFMember ? w[4] : offset;
  r.paraphraseArray = r.isCFMember ? 0 : w[4];
  r.featureList = hasFeatures ? w[5] : 0;
  r.nextCF = hasNext ? (hasFeatures ? w[6] : w[5]) : 0;
  return r;
}
