// Stream operations over a shared byte vector: reads stop at the end, writes past the end fill
// the gap with zero bytes.
#include "platform/storage/BufferStream.h"

#include "platform/TaskMemory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace platform {

// Serves IStream from a byte vector in memory that several streams can share. Each stream has its
// own position, mode and dirty mark, while the bytes and the lock guarding them belong to the
// shared content. Writes change the shared bytes at once; an optional hook passes them on, called
// by Commit or, for a dirty stream, from the destructor. The position may lie past the end, where
// a read gives nothing and a write fills the gap.
BufferStream::BufferStream(std::shared_ptr<StreamBytes> content, uint32_t mode,
                           std::u16string name, Hooks hooks, bool dirty)
    : content_(std::move(content)),
      mode_(mode),
      name_(std::move(name)),
      hooks_(std::move(hooks)),
      dirty_(dirty) {}

// dirty_ can be true from construction, so a stream never written to may still commit. The closed
// hook runs last and without the lock, whether or not the commit succeeded.
BufferStream::~BufferStream() {
  // A final release has nobody to report a failed commit to; the old file stays whole then.
  if (dirty_ && hooks_.commit) Commit(STGC_DEFAULT);
  if (hooks_.closed) hooks_.closed();
}

std::span<const InterfaceMapEntry<BufferStream>> BufferStream::InterfaceMap() {
  // Both ids lead to the same IStream, which derives from ISequentialStream. The map is static
  // because the returned span only refers to it.
  static const std::array<InterfaceMapEntry<BufferStream>, 2> map = {
      MapInterface<BufferStream, IStream>(IID_IStream),
      MapInterface<BufferStream, IStream>(IID_ISequentialStream),
  };
  return map;
}

HRESULT BufferStream::Read(void* buffer, uint32_t count, uint32_t* read) {
  if (read != nullptr) *read = 0;
  if (buffer == nullptr && count != 0) return STG_E_INVALIDPOINTER;
  if (!CanRead()) return STG_E_ACCESSDENIED;
  std::lock_guard<std::mutex> hold(content_->lock);
  const std::vector<uint8_t>& bytes = content_->bytes;
  const uint64_t available = position_ < bytes.size() ? bytes.size() - position_ : 0;
  // With 10 bytes, position 8 and a count of 5, 2 bytes are taken. A short or empty read still
  // answers S_OK, so the caller has to look at *read.
  const auto taken = static_cast<uint32_t>(std::min<uint64_t>(count, available));
  if (taken != 0) std::memcpy(buffer, bytes.data() + position_, taken);
  position_ += taken;
  if (read != nullptr) *read = taken;
  return S_OK;
}

HRESULT BufferStream::Write(const void* buffer, uint32_t count, uint32_t* written) {
  if (written != nullptr) *written = 0;
  if (buffer == nullptr && count != 0) return STG_E_INVALIDPOINTER;
  if (!CanWrite()) return STG_E_ACCESSDENIED;
  if (count == 0) return S_OK;
  std::lock_guard<std::mutex> hold(content_->lock);
  std::vector<uint8_t>& bytes = content_->bytes;
  if (position_ > kMaximumBufferStreamSize - count) return STG_E_MEDIUMFULL;
  const uint64_t end = position_ + count;
  try {
    // resize sets the added bytes to zero: 4 bytes, position 10 and a count of 3 give a size of
    // 13, with bytes 4 to 9 zero.
    if (end > bytes.size()) bytes.resize(end);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  std::memcpy(bytes.data() + position_, buffer, count);
  position_ = end;
  dirty_ = true;
  if (written != nullptr) *written = count;
  return S_OK;
}

HRESULT BufferStream::Seek(int64_t move, uint32_t origin, uint64_t* newPosition) {
  std::lock_guard<std::mutex> hold(content_->lock);
  uint64_t base = 0;
  switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = position_; break;
    case STREAM_SEEK_END: base = content_->bytes.size(); break;
    default: return STG_E_INVALIDFUNCTION;
  }
  uint64_t target = 0;
  if (move < 0) {
    // Negating as unsigned also works for INT64_MIN, whose magnitude int64_t cannot hold. From the
    // end of 100 bytes, a move of -30 gives a target of 70.
    const uint64_t back = 0 - static_cast<uint64_t>(move);
    if (back > base) return STG_E_INVALIDFUNCTION;  // before the start
    target = base - back;
  } else {
    const auto forward = static_cast<uint64_t>(move);
    if (forward > UINT64_MAX - base) return STG_E_INVALIDFUNCTION;
    target = base + forward;
  }
  position_ = target;
  if (newPosition != nullptr) *newPosition = target;
  return S_OK;
}

