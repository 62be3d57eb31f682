// The multi-stream container: block chains, the free list and the file's own crash rules.
#include "userdict/MultiStreamFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/files/FileOperations.h"
#include "platform/CrtFile.h"

namespace {

MultiStreamFile::RawWriteObserver rawWriteObserver = nullptr;

constexpr uint32_t kKindFirst = 0;
constexpr uint32_t kKindLater = 1;
constexpr uint32_t kKindFree = 2;

uint64_t BlockOffset(uint32_t n) { return static_cast<uint64_t>(n) * MultiStreamFile::kBlockSize; }

void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

}  // namespace

void MultiStreamFile::SetRawWriteObserverForTesting(RawWriteObserver observer) {
  rawWriteObserver = observer;
}

MultiStreamFile::MultiStreamFile(uint32_t fileType, const char* name, int mode) {
  name_.Assign(name);
  if (mode == 0) {
    handle_ = OpenFile(name_.c_str(), "r+b");
    if (handle_ == nullptr) throw FileNotFoundException(name_.c_str());
  } else if (mode == 1) {
    handle_ = CreateFileExclusive(name_.c_str(), "w+b");
    if (handle_ == nullptr) throw FileAlreadyExistsException(name_.c_str());
  } else {
    handle_ = OpenFileCreating(name_.c_str(), "r+b", platform::SH_DENYRD);
    commitOnFlush_ = true;
  }
  descriptor_ = ::fileno(handle_);
  try {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) ThrowFileError(name_.c_str());
    length_ = static_cast<uint64_t>(status.st_size);
    if (length_ != 0) {
      ReadHeader(fileType);
    } else if (mode == 0) {
      throw CorruptFile(name_.c_str());
    } else {
      WriteHeader(fileType);
    }
  } catch (...) {
    std::fclose(handle_);
    throw;
  }
}

MultiStreamFile::~MultiStreamFile() {
  ReleaseMemoryCopy();
  try {
    Flush();
  } catch (...) {
    // Nothing can be reported from here; the half-written stream has been deleted.
  }
  std::fclose(handle_);
}

// --- Raw access ---

void MultiStreamFile::ReadRaw(uint64_t offset, void* data, uint32_t n) {
  if (inMemory_) {
    if (offset > memory_.size() || memory_.size() - offset < n) throw ShortReadError();
    std::memcpy(data, memory_.data() + offset, n);
    return;
  }
  auto* out = static_cast<uint8_t*>(data);
  uint32_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(descriptor_, out + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw ShortReadError();
    done += static_cast<uint32_t>(got);
  }
}

void MultiStreamFile::WriteRaw(uint64_t offset, const void* data, uint32_t n) {
  if (inMemory_) throw std::logic_error("multi-stream file written while held in memory");
  const auto* in = static_cast<const uint8_t*>(data);
  uint32_t done = 0;
  while (done < n) {
    const ssize_t put =
        ::pwrite(descriptor_, in + done, n - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw NotEnoughSpaceException();
    done += static_cast<uint32_t>(put);
  }
  if (commitOnFlush_ && ::fdatasync(descriptor_) != 0) throw NotEnoughSpaceException();
  length_ = std::max(length_, offset + n);
  if (rawWriteObserver != nullptr) rawWriteObserver();
}

MultiStreamFile::BlockHeader MultiStreamFile::ReadBlockHeader(uint32_t n) {
  uint8_t bytes[3];
  ReadRaw(BlockOffset(n), bytes, 3);
  const uint32_t h = bytes[0] | (bytes[1] << 8) | (static_cast<uint32_t>(bytes[2]) << 16);
  return BlockHeader{h & 3, (h & 4) != 0, h >> 3};
}

void MultiStreamFile::WriteBlockHeader(uint32_t n, const BlockHeader& header) {
  if (!header.last && header.link > kMaxLink) throw FileLimitExceededException(name_.c_str());
  const uint32_t h = (header.link << 3) | (header.last ? 4 : 0) | header.kind;
  const uint8_t bytes[3] = {static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8),
                            static_cast<uint8_t>(h >> 16)};
  WriteRaw(BlockOffset(n), bytes, 3);
}

