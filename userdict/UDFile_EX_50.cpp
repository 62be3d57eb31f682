// Opening a user-dictionary file, rebuilding its indexes, and adding, deleting and replacing
// entries under the file's crash rules.
#include "userdict/UDFile_EX_50.h"

#include <algorithm>
#include <set>

#include "core/files/FileException.h"
#include "platform/HResult.h"
#include "userdict/UDFileErrors.h"
#include "userdict/UDFileHeader.h"
#include "userdict/UDFileIterators.h"

namespace {

// The cache is indexed directly by stream id and grows in steps of this many slots: id 10000 in a
// cache of 10000 slots enlarges it to 20000.
constexpr std::size_t kCacheGrowth = 10000;

// Only a to z change; accented letters stay as they are. Keys and search words must both pass
// through here, or lookups would miss entries.
std::u16string UpperAscii(std::u16string text) {
  for (char16_t& unit : text) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - 0x20);
  }
  return text;
}

// Unlike ParticleCount in the validation, this also counts one word for adjectives of type 2,
// which are indexed without their last word.
uint32_t TrailingParticleWords(const UDEntryInOSS_EX& record) {
  if (record.POS == UDEntryInOSS_EX::kAdjective && record.AdjectiveType == 2) return 1;
  if (record.POS != UDEntryInOSS_EX::kVerb) return 0;
  switch (record.VerbType) {
    case 2:
    case 3:
    case 6:
      return 1;
    case 4:
    case 8:
      return 2;
    default:
      return 0;
  }
}

using GroupIteratorRep = UDFile_EX_50_RandomAccessIteratorRep<UDFile_EX_50::GroupLeaderIndex>;
using InflectionIteratorRep =
    UDFile_EX_50_RandomAccessIteratorRep<UDFile_EX_50::InflectionIndex>;

}  // namespace

// The trailer is whatever follows the record's last text. UDEntryInOSS_EX::Read ignores these
// bytes, which is why a replacement mark can be stored there.
struct UDFile_EX_50::StreamContent {
  std::unique_ptr<UDEntryInOSS_EX> record;
  std::string trailer;
};

// A probe key carries its own record and a stream id of 0, while a stored key has a null record
// and is resolved through RecordOf. A comparison can therefore read a stream and change the
// container's current one. The record behind a stored key must stay cached or readable, and keep
// its place in the order, as long as the key is in the set.
bool UDFile_EX_50::GroupLeaderIndexKey::Pred::operator()(const GroupLeaderIndexKey& a,
                                                          const GroupLeaderIndexKey& b) const {
  const UDEntryInOSS_EX& x = a.record != nullptr ? *a.record : owner->RecordOf(a.streamId);
  const UDEntryInOSS_EX& y = b.record != nullptr ? *b.record : owner->RecordOf(b.streamId);
  return UDEntryInOSS_EX::CompareGroupOrder(x, y) < 0;
}

bool UDFile_EX_50::InflectionIndexKey::Pred::operator()(const InflectionIndexKey& a,
                                                         const InflectionIndexKey& b) const {
  // With text as the first criterion, a probe of stream 0 and inflection 0 sorts no later than any
  // key of the same text, so LowerBound lands on the first of them.
  if (const int c = a.text.compare(b.text); c != 0) return c < 0;
  if (a.streamId != b.streamId) return a.streamId < b.streamId;
  return a.inflection < b.inflection;
}

void UDFile_EX_50::CheckOrWriteHeader(MultiStreamFile& file, bool newFile) {
  CheckOrWriteUDFileHeader(file, newFile);
}

// Cuts one trailing word per particle, so that a phrasal verb is found by its main word. With
// VerbType 4, "put up with" is cut at 6, then at 3, and gives "PUT". A text with too few spaces is
// indexed whole.
std::u16string UDFile_EX_50::IndexText(const UDEntryInOSS_EX& record, uint32_t i) {
  std::u16string text = record.SourceInflection[i];
  uint32_t drop = TrailingParticleWords(record);
  std::size_t cut = text.size();
  while (drop > 0) {
    // The search starts before the previous cut, so each round finds a new space. At cut 0 the
    // subtraction would wrap and search the whole text again, hence the test.
    const std::size_t space = cut == 0 ? std::u16string::npos : text.rfind(u' ', cut - 1);
    if (space == std::u16string::npos) return UpperAscii(std::move(text));
    cut = space;
    --drop;
  }
  text.resize(cut);
  return UpperAscii(std::move(text));
}

