// An entry of a compiled dictionary, read from its records in the mapped file.
#include "dictionary/compiled/EntryRep_EX_50Compiled.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "dictionary/compiled/CompiledDictionaryIterators.h"
#include "dictionary/codes/DialectSelection.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"

namespace {

// Copies a word of the file (at most 12 bytes, not terminated when it fills them all) into a
// slot's word, the rest of which it clears.
void CopySlotWord(char (&target)[ArgumentSlotInfo::kWordSize], std::string_view word) {
  // The clearing must come first, since done after the copy it would erase the word. A 5-byte word
  // then ends in zero bytes up to the end of the slot.
  std::memset(target, 0, sizeof target);
  // The bound keeps the copy inside the slot: a word longer than the slot would be cut, and one
  // that fills it has no NUL, so a reader must stop at kWordSize too.
  std::memcpy(target, word.data(), std::min(word.size(), sizeof target));
}

}  // namespace

// Nothing is read here, so a bad record offset shows only at the first question asked of the
// entry. The image address is kept to spare a step through the dictionary on each read; it points
// at a member of the dictionary and is valid for exactly as long as the dictionary is.
EntryRep_EX_50Compiled::EntryRep_EX_50Compiled(DictionaryRep_EX_50Compiled* dictionary,
                                               uint32_t record)
    : dictionary_(dictionary), record_(record), image_(&dictionary->Image()) {}

EntryRep_EX_50Compiled::~EntryRep_EX_50Compiled() = default;

// The common end of the write operations below. They pass only their own name and never look at
// their arguments, so a write is refused in the same way whatever index or value it is given.
void EntryRep_EX_50Compiled::Refuse(const char* operation) {
  ThrowNotSupportedOnReadOnlyDictionary(dictionary_, operation);
}

// --- The entry itself ---

Dictionary_EX EntryRep_EX_50Compiled::GetDictionary() { return Dictionary_EX(dictionary_); }

// Counts the bytes before the NUL, so a buffer for a terminated copy needs one byte more than
// this.
uint32_t EntryRep_EX_50Compiled::GetHeadwordLength() {
  return static_cast<uint32_t>(image_->Text(image_->ReadEntry(record_).headword).size());
}

// Fills exactly size bytes: "house" into 8 gives five letters and three zero bytes, while into 3
// it gives "hou" with no NUL. With size 0 neither call runs and the buffer is not touched.
void EntryRep_EX_50Compiled::CopyHeadword(char* buffer, uint32_t size) {
  const std::string_view headword = image_->Text(image_->ReadEntry(record_).headword);
  const std::size_t copied = std::min<std::size_t>(headword.size(), size);
  if (copied != 0) std::memcpy(buffer, headword.data(), copied);
  if (size > copied) std::memset(buffer + copied, 0, size - copied);
}

// The pointer stays good after this entry is gone, but not after the dictionary is, because the
// bytes belong to the mapping.
const char* EntryRep_EX_50Compiled::GetHeadword() {
  // Text has checked that the headword's NUL lies inside the file.
  return image_->Text(image_->ReadEntry(record_).headword).data();
}

// Identity is the dictionary object plus the record offset, not the headword: the same file opened
// twice gives entries that are not equal. The cast yields null both for a null argument and for an
// entry of another kind, and both answer false.
bool EntryRep_EX_50Compiled::Equals(const EntryRep_LangPair_* other) {
  const auto* compiled = dynamic_cast<const EntryRep_EX_50Compiled*>(other);
  return compiled != nullptr && compiled->Owner() == Owner() && compiled->record_ == record_;
}

// --- Fine parts of speech ---

ForwardIterator<FinePOS_EX> EntryRep_EX_50Compiled::GetFinePOSes() {
  // The entry record is decoded at this point, so a damaged one throws from this call and not from
  // a later step of the iterator.
  return ForwardIterator<FinePOS_EX>(new FinePOSesInEntryIteratorRep_EX_50Compiled(
      Entry_EX(this), *image_, image_->ReadEntry(record_)));
}