HRESULT BufferStream::SetSize(uint64_t newSize) {
  if (!CanWrite()) return STG_E_ACCESSDENIED;
  if (newSize > kMaximumBufferStreamSize) return STG_E_MEDIUMFULL;
  std::lock_guard<std::mutex> hold(content_->lock);
  try {
    // position_ is left alone, so after shrinking it may lie past the end.
    content_->bytes.resize(newSize);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  dirty_ = true;
  return S_OK;
}

HRESULT BufferStream::CopyTo(IStream* target, uint64_t count, uint64_t* read, uint64_t* written) {
  if (read != nullptr) *read = 0;
  if (written != nullptr) *written = 0;
  if (target == nullptr) return STG_E_INVALIDPOINTER;
  if (!CanRead()) return STG_E_ACCESSDENIED;
  std::vector<uint8_t> copied;
  {
    // Taken out first, so that copying a stream into itself cannot deadlock.
    std::lock_guard<std::mutex> hold(content_->lock);
    const std::vector<uint8_t>& bytes = content_->bytes;
    const uint64_t available = position_ < bytes.size() ? bytes.size() - position_ : 0;
    const uint64_t taken = std::min({count, available, kMaximumBufferStreamSize});
    try {
      copied.assign(bytes.begin() + static_cast<std::ptrdiff_t>(position_),
                    bytes.begin() + static_cast<std::ptrdiff_t>(position_ + taken));
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    // Moved on before the write, which matters when the target is this same stream: with 6 bytes,
    // position 2 and a count of 3, bytes 2 to 4 are written again at 5, giving 8 bytes.
    position_ += taken;
  }
  if (read != nullptr) *read = copied.size();
  uint32_t put = 0;
  const HRESULT result = target->Write(copied.data(), static_cast<uint32_t>(copied.size()), &put);
  if (written != nullptr) *written = put;
  return result;
}

HRESULT BufferStream::Commit(uint32_t /*commitFlags*/) {
  if (!hooks_.commit) return S_OK;
  std::lock_guard<std::mutex> hold(content_->lock);
  // The hook gets the whole shared content, including changes made through other streams. It runs
  // under the lock, which is not recursive, so it must not use a stream over the same content.
  // After a failure dirty_ is unchanged and the destructor can try again.
  const HRESULT result = hooks_.commit(content_->bytes);
  if (SUCCEEDED(result)) dirty_ = false;
  return result;
}

HRESULT BufferStream::Revert() { return S_OK; }

HRESULT BufferStream::LockRegion(uint64_t, uint64_t, uint32_t) { return STG_E_INVALIDFUNCTION; }

HRESULT BufferStream::UnlockRegion(uint64_t, uint64_t, uint32_t) { return STG_E_INVALIDFUNCTION; }

HRESULT BufferStream::Stat(STATSTG* statistics, uint32_t statFlag) {
  if (statistics == nullptr) return STG_E_INVALIDPOINTER;
  *statistics = STATSTG{};
  if ((statFlag & STATFLAG_NONAME) == 0 && !name_.empty()) {
    // Includes the terminating zero: a name of 5 units takes 12 bytes. The caller frees the block
    // with CoTaskMemFree.
    const std::size_t bytes = (name_.size() + 1) * sizeof(char16_t);
    auto* name = static_cast<char16_t*>(CoTaskMemAlloc(bytes));
    if (name == nullptr) return E_OUTOFMEMORY;
    std::memcpy(name, name_.c_str(), bytes);
    statistics->pwcsName = name;
  }
  statistics->type = STGTY_STREAM;
  statistics->grfMode = mode_;
  std::lock_guard<std::mutex> hold(content_->lock);
  statistics->cbSize = content_->bytes.size();
  return S_OK;
}

// *copy is set to null even though cloning is refused, so the caller is not left with a stale
// pointer.
HRESULT BufferStream::Clone(IStream** copy) {
  if (copy != nullptr) *copy = nullptr;
  return E_NOTIMPL;
}

}  // namespace platform
