// The table of open user-dictionary files and the opening of files through it.
#include "userdict/com/UDFileEJROT.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/PersistFile.h"
#include "userdict/com/UDFile.h"

using namespace platform;

// Maps a path to the one live file object the process has for it. OpenUserDictionaryFile turns its
// mode into load flags and calls OpenFile, which forwards to OpenOrShare on the shared table. That
// method holds the table lock while it looks the path up and, when nothing is found, makes an
// object and loads it. It doesn't insert the object itself: loading does that, through Register.
// Lookup, insertion and removal all use keys from NormalizePath, so different routes to one
// directory meet in one entry.
UDFileEJROT::MyFileROTImplementation::~MyFileROTImplementation() { files_.clear(); }

UDFileEJROT::MyFileROTImplementation& UDFileEJROT::TheFileTable() {
  // Never destroyed: file objects may still be released by other static destructors.
  static MyFileROTImplementation* table = new MyFileROTImplementation;
  return *table;
}

std::u16string UDFileEJROT::MyFileROTImplementation::NormalizePath(const std::u16string& path) {
  const std::optional<std::string> canonical = CanonicalFilePath(Utf16ToUtf8(path));
  if (!canonical) {
    throw std::runtime_error("cannot resolve the directory of user dictionary '" +
                             Utf16ToUtf8(path) + "': " + std::strerror(errno));
  }
  return Utf8ToUtf16(*canonical);
}

std::size_t UDFileEJROT::MyFileROTImplementation::Size() {
  CriticalSectionHolder hold(lock_);
  return files_.size();
}

// False covers two cases: the key is taken, where emplace leaves the earlier object in place, and
// the path can't be resolved.
bool UDFileEJROT::MyFileROTImplementation::Register(const std::u16string& path, IUnknown* object) {
  CriticalSectionHolder hold(lock_);
  try {
    return files_.emplace(NormalizePath(path), object).second;
  } catch (...) {
    return false;
  }
}

bool UDFileEJROT::MyFileROTImplementation::Unregister(const std::u16string& path,
                                                      IUnknown* object) {
  CriticalSectionHolder hold(lock_);
  try {
    const auto found = files_.find(NormalizePath(path));
    // Comparing the pointer keeps an object that isn't the registered one from removing another
    // object's entry.
    if (found == files_.end() || (object != nullptr && found->second != object)) return false;
    files_.erase(found);
    return true;
  } catch (...) {
    return false;
  }
}

// The class id and context are ignored. The cast through IUDFile picks one of the object's several
// IUnknown bases, and Detach passes the reference to the caller.
HRESULT UDFileEJROT::MyFileROTImplementation::CreateNew(const CLSID&, uint32_t,
                                                        IUnknown** object) {
  if (object == nullptr) return E_POINTER;
  *object = static_cast<IUDFile*>(MakeComObject<UDFile>().Detach());
  return S_OK;
}

HRESULT UDFileEJROT::MyFileROTImplementation::OpenOrShare(const CLSID& classId,
                                                          uint32_t classContext, BSTR path,
                                                          int32_t flags, const IID& iid,
                                                          void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Held across Load, which registers the object and so takes this lock again on the same thread;
  // the lock must allow re-entry.
  CriticalSectionHolder hold(lock_);
  try {
    const std::u16string key = NormalizePath(BstrToString(path));
    if (const auto found = files_.find(key); found != files_.end()) {
      // Registered objects are alive: their last release leaves the table under this lock.
      const HRESULT shared = found->second->QueryInterface(iid, object);
      // A missing interface says nothing against the object, so it stays registered. After another
      // failure the entry is dropped and the file is loaded into a new object.
      if (SUCCEEDED(shared) || shared == E_NOINTERFACE) return shared;
      files_.erase(found);
    }
    // Declared after the lock holder, so when Load fails this reference is released while the lock
    // is still held.
    ComPtr<IUnknown> created;
    const HRESULT made = CreateNew(classId, classContext, created.Receive());
    if (FAILED(made)) return made;
    ComPtr<IPersistFile> persist;
    if (FAILED(QueryInterfaceInto(created.Get(), IID_IPersistFile, persist))) return E_NOINTERFACE;
    const HRESULT loaded = persist->Load(key.c_str(), static_cast<uint32_t>(flags));
    if (FAILED(loaded)) return loaded;
    return created->QueryInterface(iid, object);
  } catch (...) {
    return E_FAIL;
  }
}

std::span<const InterfaceMapEntry<UDFileEJROT>> UDFileEJROT::InterfaceMap() {
  using Self = UDFileEJROT;
  static constexpr InterfaceMapEntry<Self> map[] = {
      MapInterface<Self, IFileROT>(IID_IFileROT),
      MapInterface<Self, IFileROT>(IID_IDispatch),
  };
  return map;
}

const DispatchTable& DispatchTableOf(std::type_identity<IFileROT>) {
  static constexpr DispatchTable table{&IID_IFileROT, "IFileROT", {}, nullptr};
  return table;
}

HRESULT UDFileEJROT::OpenFile(BSTR path, int32_t flags, IUnknown** object) {
  return TheFileTable().OpenOrShare(CLSID{}, CLSCTX_ALL, path, flags, IID_IUnknown,
                                    reinterpret_cast<void**>(object));
}

ComPtr<IUDFile> OpenUserDictionaryFile(const std::u16string& path, int32_t mode) {
  // For example, mode 1 becomes flags 0, while mode 2 is passed on as 2.
  const int32_t flags = mode == 0 ? static_cast<int32_t>(STGM_CREATE) : mode == 1 ? 0 : mode;
  const ComPtr<UDFileEJROT> table = MakeComObject<UDFileEJROT>();
  ScopedBstr name(path);
  ComPtr<IUnknown> opened;
  const HRESULT result = table->OpenFile(name.Get(), flags, opened.Receive());
  if (FAILED(result)) throw result;
  ComPtr<IUDFile> file;
  QueryInterfaceInto(opened.Get(), IID_IUDFile, file);
  return file;
}