void MultiStreamFile::Truncate(uint64_t length) {
  if (::ftruncate(descriptor_, static_cast<off_t>(length)) != 0) {
    throw FileException(name_.c_str(), errno);
  }
  length_ = length;
  if (rawWriteObserver != nullptr) rawWriteObserver();
}

// --- Header ---

void MultiStreamFile::WriteHeader(uint32_t fileType) {
  uint8_t header[kBlockSize] = {};
  WriteRaw(0, header, kBlockSize);
  PutU32(header, fileType);
  PutU32(header + 4, 0);
  WriteRaw(0, header, 8);
  freeHead_ = 0;
  dirty_ = false;
  StartStream(1);
}

void MultiStreamFile::ReadHeader(uint32_t fileType) {
  dirty_ = false;
  if (length_ < 8) throw CorruptFile(name_.c_str());
  uint8_t header[8];
  ReadRaw(0, header, 8);
  if (GetU32(header) != fileType) throw CorruptFile(name_.c_str());
  freeHead_ = GetU32(header + 4);
  // In 64 bits: a head near 2^32 must not wrap round into the file.
  if (freeHead_ != 0 && !WholeBlockInFile(freeHead_)) throw CorruptFile(name_.c_str());
  SelectStream(1);
}

void MultiStreamFile::SetFreeListHead(uint32_t head) {
  uint8_t bytes[4];
  PutU32(bytes, head);
  WriteRaw(4, bytes, 4);
  freeHead_ = head;
}

// --- Blocks ---

bool MultiStreamFile::IsStreamStart(uint32_t n) {
  if (n == 0 || BlockOffset(n) >= length_) return false;
  if (length_ - BlockOffset(n) < 3) return false;
  return ReadBlockHeader(n).kind == kKindFirst;
}

uint32_t MultiStreamFile::UsableFreeHead() {
  if (freeHead_ == 0 || !WholeBlockInFile(freeHead_) || freeHead_ == current_) return 0;
  const BlockHeader header = ReadBlockHeader(freeHead_);
  return header.kind == kKindFree && !header.last ? freeHead_ : 0;
}

uint32_t MultiStreamFile::NewBlock() {
  // A head that is not a free block inside the file (a damaged list, or one that loops back to
  // the block being written) is not followed: the block comes from the end of the file instead.
  if (const uint32_t head = UsableFreeHead(); head != 0) {
    SetFreeListHead(ReadBlockHeader(head).link);
    return head;
  }
  const uint64_t atEnd = (length_ + kBlockSize - 1) / kBlockSize;
  return static_cast<uint32_t>(std::max<uint64_t>(atEnd, static_cast<uint64_t>(current_) + 1));
}

void MultiStreamFile::ResetStreamState() {
  dirty_ = false;
  valid_ = position_ = current_ = next_ = 0;
  stream_ = 0;
}

void MultiStreamFile::StartStream(uint32_t n) {
  Flush();
  WriteBlockHeader(n, BlockHeader{kKindFirst, true, 0});
  current_ = stream_ = n;
  valid_ = position_ = next_ = 0;
  dirty_ = true;
  endedShort_ = false;
}

uint32_t MultiStreamFile::CreateStream() {
  Flush();
  const uint32_t block = NewBlock();
  StartStream(block);
  return block;
}

void MultiStreamFile::FlushBlock() {
  if (current_ == 0) return;
  uint8_t block[kBlockSize];
  const BlockHeader header = next_ == 0
                                 ? BlockHeader{current_ == stream_ ? kKindFirst : kKindLater, true, valid_}
                                 : BlockHeader{current_ == stream_ ? kKindFirst : kKindLater, false, next_};
  if (!header.last && header.link > kMaxLink) throw FileLimitExceededException(name_.c_str());
  const uint32_t h = (header.link << 3) | (header.last ? 4 : 0) | header.kind;
  block[0] = static_cast<uint8_t>(h);
  block[1] = static_cast<uint8_t>(h >> 8);
  block[2] = static_cast<uint8_t>(h >> 16);
  std::memcpy(block + 3, buffer_, kPayloadSize);
  WriteRaw(BlockOffset(current_), block, kBlockSize);
}

