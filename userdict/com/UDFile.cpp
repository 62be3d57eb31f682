// The user-dictionary file object: loading, the entry methods behind the usage gate, and the
// last release decided under the table lock.
#include "userdict/com/UDFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/files/FileException.h"
#include "platform/ByteRangeLock.h"
#include "platform/CodePage.h"
#include "platform/ComPtr.h"
#include "platform/TaskMemory.h"
#include "userdict/COM_UDEntryGroup_EJ.h"
#include "userdict/RecordFromEntryGroup.h"
#include "userdict/UDFileErrors.h"
#include "userdict/com/UDEntryIteratorObjects.h"
#include "userdict/com/UDFileEJROT.h"

using namespace platform;

namespace {

// Far beyond any container (their lengths fit 32 bits), so the lock never covers data.
constexpr uint64_t kExclusiveLockOffset = uint64_t{1} << 62;

// What an entry method answers for each of the failures that end it.
struct FailureAnswers {
  // The order of the three fields matters, because the constants below fill them by position.
  HRESULT invalidEntry;
  HRESULT nonUniqueEntry;
  // Used for both kinds of space failure, the container's NotEnoughSpaceException and
  // FileNoSpaceError.
  HRESULT noSpace;
};

// The sets differ only where a caller gets a specific reason. When space runs out, for example,
// AddEntry answers STG_E_MEDIUMFULL and ReplaceEntry answers E_FAIL; a duplicate gives
// E_NONUNIQUEENTRY from both.
constexpr FailureAnswers kReadAnswers{E_INVALIDARG, E_FAIL, E_FAIL};
constexpr FailureAnswers kAddAnswers{E_INVALIDARG, E_NONUNIQUEENTRY, STG_E_MEDIUMFULL};
constexpr FailureAnswers kDeleteAnswers{E_FAIL, E_FAIL, E_FAIL};
constexpr FailureAnswers kReplaceAnswers{E_INVALIDARG, E_NONUNIQUEENTRY, E_FAIL};
constexpr FailureAnswers kPlainAnswers{E_FAIL, E_FAIL, E_FAIL};

// The one place where an entry method's failure becomes its HRESULT; call inside a catch block.
HRESULT AnswerForCurrentException(const FailureAnswers& answers) {
  try {
    throw;
  } catch (const InvalidEntry&) {
    return answers.invalidEntry;
  } catch (const NonUniqueEntry&) {
    return answers.nonUniqueEntry;
  } catch (const MultiStreamFile::NotEnoughSpaceException&) {
    return answers.noSpace;
  } catch (const FileNoSpaceError&) {
    return answers.noSpace;
  } catch (int32_t result) {
    // A thrown int32_t is already an HRESULT, so the method's own set of answers does not apply to
    // it.
    return result;
  } catch (...) {
    return E_FAIL;
  }
}

// Runs body and lets the codes it returns through unchanged; only exceptions are mapped. A mutex
// taken inside body is released before the mapping, while the gate, taken by the callers outside,
// is held until the method returns.
template <class Body>
HRESULT Guarded(const FailureAnswers& answers, Body&& body) {
  try {
    return body();
  } catch (...) {
    return AnswerForCurrentException(answers);
  }
}

// AllEntries sends a null word through here, so null has to remain an accepted argument.
std::u16string WordOf(BSTR word) { return BstrToString(word); }

// Gives an empty pointer both for null and for an object that does not answer IUDEntryGroup, so
// the entry methods answer E_POINTER in either case.
ComPtr<IUDEntryGroup> EntryGroupOf(IUnknown* entry) {
  ComPtr<IUDEntryGroup> group;
  if (entry != nullptr) QueryInterfaceInto(entry, IID_IUDEntryGroup, group);
  return group;
}

void WriteFlag(int32_t* longer, bool value) {
  if (longer != nullptr) *longer = value ? 1 : 0;
}

}  // namespace

// After a normal last release the file is already dropped and this second call finds nothing to
// do.
UDFile::~UDFile() { DropFile(); }

std::span<const InterfaceMapEntry<UDFile>> UDFile::InterfaceMap() {
  using Self = UDFile;
  // Two bases derive from IDispatch, so the map has to pick one: late-bound callers reach IUDFile,
  // not IUDFileTranslation.
  static constexpr InterfaceMapEntry<Self> map[] = {
      MapInterface<Self, IUDFile>(IID_IUDFile),
      MapInterface<Self, IUDFile>(IID_IDispatch),
      MapInterface<Self, IUDFileTranslation>(IID_IUDFileTranslation),
      MapInterface<Self, IPersistFile>(IID_IPersistFile),
      MapInterface<Self, IPersistFile>(IID_IPersist),
      MapInterface<Self, ISupportErrorInfo>(IID_ISupportErrorInfo),
  };
  return map;
}