UDFile_EX_50::UDFile_EX_50(const char* path, int mode)
    : container_(kFileType, path, mode),
      mode_(static_cast<uint8_t>(mode)),
      groups_(GroupLeaderIndexKey::Pred{this}) {
  // A container that counts as modified right after opening is taken for a new one. This has to be
  // read before the header is written.
  const bool newFile = container_.IsModified();
  CheckOrWriteHeader(container_, newFile);
  if (newFile) {
    // Committed now, so that a new file is complete from the start.
    container_.Commit();
    return;
  }
  BuildIndexes();
}

UDFile_EX_50::~UDFile_EX_50() {
  // Iterators handed out to callers can outlive this object, so both indexes invalidate them
  // before the members are destroyed.
  groups_.InvalidateIterators();
  inflections_.InvalidateIterators();
}

uint32_t UDFile_EX_50::FileSize() const {
  // A length beyond 32 bits is reported as UINT32_MAX instead of wrapping round to a small number.
  return static_cast<uint32_t>(std::min<uint64_t>(container_.Length(), UINT32_MAX));
}

// --- The record cache ---

std::unique_ptr<UDEntryInOSS_EX>& UDFile_EX_50::CacheSlot(uint32_t id) {
  // Growing the cache moves the slots, so a returned reference holds only until a later call
  // enlarges it. The records are allocated separately and stay where they are.
  if (id >= cache_.size()) {
    std::size_t size = cache_.size();
    while (size <= id) size += kCacheGrowth;
    cache_.resize(size);
  }
  return cache_[id];
}

UDFile_EX_50::StreamContent UDFile_EX_50::ReadStream(uint32_t id) {
  container_.SelectStream(id);
  StreamContent content{std::make_unique<UDEntryInOSS_EX>(), {}};
  content.record->Read(container_);
  char chunk[256];
  uint32_t got = 0;
  // A read that fills less than the chunk marks the end. When the remaining length is an exact
  // multiple of 256, one more read that gets 0 bytes ends the loop.
  do {
    container_.Read(chunk, sizeof chunk, &got);
    content.trailer.append(chunk, got);
  } while (got == sizeof chunk);
  // A chain that broke off is a stream whose writing never finished.
  if (container_.StreamEndedShort()) throw UDEntryBadFormatException();
  return content;
}

// Returns the whole stream, record and trailer together, because a replacement mark is compared
// with every byte of the old stream.
std::string UDFile_EX_50::RawStreamBytes(uint32_t id) {
  container_.SelectStream(id);
  std::string bytes;
  char chunk[256];
  uint32_t got = 0;
  do {
    container_.Read(chunk, sizeof chunk, &got);
    bytes.append(chunk, got);
  } while (got == sizeof chunk);
  if (container_.StreamEndedShort()) throw UDEntryBadFormatException();
  return bytes;
}

// Loads the record on first use. An unreadable stream throws and leaves the slot empty. The
// returned reference dies when the slot is reset, so callers about to remove the entry take a copy
// first.
const UDEntryInOSS_EX& UDFile_EX_50::RecordOf(uint32_t streamId) {
  std::unique_ptr<UDEntryInOSS_EX>& slot = CacheSlot(streamId);
  if (slot == nullptr) {
    StreamContent content = ReadStream(streamId);
    CacheSlot(streamId) = std::move(content.record);
  }
  return *CacheSlot(streamId);
}

// --- Indexes ---

void UDFile_EX_50::InsertInflectionKeys(const UDEntryInOSS_EX& record, uint32_t id) {
  // Goes through all five forms, not just those the part of speech uses, since a stored record
  // that breaks the rules is indexed too.
  for (uint32_t i = 0; i < record.SourceInflection.size(); ++i) {
    if (record.SourceInflection[i].empty()) continue;
    inflections_.Insert(InflectionIndexKey{IndexText(record, i), id, static_cast<uint8_t>(i)});
  }
}

// The keys are computed again from the record, so it must have the same forms, POS and subtypes as
// at insertion, or stale keys would stay behind. After a failed insertion some of the keys may be
// absent.
void UDFile_EX_50::EraseInflectionKeys(const UDEntryInOSS_EX& record, uint32_t id) {
  for (uint32_t i = 0; i < record.SourceInflection.size(); ++i) {
    if (record.SourceInflection[i].empty()) continue;
    inflections_.Erase(InflectionIndexKey{IndexText(record, i), id, static_cast<uint8_t>(i)});
  }
}

