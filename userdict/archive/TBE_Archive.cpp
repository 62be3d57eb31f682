// Opening archives, the update protocol and the record operations with their locking.
#include "userdict/archive/TBE_Archive.h"

#include "core/text/StringUtilities.h"
#include "userdict/archive/ArchiveKey.h"
#include "userdict/archive/ArchiveLayout.h"
#include "userdict/archive/internal/ArchiveFiles.h"
#include "userdict/archive/internal/ArchiveStore.h"
#include "userdict/archive/internal/ArchiveTrie.h"
#include "userdict/archive/internal/RangeLockHolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

using namespace archive_layout;
using archive_internal::ArchiveNode;
using archive_internal::ArchiveStore;
using archive_internal::RangeLockHolder;

namespace {

// Points both nodes of a stored record at the area that now holds it, then frees the old area.
// StoreRecord counted the new area, so the count drops by one.
void MoveRecordToArea(ArchiveStore& store, const TMARecord& stored, uint32_t oldArea,
                      uint32_t newArea) {
  // The stored record's nodes keep their places in the tries; only the links between nodes and
  // area change. The old area is freed last, once neither node leads to it.
  store.SetAreaNode(newArea, true, stored.GetForwardNode());
  store.SetAreaNode(newArea, false, stored.GetBackwardNode());
  store.SetNodeField(stored.GetForwardNode(), kNodeRecord, newArea);
  store.SetNodeField(stored.GetBackwardNode(), kNodeRecord, newArea);
  store.FreeArea(oldArea);
  store.SetHeader(kRecordCountOffset, store.Header(kRecordCountOffset) - 1);
}

// Loads the record that forwardNode leads to, checking that the record names the node back.
uint32_t LoadStoredRecord(ArchiveStore& store, uint32_t forwardNode, TMARecord& stored) {
  const ArchiveNode node = store.ReadNode(forwardNode);
  // A record field of 0 marks a free node, so no trie link may end at one.
  if (node.record == 0) store.Bad();
  store.LoadRecord(node.record, stored);
  if (stored.GetForwardNode() != forwardNode) store.Bad();
  return node.record;
}

// Takes the stored record out of both tries and frees its nodes and area.
void DeleteStored(ArchiveStore& store, uint32_t area, const TMARecord& stored) {
  // Both tries let go of the record before its nodes and area are freed, so no link is left to
  // space that can be reused. The nodes to free are those UnlinkFromTrie returns, not those the
  // record names.
  const std::string key = ArchiveLookupKey(stored.Text(0));
  const uint32_t forwardNode =
      archive_internal::UnlinkFromTrie(store, true, stored.GetForwardNode(), key);
  const uint32_t backwardNode =
      archive_internal::UnlinkFromTrie(store, false, stored.GetBackwardNode(), key);
  store.FreeNode(forwardNode);
  store.FreeNode(backwardNode);
  store.FreeArea(area);
  store.SetHeader(kRecordCountOffset, store.Header(kRecordCountOffset) - 1);
}

// Replaces the record whose forward node is given by record (already normalised); returns the
// forward node that now holds it. The new record always gets a fresh area before the old one
// goes, so an interruption leaves one of the two, which the check keeps.
uint32_t ReplaceStored(ArchiveStore& store, uint32_t forwardNode, const TMARecord& record) {
  TMARecord stored;
  const uint32_t oldArea = LoadStoredRecord(store, forwardNode, stored);
  TMARecord fresh = record;
  fresh.SetForwardNode(stored.GetForwardNode());
  fresh.SetBackwardNode(stored.GetBackwardNode());
  // An unchanged key text means an unchanged lookup key, so the record can keep its nodes and only
  // its area is exchanged.
  if (stored.Text(0) == record.Text(0)) {
    const uint32_t newArea = store.StoreRecord(fresh);
    MoveRecordToArea(store, stored, oldArea, newArea);
    return forwardNode;
  }
  // With zero nodes the fresh area belongs to no trie yet; IndexArea gives it nodes after the old
  // record has released its own.
  fresh.SetForwardNode(0);
  fresh.SetBackwardNode(0);
  const uint32_t newArea = store.StoreRecord(fresh);
  DeleteStored(store, oldArea, stored);
  const std::string key = ArchiveLookupKey(record.Text(0));
  // A nonzero result is the forward node of another record that already has the new key. With A
  // and B stored, changing A's key to B's takes the count from 2 to 3 in StoreRecord, to 2 in
  // DeleteStored and to 1 in MoveRecordToArea: B's nodes then lead to the new area.
  const uint32_t existing = archive_internal::IndexArea(store, newArea, key);
  if (existing == 0) return store.ReadU32(static_cast<uint64_t>(newArea) + kAreaForwardNode);
  TMARecord other;
  const uint32_t otherArea = LoadStoredRecord(store, existing, other);
  MoveRecordToArea(store, other, otherArea, newArea);
  return existing;
}

}  // namespace

