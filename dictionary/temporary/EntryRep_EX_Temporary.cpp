// The records of a temporary dictionary's entries and the CF-group linking.
#include "dictionary/temporary/EntryRep_EX_Temporary.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "dictionary/temporary/CannotSetThatOnCF.h"
#include "dictionary/codes/DialectSelection.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/temporary/RebuiltFormMemo.h"
#include "dictionary/temporary/TemporaryDictionaryIterators.h"

namespace {

using FinePOSRecord = EntryRep_EX_Temporary::FinePOSRecord;

// Takes the record out of its CF group and makes it a group of its own. When it was the base of
// other members, the first of them becomes the base of the rest, which keep their order.
void DetachFromCFGroup(FinePOSRecord& record) {
  // NoteChange is called on each entry whose records this function alters, and those can be
  // several entries, because a CF group may span them.
  record.entry->NoteChange();
  if (record.cfBase == &record) {
    FinePOSRecord* newBase = record.nextCF;
    // The links among the remaining members already run in order, so only their cfBase needs
    // changing. With a chain A, B, C based on A, detaching A leaves B and C both pointing at B,
    // and B still links to C. A group of one has no next member, so the loop does nothing.
    for (FinePOSRecord* member = newBase; member != nullptr; member = member->nextCF) {
      member->cfBase = newBase;
      member->entry->NoteChange();
    }
  } else {
    // The chain is linked one way only, so the predecessor has to be found from the base. With A,
    // B, C, detaching B stops at A, whose link then skips to C. The walk relies on every member
    // being reachable from its cfBase.
    FinePOSRecord* previous = record.cfBase;
    while (previous->nextCF != &record) previous = previous->nextCF;
    previous->nextCF = record.nextCF;
    previous->entry->NoteChange();
  }
  // This comes last because both branches above still read the old cfBase and nextCF. Features and
  // paraphrases are not moved: a former base keeps its own, and the rest of the group now sees
  // those held by its new base.
  record.cfBase = &record;
  record.nextCF = nullptr;
}

// Only the low two bits of an inflection key tell forms apart.
bool SameInflection(uint32_t a, uint32_t b) { return (a & 3u) == (b & 3u); }

// Numbers start at 1 and are unique across the entries of every temporary dictionary in the
// process. The counter is atomic because dictionaries on different threads share it; relaxed order
// is enough, since only uniqueness matters and no other data is published through it.
uint64_t NextSerial() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

EntryRep_EX_Temporary::EntryRep_EX_Temporary(
    DictionaryBackPointer<DictionaryRep_EX_Temporary> owner, std::string headword)
    : owner_(std::move(owner)), headword_(std::move(headword)), serial_(NextSerial()) {}

// The order in which the records go does not matter, because each detach leaves a well-formed
// group behind. Entries in other groups can be notified here because their own destructors take
// their records out of the chains in the same way.
EntryRep_EX_Temporary::~EntryRep_EX_Temporary() {
  // Members of this entry's groups in other entries must not keep pointers to records that die
  // here.
  for (auto& record : finePOSes_) DetachFromCFGroup(*record);
}

// The memo is made at the first request, so an entry that is never asked for rebuilt forms carries
// only a null pointer.
RebuiltFormMemo& EntryRep_EX_Temporary::RebuiltForms() {
  if (!rebuiltForms_) rebuiltForms_ = std::make_unique<RebuiltFormMemo>();
  return *rebuiltForms_;
}

uint32_t EntryRep_EX_Temporary::NextIndex() {
  // Throwing here keeps the counter from wrapping round and giving a live record's number to a
  // second one.
  if (lastIndex_ == UINT32_MAX) {
    throw std::length_error("the entry \"" + headword_ + "\" has used up its record numbers");
  }
  // Fine parts of speech and paraphrases draw from this one counter, and removing a record does
  // not give its number back. A handle kept after a removal therefore finds nothing, rather than a
  // newer record.
  return ++lastIndex_;
}

EntryRep_EX_Temporary::FinePOSRecord& EntryRep_EX_Temporary::FinePOSAt(uint32_t fp) {
  // The index maps hold plain pointers; the records themselves are owned by finePOSes_ and by each
  // record's paraphrase list. Whatever frees a record must also erase its index from the map.
  auto found = finePOSByIndex_.find(fp);
  if (found == finePOSByIndex_.end()) {
    throw std::out_of_range("the entry \"" + headword_ + "\" has no fine part of speech " +
                            std::to_string(fp) +
                            ": the handle was removed or belongs to another entry");
  }
  return *found->second;
}

EntryRep_EX_Temporary::ParaphraseRecord& EntryRep_EX_Temporary::ParaphraseAt(uint32_t p) {
  auto found = paraphraseByIndex_.find(p);
  if (found == paraphraseByIndex_.end()) {
    throw std::out_of_range("the entry \"" + headword_ + "\" has no paraphrase " +
                            std::to_string(p) +
                            ": the handle was removed or belongs to another entry");
  }
  return *found->second;
}

EntryRep_EX_Temporary::FinePOSRecord& EntryRep_EX_Temporary::BaseAt(uint32_t fp) {
  FinePOSRecord& record = FinePOSAt(fp);
  // Writers of features and paraphrases come through here and fail on an inflected form, while the
  // readers follow cfBase to the base instead.
  if (record.cfBase != &record) throw CannotSetThatOnCF();
  return record;
}

// --- The entry itself ---

Dictionary_EX EntryRep_EX_Temporary::GetDictionary() { return Dictionary_EX(&owner_.GetOrThrow()); }

uint32_t EntryRep_EX_Temporary::GetHeadwordLength() {
  return static_cast<uint32_t>(headword_.size());
}

void EntryRep_EX_Temporary::CopyHeadword(char* buffer, uint32_t size) {
  if (size == 0) return;
  // The buffer is filled to exactly size bytes. For the headword "cat" and a size of 5, three
  // bytes are copied and two zeros follow; with a size of 3 there is no room for a zero, so
  // callers needing a terminator must pass at least the length plus one.
  const std::size_t copied = std::min<std::size_t>(headword_.size(), size);
  std::memcpy(buffer, headword_.data(), copied);
  std::memset(buffer + copied, 0, size - copied);
}

const char* EntryRep_EX_Temporary::GetHeadword() { return headword_.c_str(); }

// Equality is identity: two entries with the same headword differ. The dictionary's FindEntry and
// RemoveEntry depend on this to pick one among equal headwords.
bool EntryRep_EX_Temporary::Equals(const EntryRep_LangPair_* other) { return other == this; }

// --- Fine parts of speech ---

ForwardIterator<FinePOS_EX> EntryRep_EX_Temporary::GetFinePOSes() {
  return ForwardIterator<FinePOS_EX>(
      new FinePOSesInEntryIteratorRep_EX_Temporary(Entry_EX(this), finePOSes_));
}

FinePOS_EX EntryRep_EX_Temporary::AddFinePOS() {
  NoteChange();
  auto record = std::make_unique<FinePOSRecord>();
  record->entry = this;
  // NextIndex may throw, so it runs before the record is entered in the map or the list.
  record->index = NextIndex();
  FinePOSRecord* raw = record.get();
  finePOSByIndex_.emplace(raw->index, raw);
  // The newest record goes to the front. Moving the unique_ptr does not move the record, so the
  // raw pointer in the map stays valid, as do later CF links and paraphrase owners.
  finePOSes_.push_front(std::move(record));
  return FinePOS_EX(this, raw->index);
}

void EntryRep_EX_Temporary::RemoveFinePOS(FinePOS_EX fine) {
  NoteChange();
  // A handle from another entry, or one already removed, is ignored here, whereas the getters and
  // setters throw for an unknown index.
  if (fine.GetRep() != this) return;
  auto found = finePOSByIndex_.find(fine.GetIndex());
  if (found == finePOSByIndex_.end()) return;
  FinePOSRecord& record = *found->second;

  // Every weight of the record goes with it: its own and those of its paraphrases, so that no
  // weight is left for a record that no longer exists.
  std::vector<uint32_t> paraphrases;
  // The indices are collected first because they are needed twice: for dropping the weights, and
  // for clearing the paraphrase map before the paraphrases die with their record.
  for (const auto& paraphrase : record.paraphrases) paraphrases.push_back(paraphrase->index);
  // Get is used rather than GetOrThrow so that a record can still be removed from an entry that
  // has outlived its dictionary; there are then no weights to drop.
  if (DictionaryRep_EX_Temporary* owner = owner_.Get()) {
    if (auto* learning = owner->LearningInterfaceIfMade()) {
      learning->RemoveWeightsOf(this, &record.index, paraphrases);
    }
  }

  // The record must leave its group while it still exists, or other members would link to freed
  // memory. If it was the base, its features and paraphrases are not handed on to the new base.
  DetachFromCFGroup(record);
  for (uint32_t paraphrase : paraphrases) paraphraseByIndex_.erase(paraphrase);
  finePOSByIndex_.erase(found);
  // This frees the record and the paraphrases it owns, so it comes after every use of them.
  finePOSes_.remove_if([&record](const auto& held) { return held.get() == &record; });
}

FinePOS_EX EntryRep_EX_Temporary::GetCFBase(uint32_t fp) {
  FinePOSRecord* base = FinePOSAt(fp).cfBase;
  return FinePOS_EX(base->entry, base->index);
}

void EntryRep_EX_Temporary::SetCFBase(uint32_t fp, FinePOS_EX base) {
  NoteChange();
  FinePOSRecord& member = FinePOSAt(fp);
  // The base may belong to another entry, even one in another temporary dictionary, but it must be
  // of this class, because the group is linked through the records directly.
  auto* baseEntry = dynamic_cast<EntryRep_EX_Temporary*>(base.GetRep());
  if (baseEntry == nullptr) {
    throw std::invalid_argument(
        "a fine part of speech of a temporary dictionary can only join the CF group of a fine "
        "part of speech of a temporary dictionary");
  }
  FinePOSRecord& newBase = baseEntry->FinePOSAt(base.GetIndex());
  // A member already in the wanted group keeps its place in the chain.
  if (member.cfBase == &newBase) return;

  // When member was itself a base, its old followers stay together under the first of them and do
  // not move with it.
  DetachFromCFGroup(member);
  // Making a member its own base ends here: it now is a group of its own.
  if (&member == &newBase) return;
  // Only a base can take members, so a newBase that is an inflected form leaves its group first.
  // With a group A, B, C based on A, making C the base of A first leaves B as the base of C, then
  // takes C out; the result is C with A, and B alone.
  if (newBase.cfBase != &newBase) DetachFromCFGroup(newBase);

  baseEntry->NoteChange();
  // The new member goes directly behind the base, so base, X becomes base, M, X.
  member.nextCF = newBase.nextCF;
  newBase.nextCF = &member;
  member.cfBase = &newBase;
}

ForwardIterator<FinePOS_EX> EntryRep_EX_Temporary::GetCFs(uint32_t fp) {
  // The walk starts from the base, so every member of a group gives the same list whichever one is
  // asked.
  return ForwardIterator<FinePOS_EX>(
      new CFIteratorRep_EX_Temporary(Entry_EX(this), FinePOSAt(fp).cfBase));
}

// This symbol and the flags, priority, p-values and codes below are read from the record itself,
// not from its base, so members of one CF group can differ in them.
int16_t EntryRep_EX_Temporary::GetGrammarSymbol(uint32_t fp) { return FinePOSAt(fp).grammarSymbol; }
void EntryRep_EX_Temporary::SetGrammarSymbol(uint32_t fp, int16_t symbol) {
  NoteChange();
  FinePOSAt(fp).grammarSymbol = symbol;
}

bool EntryRep_EX_Temporary::IsPrimed(uint32_t fp) { return FinePOSAt(fp).primed; }
void EntryRep_EX_Temporary::SetPrimed(uint32_t fp, bool primed) {
  NoteChange();
  FinePOSAt(fp).primed = primed;
}

bool EntryRep_EX_Temporary::GetLexicalFlag(uint32_t fp) { return FinePOSAt(fp).lexicalFlag; }
void EntryRep_EX_Temporary::SetLexicalFlag(uint32_t fp, bool flag) {
  NoteChange();
  FinePOSAt(fp).lexicalFlag = flag;
}

// The priority keeps 4 bits and reads them as a signed number (-8 to 7).
int EntryRep_EX_Temporary::GetPriority(uint32_t fp) {
  // Flipping bit 3 and subtracting 8 extends the sign: a stored 15 becomes 7 and then -1, while a
  // stored 7 becomes 15 and then 7.
  return static_cast<int>(FinePOSAt(fp).priority ^ 8u) - 8;
}
void EntryRep_EX_Temporary::SetPriority(uint32_t fp, int priority) {
  NoteChange();
  // Values outside -8 to 7 are not refused but wrap: 8 is stored as 8 and read back as -8.
  FinePOSAt(fp).priority = static_cast<uint8_t>(static_cast<unsigned>(priority) & 0xFu);
}

// A paraphrase and its fine part of speech have separate flags; setting one does not change the
// other.
bool EntryRep_EX_Temporary::IsParaphraseBlocked(uint32_t p) { return ParaphraseAt(p).blocked; }
bool EntryRep_EX_Temporary::IsBlocked(uint32_t fp) { return FinePOSAt(fp).blocked; }
void EntryRep_EX_Temporary::SetParaphraseBlocked(uint32_t p, bool blocked) {
  NoteChange();
  ParaphraseAt(p).blocked = blocked;
}
void EntryRep_EX_Temporary::SetBlocked(uint32_t fp, bool blocked) {
  NoteChange();
  FinePOSAt(fp).blocked = blocked;
}

bool EntryRep_EX_Temporary::IsHidden(uint32_t fp) { return FinePOSAt(fp).hidden; }
void EntryRep_EX_Temporary::SetHidden(uint32_t fp, bool hidden) {
  NoteChange();
  FinePOSAt(fp).hidden = hidden;
}

bool EntryRep_EX_Temporary::CannotBeginSent(uint32_t fp) { return FinePOSAt(fp).cannotBeginSent; }
void EntryRep_EX_Temporary::SetCannotBeginSent(uint32_t fp, bool value) {
  NoteChange();
  FinePOSAt(fp).cannotBeginSent = value;
}

bool EntryRep_EX_Temporary::CannotEndSent(uint32_t fp) { return FinePOSAt(fp).cannotEndSent; }
void EntryRep_EX_Temporary::SetCannotEndSent(uint32_t fp, bool value) {
  NoteChange();
  FinePOSAt(fp).cannotEndSent = value;
}

bool EntryRep_EX_Temporary::CannotBeginAndEndSent(uint32_t fp) {
  return FinePOSAt(fp).cannotBeginAndEndSent;
}
void EntryRep_EX_Temporary::SetCannotBeginAndEndSent(uint32_t fp, bool value) {
  NoteChange();
  FinePOSAt(fp).cannotBeginAndEndSent = value;
}

int16_t EntryRep_EX_Temporary::GetParaphrasePValue(uint32_t p) { return ParaphraseAt(p).pValue; }
int16_t EntryRep_EX_Temporary::GetPValue(uint32_t fp, bool second) {
  return FinePOSAt(fp).pValues[second ? 1 : 0];
}
void EntryRep_EX_Temporary::SetParaphrasePValue(uint32_t p, int16_t value) {
  NoteChange();
  ParaphraseAt(p).pValue = value;
}
void EntryRep_EX_Temporary::SetPValue(uint32_t fp, int16_t value, bool second) {
  NoteChange();
  FinePOSAt(fp).pValues[second ? 1 : 0] = value;
}

FinePOSCodes EntryRep_EX_Temporary::GetCodes(uint32_t fp) { return FinePOSAt(fp).codes; }

void EntryRep_EX_Temporary::SetCodes(uint32_t fp, const FinePOSCodes* codes) {
  NoteChange();
  if (codes == nullptr) throw std::invalid_argument("SetCodes needs code strings, not null");
  FinePOSRecord& record = FinePOSAt(fp);
  // The codes are copied into the existing object, so a pointer from GetCodesPointer stays valid
  // and shows the new values.
  for (std::size_t i = 0; i < FinePOSCodes::kCodeCount; ++i) record.codes.Set(i, codes->Get(i));
}

const FinePOSCodes* EntryRep_EX_Temporary::GetCodesPointer(uint32_t fp) {
  return &FinePOSAt(fp).codes;
}

// --- Features and paraphrases, held by the CF base ---

uint32_t EntryRep_EX_Temporary::GetFeatureCount(uint32_t fp) {
  // An inflected form reports the features of its base; any it held before joining the group stay
  // on its record unseen until it is detached.
  return static_cast<uint32_t>(FinePOSAt(fp).cfBase->features.size());
}

std::vector<FeatureSetting> EntryRep_EX_Temporary::GetFeatures(uint32_t fp) {
  return FinePOSAt(fp).cfBase->features;
}

void EntryRep_EX_Temporary::SetFeatures(uint32_t fp, const std::vector<FeatureSetting>& features) {
  NoteChange();
  BaseAt(fp).features = features;
}

ForwardIterator<Paraphrase_EX> EntryRep_EX_Temporary::GetParaphrases(uint32_t fp) {
  FinePOSRecord* base = FinePOSAt(fp).cfBase;
  // The base may lie in another entry, and paraphrase indices mean something only within the entry
  // that made them, so the iterator is given the base's entry instead of this one.
  return ForwardIterator<Paraphrase_EX>(
      new ParaphrasesInFinePOSIteratorRep_EX_Temporary(Entry_EX(base->entry), base->paraphrases));
}

Paraphrase_EX EntryRep_EX_Temporary::AddParaphrase(uint32_t fp) {
  NoteChange();
  FinePOSRecord& base = BaseAt(fp);
  auto paraphrase = std::make_unique<ParaphraseRecord>();
  paraphrase->owner = &base;
  paraphrase->index = NextIndex();
  ParaphraseRecord* raw = paraphrase.get();
  paraphraseByIndex_.emplace(raw->index, raw);
  base.paraphrases.push_front(std::move(paraphrase));
  return Paraphrase_EX(this, raw->index);
}

void EntryRep_EX_Temporary::RemoveParaphrase(uint32_t fp, Paraphrase_EX para) {
  NoteChange();
  FinePOSRecord& base = BaseAt(fp);
  if (para.GetRep() != this) return;
  auto found = paraphraseByIndex_.find(para.GetIndex());
  // A paraphrase of another fine part of speech is left alone, even when it belongs to this same
  // entry.
  if (found == paraphraseByIndex_.end() || found->second->owner != &base) return;

  if (DictionaryRep_EX_Temporary* owner = owner_.Get()) {
    if (auto* learning = owner->LearningInterfaceIfMade()) {
      // The null says that only the paraphrase's weights go; the fine part of speech keeps its
      // own.
      learning->RemoveWeightsOf(this, nullptr, {para.GetIndex()});
    }
  }

  ParaphraseRecord* record = found->second;
  paraphraseByIndex_.erase(found);
  base.paraphrases.remove_if([record](const auto& held) { return held.get() == record; });
}

FinePOS_EX EntryRep_EX_Temporary::GetParaphraseFinePOS(uint32_t p) {
  FinePOSRecord* owner = ParaphraseAt(p).owner;
  return FinePOS_EX(owner->entry, owner->index);
}

// --- Dialect renderings ---

const EntryRep_EX_Temporary::DialectRendering* EntryRep_EX_Temporary::ChosenRendering(uint32_t p) {
  const ParaphraseRecord& paraphrase = ParaphraseAt(p);
  // The dialect wanted is the dictionary's current user value, so the same call can answer
  // differently after SetUserValue, and it throws DictionaryDestroyed once the dictionary is gone.
  const uint32_t wanted = owner_.GetOrThrow().GetUserValue();
  std::vector<uint32_t> dialects;
  dialects.reserve(paraphrase.renderings.size());
  for (const DialectRendering& rendering : paraphrase.renderings) {
    dialects.push_back(rendering.dialect);
  }
  // The dialects were listed in the order of the renderings, so the chosen position serves as an
  // index into both.
  const std::size_t chosen = ChooseDialectRendering(dialects, wanted);
  return chosen == kNoDialectRendering ? nullptr : &paraphrase.renderings[chosen];
}

EntryRep_EX_Temporary::DialectRendering& EntryRep_EX_Temporary::RenderingToWrite(uint32_t p) {
  ParaphraseRecord& paraphrase = ParaphraseAt(p);
  const uint32_t wanted = owner_.GetOrThrow().GetUserValue();
  for (DialectRendering& rendering : paraphrase.renderings) {
    // Writing needs an exact match, without the choice that reading makes, so that setting a text
    // for one dialect cannot overwrite another's. With user value 2 and a rendering for dialect 1
    // only, a second rendering is appended, and nothing is copied into it from the first.
    if (rendering.dialect == wanted) return rendering;
  }
  DialectRendering& added = paraphrase.renderings.emplace_back();
  added.dialect = wanted;
  return added;
}

std::string EntryRep_EX_Temporary::GetStoredTranslationInflection(uint32_t p, uint32_t key) {
  // The forms set by hand are the only ones kept here, so the stored form and the plain form are
  // the same text.
  return GetTranslationInflection(p, key);
}

void EntryRep_EX_Temporary::SetStoredTranslationInflection(uint32_t p, uint32_t key,
                                                           const std::string& text) {
  NoteChange();
  SetTranslationInflection(p, key, text);
}

std::string EntryRep_EX_Temporary::GetTranslationInflection(uint32_t p, uint32_t key) {
  const DialectRendering* rendering = ChosenRendering(p);
  if (rendering == nullptr) return std::string();
  for (const Form& form : rendering->forms) {
    // Keys 1 and 5 name the same form, since both have 1 in their low two bits.
    if (SameInflection(form.key, key)) return form.text;
  }
  return std::string();
}

void EntryRep_EX_Temporary::SetTranslationInflection(uint32_t p, uint32_t key,
                                                     const std::string& text) {
  NoteChange();
  DialectRendering& rendering = RenderingToWrite(p);
  for (Form& form : rendering.forms) {
    if (SameInflection(form.key, key)) {
      // Only the text is replaced. A form first set under key 1 and then under key 5 still appears
      // as 1 in GetTranslationInflectionKeys.
      form.text = text;
      return;
    }
  }
  rendering.forms.push_back(Form{key, text});
}

std::vector<uint32_t> EntryRep_EX_Temporary::GetTranslationDialects(uint32_t p) {
  std::vector<uint32_t> dialects;
  // All renderings are listed whatever the user value is, so this also works after the dictionary
  // has been destroyed.
  for (const DialectRendering& rendering : ParaphraseAt(p).renderings) {
    dialects.push_back(rendering.dialect);
  }
  return dialects;
}

std::vector<uint32_t> EntryRep_EX_Temporary::GetTranslationInflectionKeys(uint32_t p) {
  std::vector<uint32_t> keys;
  if (const DialectRendering* rendering = ChosenRendering(p)) {
    for (const Form& form : rendering->forms) keys.push_back(form.key);
  }
  return keys;
}

uint32_t EntryRep_EX_Temporary::GetTranslationPOS(uint32_t p) {
  const DialectRendering* rendering = ChosenRendering(p);
  // Zero stands for a paraphrase with no rendering to choose, but it is also what a rendering
  // holding zero returns.
  return rendering == nullptr ? 0 : rendering->translationPOS;
}

void EntryRep_EX_Temporary::SetTranslationPOS(uint32_t p, uint32_t pos) {
  NoteChange();
  RenderingToWrite(p).translationPOS = pos;
}

std::string EntryRep_EX_Temporary::GetTransferPattern(uint32_t p) {
  const DialectRendering* rendering = ChosenRendering(p);
  return rendering == nullptr ? std::string() : rendering->transferPattern;
}

void EntryRep_EX_Temporary::SetTransferPattern(uint32_t p, const std::string& pattern) {
  NoteChange();
  RenderingToWrite(p).transferPattern = pattern;
}

std::string EntryRep_EX_Temporary::GetTranslationCode(uint32_t p) {
  const DialectRendering* rendering = ChosenRendering(p);
  return rendering == nullptr ? std::string() : rendering->translationCode;
}

void EntryRep_EX_Temporary::SetTranslationCode(uint32_t p, const std::string& code) {
  NoteChange();
  RenderingToWrite(p).translationCode = code;
}

// --- Dialect-independent paraphrase fields ---

int32_t EntryRep_EX_Temporary::GetTranslationKey(uint32_t p) {
  // The key, argument frame and feature mask sit on the paraphrase itself, so they are shared by
  // all its dialects and do not change with the user value.
  return ParaphraseAt(p).translationKey;
}
void EntryRep_EX_Temporary::SetTranslationKey(uint32_t p, int32_t key) {
  NoteChange();
  ParaphraseAt(p).translationKey = key;
}

ArgumentFrame EntryRep_EX_Temporary::GetArgumentFrame(uint32_t p) { return ParaphraseAt(p).frame; }

void EntryRep_EX_Temporary::SetArgumentFrame(uint32_t p, const ArgumentFrame* frame) {
  NoteChange();
  if (frame == nullptr) throw std::invalid_argument("SetArgumentFrame needs a frame, not null");
  ParaphraseRecord& paraphrase = ParaphraseAt(p);
  // The slots are overwritten in place, so a pointer from GetArgumentFramePointer remains valid.
  for (int slot = 0; slot < 3; ++slot) paraphrase.frame.slots[slot] = frame->slots[slot];
}

const ArgumentFrame* EntryRep_EX_Temporary::GetArgumentFramePointer(uint32_t p) {
  return &ParaphraseAt(p).frame;
}

FeatureMask EntryRep_EX_Temporary::GetFeatureMask(uint32_t p) {
  const ParaphraseRecord& paraphrase = ParaphraseAt(p);
  return paraphrase.mask ? *paraphrase.mask : FeatureMask();
}

void EntryRep_EX_Temporary::SetFeatureMask(uint32_t p, const FeatureMask& mask) {
  NoteChange();
  ParaphraseRecord& paraphrase = ParaphraseAt(p);
  // A clear mask is stored as null, so GetFeatureMaskPointer returns null for it, while
  // GetFeatureMask returns a default-made mask.
  if (mask.IsClear()) {
    paraphrase.mask.reset();
  } else {
    // The copy is complete before the old mask is freed, so the argument may be the mask already
    // held here. Pointers obtained earlier from GetFeatureMaskPointer end with the old mask.
    paraphrase.mask = std::make_unique<FeatureMask>(mask);
  }
}

const FeatureMask* EntryRep_EX_Temporary::GetFeatureMaskPointer(uint32_t p) {
  return ParaphraseAt(p).mask.get();
}
