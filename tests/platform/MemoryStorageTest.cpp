// The in-memory storage of named streams, opened the ways persisted objects open it.
#include "platform/ComPtr.h"
#include "platform/TaskMemory.h"
#include "platform/storage/MemoryStorage.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// 0x1000 for create, 0x10 for exclusive and 0x2 for read-write give the 0x1012 that the first test
// checks.
constexpr uint32_t kCreateForWriting = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// STGM_READ is zero, so only the exclusive bit shows: 0x10.
constexpr uint32_t kOpenForReading = STGM_READ | STGM_SHARE_EXCLUSIVE;

// Adopt takes over the reference that CreateMemoryStorage hands out, without adding another. The
// check is an EXPECT because ASSERT macros cannot be used in a function that returns a value.
ComPtr<IStorage> NewStorage() {
  IStorage* storage = nullptr;
  EXPECT_EQ(CreateMemoryStorage(&storage), S_OK);
  return ComPtr<IStorage>::Adopt(storage);
}

// The two zeros are reserved arguments; the table of refusals below shows that a non-zero one is
// rejected.
HRESULT Create(IStorage* storage, const char16_t* name, uint32_t mode, ComPtr<IStream>& stream) {
  return storage->CreateStream(name, mode, 0, 0, stream.Receive());
}

HRESULT Open(IStorage* storage, const char16_t* name, uint32_t mode, ComPtr<IStream>& stream) {
  return storage->OpenStream(name, nullptr, mode, 0, stream.Receive());
}

// Does a single read of at most 64 bytes from the current position, so it suits only short
// contents. Getting fewer bytes than asked for still counts as S_OK, and read tells how many are
// valid.
std::string ReadAll(IStream* stream) {
  char buffer[64];
  uint32_t read = 0;
  EXPECT_EQ(stream->Read(buffer, sizeof buffer, &read), S_OK);
  return std::string(buffer, read);
}

}  // namespace