// Refuse is marked noreturn, which is why this function can promise a value and still have no
// return statement.
FinePOS_EX EntryRep_EX_50Compiled::AddFinePOS() { Refuse("AddFinePOS"); }
void EntryRep_EX_50Compiled::RemoveFinePOS(FinePOS_EX) { Refuse("RemoveFinePOS"); }

// The base may sit under another headword, so its own entry is made from base.entry instead of
// reusing this one. The index handed out is the base record's file offset, like that of any other
// fine part of speech.
FinePOS_EX EntryRep_EX_50Compiled::GetCFBase(uint32_t fp) {
  const CompiledFinePOSRecord base = BaseAt(fp);
  return FinePOS_EX(Owner()->MakeEntry(base.entry), base.offset);
}

void EntryRep_EX_50Compiled::SetCFBase(uint32_t, FinePOS_EX) { Refuse("SetCFBase"); }

// Starts from the record of fp itself, not from its base as the feature and paraphrase reads do.
ForwardIterator<FinePOS_EX> EntryRep_EX_50Compiled::GetCFs(uint32_t fp) {
  return ForwardIterator<FinePOS_EX>(new CFIteratorRep_EX_50Compiled(Dictionary_EX(dictionary_), FinePOSAt(fp)));
}

int16_t EntryRep_EX_50Compiled::GetGrammarSymbol(uint32_t fp) {
  // The largest 15-bit value is 32767, so the cast can never turn a symbol negative.
  return static_cast<int16_t>(FinePOSAt(fp).grammarSymbol);  // 15 bits
}
void EntryRep_EX_50Compiled::SetGrammarSymbol(uint32_t, int16_t) { Refuse("SetGrammarSymbol"); }

// This and the similar getters below decode the whole fine-POS record on each call and read fp's
// own record, not its base's.
bool EntryRep_EX_50Compiled::IsPrimed(uint32_t fp) { return FinePOSAt(fp).primed; }
void EntryRep_EX_50Compiled::SetPrimed(uint32_t, bool) { Refuse("SetPrimed"); }

bool EntryRep_EX_50Compiled::GetLexicalFlag(uint32_t fp) { return FinePOSAt(fp).lexicalFlag; }
void EntryRep_EX_50Compiled::SetLexicalFlag(uint32_t, bool) { Refuse("SetLexicalFlag"); }

int EntryRep_EX_50Compiled::GetPriority(uint32_t fp) { return FinePOSAt(fp).priority; }
void EntryRep_EX_50Compiled::SetPriority(uint32_t, int) { Refuse("SetPriority"); }

// Takes a paraphrase offset, where IsBlocked takes a fine-POS offset. Both are plain uint32_t, so
// the compiler will not notice if they are swapped and a record is read as the wrong kind.
bool EntryRep_EX_50Compiled::IsParaphraseBlocked(uint32_t p) {
  return image_->ReadParaphrase(p).blocked;
}
bool EntryRep_EX_50Compiled::IsBlocked(uint32_t fp) { return FinePOSAt(fp).blocked; }
void EntryRep_EX_50Compiled::SetParaphraseBlocked(uint32_t, bool) {
  Refuse("SetParaphraseBlocked");
}
void EntryRep_EX_50Compiled::SetBlocked(uint32_t, bool) { Refuse("SetBlocked"); }

bool EntryRep_EX_50Compiled::IsHidden(uint32_t fp) { return FinePOSAt(fp).hidden; }
void EntryRep_EX_50Compiled::SetHidden(uint32_t, bool) { Refuse("SetHidden"); }

bool EntryRep_EX_50Compiled::CannotBeginSent(uint32_t fp) { return FinePOSAt(fp).cannotBeginSent; }
void EntryRep_EX_50Compiled::SetCannotBeginSent(uint32_t, bool) { Refuse("SetCannotBeginSent"); }

bool EntryRep_EX_50Compiled::CannotEndSent(uint32_t fp) { return FinePOSAt(fp).cannotEndSent; }
void EntryRep_EX_50Compiled::SetCannotEndSent(uint32_t, bool) { Refuse("SetCannotEndSent"); }

bool EntryRep_EX_50Compiled::CannotBeginAndEndSent(uint32_t fp) {
  return FinePOSAt(fp).cannotBeginAndEndSent;
}
void EntryRep_EX_50Compiled::SetCannotBeginAndEndSent(uint32_t, bool) {
  Refuse("SetCannotBeginAndEndSent");
}

