// The check of a current-format archive: its tries, free lists and counts are rebuilt from the
// record areas, which are the only data the file really holds.
#include "userdict/archive/TBE_Archive.h"

#include "core/text/StringUtilities.h"
#include "userdict/archive/ArchiveKey.h"
#include "userdict/archive/ArchiveLayout.h"
#include "userdict/archive/internal/ArchiveFiles.h"
#include "userdict/archive/internal/ArchiveStore.h"
#include "userdict/archive/internal/ArchiveTrie.h"
#include "userdict/archive/internal/RangeLockHolder.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace archive_layout;
using archive_internal::ArchiveStore;

namespace {

// Smaller areas cannot even hold a free area's link.
constexpr uint32_t kSmallestSoundArea = 8;

struct AreaHead {
  uint16_t size = 0;
  uint16_t state = 0;
};

// The head of the area at offset, or nothing when the area is damage: no room for its head, a
// size too small to be an area, or an end past the file.
std::optional<AreaHead> ReadSoundHead(ArchiveStore& store, uint64_t offset, uint64_t end) {
  if (offset + 4 > end) return std::nullopt;
  uint8_t bytes[4];
  store.Read(offset, bytes, sizeof bytes);
  AreaHead head{GetU16BigEndian(bytes), GetU16BigEndian(bytes + kAreaState)};
  if (head.size < kSmallestSoundArea || offset + head.size > end) return std::nullopt;
  return head;
}

// The record the area holds, or nothing when it holds none that loads.
std::optional<TMARecord> ReadAreaRecord(ArchiveStore& store, uint64_t offset, AreaHead head) {
  if (head.state != kStateRecord) return std::nullopt;
  std::vector<uint8_t> bytes(head.size);
  store.Read(offset, bytes.data(), bytes.size());
  TMARecord record;
  if (!archive_internal::ParseRecordArea(bytes, record)) return std::nullopt;
  return record;
}

// What a read-only pass over the record areas finds before anything is written.
struct AreaSurvey {
  uint64_t tableEnd = 0;                // past the free areas that follow the old table
  std::optional<uint64_t> damage;       // where an area of no sound size starts
  uint32_t records = 0;                 // areas holding a record that loads
  uint32_t unloadable = 0;              // areas of sound size marked as records that do not load
};

AreaSurvey SurveyAreas(ArchiveStore& store, uint64_t start, TBE_BusyIndicator& busy) {
  const uint64_t end = store.Length();
  AreaSurvey survey;
  uint64_t position = start;
  while (position < end) {
    const std::optional<AreaHead> head = ReadSoundHead(store, position, end);
    if (!head || head->state != kStateFree) break;
    position += head->size;
  }
  survey.tableEnd = position;
  while (position < end) {
    busy.Tick();
    const std::optional<AreaHead> head = ReadSoundHead(store, position, end);
    if (!head) {
      survey.damage = position;
      break;
    }
    if (head->state != kStateFree) {
      if (ReadAreaRecord(store, position, *head)) {
        ++survey.records;
      } else {
        ++survey.unloadable;
      }
    }
    position += head->size;
  }
  return survey;
}

// Links the free areas into the free list in ascending order of size (ties by offset).
void LinkFreeAreas(ArchiveStore& store, std::vector<std::pair<uint16_t, uint32_t>>& areas) {
  std::sort(areas.begin(), areas.end());
  uint32_t next = 0;
  for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
    uint8_t stateAndNext[6];
    PutU16BigEndian(stateAndNext, kStateFree);
    PutU32BigEndian(stateAndNext + 2, next);
    store.Write(static_cast<uint64_t>(it->second) + kAreaState, stateAndNext, sizeof stateAndNext);
    next = it->second;
  }
  store.SetHeader(kFreeAreaOffset, next);
}

}  // namespace

void TBE_Archive::KeepDamagedCopy() {
  std::string copyName;
  const int copy = archive_internal::CreateTemporaryBeside(FileName(), ".damaged-", copyName);
  try {
    archive_internal::CopyWholeFile(Descriptor(), copy);
  } catch (...) {
    ::close(copy);
    ::unlink(copyName.c_str());
    throw;
  }
  ::close(copy);
}

bool TBE_Archive::RebuildTries() {
  std::unique_lock threads(threadLock_);
  archive_internal::RangeLockHolder hold(*this, /*exclusive=*/true);
  checking_ = true;
  TBE_BusyIndicator& busy = *busyIndicator_;
  const uint32_t token = busy.Begin();
  struct EndOfCheck {
    TBE_Archive& archive;
    TBE_BusyIndicator& busy;
    uint32_t token;
    ~EndOfCheck() {
      busy.End(token);
      archive.checking_ = false;
    }
  } endOfCheck{*this, busy, token};

  ArchiveStore store(*this);
  const uint32_t claimed = store.Header(kRecordCountOffset);
  const uint64_t oldTableEnd =
      std::clamp<uint64_t>(store.Header(kNodeTableEndOffset), kHeaderSize, store.Length());
  const AreaSurvey survey = SurveyAreas(store, oldTableEnd, busy);
  if (survey.damage) {
    const std::string indexed = std::to_string(static_cast<int32_t>(survey.records));
    const std::string expected = std::to_string(static_cast<int32_t>(claimed));
    if (fileHelper_->Ask(TBEFile_Helper::kDamageFound, indexed.c_str(), expected.c_str(), nullptr,
                         nullptr) != 1) {
      Close();
      return false;
    }
  }
  // Nothing has been written yet: a copy of the file as it was is kept before anything that
  // cannot be read is dropped.
  if (survey.damage || survey.unloadable > 0) KeepDamagedCopy();

  store.WriteFreshHeader(static_cast<uint32_t>(survey.tableEnd), claimed);
  updateDepth_ = 1;
  if (survey.damage) store.WriteFreeAreas(*survey.damage, store.Length());
  store.WriteFreeNodeChain(0, store.NodeCount());
  // Two nodes for every record, made before any is indexed: the table never has to grow over
  // areas whose node fields are not yet rewritten.
  const uint64_t needed = 2 * static_cast<uint64_t>(survey.records);
  if (store.NodeCount() < needed) {
    store.GrowNodeTable(static_cast<uint32_t>(needed - store.NodeCount()), /*rawCopy=*/true);
  }

  uint32_t indexed = 0;
  std::vector<std::pair<uint16_t, uint32_t>> freeAreas;
  uint64_t position = store.TableEnd();
  const uint64_t end = store.Length();
  while (position < end) {
    busy.Tick();
    const std::optional<AreaHead> head = ReadSoundHead(store, position, end);
    if (!head) store.Bad();  // the survey and the tail leave only sound areas
    const uint32_t area = static_cast<uint32_t>(position);
    bool keep = false;
    if (const std::optional<TMARecord> record = ReadAreaRecord(store, position, *head)) {
      const std::string key = ArchiveLookupKey(record->Text(0));
      // A key that is already indexed is a copy left by an interrupted change: the first kept.
      keep = archive_internal::IndexArea(store, area, key) == 0;
    }
    if (keep) {
      ++indexed;
    } else {
      freeAreas.emplace_back(head->size, area);
    }
    position += head->size;
  }
  LinkFreeAreas(store, freeAreas);
  store.SetHeader(kRecordCountOffset, indexed);
  store.SetHeader(kUsedEndOffset, static_cast<uint32_t>(store.Length()));
  EndUpdate();
  return true;
}