TBE_Archive::TBENotAnArchiveErrorException::TBENotAnArchiveErrorException(
    const std::string& fileName, const std::string& reason)
    : FileException(fileName.c_str(), 0),
      what_("'" + fileName + "' is not a translation-memory archive: " + reason) {}

TBE_Archive::TBEBackupNameErrorException::TBEBackupNameErrorException(
    const std::string& fileName)
    : FileException(fileName.c_str(), 0),
      what_("no backup name can be made for '" + fileName +
            "': only archives whose name ends in \".tma\" are backed up") {}

// The helpers are kept as plain pointers and never deleted here, so those an owner passes must
// outlive the archive.
TBE_Archive::TBE_Archive(TBE_BusyIndicator* busyIndicator, TBEFile_Helper* fileHelper)
    : busyIndicator_(busyIndicator != nullptr ? busyIndicator : &ProcessBusyIndicator()),
      fileHelper_(fileHelper != nullptr ? fileHelper : &ProcessFileHelper()) {}

TBE_Archive::~TBE_Archive() = default;

void TBE_Archive::BeginUpdate() {
  if (updateDepth_ == 0) {
    uint8_t flag[2];
    PutU16BigEndian(flag, 1);
    Write(kUpdateFlagOffset, flag, sizeof flag);
    // The flag is committed before the caller writes its first change, so a crash during the
    // change finds it already on disk.
    Flush();
    updateDepth_ = 1;
    return;
  }
  ++updateDepth_;
}

void TBE_Archive::EndUpdate() {
  // The changes are committed before the flag is cleared. In a single commit the cleared flag
  // could reach the disk first, and a half-written file would pass as finished.
  Flush();
  // The counter is unsigned, so an end without a begin must not take it below 0.
  if (updateDepth_ > 0) --updateDepth_;
  if (updateDepth_ != 0) return;
  uint8_t flag[2];
  PutU16BigEndian(flag, 0);
  Write(kUpdateFlagOffset, flag, sizeof flag);
  Flush();
}

void TBE_Archive::MarkUnclean() {
  // Damage found by the store may already have marked and closed the file. The write then throws
  // and is swallowed, so the catch blocks of the record operations can call this in either case.
  try {
    uint8_t flag[2];
    PutU16BigEndian(flag, 1);
    Write(kUpdateFlagOffset, flag, sizeof flag);
    Flush();
  } catch (...) {
    // The file is being given up on; a flag that cannot be written changes nothing of that.
  }
  updateDepth_ = 1;
  // A running check still works on the open file, so only its flag is set here.
  if (checking_) return;
  try {
    Close();
  } catch (...) {
  }
}

