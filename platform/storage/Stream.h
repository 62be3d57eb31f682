// Byte streams: ISequentialStream and the seekable IStream, with the statistics record that
// streams and storages report.
#pragma once

#include "platform/Com.h"
#include "platform/storage/StorageMode.h"

#include <cstdint>

namespace platform {

inline constexpr IID IID_ISequentialStream = MakeGuid("0C733A30-2A1C-11CE-ADE5-00AA0044773D");
inline constexpr IID IID_IStream = MakeGuid("0000000C-0000-0000-C000-000000000046");

inline constexpr uint32_t STREAM_SEEK_SET = 0;
inline constexpr uint32_t STREAM_SEEK_CUR = 1;
inline constexpr uint32_t STREAM_SEEK_END = 2;

inline constexpr uint32_t STGTY_STORAGE = 1;
inline constexpr uint32_t STGTY_STREAM = 2;

// Stat flags: STATFLAG_NONAME leaves the name out.
inline constexpr uint32_t STATFLAG_DEFAULT = 0;
inline constexpr uint32_t STATFLAG_NONAME = 1;

inline constexpr uint32_t STGC_DEFAULT = 0;

struct FILETIME {
  uint32_t dwLowDateTime = 0;
  uint32_t dwHighDateTime = 0;
};

struct STATSTG {
  // Allocated with CoTaskMemAlloc for the caller, who frees it; null with STATFLAG_NONAME or for
  // an element without a name.
  char16_t* pwcsName = nullptr;
  uint32_t type = 0;
  uint64_t cbSize = 0;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  uint32_t grfMode = 0;
  uint32_t grfLocksSupported = 0;
  CLSID clsid;
  uint32_t grfStateBits = 0;
  uint32_t reserved = 0;
};

struct ISequentialStream : IUnknown {
  // Reads up to count bytes; fewer only at the end of the stream, which is no failure. read
  // (optional) receives the number read.
  virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* read) = 0;
  // written (optional) receives the number written.
  virtual HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) = 0;

protected:
  ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
  virtual HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) = 0;
  virtual HRESULT SetSize(uint64_t newSize) = 0;
  virtual HRESULT CopyTo(IStream* target, uint64_t count, uint64_t* read, uint64_t* written) = 0;
  virtual HRESULT Commit(uint32_t commitFlags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(uint64_t offset, uint64_t count, uint32_t lockType) = 0;
  virtual HRESULT UnlockRegion(uint64_t offset, uint64_t count, uint32_t lockType) = 0;
  virtual HRESULT Stat(STATSTG* statistics, uint32_t statFlag) = 0;
  virtual HRESULT Clone(IStream** copy) = 0;

protected:
  ~IStream() = default;
};

}  // namespace platform
