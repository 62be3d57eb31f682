// Memory and file streams: reading, writing, seeking, sizes, and files that are never left
// half-written.
#include "platform/TaskMemory.h"
#include "platform/ComPtr.h"
#include "platform/storage/FileStream.h"
#include "platform/storage/MemoryStream.h"
#include "support/ChildProcess.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace platform;

namespace {

// Drives memory and file streams through IStream and compares the results with expected text or
// with the file on disk. Helpers open streams, write text, read to the end and ask for the size;
// they hand streams out in a ComPtr, whose end is the final release. For file streams that release
// matters, because written data stays in the stream until a commit or the final release puts it in
// the file. Crashes and cut-off writes are staged in child processes, and the parent then inspects
// the file they leave.
ComPtr<IStream> NewMemoryStream() {
  IStream* stream = nullptr;
  EXPECT_EQ(CreateMemoryStream(&stream), S_OK);
  return ComPtr<IStream>::Adopt(stream);
}

// On an expected failure the returned pointer is empty. A caller that ignores the result releases
// the stream at the end of that statement.
ComPtr<IStream> OpenFile(const std::string& path, uint32_t mode, HRESULT expected = S_OK) {
  IStream* stream = nullptr;
  EXPECT_EQ(CreateFileStream(path, mode, &stream), expected);
  return ComPtr<IStream>::Adopt(stream);
}

// A failed ASSERT returns from this helper only; the calling test carries on.
void WriteText(IStream* stream, const std::string& text) {
  uint32_t written = 0;
  ASSERT_EQ(stream->Write(text.data(), static_cast<uint32_t>(text.size()), &written), S_OK);
  ASSERT_EQ(written, text.size());
}

// Everything from the current position to the end.
std::string ReadRest(IStream* stream) {
  std::string text;
  char buffer[7];  // small, so that reads end short
  uint32_t read = 0;
  // A read that does not fill the buffer marks the end. Eleven bytes take reads of 7 and 4, while
  // fourteen take 7, 7 and a last one of 0.
  do {
    EXPECT_EQ(stream->Read(buffer, sizeof buffer, &read), S_OK);
    text.append(buffer, read);
  } while (read == sizeof buffer);
  return text;
}

uint64_t SizeOf(IStream* stream) {
  // STATFLAG_NONAME leaves the name out of the answer, so there is no string to free.
  STATSTG statistics;
  EXPECT_EQ(stream->Stat(&statistics, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(statistics.type, STGTY_STREAM);
  return statistics.cbSize;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(MemoryStream, ReadWriteSeekAndSize) {
  ComPtr<IStream> stream = NewMemoryStream();
  WriteText(stream.Get(), "hello world");
  EXPECT_EQ(SizeOf(stream.Get()), 11u);

  uint64_t position = 0;
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, &position), S_OK);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(ReadRest(stream.Get()), "hello world");

  // At the end a read is short, not a failure.
  char byte = 0;
  // Preset to a value the call cannot produce, so the 0 below must have been stored by Read.
  uint32_t read = 99;
  EXPECT_EQ(stream->Read(&byte, 1, &read), S_OK);
  EXPECT_EQ(read, 0u);

  // Writing past the end fills the gap with zero bytes.
  ASSERT_EQ(stream->Seek(3, STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position, 14u);
  EXPECT_EQ(SizeOf(stream.Get()), 11u);  // seeking alone does not grow it
  WriteText(stream.Get(), "!");
  // The write ended at position 15, so this goes back to 10: the final d of the text, then zeros
  // at 11 to 13 and the exclamation mark at 14.
  ASSERT_EQ(stream->Seek(-5, STREAM_SEEK_CUR, &position), S_OK);
  // The explicit length is needed because the text contains zero bytes, which would otherwise end
  // it after the first letter.
  EXPECT_EQ(ReadRest(stream.Get()), std::string("d\0\0\0!", 5));
  EXPECT_EQ(SizeOf(stream.Get()), 15u);

  // Overwriting in the middle keeps the size.
  ASSERT_EQ(stream->Seek(6, STREAM_SEEK_SET, nullptr), S_OK);
  WriteText(stream.Get(), "W");
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(ReadRest(stream.Get()).substr(0, 11), "hello World");

  // Cutting to 5 bytes drops the rest of the text, the gap and the exclamation mark.
  ASSERT_EQ(stream->SetSize(5), S_OK);
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(ReadRest(stream.Get()), "hello");
}

TEST(MemoryStream, RefusesBadArguments) {
  ComPtr<IStream> stream = NewMemoryStream();
  EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
  // 7 is none of the three seek origins.
  EXPECT_EQ(stream->Seek(0, 7, nullptr), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->Read(nullptr, 4, nullptr), STG_E_INVALIDPOINTER);
  EXPECT_EQ(stream->Stat(nullptr, STATFLAG_DEFAULT), STG_E_INVALIDPOINTER);
  EXPECT_EQ(CreateMemoryStream(nullptr), STG_E_INVALIDPOINTER);
  // Past the largest stream a write fails cleanly instead of trying to allocate it.
  ASSERT_EQ(stream->Seek(0xFFFFFFFFll, STREAM_SEEK_SET, nullptr), S_OK);
  // Seeking to 0xFFFFFFFF is allowed, but one more byte would make the size 2^32.
  EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_MEDIUMFULL);
  EXPECT_EQ(stream->SetSize(0x100000000ull), STG_E_MEDIUMFULL);
}

TEST(MemoryStream, CopiesIntoAnotherStream) {
  ComPtr<IStream> from = NewMemoryStream();
  ComPtr<IStream> to = NewMemoryStream();
  WriteText(from.Get(), "abcdef");
  ASSERT_EQ(from->Seek(2, STREAM_SEEK_SET, nullptr), S_OK);
  uint64_t read = 0;
  uint64_t written = 0;
  // The copy starts at the source's current position, so of the 100 bytes asked for only the 4
  // after offset 2 exist. Coming up short is still a success.
  ASSERT_EQ(from->CopyTo(to.Get(), 100, &read, &written), S_OK);
  EXPECT_EQ(read, 4u);
  EXPECT_EQ(written, 4u);
  ASSERT_EQ(to->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(ReadRest(to.Get()), "cdef");
}

TEST(FileStream, ReadsAFileAndRefusesWritesWhenReadOnly) {
  TempDirectory directory;
  const std::string path = directory.File("prefs.bin");
  WriteFile(path, "stored bytes");
  ComPtr<IStream> stream = OpenFile(path, STGM_READ | STGM_SHARE_EXCLUSIVE);
  ASSERT_TRUE(stream);
  EXPECT_EQ(SizeOf(stream.Get()), 12u);
  EXPECT_EQ(ReadRest(stream.Get()), "stored bytes");
  EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_ACCESSDENIED);

  OpenFile(directory.File("missing.bin"), STGM_READ, STG_E_FILENOTFOUND);
  // For reading, a missing directory gives the same code as a missing file. Only a path that runs
  // through a regular file, as in the next call, reports a missing path.
  OpenFile(directory.File("missing/inner.bin"), STGM_READ, STG_E_FILENOTFOUND);
  OpenFile(path + "/below", STGM_READ, STG_E_PATHNOTFOUND);
  OpenFile(directory.Path(), STGM_READ, STG_E_ACCESSDENIED);
  OpenFile(path, STGM_READ | STGM_TRANSACTED, STG_E_INVALIDFLAG);
}

TEST(FileStream, WritesReachTheFileOnCommitAndOnFinalRelease) {
  TempDirectory directory;
  const std::string path = directory.File("prefs.bin");
  WriteFile(path, "old content");
  ::chmod(path.c_str(), 0640);
  {
    ComPtr<IStream> stream = OpenFile(path, STGM_READWRITE);
    ASSERT_TRUE(stream);
    // An existing file opens with its content at position 0, so appending needs this seek.
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_END, nullptr), S_OK);
    WriteText(stream.Get(), " and more");
    EXPECT_EQ(ReadFileContents(path), "old content");  // nothing reaches the file before commit
    ASSERT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(ReadFileContents(path), "old content and more");
    // This change comes after the commit, so only the release at the end of the scope can bring it
    // to the file.
    ASSERT_EQ(stream->SetSize(3), S_OK);
  }
  EXPECT_EQ(ReadFileContents(path), "old");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);  // the replacement keeps the file's permissions

  // STGM_CREATE starts empty and makes the file on release, even with nothing written.
  const std::string fresh = directory.File("fresh.bin");
  // The returned pointer is dropped at once, so the final release has run before the next line
  // looks for the file.
  OpenFile(fresh, STGM_WRITE | STGM_CREATE);
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_EQ(ReadFileContents(fresh), "");
  {
    ComPtr<IStream> replaced = OpenFile(path, STGM_READWRITE | STGM_CREATE);
    // The old content is gone from the stream as soon as it is opened with STGM_CREATE.
    EXPECT_EQ(SizeOf(replaced.Get()), 0u);
    WriteText(replaced.Get(), "new");
  }
  EXPECT_EQ(ReadFileContents(path), "new");
}