const DispatchTable& DispatchTableOf(std::type_identity<IUDFile>) {
  static constexpr DispatchTable table{&IID_IUDFile, "IUDFile", {}, nullptr};
  return table;
}

const DispatchTable& DispatchTableOf(std::type_identity<IUDFileTranslation>) {
  static constexpr DispatchTable table{&IID_IUDFileTranslation, "IUDFileTranslation", {}, nullptr};
  return table;
}

uint32_t UDFile::AddRef() { return static_cast<uint32_t>(InterlockedIncrement(references_)); }

uint32_t UDFile::Release() {
  // Only the step from 1 to 0 needs the table lock; every other release is lock-free.
  int32_t count = references_.load();
  // A failed exchange reloads count, so the loop tests the fresh value each time. From 3 the count
  // goes to 2 and 2 is returned; once it reads 1 the loop ends without changing anything.
  while (count > 1) {
    if (references_.compare_exchange_weak(count, count - 1)) return static_cast<uint32_t>(count - 1);
  }
  int32_t left = 0;
  {
    CriticalSectionHolder table(UDFileEJROT::TheFileTable().Lock());
    // The count may have risen since it was read, if another thread gained a reference while this
    // one waited for the lock. The result is therefore tested again, and the object lives on when
    // it is not 0.
    left = InterlockedDecrement(references_);
    // Unregistering and closing finish before the table lock is let go, so whoever takes that lock
    // next finds neither a dying object in the table nor its file still open.
    if (left == 0) CloseUnderTableLock();
  }
  // Uses the local value, not the member: when it is not 0, another holder may already have
  // released and deleted the object. The delete itself runs outside the table lock.
  if (left == 0) delete this;
  return static_cast<uint32_t>(left);
}

void UDFile::CloseUnderTableLock() noexcept {
  // The name is empty when no load succeeded, and then there is nothing to unregister. This must
  // precede DropFile, which clears the name.
  if (!name_.empty()) UDFileEJROT::TheFileTable().Unregister(name_, static_cast<IUDFile*>(this));
  DropFile();
}

void UDFile::DropFile() noexcept {
  // The function is noexcept, so an exception that got out would end the process. Commit and reset
  // have a try each, so that a failed commit does not keep the file object from being destroyed.
  if (file_ != nullptr) {
    try {
      file_->Commit();
    } catch (...) {
      // Every change was committed when it was made; nothing is lost here.
    }
    try {
      file_.reset();
    } catch (...) {
    }
  }
  // Closed only after the file object is gone, because closing gives up the range lock and another
  // process could then open the file. The -1 keeps a second call from closing a descriptor number
  // that has since been reused.
  if (lockDescriptor_ >= 0) {
    ::close(lockDescriptor_);
    lockDescriptor_ = -1;
  }
  name_.clear();
}

// IUDFile

HRESULT UDFile::get_Entries(IUDEntryBidirectionalIterator** entries) {
  return AllEntries(entries);
}

HRESULT UDFile::AllEntries(IUDEntryBidirectionalIterator** entries) {
  // A null word stands for no lower bound, so the walk starts at the first entry.
  return EntriesFrom(nullptr, entries);
}

HRESULT UDFile::EntriesFrom(BSTR word, IUDEntryBidirectionalIterator** entries) {
  // The shared gate lets readers overlap but keeps out adding, deleting, replacing, loading and
  // saving, which enter it exclusively.
  SharedUsageHolder reading(gate_);
  return Guarded(kReadAnswers, [&]() -> HRESULT {
    // An object without a file answers E_FAIL before the arguments are looked at.
    if (file_ == nullptr) return E_FAIL;
    if (entries == nullptr) return E_POINTER;
    // Held until the iterator object is built, since its constructor copies the file iterator and
    // requires the mutex.
    std::lock_guard<std::recursive_mutex> hold(fileMutex_);
    // Counted before the call, so lookups that fail are included; changes_ and saves_ are raised
    // only after success.
    ++fileCalls_;
    const UDFile_EX_50::EntryIterator at = file_->EntriesFrom(WordOf(word));
    *entries = MakeComObject<UDEntryBiDirIteratorFromIterator>(*this, at).Detach();
    return S_OK;
  });
}

