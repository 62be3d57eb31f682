// The process-wide table of open user-dictionary files, the small COM object that opens files
// through it, and OpenUserDictionaryFile, the way every caller opens a user dictionary.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "platform/ComObject.h"
#include "platform/ComPtr.h"
#include "platform/CriticalSection.h"
#include "server/My_IDispatchImpl.h"
#include "userdict/com/IFileROT.h"
#include "userdict/com/IUDFile.h"

// A table of open files keyed by path.
class FileROTImplementation {
public:
  virtual ~FileROTImplementation() = default;
  // The object registered under the path's key (the flags are then ignored), or a new one loaded
  // from the file with the flags. E_FAIL for anything unexpected.
  virtual platform::HRESULT OpenOrShare(const platform::CLSID& classId, uint32_t classContext,
                                        platform::BSTR path, int32_t flags,
                                        const platform::IID& iid, void** object) = 0;
  virtual platform::HRESULT CreateNew(const platform::CLSID& classId, uint32_t classContext,
                                      platform::IUnknown** object) = 0;
};

class UDFileEJROT final
    : public platform::ComObject<UDFileEJROT, My_IDispatchImpl<IFileROT>> {
public:
  // Keys are canonical paths: the directory resolved with realpath (links, "." and ".." gone,
  // made absolute) and the name kept exactly as given, so letter case always matters and a new
  // file keeps the caller's spelling. The map holds no reference; a file object enters it when
  // it loads and leaves it when its last reference goes, which is decided under the table lock.
  class MyFileROTImplementation final : public FileROTImplementation {
  public:
    MyFileROTImplementation() = default;
    ~MyFileROTImplementation() override;
    MyFileROTImplementation(const MyFileROTImplementation&) = delete;
    MyFileROTImplementation& operator=(const MyFileROTImplementation&) = delete;

    platform::HRESULT OpenOrShare(const platform::CLSID& classId, uint32_t classContext,
                                  platform::BSTR path, int32_t flags, const platform::IID& iid,
                                  void** object) override;
    // A new file object without a file.
    platform::HRESULT CreateNew(const platform::CLSID& classId, uint32_t classContext,
                                platform::IUnknown** object) override;

    // Inserts the object under the path's key unless the key is taken; true when it inserted.
    bool Register(const std::u16string& path, platform::IUnknown* object);
    // Removes the path's key when it names this object (any object when null); true when it did.
    bool Unregister(const std::u16string& path, platform::IUnknown* object = nullptr);
    // The key of a path. Throws std::runtime_error when the directory cannot be resolved.
    static std::u16string NormalizePath(const std::u16string& path);

    platform::CriticalSection& Lock() { return lock_; }
    // Number of registered files; for tests.
    std::size_t Size();

  private:
    platform::CriticalSection lock_;
    std::map<std::u16string, platform::IUnknown*> files_;
  };

  static MyFileROTImplementation& TheFileTable();
  static std::span<const platform::InterfaceMapEntry<UDFileEJROT>> InterfaceMap();

  platform::HRESULT OpenFile(platform::BSTR path, int32_t flags,
                             platform::IUnknown** object) override;
};

// Opens the user dictionary at path: mode 0 creates a new file, 1 opens an existing one, any
// other value is passed to IPersistFile::Load as it is. A file already open in this process gives
// its object whatever the mode. A failure is thrown as its HRESULT (int32_t): STG_E_FILENOTFOUND,
// STG_E_FILEALREADYEXISTS, STG_E_MEDIUMFULL, STG_E_LOCKVIOLATION when another process has the
// file loaded, E_FAIL for a damaged file (a later opening tries again) or anything unexpected.
platform::ComPtr<IUDFile> OpenUserDictionaryFile(const std::u16string& path, int32_t mode);