TEST(FileStream, CommitIntoAMissingDirectoryFailsClearly) {
  TempDirectory directory;
  // Opening succeeds although the directory is absent, because the file is first made at commit,
  // and that is where the error appears.
  ComPtr<IStream> stream = OpenFile(directory.File("gone/prefs.bin"), STGM_WRITE | STGM_CREATE);
  WriteText(stream.Get(), "x");
  EXPECT_EQ(stream->Commit(STGC_DEFAULT), STG_E_PATHNOTFOUND);
}

TEST(FileStream, AWriterKilledMidWriteLeavesTheOldFileWhole) {
  TempDirectory directory;
  const std::string path = directory.File("prefs.bin");
  const std::string old(100000, 'o');
  WriteFile(path, old);
  // The child writes a long new content and dies before its stream commits or is released.
  const int status = RunInChildProcess([&] {
    IStream* stream = nullptr;
    if (CreateFileStream(path, STGM_READWRITE, &stream) != S_OK) return 1;
    const std::string replacement(300000, 'n');
    // Three hundred writes of 1000 bytes each, three times the old length, so anything that leaked
    // into the file early would show.
    for (std::size_t at = 0; at < replacement.size(); at += 1000) {
      if (stream->Write(replacement.data() + at, 1000, nullptr) != S_OK) return 2;
    }
    // SIGKILL cannot be caught, so neither a commit nor a release runs. The return after it only
    // reports a kill that did not happen.
    std::raise(SIGKILL);
    return 3;
  });
  EXPECT_EQ(status, 128 + SIGKILL);
  EXPECT_EQ(ReadFileContents(path), old);
  // A commit whose write is cut off (the disk fills up) fails and keeps the old file.
  EXPECT_EQ(RunInChildProcess([&] {
              // The 4096-byte limit is far below the 300000 bytes written, so the commit cannot
              // store them all.
              if (!LimitFileSizeInChild(4096)) return 1;
              IStream* stream = nullptr;
              if (CreateFileStream(path, STGM_WRITE | STGM_CREATE, &stream) != S_OK) return 2;
              const std::string replacement(300000, 'n');
              stream->Write(replacement.data(), static_cast<uint32_t>(replacement.size()), nullptr);
              // The code is saved first, so the stream can be released before the child reports.
              // The old file must survive both steps.
              const HRESULT committed = stream->Commit(STGC_DEFAULT);
              stream->Release();
              return committed == STG_E_MEDIUMFULL ? 0 : 3;
            }),
            0);
  EXPECT_EQ(ReadFileContents(path), old);
  // A whole commit replaces it whole.
  EXPECT_EQ(RunInChildProcess([&] {
              IStream* stream = nullptr;
              // The stream is not released here, so the commit alone has to bring the content to
              // the file.
              if (CreateFileStream(path, STGM_WRITE | STGM_CREATE, &stream) != S_OK) return 1;
              stream->Write("short", 5, nullptr);
              return stream->Commit(STGC_DEFAULT) == S_OK ? 0 : 2;
            }),
            0);
  // Five bytes replace 100000, and an exact match means no tail of the old content remains.
  EXPECT_EQ(ReadFileContents(path), "short");
}