int16_t EntryRep_EX_50Compiled::GetParaphrasePValue(uint32_t p) {
  return image_->ReadParaphrase(p).pValue;
}
int16_t EntryRep_EX_50Compiled::GetPValue(uint32_t fp, bool second) {
  const CompiledFinePOSRecord record = FinePOSAt(fp);
  return second ? record.secondPValue : record.firstPValue;
}
void EntryRep_EX_50Compiled::SetParaphrasePValue(uint32_t, int16_t) {
  Refuse("SetParaphrasePValue");
}
void EntryRep_EX_50Compiled::SetPValue(uint32_t, int16_t, bool) { Refuse("SetPValue"); }

// The codes come from fp's own record, so forms that share one base, and with it their features
// and paraphrases, can still differ here.
FinePOSCodes EntryRep_EX_50Compiled::GetCodes(uint32_t fp) {
  const auto codes = image_->ReadCodes(FinePOSAt(fp));
  return FinePOSCodes::Make(codes[0], codes[1], codes[2]);
}
void EntryRep_EX_50Compiled::SetCodes(uint32_t, const FinePOSCodes*) { Refuse("SetCodes"); }
const FinePOSCodes* EntryRep_EX_50Compiled::GetCodesPointer(uint32_t) { return nullptr; }

// --- Features and paraphrases, held by the CF base ---

uint32_t EntryRep_EX_50Compiled::GetFeatureCount(uint32_t fp) {
  return image_->FeatureCount(BaseAt(fp));
}

std::vector<FeatureSetting> EntryRep_EX_50Compiled::GetFeatures(uint32_t fp) {
  // The base is resolved once before the loop; doing it per item would decode two more records for
  // every feature.
  const CompiledFinePOSRecord base = BaseAt(fp);
  const uint32_t count = image_->FeatureCount(base);
  std::vector<FeatureSetting> features;
  features.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const CompiledFeatureItem item = image_->FeatureAt(base, i);
    features.push_back({item.feature, item.value});
  }
  return features;
}

void EntryRep_EX_50Compiled::SetFeatures(uint32_t, const std::vector<FeatureSetting>&) {
  Refuse("SetFeatures");
}

// The handles carry this entry even when the base belongs to another one. That works because
// paraphrase reads go by file offset alone.
ForwardIterator<Paraphrase_EX> EntryRep_EX_50Compiled::GetParaphrases(uint32_t fp) {
  return ForwardIterator<Paraphrase_EX>(
      new ParaphrasesInFinePOSIteratorRep_EX_50Compiled(Entry_EX(this), *image_, BaseAt(fp)));
}

Paraphrase_EX EntryRep_EX_50Compiled::AddParaphrase(uint32_t) { Refuse("AddParaphrase"); }
void EntryRep_EX_50Compiled::RemoveParaphrase(uint32_t, Paraphrase_EX) {
  Refuse("RemoveParaphrase");
}

// Answers the owner stored in the paraphrase record, which need not be the fp through which the
// caller reached the paraphrase.
FinePOS_EX EntryRep_EX_50Compiled::GetParaphraseFinePOS(uint32_t p) {
  return FinePOS_EX(Entry_EX(this), image_->ReadParaphrase(p).owner);
}

// --- Dialect renderings ---

