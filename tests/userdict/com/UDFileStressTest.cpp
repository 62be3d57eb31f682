// Readers and a writer on one user-dictionary file object at once: lookups and walks beside
// adds and deletes, with no crash and every entry read whole.
#include "userdict/com/UDFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "support/TempDirectory.h"
#include "userdict/com/UDFileObjectFixtures.h"

namespace {

using namespace platform;
using namespace record_fixtures;
using namespace udfile_fixtures;

std::u16string Word(int n) { return u"word" + Utf8ToUtf16(std::to_string(n)); }

// Every entry carries its own word as translation, so a torn record shows as a mismatch.
UDEntryInOSS_EX Entry(int n) { return Noun(Word(n), Word(n) + u"s", Word(n)); }

TEST(UDFileStress, ReadersAndAWriterShareOneFile) {
  TempDirectory dir;
  ComPtr<IUDFile> file = Open(dir.File("user.qbues"), 0);
  for (int n = 0; n < 20; ++n) Add(file.Get(), Entry(n));
  ComPtr<IUDFileTranslation> translation = Translation(file.Get());

  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  auto reader = [&](int seed) {
    for (int round = 0; !done.load() || round < 5; ++round) {
      ComPtr<IUDEntryIterator> found;
      ScopedBstr word(Word((seed + round) % 40));
      if (FAILED(translation->FindInflectionPrefix(word.Get(), found.Receive(), nullptr))) {
        ++torn;
        continue;
      }
      for (const std::u16string& seen : Walk(found.Get())) {
        if (seen != word.Get() + std::u16string(u"/") + word.Get()) ++torn;
      }
      ComPtr<IUDEntryBidirectionalIterator> all;
      if (FAILED(file->AllEntries(all.Receive()))) ++torn;
      for (const std::u16string& seen : Walk(all.Get())) {
        const std::size_t slash = seen.find(u'/');
        if (seen.substr(0, slash) != seen.substr(slash + 1)) ++torn;
      }
    }
  };
  std::thread readers[] = {std::thread(reader, 0), std::thread(reader, 7)};
  for (int n = 20; n < 40; ++n) {
    Add(file.Get(), Entry(n));
    EXPECT_EQ(file->DeleteEntry(Group(Entry(n - 20)).Get(), nullptr), S_OK);
  }
  done = true;
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(torn.load(), 0);
  int32_t count = 0;
  file->get_EntryCount(&count);
  EXPECT_EQ(count, 20);
}

}  // namespace