bool UDFile_EX_50::IndexStream(uint32_t id) {
  // The group key goes in first because it detects a second stream for the same place before any
  // inflection key exists. The comparisons load the record through RecordOf.
  auto [position, added] = groups_.Insert(GroupLeaderIndexKey{id, nullptr});
  if (!added) return false;
  try {
    const UDEntryInOSS_EX& record = RecordOf(id);
    // The result is ignored on purpose of the index: an invalid record gets its keys as well, and
    // LookupExact filters it out later.
    record.Validate(nullptr);
    InsertInflectionKeys(record, id);
  } catch (...) {
    // Undoes a partial insertion, so that a failed stream leaves no key in either index.
    if (const auto& slot = CacheSlot(id); slot != nullptr) EraseInflectionKeys(*slot, id);
    groups_.Erase(position);
    throw;
  }
  return true;
}

void UDFile_EX_50::BuildIndexes() {
  struct Found {
    uint32_t id;
    std::optional<ReplacementMark> mark;
  };
  MultiStreamFile::MemoryReadScope inMemory(container_);
  std::vector<Found> found;
  // Stream 1 holds the header, so the search for entries starts behind it. An id of 0 ends the
  // walk.
  for (uint32_t id = container_.FindNextStreamStart(1); id != 0;
       id = container_.FindNextStreamStart(id)) {
    try {
      StreamContent content = ReadStream(id);
      CacheSlot(id) = std::move(content.record);
      found.push_back(Found{id, ParseReplacementMark(content.trailer)});
    } catch (...) {
      // An unreadable stream is no entry.
    }
  }

  // A replaced entry whose stream still holds exactly the marked bytes gave way to the record
  // that names it: the crash came before it was freed.
  std::set<uint32_t> replaced;
  for (const Found& entry : found) {
    // A mark that names its own stream is ignored, since acting on it would drop the very record
    // that carries it.
    if (!entry.mark || entry.mark->oldStream == entry.id) continue;
    const uint32_t old = entry.mark->oldStream;
    if (old >= cache_.size() || cache_[old] == nullptr) continue;
    try {
      // The old id may have been reused for another entry in the meantime, so only identical bytes
      // count. If stream 9 marks stream 5 and 5 still holds those bytes, 5 is dropped; with other
      // content, 5 stays an entry of its own.
      if (RawStreamBytes(old) == entry.mark->oldBytes) replaced.insert(old);
    } catch (...) {
    }
  }

  // Records without a mark go first, so that of two streams of one entry the settled one stays.
  for (const bool marked : {false, true}) {
    for (const Found& entry : found) {
      if (entry.mark.has_value() != marked) continue;
      if (replaced.count(entry.id) != 0) {
        pendingFrees_.push_back(entry.id);
        // The slot must be emptied, because RunPendingRepairs frees a queued stream only when no
        // cached record claims its id.
        CacheSlot(entry.id).reset();
        continue;
      }
      try {
        if (!IndexStream(entry.id)) {
          // Same place as an entry already indexed: no keys at all, freed at the next change.
          pendingFrees_.push_back(entry.id);
          CacheSlot(entry.id).reset();
        } else if (entry.mark) {
          // The entry is usable at once, mark and all. Settling it waits for the next change, so
          // building the indexes writes nothing to the file.
          pendingMarks_.emplace_back(entry.id, *entry.mark);
        }
      } catch (...) {
        // An entry that cannot be indexed is left out, but its stream is not queued for freeing
        // and stays in the file.
        CacheSlot(entry.id).reset();
      }
    }
  }
}

// --- Writing ---

uint32_t UDFile_EX_50::WriteNewRecord(const UDEntryInOSS_EX& record, const std::string& trailer) {
  // Record and trailer go out in one write and are committed before the id is returned, so callers
  // may free an older stream afterwards. Cache and indexes are left to the caller.
  const std::string bytes = record.Encode() + trailer;
  const uint32_t id = container_.CreateStream();
  try {
    container_.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
    container_.Commit();
  } catch (...) {
    try {
      // A stream that is still current is unfinished and gets discarded; one that already has a
      // start in the container is deleted. Either way a failed write should not leave a second
      // copy of the entry.
      if (container_.CurrentStream() == id) {
        container_.DiscardCurrentStream();
      } else if (container_.IsStreamStart(id)) {
        container_.DeleteStream(id);
      }
    } catch (...) {
      // The first failure is the one to report.
    }
    throw;
  }
  return id;
}

