// The COM object of one open user-dictionary file: it owns the file, hands out its entries as
// entry groups through iterator objects and stores entries given by any IUDEntryGroup.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "platform/ComObject.h"
#include "platform/ErrorInfo.h"
#include "platform/PersistFile.h"
#include "server/My_IDispatchImpl.h"
#include "server/TranslationUsageGate.h"
#include "userdict/UDFile_EX_50.h"
#include "userdict/com/IUDFile.h"

// Made only by the table of open files (UDFileEJROT.h), which loads it through IPersistFile and
// shares one object per file and process.
//
// Readers (the lookups, EntriesFrom, the iterator objects' steps) share the object's usage gate;
// writers (Load, Save, AddEntry, DeleteEntry, ReplaceEntry) wait until no reader is inside and
// keep everyone out. Beneath the gate one mutex serialises every call into the file, because its
// indexes keep a list of live iterators and its lookups fill record caches even for readers;
// iterator objects take that mutex when they are made, step, clone and die.
//
// While a file is loaded the object holds an exclusive open-file-description lock on a byte far
// beyond the file's data, so a second process that loads the same file gets STG_E_LOCKVIOLATION
// instead of both writing.
//
// The last Release is decided under the table lock, and the file is committed and closed before
// that lock is left: an opening of the same path never revives a dying object and never opens the
// file before it is closed.
class UDFile final
    : public platform::ComObject<UDFile, My_IDispatchImpl<IUDFile>,
                                 My_IDispatchImpl<IUDFileTranslation>, platform::IPersistFile,
                                 platform::ISupportErrorInfo> {
public:
  UDFile() = default;
  ~UDFile() override;

  static std::span<const platform::InterfaceMapEntry<UDFile>> InterfaceMap();

  uint32_t AddRef() override;
  uint32_t Release() override;

  // IUDFile
  platform::HRESULT get_Entries(IUDEntryBidirectionalIterator** entries) override;
  platform::HRESULT AllEntries(IUDEntryBidirectionalIterator** entries) override;
  platform::HRESULT EntriesFrom(platform::BSTR word,
                                IUDEntryBidirectionalIterator** entries) override;
  platform::HRESULT AddEntry(platform::IUnknown* entry,
                             IUDEntryBidirectionalIterator** where) override;
  platform::HRESULT DeleteEntry(platform::IUnknown* entry,
                                IUDEntryBidirectionalIterator** where) override;
  platform::HRESULT ReplaceEntry(platform::IUnknown* oldEntry, platform::IUnknown* newEntry,
                                 IUDEntryBidirectionalIterator** where) override;
  platform::HRESULT get_IsOpen(int32_t* isOpen) override;
  platform::HRESULT get_FileSize(int32_t* bytes) override;
  platform::HRESULT get_EntryCount(int32_t* count) override;

  // IUDFileTranslation
  platform::HRESULT InflectionsFrom(platform::BSTR word, IUDEntryBidirectionalIterator** entries,
                                    int32_t* longer) override;
  platform::HRESULT LookupWord(platform::BSTR word, IUDEntryIterator** entries) override;
  platform::HRESULT LookupWordEx(platform::BSTR word, IUDEntryIterator** entries,
                                 int32_t* longer) override;
  platform::HRESULT FindInflectionPrefix(platform::BSTR word, IUDEntryIterator** entries,
                                         int32_t* longer) override;

  // IPersistFile
  platform::HRESULT GetClassID(platform::CLSID* classId) override;
  platform::HRESULT IsDirty() override;
  // Opens (or, with STGM_CREATE in mode, creates) the file and registers the object in the table
  // of open files under the name.
  platform::HRESULT Load(const char16_t* fileName, uint32_t mode) override;
  // Only a null name: commits what the file still buffers.
  platform::HRESULT Save(const char16_t* fileName, int32_t remember) override;
  platform::HRESULT SaveCompleted(const char16_t* fileName) override;
  platform::HRESULT GetCurFile(char16_t** fileName) override;

  // ISupportErrorInfo
  platform::HRESULT InterfaceSupportsErrorInfo(const platform::IID& iid) override;

  // For the iterator objects.
  TranslationUsageGate& Gate() { return gate_; }
  std::recursive_mutex& FileMutex() { return fileMutex_; }
  // How many calls have asked the file for entries so far; for tests of callers that save calls.
  uint64_t FileCallCount() const { return fileCalls_.load(); }
  // Grows with every stored change of an entry, so callers can tell that what they remember of
  // the file may be out of date.
  uint64_t ChangeCount() const { return changes_.load(); }
  // How many times Save has committed; for tests.
  uint64_t SaveCount() const { return saves_.load(); }

private:
  // Under the table lock: leaves the table, commits and closes the file. Never throws.
  void CloseUnderTableLock() noexcept;
  void DropFile() noexcept;

  platform::AtomicCount references_{0};
  std::unique_ptr<UDFile_EX_50> file_;
  std::u16string name_;
  int lockDescriptor_ = -1;
  TranslationUsageGate gate_;
  std::recursive_mutex fileMutex_;
  std::atomic<uint64_t> fileCalls_{0};
  std::atomic<uint64_t> changes_{0};
  std::atomic<uint64_t> saves_{0};
};
