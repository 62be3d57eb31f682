// Scheme files: read through the cache, read again when they change, and shared between threads.
#include "markup/MarkupSchemeReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/files/FileException.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupSchemeCache.h"
#include "markup/SGMLMarkupTags.h"
#include "platform/ComPtr.h"
#include "support/MarkupTablesDump.h"
#include "support/RecordingTranslationError.h"
#include "support/TempDirectory.h"

namespace {

// Tests schemes read from files, where the cache must notice a changed file by its modification
// time. The fixture gives each test a directory, a token store and an error sink. Write creates a
// file with a chosen time, and ReadFile reads it through a new reader and returns tables and
// reports as one string. Because the time is set by hand, a test can change the content without
// the time, or both together. Other tests cover missing files, two threads reading at once, and
// which copies keep the store.
class MarkupSchemeFileTest : public ::testing::Test {
protected:
  // Writes the file and gives it a fixed modification time (seconds after an arbitrary base).
  std::string Write(const std::string& name, const std::string& text, int stamp) {
    const std::string path = directory_.File(name);
    // The temporary stream is closed at the end of this statement. The time must be set after
    // that, or the write itself would replace it.
    std::ofstream(path, std::ios::binary) << text;
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type(std::chrono::seconds(1'700'000'000 + stamp)));
    return path;
  }

  // The tables read from the file, dumped, then " / " and the reports.
  std::string ReadFile(const std::string& path) {
    SGMLMarkupTags tables;
    MarkupSchemeReader reader;
    reader.Read(tables, "file:///" + path, &store_, sink_.Get());
    EXPECT_EQ(tables.GetTokenTextStore(), &store_);
    std::string dump = DumpMarkupTables(tables) + " / " + DumpReports(*sink_.Get());
    // The sink is shared by all reads of a test, so it is emptied here to let the next dump show
    // only its own reports.
    sink_->reports.clear();
    return dump;
  }

  TempDirectory directory_;
  TokenTextStore store_;
  platform::ComPtr<RecordingTranslationError> sink_ =
      platform::MakeComObject<RecordingTranslationError>();
};

TEST_F(MarkupSchemeFileTest, ParsesAFileOnceUntilItChanges) {
  const std::string path = Write("scheme.sgml", "<TAG name=A>\nstray", 1);
  EXPECT_EQ(ReadFile(path), "tag A / 28 2 'stray'");
  // New content under the old time is not looked at: the cached parse serves.
  Write("scheme.sgml", "<TAG name=B>", 1);
  // The report about "stray" is missing as well: reports come from parsing, and a cached scheme is
  // not parsed again.
  EXPECT_EQ(ReadFile(path), "tag A / ");
  Write("scheme.sgml", "<TAG name=B>", 2);
  EXPECT_EQ(ReadFile(path), "tag B / ");
}

TEST_F(MarkupSchemeFileTest, KeysFilesByThePathAsGiven) {
  // Both files get the same time, so only the path can keep their cache entries apart. The test
  // needs a file system that distinguishes letter case, since otherwise the second write would
  // replace the first file.
  const std::string lower = Write("case.sgml", "<TAG name=LOWER>", 1);
  const std::string upper = Write("CASE.sgml", "<TAG name=UPPER>", 1);
  EXPECT_EQ(ReadFile(lower), "tag LOWER / ");
  EXPECT_EQ(ReadFile(upper), "tag UPPER / ");
  EXPECT_EQ(ReadFile(lower), "tag LOWER / ");
}

TEST_F(MarkupSchemeFileTest, MissingFilesRaiseFileNotFound) {
  SGMLMarkupTags tables;
  MarkupSchemeReader reader;
  const std::string missing = directory_.File("missing.sgml");
  try {
    reader.Read(tables, "file:///" + missing, &store_, sink_.Get());
    FAIL() << "a missing scheme file was read";
  } catch (const FileNotFoundException& error) {
    EXPECT_EQ(error.FileName(), missing);
  }
  EXPECT_EQ(DumpReports(*sink_.Get()), "");

  // A file that was cached and then deleted.
  const std::string path = Write("deleted.sgml", "<TAG name=A>", 1);
  EXPECT_EQ(ReadFile(path), "tag A / ");
  // The cache still holds the parsed scheme, but it must not stand in for a file that is gone.
  std::filesystem::remove(path);
  SGMLMarkupTags again;
  EXPECT_THROW(reader.Read(again, "file:///" + path, &store_, sink_.Get()), FileNotFoundException);
}

TEST_F(MarkupSchemeFileTest, ReadsOneFileFromTwoThreadsAtOnce) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "<TAG name=T" + std::to_string(i) + " BREAKING>\n";
  const std::string path = Write("shared.sgml", text, 1);
  // Each thread reads the file several times; every read must give the whole scheme.
  std::string dumps[2];
  // Each thread touches only the elements at its own index, and the main thread reads them after
  // the joins, so no lock is needed.
  bool steady[2] = {true, true};
  std::thread threads[2];
  for (int t = 0; t < 2; ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs.
    threads[t] = std::thread([&, t] {
      for (int round = 0; round < 5; ++round) {
        SGMLMarkupTags tables;
        MarkupSchemeReader reader;
        // Nothing has read this file before the threads start, so both may find the cache empty
        // and parse at the same time.
        reader.Read(tables, "file:///" + path, nullptr, nullptr);
        const std::string dump = DumpMarkupTables(tables);
        if (round > 0 && dump != dumps[t]) steady[t] = false;
        dumps[t] = dump;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(steady[0]);
  EXPECT_TRUE(steady[1]);
  EXPECT_EQ(dumps[0], dumps[1]);
  // Two equal but empty dumps would pass the comparison above; checking the first 19 characters
  // rules that out.
  EXPECT_EQ(dumps[0].substr(0, 19), "tag T0 BREAKING | t");
}

TEST_F(MarkupSchemeFileTest, CopiesAndClonesCarryNoTokenStore) {
  const std::string path = Write("copies.sgml", "<TAG name=A>", 1);
  SGMLMarkupTags tables;
  MarkupSchemeReader reader;
  reader.Read(tables, "file:///" + path, &store_, nullptr);
  ASSERT_EQ(tables.GetTokenTextStore(), &store_);

  const SGMLMarkupTags copy(tables);
  EXPECT_EQ(copy.GetTokenTextStore(), nullptr);
  EXPECT_EQ(DumpMarkupTables(copy), "tag A");
  const std::unique_ptr<MarkupTags> clone = tables.Clone();
  EXPECT_EQ(clone->GetTokenTextStore(), nullptr);
  EXPECT_EQ(DumpMarkupTables(*clone), "tag A");
  SGMLMarkupTags assigned;
  assigned.Assign(tables);
  // Assign takes the store pointer along, unlike the copy constructor and Clone.
  EXPECT_EQ(assigned.GetTokenTextStore(), &store_);
}

}  // namespace