// The new stream must be committed already and its record must take the old one's place in the
// group order. Iterators standing on the entry stay good, since only the id inside their key
// changes.
void UDFile_EX_50::MoveEntryToStream(const GroupLeaderIndex::SmartIterator& position,
                                     uint32_t newId, std::unique_ptr<UDEntryInOSS_EX> record) {
  const uint32_t oldId = position->streamId;
  // This has to be a copy: the inflection keys are erased from it, and the cached original is
  // destroyed further down.
  const UDEntryInOSS_EX oldRecord = RecordOf(oldId);
  CacheSlot(newId) = std::move(record);
  EraseInflectionKeys(oldRecord, oldId);
  // Both records take the same place in the group order, so the key keeps its node.
  groups_.MutableKey(position).streamId = newId;
  InsertInflectionKeys(*CacheSlot(newId), newId);
  // Only now may the old record go. Before the group key was changed to newId, a comparison could
  // still have asked for it.
  CacheSlot(oldId).reset();
  try {
    container_.DeleteStream(oldId);
    container_.Commit();
  } catch (...) {
    // In memory the entry already lives in the new stream, so a leftover old stream is only queued
    // for freeing. If its start is gone, nothing is left to do for it.
    if (container_.IsStreamStart(oldId)) pendingFrees_.push_back(oldId);
    throw;
  }
}

// Works in two steps: it frees the old stream if that still holds the marked bytes, then rewrites
// the marked record without its mark. Until the second step is done, the file keeps a mark naming
// an id that another entry could reuse.
void UDFile_EX_50::SettleReplacement(uint32_t markedId, const ReplacementMark& mark) {
  // An empty slot means the marked record was deleted or has already moved to a plain stream, as
  // when MoveEntryToStream fails at its last step.
  if (markedId >= cache_.size() || cache_[markedId] == nullptr) return;
  const uint32_t old = mark.oldStream;
  if (old != markedId && container_.IsStreamStart(old)) {
    bool stillThere = false;
    try {
      stillThere = RawStreamBytes(old) == mark.oldBytes;
    } catch (...) {
    }
    if (stillThere) {
      // The old entry may be out of the indexes already, after an earlier attempt or when the file
      // was opened. Then only its stream remains to be freed.
      if (old < cache_.size() && cache_[old] != nullptr) {
        const UDEntryInOSS_EX oldRecord = *cache_[old];
        GroupLeaderIndexKey probe{0, &oldRecord};
        auto position = groups_.Find(probe);
        // The probe finds whichever entry holds this place, so the id is checked before erasing;
        // another stream's key must stay.
        if (!position.AtEnd() && position->streamId == old) groups_.Erase(position);
        EraseInflectionKeys(oldRecord, old);
        CacheSlot(old).reset();
      }
      container_.DeleteStream(old);
      container_.Commit();
    }
  }
  const UDEntryInOSS_EX record = *cache_[markedId];
  GroupLeaderIndexKey probe{0, &record};
  const auto position = groups_.Find(probe);
  // If another stream holds this place, the marked record has no group key that could be moved, so
  // nothing is rewritten.
  if (position.AtEnd() || position->streamId != markedId) return;
  const uint32_t plain = WriteNewRecord(record, std::string());
  MoveEntryToStream(position, plain, std::make_unique<UDEntryInOSS_EX>(record));
}

void UDFile_EX_50::RunPendingRepairs() {
  // An item leaves its list only after its repair succeeded. When one throws, the change that
  // called this is abandoned and the item is tried again at the next one.
  while (!pendingFrees_.empty()) {
    const uint32_t id = pendingFrees_.back();
    // A queued id can have been freed and reused since. A cached record shows that the stream
    // belongs to a live entry, which must not be deleted.
    if (container_.IsStreamStart(id) && (id >= cache_.size() || cache_[id] == nullptr)) {
      container_.DeleteStream(id);
      container_.Commit();
    }
    pendingFrees_.pop_back();
  }
  while (!pendingMarks_.empty()) {
    const auto [id, mark] = pendingMarks_.back();
    SettleReplacement(id, mark);
    pendingMarks_.pop_back();
  }
}

