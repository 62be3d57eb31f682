// Objects that save themselves into a stream (IPersistStream) or into a storage
// (IPersistStorage).
#pragma once

#include "platform/PersistFile.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stream.h"

#include <cstdint>

namespace platform {

inline constexpr IID IID_IPersistStream = MakeGuid("00000109-0000-0000-C000-000000000046");
inline constexpr IID IID_IPersistStorage = MakeGuid("0000010A-0000-0000-C000-000000000046");

struct IPersistStream : IPersist {
  // S_OK when the object changed since it was last saved, S_FALSE otherwise.
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  // clearDirty is a BOOL.
  virtual HRESULT Save(IStream* stream, int32_t clearDirty) = 0;
  virtual HRESULT GetSizeMax(uint64_t* size) = 0;

protected:
  ~IPersistStream() = default;
};

struct IPersistStorage : IPersist {
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT InitNew(IStorage* storage) = 0;
  virtual HRESULT Load(IStorage* storage) = 0;
  // sameAsLoad is a BOOL.
  virtual HRESULT Save(IStorage* storage, int32_t sameAsLoad) = 0;
  virtual HRESULT SaveCompleted(IStorage* storage) = 0;
  virtual HRESULT HandsOffStorage() = 0;

protected:
  ~IPersistStorage() = default;
};

}  // namespace platform