HRESULT UDFile::AddEntry(IUnknown* entry, IUDEntryBidirectionalIterator** where) {
  ExclusiveUsageHolder writing(gate_);
  return Guarded(kAddAnswers, [&]() -> HRESULT {
    if (file_ == nullptr) return E_FAIL;
    const ComPtr<IUDEntryGroup> group = EntryGroupOf(entry);
    if (!group) return E_POINTER;
    // The entry may be any object, and its getters run before the mutex is taken, so methods that
    // need only the mutex, such as get_EntryCount, do not wait for them.
    const UDEntryInOSS_EX record = RecordFromEntryGroup(group.Get());
    std::lock_guard<std::recursive_mutex> hold(fileMutex_);
    const UDFile_EX_50::EntryIterator at = file_->AddEntry(record);
    ++changes_;
    // The change is made whether or not the caller wants an iterator; where only decides if one is
    // built.
    if (where != nullptr) *where = MakeComObject<UDEntryBiDirIteratorFromIterator>(*this, at).Detach();
    return S_OK;
  });
}

HRESULT UDFile::DeleteEntry(IUnknown* entry, IUDEntryBidirectionalIterator** where) {
  ExclusiveUsageHolder writing(gate_);
  return Guarded(kDeleteAnswers, [&]() -> HRESULT {
    if (file_ == nullptr) return E_FAIL;
    const ComPtr<IUDEntryGroup> group = EntryGroupOf(entry);
    if (!group) return E_POINTER;
    // The entry to delete is described by the values its getters return, not by object identity,
    // so a copy from Current or a lookup serves as well.
    const UDEntryInOSS_EX record = RecordFromEntryGroup(group.Get());
    std::lock_guard<std::recursive_mutex> hold(fileMutex_);
    const UDFile_EX_50::EntryIterator at = file_->DeleteEntry(record);
    ++changes_;
    if (where != nullptr) *where = MakeComObject<UDEntryBiDirIteratorFromIterator>(*this, at).Detach();
    return S_OK;
  });
}

HRESULT UDFile::ReplaceEntry(IUnknown* oldEntry, IUnknown* newEntry,
                             IUDEntryBidirectionalIterator** where) {
  ExclusiveUsageHolder writing(gate_);
  return Guarded(kReplaceAnswers, [&]() -> HRESULT {
    if (file_ == nullptr) return E_FAIL;
    const ComPtr<IUDEntryGroup> oldGroup = EntryGroupOf(oldEntry);
    const ComPtr<IUDEntryGroup> newGroup = EntryGroupOf(newEntry);
    if (!oldGroup || !newGroup) return E_POINTER;
    // Both records are built before the file is touched, so a new entry that cannot be read leaves
    // the old one in place.
    const UDEntryInOSS_EX oldRecord = RecordFromEntryGroup(oldGroup.Get());
    const UDEntryInOSS_EX newRecord = RecordFromEntryGroup(newGroup.Get());
    std::lock_guard<std::recursive_mutex> hold(fileMutex_);
    const UDFile_EX_50::EntryIterator at = file_->ReplaceEntry(oldRecord, newRecord);
    ++changes_;
    if (where != nullptr) *where = MakeComObject<UDEntryBiDirIteratorFromIterator>(*this, at).Detach();
    return S_OK;
  });
}

HRESULT UDFile::get_IsOpen(int32_t* isOpen) {
  if (isOpen == nullptr) return E_POINTER;
  // The mutex is enough for these three properties, and without the gate they need not wait for a
  // writer that has not reached the file yet. Without a file they answer S_OK with 0.
  std::lock_guard<std::recursive_mutex> hold(fileMutex_);
  *isOpen = file_ != nullptr && file_->IsOpen() ? 1 : 0;
  return S_OK;
}

HRESULT UDFile::get_FileSize(int32_t* bytes) {
  if (bytes == nullptr) return E_POINTER;
  std::lock_guard<std::recursive_mutex> hold(fileMutex_);
  *bytes = file_ != nullptr ? static_cast<int32_t>(file_->FileSize()) : 0;
  return S_OK;
}

HRESULT UDFile::get_EntryCount(int32_t* count) {
  if (count == nullptr) return E_POINTER;
  std::lock_guard<std::recursive_mutex> hold(fileMutex_);
  *count = file_ != nullptr ? static_cast<int32_t>(file_->EntryCount()) : 0;
  return S_OK;
}

// IUDFileTranslation

