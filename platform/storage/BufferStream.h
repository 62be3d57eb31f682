// A stream over bytes held in memory: the memory stream itself, each stream of a memory storage,
// and the working copy of a file stream. Private to the storage implementations.
#pragma once

#include "platform/ComObject.h"
#include "platform/storage/Stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The largest stream held in memory; a write or size beyond it is STG_E_MEDIUMFULL.
inline constexpr uint64_t kMaximumBufferStreamSize = 0xFFFFFFFFu;

// The bytes of one stream, shared by the storage that keeps them and the stream open on them.
struct StreamBytes {
  std::mutex lock;
  std::vector<uint8_t> bytes;
};

class BufferStream final : public ComObject<BufferStream, IStream> {
public:
  struct Hooks {
    // Commit and the final release (when there were writes since the last commit) hand the
    // bytes to it; file streams write them out here.
    std::function<HRESULT(std::span<const uint8_t>)> commit;
    // Runs once when the stream is destroyed; a storage marks its element closed here.
    std::function<void()> closed;
  };

  // mode supplies the access (read, write or both) and is reported by Stat; name too (empty:
  // none). dirty says whether the bytes still need a commit (a newly created file).
  BufferStream(std::shared_ptr<StreamBytes> content, uint32_t mode, std::u16string name,
               Hooks hooks, bool dirty);
  ~BufferStream() override;

  static std::span<const InterfaceMapEntry<BufferStream>> InterfaceMap();

  HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override;
  HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) override;
  HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override;
  HRESULT SetSize(uint64_t newSize) override;
  HRESULT CopyTo(IStream* target, uint64_t count, uint64_t* read, uint64_t* written) override;
  HRESULT Commit(uint32_t commitFlags) override;
  // Streams here work in direct mode: there is nothing to revert to.
  HRESULT Revert() override;
  HRESULT LockRegion(uint64_t offset, uint64_t count, uint32_t lockType) override;
  HRESULT UnlockRegion(uint64_t offset, uint64_t count, uint32_t lockType) override;
  HRESULT Stat(STATSTG* statistics, uint32_t statFlag) override;
  HRESULT Clone(IStream** copy) override;

private:
  bool CanRead() const { return (mode_ & STGM_ACCESS_MASK) != STGM_WRITE; }
  bool CanWrite() const { return (mode_ & STGM_ACCESS_MASK) != STGM_READ; }

  const std::shared_ptr<StreamBytes> content_;
  const uint32_t mode_;
  const std::u16string name_;
  const Hooks hooks_;
  // Guarded by content_->lock.
  uint64_t position_ = 0;
  bool dirty_;
};

}  // namespace platform