void TBE_Archive::Open(const std::string& fileName) {
  std::unique_lock threads(threadLock_);
  Close();
  // MarkUnclean leaves the depth at 1 with no EndUpdate to balance it; that state belongs to the
  // previous file.
  updateDepth_ = 0;
  int descriptor = -1;
  // For a missing file, attempt 0 creates it and attempt 1 opens it by name, whoever created it. A
  // file that is missing again on attempt 1 is thrown as an error, so the loop ends.
  for (int attempt = 0; descriptor < 0; ++attempt) {
    errno = 0;
    descriptor = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor >= 0) break;
    if (errno != ENOENT || attempt > 0) ThrowFileError(fileName.c_str());
    // A new archive is made complete under a temporary name and then linked into place, so
    // an archive that exists is never half made; when another opener wins, its file is used.
    std::string temporaryName;
    const int fresh = archive_internal::CreateTemporaryBeside(fileName, ".new-", temporaryName);
    try {
      TBE_Archive maker(busyIndicator_, fileHelper_);
      // From here maker owns the new descriptor and closes it even when creation throws, so the
      // catch block only has to remove the name.
      maker.Attach(fresh, temporaryName);
      ArchiveStore(maker).CreateEmpty();
      maker.Close();
      archive_internal::LinkWithoutReplacing(temporaryName, fileName);
    } catch (...) {
      ::unlink(temporaryName.c_str());
      throw;
    }
    ::unlink(temporaryName.c_str());
  }

  // Until Attach takes the descriptor over, this function has to close it on each rejection. The
  // lambda throws, so the code after a call runs only for a file that passed the test.
  const auto refuse = [&](const std::string& reason) {
    ::close(descriptor);
    throw TBENotAnArchiveErrorException(fileName, reason);
  };
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) refuse("it is no regular file");
  if (static_cast<uint64_t>(status.st_size) < kHeaderSize) {
    refuse("it is shorter than the 48-byte header");
  }
  // Areas are addressed by 32-bit offsets; the limit lies 16 bytes below 4 GiB.
  if (static_cast<uint64_t>(status.st_size) > 0xFFFFFFF0u) refuse("it is larger than 4 GiB");
  uint8_t header[kHeaderSize];
  if (::pread(descriptor, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) {
    refuse("its header cannot be read");
  }
  // Every version has signed its files "0.<digit> ".
  if (header[0] != '0' || header[1] != '.' || header[2] < '0' || header[2] > '9' ||
      header[3] != ' ') {
    refuse("its signature is not \"0.4 \"");
  }
  const uint16_t version = GetU16BigEndian(header + kVersionOffset);
  if (version == 0 || version > kCurrentVersion) {
    refuse("its format version " + std::to_string(version) + " is not 1 to 4");
  }
  Attach(descriptor, fileName);
}

bool TBE_Archive::FindRecord(std::string& key, TMARecord& record, bool forward) {
  if (!IsOpen()) throw TBEFileNotOpenErrorException();
  // The thread lock is taken before the range lock, and destruction in reverse order releases the
  // range lock first. The changing operations keep the same order.
  std::shared_lock threads(threadLock_);
  RangeLockHolder hold(*this, /*exclusive=*/false);
  ArchiveStore store(*this);
  store.RequireUsable();
  // The key has to be in the same form as ArchiveLookupKey's result, because the two are compared
  // at the end.
  NormalizeSpacesInPlace(key, /*upper=*/true);
  if (key.empty()) return false;
  const archive_internal::TrieSearchResult found =
      archive_internal::SearchTrie(store, forward, key);
  if (found.end == 0) return false;
  TMARecord loaded;
  store.LoadRecord(store.ReadNode(found.end).record, loaded);
  record = loaded;
  // The search can end at a record with a different key, so only comparing the whole key tells a
  // hit from a miss.
  return ArchiveLookupKey(loaded.Text(0)) == key;
}