std::optional<CompiledDialectRecord> EntryRep_EX_50Compiled::ChosenRendering(uint32_t p) {
  const CompiledParaphraseRecord paraphrase = image_->ReadParaphrase(p);
  // Read for every translation the engine looks at: the dialect numbers alone are read to choose,
  // the usual few on the stack, and only the chosen record whole.
  constexpr uint32_t kKeptOnStack = 8;
  std::array<uint32_t, kKeptOnStack> keptDialects{};
  std::vector<uint32_t> manyDialects;
  const bool few = paraphrase.dialectCount <= kKeptOnStack;
  // With 8 dialects the stack array is enough; with 9 the vector is used. It must have its full
  // size before the span is taken, because a later resize could move the storage the span points
  // to.
  if (!few) manyDialects.resize(paraphrase.dialectCount);
  const std::span<uint32_t> dialects =
      few ? std::span<uint32_t>(keptDialects.data(), paraphrase.dialectCount)
          : std::span<uint32_t>(manyDialects);
  // Position i here must stay the position in the file: the chosen index is used below to find the
  // record again, so skipping or sorting numbers would fetch the wrong rendering.
  for (uint32_t i = 0; i < paraphrase.dialectCount; ++i) {
    dialects[i] = image_->ReadDialectNumber(image_->DialectRecordOffsetAt(paraphrase, i));
  }
  // Read once per choice. Another thread may change the value at any time, so two calls in a row
  // can choose different dialects.
  const uint32_t wanted = Owner()->GetUserValue();
  const std::size_t chosen = ChooseDialectRendering(dialects, wanted);
  // The callers turn this into an empty string or an empty key list, not into an error.
  if (chosen == kNoDialectRendering) return std::nullopt;
  return image_->ReadDialect(
      image_->DialectRecordOffsetAt(paraphrase, static_cast<uint32_t>(chosen)));
}

std::string EntryRep_EX_50Compiled::GetStoredTranslationInflection(uint32_t p, uint32_t key) {
  return GetTranslationInflection(p, key);
}
void EntryRep_EX_50Compiled::SetStoredTranslationInflection(uint32_t, uint32_t,
                                                            const std::string&) {
  Refuse("SetStoredTranslationInflection");
}

// Only the two low bits of the key count in the form search: key 6 has low bits 2, so among forms
// with keys 1, 2 and 3 it takes the second.
std::string EntryRep_EX_50Compiled::GetTranslationInflection(uint32_t p, uint32_t key) {
  const std::optional<CompiledDialectRecord> rendering = ChosenRendering(p);
  if (!rendering) return std::string();
  return std::string(image_->Text(CompiledDictionaryImage::FormForKey(*rendering, key).text));
}
void EntryRep_EX_50Compiled::SetTranslationInflection(uint32_t, uint32_t, const std::string&) {
  Refuse("SetTranslationInflection");
}

// Lists every dialect in file order, whatever the user value is. Each record is read whole here,
// unlike in ChosenRendering, which reads just the numbers.
std::vector<uint32_t> EntryRep_EX_50Compiled::GetTranslationDialects(uint32_t p) {
  const CompiledParaphraseRecord paraphrase = image_->ReadParaphrase(p);
  std::vector<uint32_t> dialects;
  dialects.reserve(paraphrase.dialectCount);
  for (uint32_t i = 0; i < paraphrase.dialectCount; ++i) {
    dialects.push_back(image_->ReadDialect(image_->DialectRecordOffsetAt(paraphrase, i)).dialect);
  }
  return dialects;
}

std::vector<uint32_t> EntryRep_EX_50Compiled::GetTranslationInflectionKeys(uint32_t p) {
  std::vector<uint32_t> keys;
  // These are the keys of the chosen rendering only, given with all their bits and not cut down to
  // the two that the search compares.
  if (const std::optional<CompiledDialectRecord> rendering = ChosenRendering(p)) {
    for (uint32_t i = 0; i < rendering->formCount; ++i) keys.push_back(rendering->forms[i].key);
  }
  return keys;
}

std::string EntryRep_EX_50Compiled::GetBaseTranslation(uint32_t p) {
  // The rendering is chosen once for the keys and the form.
  const std::optional<CompiledDialectRecord> rendering = ChosenRendering(p);
  if (!rendering) return std::string();
  // Key 0 asks for the base form. With form keys 5 and 8 it stays 0, since 8 has low bits 0, and
  // the second text is found. With 5 and 6 no form fits, so the key becomes 5 and the first text
  // is returned.
  uint32_t key = 0;
  if (rendering->formCount > 0) {
    bool hasBaseKey = false;
    for (uint32_t i = 0; i < rendering->formCount; ++i)
      hasBaseKey = hasBaseKey || (rendering->forms[i].key & 3u) == 0;
    // Without this switch, key 0 would match none of the first three forms and fall through to
    // form 4, even in a rendering that has only two.
    if (!hasBaseKey) key = rendering->forms[0].key;
  }
  return std::string(image_->Text(CompiledDictionaryImage::FormForKey(*rendering, key).text));
}