HRESULT UDFile::InflectionsFrom(BSTR word, IUDEntryBidirectionalIterator** entries,
                                int32_t* longer) {
  SharedUsageHolder reading(gate_);
  return Guarded(kReadAnswers, [&]() -> HRESULT {
    if (file_ == nullptr) return E_FAIL;
    if (entries == nullptr) return E_POINTER;
    std::lock_guard<std::recursive_mutex> hold(fileMutex_);
    ++fileCalls_;
    // Kept in a local and written out only after the iterator exists, so a failed call leaves the
    // caller's flag as it was.
    bool more = false;
    const UDFile_EX_50::EntryIterator at = file_->InflectionsFrom(WordOf(word), &more);
    *entries = MakeComObject<UDEntryBiDirIteratorFromIterator>(*this, at).Detach();
    WriteFlag(longer, more);
    return S_OK;
  });
}

HRESULT UDFile::LookupWord(BSTR word, IUDEntryIterator** entries) {
  return LookupWordEx(word, entries, nullptr);
}

HRESULT UDFile::LookupWordEx(BSTR word, IUDEntryIterator** entries, int32_t* longer) {
  SharedUsageHolder reading(gate_);
  return Guarded(kPlainAnswers, [&]() -> HRESULT {
    if (file_ == nullptr) return E_FAIL;
    if (entries == nullptr) return E_POINTER;
    bool more = false;
    // LookupExact returns the records by value, so the mutex covers only the lookup and the group
    // objects are made after it is released.
    std::vector<UDEntryInOSS_EX> found;
    {
      std::lock_guard<std::recursive_mutex> hold(fileMutex_);
      ++fileCalls_;
      found = file_->LookupExact(WordOf(word), &more);
    }
    WriteFlag(longer, more);
    std::vector<ComPtr<IUDEntryGroup>> groups;
    groups.reserve(found.size());
    // No match is not an error: the loop does not run, and the caller gets S_OK with an iterator
    // that is at its end from the start.
    for (const UDEntryInOSS_EX& record : found) {
      groups.emplace_back(MakeComObject<COM_UDEntryGroup_EJ>(record).Get());
    }
    *entries = MakeComObject<UDEntryIteratorFromArray>(std::move(groups)).Detach();
    return S_OK;
  });
}

HRESULT UDFile::FindInflectionPrefix(BSTR word, IUDEntryIterator** entries, int32_t* longer) {
  SharedUsageHolder reading(gate_);
  return Guarded(kReadAnswers, [&]() -> HRESULT {
    if (file_ == nullptr) return E_FAIL;
    if (entries == nullptr) return E_POINTER;
    // Unlike LookupWordEx, the iterator goes on reading the file after this call, so it is built
    // under the mutex and takes the mutex again for each later step.
    std::lock_guard<std::recursive_mutex> hold(fileMutex_);
    ++fileCalls_;
    bool more = false;
    const ForwardIterator<UDEntryInOSS_EX> at = file_->FindInflectionPrefix(WordOf(word), &more);
    *entries = MakeComObject<UDEntryForwardIteratorFromIterator>(*this, at).Detach();
    WriteFlag(longer, more);
    return S_OK;
  });
}

// IPersistFile

HRESULT UDFile::GetClassID(CLSID* classId) {
  if (classId == nullptr) return E_POINTER;
  *classId = CLSID_UDFile;
  return S_OK;
}

HRESULT UDFile::IsDirty() {
  std::lock_guard<std::recursive_mutex> hold(fileMutex_);
  if (file_ == nullptr) return E_FAIL;
  // S_FALSE is a success code too, so a caller has to compare with S_OK and not just test for
  // failure.
  return file_->IsModified() ? S_OK : S_FALSE;
}