TEST(MemoryStorage, CreatesReplacesAndOpensContents) {
  ASSERT_EQ(kCreateForWriting, 0x1012u);
  ASSERT_EQ(kOpenForReading, 0x10u);
  ComPtr<IStorage> storage = NewStorage();
  ComPtr<IStream> stream;
  EXPECT_EQ(Open(storage.Get(), u"CONTENTS", kOpenForReading, stream), STG_E_FILENOTFOUND);
  EXPECT_FALSE(stream);

  ASSERT_EQ(Create(storage.Get(), u"CONTENTS", kCreateForWriting, stream), S_OK);
  ASSERT_EQ(stream->Write("first save", 10, nullptr), S_OK);
  // Closes the stream. It was opened exclusively, so the opening below would be denied while it is
  // held.
  stream.Reset();

  ASSERT_EQ(Open(storage.Get(), u"CONTENTS", kOpenForReading, stream), S_OK);
  EXPECT_EQ(ReadAll(stream.Get()), "first save");
  EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_ACCESSDENIED);  // opened for reading
  STATSTG statistics;
  // STATFLAG_DEFAULT asks for the name as well, which comes back in task memory that the caller
  // must free.
  ASSERT_EQ(stream->Stat(&statistics, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(std::u16string(statistics.pwcsName), u"CONTENTS");
  // The ten bytes of "first save"; the refused write has added nothing.
  EXPECT_EQ(statistics.cbSize, 10u);
  CoTaskMemFree(statistics.pwcsName);
  stream.Reset();

  // Creating again replaces the old stream with an empty one.
  ASSERT_EQ(Create(storage.Get(), u"CONTENTS", kCreateForWriting, stream), S_OK);
  ASSERT_EQ(stream->Write("again", 5, nullptr), S_OK);
  stream.Reset();
  ASSERT_EQ(Open(storage.Get(), u"CONTENTS", kOpenForReading, stream), S_OK);
  // Had the old contents been kept and written over, five new bytes on ten old ones would read
  // "again save".
  EXPECT_EQ(ReadAll(stream.Get()), "again");
}

TEST(MemoryStorage, RefusesWhatItCannotDo) {
  ComPtr<IStorage> storage = NewStorage();
  // Stays open while the whole table is filled, which is what makes the first three cases fail.
  ComPtr<IStream> held;
  ASSERT_EQ(Create(storage.Get(), u"CONTENTS", kCreateForWriting, held), S_OK);

  struct Case {
    const char* name;
    HRESULT result;
  };
  ComPtr<IStream> other;
  // The calls run here, in the order listed, and the loop below only compares their stored
  // results. The long name is 26 letters and 6 digits, one unit more than the 31 allowed. The
  // shared opening is refused because its mode lacks STGM_SHARE_EXCLUSIVE.
  const Case cases[] = {
      // An open stream is exclusive: no second opening, no replacing, no removing.
      {"open twice", Open(storage.Get(), u"CONTENTS", kOpenForReading, other)},
      {"replace while open", Create(storage.Get(), u"CONTENTS", kCreateForWriting, other)},
      {"destroy while open", storage->DestroyElement(u"CONTENTS")},
      {"create existing without STGM_CREATE",
       Create(storage.Get(), u"CONTENTS", STGM_SHARE_EXCLUSIVE | STGM_READWRITE, other)},
      {"shared opening", Create(storage.Get(), u"Other", STGM_CREATE | STGM_READWRITE, other)},
      {"STGM_CREATE when opening",
       Open(storage.Get(), u"CONTENTS", kOpenForReading | STGM_CREATE, other)},
      {"null name", Create(storage.Get(), nullptr, kCreateForWriting, other)},
      {"empty name", Create(storage.Get(), u"", kCreateForWriting, other)},
      {"name of 32 units",
       Create(storage.Get(), u"abcdefghijklmnopqrstuvwxyz012345", kCreateForWriting, other)},
      {"null result", storage->CreateStream(u"Other", kCreateForWriting, 0, 0, nullptr)},
      {"reserved argument", storage->CreateStream(u"Other", kCreateForWriting, 1, 0, other.Receive())},
      {"missing destroyed", storage->DestroyElement(u"Missing")},
  };
  // Matched to the cases by position. The static_assert catches a differing count but not a wrong
  // order, so a new case needs its result at the same index.
  const HRESULT expected[] = {
      STG_E_ACCESSDENIED, STG_E_ACCESSDENIED,   STG_E_ACCESSDENIED,     STG_E_FILEALREADYEXISTS,
      STG_E_INVALIDFLAG,  STG_E_INVALIDFLAG,    STG_E_INVALIDPOINTER,   STG_E_INVALIDNAME,
      STG_E_INVALIDNAME,  STG_E_INVALIDPOINTER, STG_E_INVALIDPARAMETER, STG_E_FILENOTFOUND,
  };
  static_assert(std::size(cases) == std::size(expected));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].result, expected[i]) << cases[i].name;
  }
  // None of the refused calls left a stream behind.
  EXPECT_FALSE(other);

  // Once closed, the stream can be renamed and destroyed.
  held.Reset();
  EXPECT_EQ(storage->RenameElement(u"CONTENTS", u"Renamed"), S_OK);
  // Renaming moves the stream: the old name is gone and only the new one can be destroyed.
  EXPECT_EQ(Open(storage.Get(), u"CONTENTS", kOpenForReading, other), STG_E_FILENOTFOUND);
  EXPECT_EQ(storage->DestroyElement(u"Renamed"), S_OK);
  EXPECT_EQ(Open(storage.Get(), u"Renamed", kOpenForReading, other), STG_E_FILENOTFOUND);
}

// An open stream must keep its own data alive, since the storage's last reference goes at the end
// of the inner block.
TEST(MemoryStorage, StreamOutlivesItsStorage) {
  ComPtr<IStream> stream;
  {
    ComPtr<IStorage> storage = NewStorage();
    ASSERT_EQ(Create(storage.Get(), u"CONTENTS", kCreateForWriting, stream), S_OK);
  }
  EXPECT_EQ(stream->Write("still here", 10, nullptr), S_OK);
}