void MultiStreamFile::AdvanceWriteBlock() {
  // A block past the link limit is refused before the free list is touched.
  const uint64_t atEnd = (length_ + kBlockSize - 1) / kBlockSize;
  if (UsableFreeHead() == 0 && std::max<uint64_t>(atEnd, uint64_t{current_} + 1) > kMaxLink) {
    throw FileLimitExceededException(name_.c_str());
  }
  const uint32_t block = NewBlock();
  next_ = block;
  FlushBlock();
  current_ = block;
  valid_ = position_ = next_ = 0;
  std::memset(buffer_, 0, kPayloadSize);
}

void MultiStreamFile::Write(const void* data, uint32_t n, uint32_t* written) {
  if (written != nullptr) *written = 0;
  if (n == 0) return;
  const auto* in = static_cast<const uint8_t*>(data);
  uint32_t remaining = n;
  while (true) {
    const uint32_t count = std::min(kPayloadSize - position_, remaining);
    std::memcpy(buffer_ + position_, in, count);
    position_ += count;
    valid_ = std::max(valid_, position_);
    in += count;
    remaining -= count;
    if (remaining == 0) break;
    AdvanceWriteBlock();
  }
  if (written != nullptr) *written = n;
}

bool MultiStreamFile::LoadBlock(uint32_t n, bool laterBlock) {
  // A chain that leaves the file, meets a block of another kind or runs longer than the file
  // has blocks (a loop) ends here.
  if (!WholeBlockInFile(n) || ++blocksRead_ > length_ / kBlockSize) {
    valid_ = next_ = 0;
    endedShort_ = true;
    return false;
  }
  uint8_t block[kBlockSize];
  ReadRaw(BlockOffset(n), block, kBlockSize);
  const uint32_t h = block[0] | (block[1] << 8) | (static_cast<uint32_t>(block[2]) << 16);
  const uint32_t kind = h & 3;
  if (laterBlock && kind != kKindLater) {
    valid_ = next_ = 0;
    endedShort_ = true;
    return false;
  }
  std::memcpy(buffer_, block + 3, kPayloadSize);
  position_ = 0;
  current_ = n;
  dirty_ = false;
  const uint32_t link = h >> 3;
  if ((h & 4) == 0) {
    valid_ = kPayloadSize;
    next_ = link;
  } else {
    next_ = 0;
    valid_ = std::min(link, kPayloadSize);
    if (link > kPayloadSize) endedShort_ = true;
  }
  return true;
}

void MultiStreamFile::Read(void* data, uint32_t n, uint32_t* read) {
  auto* out = static_cast<uint8_t*>(data);
  uint32_t done = 0;
  while (done < n) {
    if (position_ < valid_) {
      const uint32_t count = std::min(n - done, valid_ - position_);
      std::memcpy(out + done, buffer_ + position_, count);
      position_ += count;
      done += count;
      continue;
    }
    if (next_ == 0 || !LoadBlock(next_, /*laterBlock=*/true)) break;
  }
  if (read != nullptr) *read = done;
}

void MultiStreamFile::SelectStream(uint32_t id) {
  Flush();
  if (!IsStreamStart(id)) throw BadStreamIDException();
  stream_ = id;
  blocksRead_ = 0;
  endedShort_ = false;
  LoadBlock(id, /*laterBlock=*/false);
}

uint32_t MultiStreamFile::FindNextStreamStart(uint32_t after) {
  for (uint64_t b = uint64_t{after} + 1; b <= UINT32_MAX && b * kBlockSize < length_; ++b) {
    if (IsStreamStart(static_cast<uint32_t>(b))) return static_cast<uint32_t>(b);
  }
  return 0;
}

void MultiStreamFile::NextStream() {
  const uint32_t next = FindNextStreamStart(stream_);
  SelectStream(next != 0 ? next : 1);
}

// --- Flushing and deleting ---