bool TBE_Archive::AddRecord(std::string& key, TMARecord& record) {
  if (!IsOpen()) throw TBEFileNotOpenErrorException();
  std::unique_lock threads(threadLock_);
  RangeLockHolder hold(*this, /*exclusive=*/true);
  ArchiveStore store(*this);
  store.RequireUsable();
  NormalizeSpacesInPlace(key, /*upper=*/true);
  // The caller's record may still carry nodes from an earlier load; they are cleared in a copy, so
  // a refused record goes back unchanged.
  TMARecord tidy = record;
  tidy.SetForwardNode(0);
  tidy.SetBackwardNode(0);
  if (!NormalizeArchiveRecord(tidy)) return false;
  const std::string lookupKey = ArchiveLookupKey(tidy.Text(0));
  uint32_t forwardNode = 0;
  try {
    BeginUpdate();
    // A new record takes one node in each trie; both are secured before its area is stored.
    store.EnsureFreeNodes(2);
    const archive_internal::TrieSearchResult found =
        archive_internal::SearchTrie(store, true, lookupKey);
    if (found.end != 0 &&
        archive_internal::NodeLookupKey(store, found.end) == lookupKey) {
      forwardNode = ReplaceStored(store, found.end, tidy);
    } else {
      const uint32_t area = store.StoreRecord(tidy);
      // The search has just shown that the key is not stored, so a record found under it now means
      // the tries are damaged.
      if (archive_internal::IndexArea(store, area, lookupKey) != 0) store.Bad();
      forwardNode = store.ReadU32(static_cast<uint64_t>(area) + kAreaForwardNode);
    }
    EndUpdate();
  } catch (...) {
    // The change may be half written, so the flag stays set and the file is closed; it must be
    // reopened and checked before further use.
    MarkUnclean();
    throw;
  }
  // The change is already committed. Reading it back gives the caller the record's current nodes,
  // which UpdateRecord and DeleteRecord need to find it.
  TMARecord loaded;
  store.LoadRecord(store.ReadNode(forwardNode).record, loaded);
  record = loaded;
  return true;
}

bool TBE_Archive::UpdateRecord(TMARecord& record) {
  if (!IsOpen()) throw TBEFileNotOpenErrorException();
  std::unique_lock threads(threadLock_);
  RangeLockHolder hold(*this, /*exclusive=*/true);
  ArchiveStore store(*this);
  store.RequireUsable();
  // A record that names no node of the table, or a free one, is not stored: nothing to replace.
  if (!store.IsNode(record.GetForwardNode()) ||
      store.ReadNode(record.GetForwardNode()).record == 0) {
    return false;
  }
  TMARecord tidy = record;
  if (!NormalizeArchiveRecord(tidy)) return false;
  uint32_t forwardNode = 0;
  try {
    TMARecord stored;
    // The loaded record is not used further; the call is made for its check that node and record
    // name each other, before any area or node changes.
    LoadStoredRecord(store, record.GetForwardNode(), stored);
    BeginUpdate();
    store.EnsureFreeNodes(2);
    // Growing the node table can move areas, so ReplaceStored looks the old area up again from the
    // forward node.
    forwardNode = ReplaceStored(store, record.GetForwardNode(), tidy);
    EndUpdate();
  } catch (...) {
    MarkUnclean();
    throw;
  }
  TMARecord loaded;
  store.LoadRecord(store.ReadNode(forwardNode).record, loaded);
  record = loaded;
  return true;
}

bool TBE_Archive::DeleteRecord(TMARecord& record) {
  if (!IsOpen()) throw TBEFileNotOpenErrorException();
  std::unique_lock threads(threadLock_);
  RangeLockHolder hold(*this, /*exclusive=*/true);
  ArchiveStore store(*this);
  store.RequireUsable();
  const uint32_t forwardNode = record.GetForwardNode();
  if (!store.IsNode(forwardNode) || store.ReadNode(forwardNode).record == 0) return false;
  try {
    TMARecord stored;
    const uint32_t area = LoadStoredRecord(store, forwardNode, stored);
    // The node may have been freed and given to another record since the caller loaded this one,
    // so the key must match too. Returning before BeginUpdate leaves the file untouched.
    if (ArchiveLookupKey(stored.Text(0)) != ArchiveLookupKey(record.Text(0))) return false;
    BeginUpdate();
    DeleteStored(store, area, stored);
    EndUpdate();
  } catch (...) {
    MarkUnclean();
    throw;
  }
  // Both nodes are free now and may go to another record, so the caller's copy must stop naming
  // them.
  record.SetForwardNode(0);
  record.SetBackwardNode(0);
  return true;
}

bool TBE_Archive::CheckAndRepair(int32_t mode) {
  if (!IsOpen()) throw TBEFileNotOpenErrorException();
  uint8_t version[2];
  Read(kVersionOffset, version, sizeof version);
  // The mode matters only for older formats: a current file has its tries rewritten even in mode
  // 1.
  if (GetU16BigEndian(version) >= kCurrentVersion) return RebuildTries();
  if (mode == 1) throw TBEOldArchiveFormatErrorException();
  return ConvertOldArchive(/*keepBackup=*/mode != 2);
}