uint32_t EntryRep_EX_50Compiled::GetTranslationPOS(uint32_t p) {
  return image_->ReadParaphrase(p).translationPOS;
}
void EntryRep_EX_50Compiled::SetTranslationPOS(uint32_t, uint32_t) { Refuse("SetTranslationPOS"); }

// An empty answer can mean that no rendering was chosen or that the chosen one has no pattern; the
// caller cannot tell which.
std::string EntryRep_EX_50Compiled::GetTransferPattern(uint32_t p) {
  const std::optional<CompiledDialectRecord> rendering = ChosenRendering(p);
  return rendering ? std::string(image_->Text(rendering->transferPattern)) : std::string();
}
void EntryRep_EX_50Compiled::SetTransferPattern(uint32_t, const std::string&) {
  Refuse("SetTransferPattern");
}

// Chooses the rendering anew, so a code and a pattern fetched by separate calls match only if the
// user value did not change in between.
std::string EntryRep_EX_50Compiled::GetTranslationCode(uint32_t p) {
  const std::optional<CompiledDialectRecord> rendering = ChosenRendering(p);
  return rendering ? std::string(image_->Text(rendering->translationCode)) : std::string();
}
void EntryRep_EX_50Compiled::SetTranslationCode(uint32_t, const std::string&) {
  Refuse("SetTranslationCode");
}

// --- Dialect-independent paraphrase fields ---

int32_t EntryRep_EX_50Compiled::GetTranslationKey(uint32_t p) {
  return image_->ReadParaphrase(p).translationKey;
}
void EntryRep_EX_50Compiled::SetTranslationKey(uint32_t, int32_t) { Refuse("SetTranslationKey"); }

ArgumentFrame EntryRep_EX_50Compiled::GetArgumentFrame(uint32_t p) {
  ArgumentFrame frame;  // empty: what a paraphrase without a frame answers
  const uint32_t at = image_->ReadParaphrase(p).argumentFrame;
  // Offset 0 marks a missing frame and is no place to read from, so it has to be caught before
  // ReadArgumentFrame.
  if (at == 0) return frame;
  const CompiledArgumentFrame stored = image_->ReadArgumentFrame(at);
  for (std::size_t s = 0; s < stored.size(); ++s) {
    ArgumentSlotInfo& slot = frame.slots[s];
    slot.flags = stored[s].flags;
    std::copy_n(stored[s].codes.begin(), stored[s].codeCount, slot.codes);
    // A short code list ends with a 0, but a full one has no room for it, so readers must stop at
    // kMaxCodes as well as at 0.
    if (stored[s].codeCount < ArgumentSlotInfo::kMaxCodes) slot.codes[stored[s].codeCount] = 0;
    CopySlotWord(slot.words[0], stored[s].firstWord);
    // A second word counts only beside a first. Without a first word, words[1] keeps what the new
    // frame holds.
    if (!stored[s].firstWord.empty()) CopySlotWord(slot.words[1], stored[s].secondWord);
  }
  return frame;
}
void EntryRep_EX_50Compiled::SetArgumentFrame(uint32_t, const ArgumentFrame*) {
  Refuse("SetArgumentFrame");
}
const ArgumentFrame* EntryRep_EX_50Compiled::GetArgumentFramePointer(uint32_t) { return nullptr; }

FeatureMask EntryRep_EX_50Compiled::GetFeatureMask(uint32_t p) {
  FeatureMask mask;
  const uint32_t at = image_->ReadParaphrase(p).bitset;
  // As with the argument frame, 0 means that nothing is stored, and the mask goes back as it was
  // constructed.
  if (at == 0) return mask;
  const CompiledWordMask stored = image_->ReadBitset(at);
  for (std::size_t k = 0; k < 3; ++k) mask.words[k] = stored[k];
  return mask;
}
void EntryRep_EX_50Compiled::SetFeatureMask(uint32_t, const FeatureMask&) {
  Refuse("SetFeatureMask");
}
const FeatureMask* EntryRep_EX_50Compiled::GetFeatureMaskPointer(uint32_t) { return nullptr; }