void MultiStreamFile::Flush() {
  if (!dirty_) {
    ResetStreamState();
    return;
  }
  try {
    FlushBlock();
  } catch (...) {
    DiscardCurrentStream();
    throw;
  }
  ResetStreamState();
}

void MultiStreamFile::Commit() {
  Flush();
  if (::fdatasync(descriptor_) != 0) throw NotEnoughSpaceException();
}

std::vector<uint32_t> MultiStreamFile::FreeChain(uint32_t from, bool first) {
  std::vector<uint32_t> freed;
  uint32_t free = UsableFreeHead();
  uint64_t last = length_ / kBlockSize == 0 ? 0 : length_ / kBlockSize - 1;
  const uint64_t limit = length_ / kBlockSize;
  uint32_t b = from;
  bool isFirst = first;
  // A stream started in the file's partial last block (its header written, nothing more) is cut
  // off with it.
  if (first && b > last && BlockOffset(b) < length_) {
    Truncate(BlockOffset(b));
    freed.push_back(b);
    b = 0;
  }
  while (b != 0 && freed.size() < limit && b <= last) {
    const BlockHeader header = ReadBlockHeader(b);
    // Past the stream's first block only later blocks are its own: a free block, another
    // stream's start or a block freed earlier in this walk (a loop) ends it.
    if (!isFirst && header.kind != kKindLater) break;
    const uint32_t next = header.last ? 0 : header.link;
    if (b == last) {
      Truncate(last * kBlockSize);
      --last;
    } else {
      WriteBlockHeader(b, BlockHeader{kKindFree, false, free});
      free = b;
    }
    freed.push_back(b);
    b = next;
    isFirst = false;
  }
  if (free != freeHead_) SetFreeListHead(free);
  return freed;
}

void MultiStreamFile::DeleteStream(uint32_t id) {
  if (!IsStreamStart(id)) throw BadStreamIDException();
  if (id == stream_) ResetStreamState();
  if (id == 1) {
    const BlockHeader header = ReadBlockHeader(1);
    if (!header.last && header.link != 0) FreeChain(header.link, /*first=*/false);
    StartStream(1);
  } else {
    FreeChain(id, /*first=*/true);
  }
}

void MultiStreamFile::DiscardCurrentStream() {
  const uint32_t stream = stream_;
  // Neither the block in the buffer nor a block just taken for the chain's next link has reached
  // the file. Forgetting them first keeps the restart of stream 1 from writing the buffer.
  const uint32_t pending[2] = {current_, next_};
  ResetStreamState();
  if (stream == 0) return;
  std::vector<uint32_t> freed;
  if (stream == 1) {
    const BlockHeader header = ReadBlockHeader(1);
    if (!header.last && header.link != 0) freed = FreeChain(header.link, /*first=*/false);
    StartStream(1);
  } else {
    freed = FreeChain(stream, /*first=*/true);
  }
  // A block taken from the free list still reads as free on the file but is on no list any more:
  // it goes back on the list. The walk above stopped at it, so it is not freed twice.
  for (const uint32_t block : pending) {
    if (block == 0 || block == stream || !WholeBlockInFile(block) || block == freeHead_ ||
        std::find(freed.begin(), freed.end(), block) != freed.end()) {
      continue;
    }
    if (ReadBlockHeader(block).kind != kKindFree) continue;
    WriteBlockHeader(block, BlockHeader{kKindFree, false, UsableFreeHead()});
    SetFreeListHead(block);
  }
  if (stream != 1) ResetStreamState();
}

// --- Memory read mode ---

void MultiStreamFile::LoadIntoMemory() {
  if (inMemory_ || length_ > (uint64_t{1} << 31)) return;
  try {
    memory_.resize(length_);
    ReadRaw(0, memory_.data(), static_cast<uint32_t>(length_));
    inMemory_ = true;
  } catch (...) {
    // Reading goes on from the file.
    std::vector<uint8_t>().swap(memory_);
    inMemory_ = false;
  }
}

void MultiStreamFile::ReleaseMemoryCopy() {
  inMemory_ = false;
  std::vector<uint8_t>().swap(memory_);
}