HRESULT UDFile::Load(const char16_t* fileName, uint32_t mode) {
  if (fileName == nullptr) return E_POINTER;
  ExclusiveUsageHolder writing(gate_);
  std::lock_guard<std::recursive_mutex> hold(fileMutex_);
  // One object serves one file for its whole life, so even loading the same name again is refused.
  // A failed load leaves file_ null, and the object can then be loaded anew.
  if (file_ != nullptr) return CO_E_ALREADYINITIALIZED;
  // This is the only bit of mode that is read; the file is opened for reading and writing whatever
  // access the caller names.
  const bool create = (mode & STGM_CREATE) != 0;
  const std::u16string name(fileName);
  const std::string path = Utf16ToUtf8(name);
  try {
    if (create) {
      file_ = std::make_unique<UDFile_EX_50>(path.c_str(), 1);
      // O_CREAT is not given, so the container has to exist before this open; that is why the lock
      // comes second when creating.
      lockDescriptor_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      if (lockDescriptor_ < 0) throw FileException(path.c_str(), errno);
      if (!LockFileRange(lockDescriptor_, kExclusiveLockOffset, 1)) throw STG_E_LOCKVIOLATION;
    } else {
      // The lock comes first, so another process never sees a half-built index of ours.
      lockDescriptor_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      if (lockDescriptor_ < 0) {
        // Only a missing file gets its own answer; other open errors, such as denied access, end
        // as E_FAIL.
        if (errno == ENOENT) throw MultiStreamFile::FileNotFoundException(path.c_str());
        throw FileException(path.c_str(), errno);
      }
      if (!LockFileRange(lockDescriptor_, kExclusiveLockOffset, 1)) throw STG_E_LOCKVIOLATION;
      file_ = std::make_unique<UDFile_EX_50>(path.c_str(), 0);
    }
    name_ = name;
    // Registered last, when the file is open and locked, so the table does not offer an object
    // that is still loading.
    UDFileEJROT::TheFileTable().Register(name_, static_cast<IUDFile*>(this));
    return S_OK;
  } catch (...) {
    HRESULT result = E_FAIL;
    // Raised again to sort it by type, as in AnswerForCurrentException. The answer is settled
    // first and the cleanup below is the same for every failure.
    try {
      throw;
    } catch (const MultiStreamFile::FileAlreadyExistsException&) {
      result = STG_E_FILEALREADYEXISTS;
    } catch (const MultiStreamFile::FileNotFoundException&) {
      result = STG_E_FILENOTFOUND;
    } catch (const MultiStreamFile::NotEnoughSpaceException&) {
      result = STG_E_MEDIUMFULL;
    } catch (const FileNoSpaceError&) {
      result = STG_E_MEDIUMFULL;
    } catch (int32_t thrown) {
      result = thrown;
    } catch (...) {
      result = E_FAIL;
    }
    // The name is set just before registering, so it is empty for any earlier failure and there is
    // no table entry to take back.
    if (!name_.empty()) UDFileEJROT::TheFileTable().Unregister(name_, static_cast<IUDFile*>(this));
    // The same order as in DropFile: the file object goes first and the descriptor with its lock
    // after it.
    file_.reset();
    if (lockDescriptor_ >= 0) {
      ::close(lockDescriptor_);
      lockDescriptor_ = -1;
    }
    name_.clear();
    return result;
  }
}

HRESULT UDFile::Save(const char16_t* fileName, int32_t) {
  ExclusiveUsageHolder writing(gate_);
  std::lock_guard<std::recursive_mutex> hold(fileMutex_);
  if (file_ == nullptr) return E_FAIL;
  // Only saving in place is offered; a name, even the current one, is refused.
  if (fileName != nullptr) return E_NOTIMPL;
  return Guarded(kPlainAnswers, [&]() -> HRESULT {
    file_->Commit();
    ++saves_;
    return S_OK;
  });
}

HRESULT UDFile::SaveCompleted(const char16_t*) {
  // There is no state to restore after a save, so the call only reports whether a file is loaded.
  std::lock_guard<std::recursive_mutex> hold(fileMutex_);
  return file_ != nullptr ? S_OK : E_FAIL;
}

HRESULT UDFile::GetCurFile(char16_t** fileName) {
  SharedUsageHolder reading(gate_);
  std::lock_guard<std::recursive_mutex> hold(fileMutex_);
  if (name_.empty()) return E_FAIL;
  if (fileName == nullptr) return E_POINTER;
  // The caller owns the copy and frees it with CoTaskMemFree. The extra unit is the terminating
  // zero: a name of 10 units takes 22 bytes.
  auto* copy = static_cast<char16_t*>(CoTaskMemAlloc((name_.size() + 1) * sizeof(char16_t)));
  if (copy == nullptr) return E_OUTOFMEMORY;
  std::memcpy(copy, name_.c_str(), (name_.size() + 1) * sizeof(char16_t));
  *fileName = copy;
  return S_OK;
}

HRESULT UDFile::InterfaceSupportsErrorInfo(const IID& iid) {
  // Other interfaces, IUDFileTranslation included, get S_FALSE, which tells the caller not to look
  // for error details after a failure there.
  return iid == IID_IUDFile ? S_OK : S_FALSE;
}
