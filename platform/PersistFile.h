// Objects that load from and save to a file named by the client.
#pragma once

#include "platform/Com.h"
#include "platform/storage/StorageMode.h"

#include <cstdint>

namespace platform {

inline constexpr IID IID_IPersist = MakeGuid("0000010C-0000-0000-C000-000000000046");
inline constexpr IID IID_IPersistFile = MakeGuid("0000010B-0000-0000-C000-000000000046");

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* classId) = 0;

protected:
  ~IPersist() = default;
};

struct IPersistFile : IPersist {
  // S_OK when the object changed since it was last saved, S_FALSE otherwise.
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(const char16_t* fileName, uint32_t mode) = 0;
  // A null name saves to the current file; remember (a BOOL) makes a new name current.
  virtual HRESULT Save(const char16_t* fileName, int32_t remember) = 0;
  virtual HRESULT SaveCompleted(const char16_t* fileName) = 0;
  // The current file name in memory from CoTaskMemAlloc, which the caller frees.
  virtual HRESULT GetCurFile(char16_t** fileName) = 0;

protected:
  ~IPersistFile() = default;
};

}  // namespace platform