UDEntryInOSS_EX UDFile_EX_50::TidiedValidCopy(const UDEntryInOSS_EX& entry) {
  UDEntryInOSS_EX copy = entry;
  // Normalizing comes first because it clears unused forms, slots and subtypes that the rules
  // would otherwise reject.
  copy.Normalize();
  if (!copy.Validate(nullptr)) throw InvalidEntry();
  return copy;
}

UDFile_EX_50::EntryIterator UDFile_EX_50::MakeGroupIterator(
    const GroupLeaderIndex::SmartIterator& position) {
  return EntryIterator(new GroupIteratorRep(position, *this));
}

UDFile_EX_50::EntryIterator UDFile_EX_50::AddEntry(const UDEntryInOSS_EX& entry) {
  const UDEntryInOSS_EX copy = TidiedValidCopy(entry);
  GroupLeaderIndexKey probe{0, &copy};
  // An entry of the same place, even one that differs only where equality does not look, would
  // be a stream that no key can name.
  if (!groups_.Find(probe).AtEnd()) throw NonUniqueEntry();
  // Repairs write to the file, so they wait until the entry has passed validation and the search
  // for its place.
  RunPendingRepairs();
  const uint32_t id = WriteNewRecord(copy, std::string());
  // The cache must hold the record before the group key goes in, since the key carries no record
  // and comparisons look it up by id.
  CacheSlot(id) = std::make_unique<UDEntryInOSS_EX>(copy);
  InsertInflectionKeys(copy, id);
  auto [position, added] = groups_.Insert(GroupLeaderIndexKey{id, nullptr});
  return MakeGroupIterator(position);
}

bool UDFile_EX_50::Contains(const UDEntryInOSS_EX& entry) {
  // The group order finds the place and full equality then decides, so an entry with the same
  // place but another content gives false. The entry is compared as passed, without tidying.
  GroupLeaderIndexKey probe{0, &entry};
  const auto position = groups_.Find(probe);
  return !position.AtEnd() && RecordOf(position->streamId) == entry;
}

UDFile_EX_50::EntryIterator UDFile_EX_50::DeleteEntry(const UDEntryInOSS_EX& entry) {
  GroupLeaderIndexKey probe{0, &entry};
  auto position = groups_.Find(probe);
  // Only the place in the group order has to match. A stored entry that differs from the argument
  // elsewhere is still the one deleted.
  if (position.AtEnd()) throw platform::E_INVALIDARG;
  RunPendingRepairs();
  // The id is read after the repairs because settling a mark can move this very entry to another
  // stream. The position survives that, as its key stays in place.
  const uint32_t id = position->streamId;
  const UDEntryInOSS_EX stored = RecordOf(id);
  // The stream goes first: its first block freed is the entry gone, on the disk as here.
  try {
    container_.DeleteStream(id);
    container_.Commit();
  } catch (...) {
    // While the stream still has its start the entry exists, and the untouched indexes agree with
    // the file. Otherwise it is gone, so the indexes must drop it before the failure is passed on.
    if (container_.IsStreamStart(id)) throw;
    groups_.Erase(position);
    EraseInflectionKeys(stored, id);
    CacheSlot(id).reset();
    throw;
  }
  const auto following = groups_.Erase(position);
  EraseInflectionKeys(stored, id);
  CacheSlot(id).reset();
  return MakeGroupIterator(following);
}

