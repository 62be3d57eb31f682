// A container of numbered byte streams kept in 64-byte blocks of one ordinary file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/files/FileException.h"
#include "core/files/FixedPath.h"

// File layout (little-endian):
//
//   block 0, the file header (64 bytes)
//     offset 0  u32  file type, chosen by the owner
//     offset 4  u32  free-list head: number of the first free block, 0 when none
//     offset 8  56 zero bytes
//   block n >= 1 at byte n * 64
//     offset 0  3 bytes  h = link * 8 + last * 4 + kind
//                        kind 0 first block of a stream, 1 later block, 2 free block
//                        last = 0: link is the next block (of the chain or of the free list)
//                        last = 1: link is the number of payload bytes used, 0 to 61
//     offset 3  61 bytes payload
//
// A stream is named by its first block; stream 1 lives in block 1 and always exists. A stream is
// written once, front to back, right after it is created, and read front to back after it is
// selected. A chain that meets a block that is not a later block of a stream, leaves the file or
// loops ends the stream short (StreamEndedShort).
//
// Not thread-safe: the owner serialises every call.
class MultiStreamFile {
public:
  static constexpr uint32_t kBlockSize = 64;
  static constexpr uint32_t kPayloadSize = 61;
  // The largest block number a 21-bit link can name.
  static constexpr uint32_t kMaxLink = 0x1FFFFF;

  class FileNotFoundException : public FileException {
  public:
    explicit FileNotFoundException(const char* name) : FileException(name, 0) {}
  };
  class FileAlreadyExistsException : public FileException {
  public:
    explicit FileAlreadyExistsException(const char* name) : FileException(name, 0) {}
  };
  // A raw write or flush failed (a full disk, a file-size limit).
  class NotEnoughSpaceException : public FileException {
  public:
    NotEnoughSpaceException() : FileException(nullptr, 0) {}
  };
  // A block beyond kMaxLink would have to be linked.
  class FileLimitExceededException : public FileException {
  public:
    explicit FileLimitExceededException(const char* name) : FileException(name, 0) {}
  };
  class BadStreamIDException : public FileException {
  public:
    BadStreamIDException() : FileException(nullptr, 0) {}
  };
  // The file ended inside a block that had to be read whole.
  class ShortReadError : public std::runtime_error {
  public:
    ShortReadError() : std::runtime_error("multi-stream file ends inside a block") {}
  };

  // Mode 0 opens an existing file; mode 1 creates a new one (FileAlreadyExistsException when it
  // exists); any other mode opens or creates the file, denies other readers and commits every
  // flush to disk. An empty file gets a new header (stream 1 then is current and dirty), except
  // in mode 0, where it is CorruptFile like a wrong file type or a free-list head past the end.
  MultiStreamFile(uint32_t fileType, const char* name, int mode);
  // Flushes a pending stream (errors are dropped) and closes the file.
  ~MultiStreamFile();
  MultiStreamFile(const MultiStreamFile&) = delete;
  MultiStreamFile& operator=(const MultiStreamFile&) = delete;

  // Starts a new, empty stream in a free or new block and makes it current for writing.
  uint32_t CreateStream();
  // Flushes, then makes stream id current for reading from its first byte.
  // BadStreamIDException when block id does not start a stream.
  void SelectStream(uint32_t id);
  // Selects the first stream after the current one, or stream 1 when there is none.
  void NextStream();
  // The first stream start after block `after`; 0 when there is none.
  uint32_t FindNextStreamStart(uint32_t after);
  uint32_t CurrentStream() const { return stream_; }
  // Block n starts a stream.
  bool IsStreamStart(uint32_t n);
  // Frees the stream's blocks (blocks that end the file are cut off instead). Deleting stream 1
  // empties it and leaves it current for writing. Walks only the stream's own blocks.
  void DeleteStream(uint32_t id);
  // Deletes the current stream while it is being written, without writing its pending block:
  // the way out of a write that failed halfway.
  void DiscardCurrentStream();

  // Appends to the current stream; *written (when given) = n.
  void Write(const void* data, uint32_t n, uint32_t* written);
  // Copies up to n further bytes of the current stream; fewer only at its end.
  void Read(void* data, uint32_t n, uint32_t* read);
  // True when the stream being read ended because its chain broke rather than at its last block.
  bool StreamEndedShort() const { return endedShort_; }

  // Writes the pending block of a stream being written; afterwards no stream is current. A
  // failure deletes the half-written stream and is passed on.
  void Flush();
  // Flush, then commit the file to disk.
  void Commit();
  bool IsModified() const { return dirty_; }
  bool IsOpen() const { return true; }
  uint64_t Length() const { return length_; }
  const char* Name() const { return name_.c_str(); }

  // Holds the whole file in memory while it lives (reads only; nothing may be written). A file
  // that cannot be loaded is read from disk as before.
  class MemoryReadScope {
  public:
    explicit MemoryReadScope(MultiStreamFile& file) : file_(file) { file_.LoadIntoMemory(); }
    ~MemoryReadScope() { file_.ReleaseMemoryCopy(); }
    MemoryReadScope(const MemoryReadScope&) = delete;
    MemoryReadScope& operator=(const MemoryReadScope&) = delete;

  private:
    MultiStreamFile& file_;
  };
  void LoadIntoMemory();
  void ReleaseMemoryCopy();

  // For the crash tests only (tests/userdict/UDFileCrashTest.cpp): called after every raw write
  // or truncation has reached the system. Null switches it off.
  using RawWriteObserver = void (*)();
  static void SetRawWriteObserverForTesting(RawWriteObserver observer);

private:
  struct BlockHeader {
    uint32_t kind = 0;
    bool last = false;
    uint32_t link = 0;
  };

  void ReadHeader(uint32_t fileType);
  void WriteHeader(uint32_t fileType);
  void StartStream(uint32_t n);
  bool LoadBlock(uint32_t n, bool laterBlock);
  void FlushBlock();
  void AdvanceWriteBlock();
  uint32_t NewBlock();
  uint32_t UsableFreeHead();
  void SetFreeListHead(uint32_t head);
  void Truncate(uint64_t length);
  void ResetStreamState();
  // Frees the chain from block `from` on (itself included when it is the stream's first block
  // and `first` is set), stopping where the stream's own blocks end. Returns the freed blocks.
  std::vector<uint32_t> FreeChain(uint32_t from, bool first);

  BlockHeader ReadBlockHeader(uint32_t n);
  void WriteBlockHeader(uint32_t n, const BlockHeader& header);
  void ReadRaw(uint64_t offset, void* data, uint32_t n);
  void WriteRaw(uint64_t offset, const void* data, uint32_t n);
  bool WholeBlockInFile(uint32_t n) const {
    return (static_cast<uint64_t>(n) + 1) * kBlockSize <= length_;
  }

  std::FILE* handle_ = nullptr;
  int descriptor_ = -1;
  FixedPath name_;
  bool commitOnFlush_ = false;
  uint32_t freeHead_ = 0;
  uint32_t stream_ = 0;
  bool dirty_ = false;
  uint64_t length_ = 0;
  std::vector<uint8_t> memory_;
  bool inMemory_ = false;
  uint32_t valid_ = 0;
  uint32_t position_ = 0;
  uint8_t buffer_[kPayloadSize] = {};
  uint32_t current_ = 0;
  uint32_t next_ = 0;
  // Reading: blocks loaded for the current stream (a chain longer than the file loops), and
  // whether the chain broke.
  uint64_t blocksRead_ = 0;
  bool endedShort_ = false;
};