UDFile_EX_50::EntryIterator UDFile_EX_50::ReplaceEntry(const UDEntryInOSS_EX& old,
                                                      const UDEntryInOSS_EX& replacement) {
  const UDEntryInOSS_EX copy = TidiedValidCopy(replacement);
  GroupLeaderIndexKey oldProbe{0, &old};
  const auto oldPosition = groups_.Find(oldProbe);
  if (oldPosition.AtEnd()) throw platform::E_INVALIDARG;
  GroupLeaderIndexKey newProbe{0, &copy};
  const auto taken = groups_.Find(newProbe);
  // The replacement may take the place of the entry it replaces, but not that of a third one.
  if (!taken.AtEnd() && taken != oldPosition) throw NonUniqueEntry();
  RunPendingRepairs();

  if (taken == oldPosition) {
    // The same place in the group order: the new record is written before the old one is freed.
    const uint32_t id = WriteNewRecord(copy, std::string());
    MoveEntryToStream(oldPosition, id, std::make_unique<UDEntryInOSS_EX>(copy));
    return MakeGroupIterator(oldPosition);
  }

  const uint32_t oldId = oldPosition->streamId;
  // The mark keeps the old stream's complete bytes, so that a later opening can tell the replaced
  // entry from an unrelated one that reused its id.
  const ReplacementMark mark{oldId, RawStreamBytes(oldId)};
  // The new record is committed before the old one is touched. After a crash from here on both may
  // be in the file, and the mark tells BuildIndexes which one gives way.
  const uint32_t id = WriteNewRecord(copy, EncodeReplacementMark(mark));
  CacheSlot(id) = std::make_unique<UDEntryInOSS_EX>(copy);
  InsertInflectionKeys(copy, id);
  const auto position = groups_.Insert(GroupLeaderIndexKey{id, nullptr}).first;
  try {
    SettleReplacement(id, mark);
  } catch (...) {
    // Finished at the next change (or, after a crash, at the next opening).
    pendingMarks_.emplace_back(id, mark);
    throw;
  }
  // SettleReplacement may have moved the record to yet another stream, but its group key kept its
  // node, so this position still names the entry.
  return MakeGroupIterator(position);
}

// --- Lookups ---

bool UDFile_EX_50::HasLongerMatch(InflectionIndex::SmartIterator position,
                                  const std::u16string& upperWord) {
  while (!position.AtEnd() && position->text == upperWord) ++position;
  // Behind the run of equal texts, the next key in sort order starts with the word if any longer
  // one does: for "PICK" a following "PICKLE" gives true. The position is taken by value, so the
  // caller's does not move.
  return !position.AtEnd() && position->text.compare(0, upperWord.size(), upperWord) == 0;
}

std::vector<UDEntryInOSS_EX> UDFile_EX_50::LookupExact(const std::u16string& word, bool* longer) {
  if (longer != nullptr) *longer = false;
  const std::u16string upper = UpperAscii(word);
  std::vector<UDEntryInOSS_EX> result;
  auto position = inflections_.LowerBound(InflectionIndexKey{upper, 0, 0});
  // Each matching form yields a result, so an entry with two forms of equal index text appears
  // twice here, unlike in FindInflectionPrefix.
  for (; !position.AtEnd() && position->text == upper; ++position) {
    const UDEntryInOSS_EX& record = RecordOf(position->streamId);
    // A stored record that fails validation is no answer, but no failure either.
    if (record.Validate(nullptr)) result.push_back(record);
  }
  // The loop has stopped at the first key behind the equal texts, which is the one that shows
  // whether a longer match exists.
  if (longer != nullptr && !position.AtEnd() &&
      position->text.compare(0, upper.size(), upper) == 0) {
    *longer = true;
  }
  return result;
}

UDFile_EX_50::EntryIterator UDFile_EX_50::EntriesFrom(const std::u16string& word) {
  // The probe has only its first form set and all else at the defaults. It needs to live just for
  // the search, because the iterator holds the key found and not the probe. The word is passed on
  // without upper-casing.
  UDEntryInOSS_EX probeRecord;
  probeRecord.SourceInflection[0] = word;
  GroupLeaderIndexKey probe{0, &probeRecord};
  return MakeGroupIterator(groups_.LowerBound(probe));
}

UDFile_EX_50::EntryIterator UDFile_EX_50::InflectionsFrom(const std::u16string& word,
                                                         bool* longer) {
  const std::u16string upper = UpperAscii(word);
  const auto position = inflections_.LowerBound(InflectionIndexKey{upper, 0, 0});
  if (longer != nullptr) *longer = HasLongerMatch(position, upper);
  return EntryIterator(new InflectionIteratorRep(position, *this));
}

ForwardIterator<UDEntryInOSS_EX> UDFile_EX_50::FindInflectionPrefix(const std::u16string& word,
                                                                   bool* longer) {
  std::u16string upper = UpperAscii(word);
  // The search and the test for longer matches need the word, so it is moved into the iterator
  // only afterwards. The iterator ends at the first key with a different text; longer words show
  // up only through the flag.
  const auto position = inflections_.LowerBound(InflectionIndexKey{upper, 0, 0});
  if (longer != nullptr) *longer = HasLongerMatch(position, upper);
  return ForwardIterator<UDEntryInOSS_EX>(
      new UDFile_EX_50_ForwardIteratorRep_InitialSubstring(position, *this, std::move(upper)));
}
