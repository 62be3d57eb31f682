// Crash safety of user-dictionary files: a child process stops dead after each raw write of a
// change, and the file must reopen with the entry as it was before or after, never lost or
// doubled, with a sound free list. A child under a file-size limit sees a full disk.
#include "userdict/UDFile_EX_50.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ContainerImage.h"
#include "RecordFixtures.h"
#include "support/ChildProcess.h"
#include "support/TempDirectory.h"

namespace {

using namespace record_fixtures;

// Kills a child process after its first raw write, then its second, and so on, until the change
// runs to completion. After each run the parent reopens the file and compares a compact summary of
// the entries with the states before and after the change, then adds another entry to see that the
// file still works. The free list is checked on the raw bytes both times. A second test caps the
// file size in the child to make growth fail.
constexpr int kCrashed = 77;
constexpr int kCompleted = 0;
int writesLeft = 0;

void StopAfterCountedWrites() {
  // _Exit runs no destructors or exit handlers, so the open file object gets no chance to write or
  // tidy up, just as in a real crash. A counter larger than the number of writes does not reach
  // zero, and the change completes.
  if (--writesLeft == 0) std::_Exit(kCrashed);
}

// Every entry as "headword/translation/learning word 0", in group order.
std::vector<std::string> Summary(const std::string& path) {
  UDFile_EX_50 file(path.c_str(), 0);
  std::vector<std::string> out;
  for (auto it = file.EntriesFrom(u""); !it.AtEnd(); it.Advance()) {
    const UDEntryInOSS_EX record = it.Current();
    std::string line;
    // The translation is clipped to eight units to keep expected lines short: 150 times "e" shows
    // as "eeeeeeee". The narrowing cast below suits ASCII text, which is all these tests store.
    for (char16_t unit : record.SourceInflection[record.Headword()] + u"/" + record.TextA.substr(0, 8)) {
      line.push_back(static_cast<char>(unit));
    }
    out.push_back(line + "/" + std::to_string(record.LearningCount[0]));
  }
  return out;
}

UDEntryInOSS_EX Cat() { return Noun(u"cat", u"cats", u"gato"); }

struct Change {
  const char* name;
  std::function<void(UDFile_EX_50&)> run;
  std::vector<std::string> after;
};

// The two replacements differ in kind. "update" changes a learning word, so old and new record
// compare equal; "replace" swaps in a different entry with another headword.
std::vector<Change> Changes() {
  UDEntryInOSS_EX learned = Cat();
  learned.LearningCount[0] = 7;
  // With this text the record is over 200 bytes, so it spans several 64-byte blocks and offers
  // more places to be interrupted. The lambdas capture it by value because they outlive this
  // function.
  const std::u16string longText(150, u'e');
  return {
      {"add", [longText](UDFile_EX_50& f) { f.AddEntry(Noun(u"eel", u"eels", longText)); },
       {"ant/hormiga/0", "cat/gato/0", "dog/perro/0", "eel/eeeeeeee/0"}},
      {"delete", [](UDFile_EX_50& f) { f.DeleteEntry(Cat()); }, {"ant/hormiga/0", "dog/perro/0"}},
      {"update", [learned](UDFile_EX_50& f) { f.ReplaceEntry(Cat(), learned); },
       {"ant/hormiga/0", "cat/gato/7", "dog/perro/0"}},
      {"replace", [longText](UDFile_EX_50& f) { f.ReplaceEntry(Cat(), Noun(u"cow", u"cows", longText)); },
       {"ant/hormiga/0", "cow/eeeeeeee/0", "dog/perro/0"}},
  };
}

class UDFileCrashTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The file object is local, so the base file is closed before a test copies it.
    UDFile_EX_50 file(base_.c_str(), 1);
    file.AddEntry(Noun(u"ant", u"ants", u"hormiga"));
    file.AddEntry(Noun(u"bee", u"bees", std::u16string(120, u'b')));
    file.AddEntry(Cat());
    file.AddEntry(Noun(u"dog", u"dogs", u"perro"));
    // A free list to take blocks from, and room at the end.
    file.DeleteEntry(Noun(u"bee", u"bees", std::u16string(120, u'b')));
  }
  void Copy() const {
    std::filesystem::copy_file(base_, work_, std::filesystem::copy_options::overwrite_existing);
  }

  // Must stay above the two paths, whose initialisers call it.
  TempDirectory dir_;
  const std::string base_ = dir_.File("base.qbues");
  const std::string work_ = dir_.File("work.qbues");
  const std::vector<std::string> before_ = {"ant/hormiga/0", "cat/gato/0", "dog/perro/0"};
};

TEST_F(UDFileCrashTest, EveryInterruptedChangeLeavesTheEntryBeforeOrAfter) {
  for (const Change& change : Changes()) {
    SCOPED_TRACE(change.name);
    bool completed = false;
    int crashes = 0;
    // n is the raw write after which the child stops. The loop ends at the first run that
    // completes; the bound of 200 keeps a change that does not finish from looping forever.
    for (int n = 1; n < 200 && !completed; ++n) {
      SCOPED_TRACE(n);
      Copy();
      const int result = RunInChildProcess([&] {
        UDFile_EX_50 file(work_.c_str(), 0);
        // Armed after opening, so that writes made by opening the file are not counted and n = 1
        // means the first write of the change itself.
        writesLeft = n;
        MultiStreamFile::SetRawWriteObserverForTesting(&StopAfterCountedWrites);
        change.run(file);
        return kCompleted;
      });
      ASSERT_TRUE(result == kCrashed || result == kCompleted) << result;
      completed = result == kCompleted;
      if (!completed) ++crashes;
      const std::vector<std::string> state = Summary(work_);
      if (completed) {
        EXPECT_EQ(state, change.after);
      } else {
        EXPECT_TRUE(state == before_ || state == change.after) << ::testing::PrintToString(state);
      }
      EXPECT_EQ(container_image::FreeListProblem(ReadFileContents(work_)), "");
      // The next change settles whatever the crash left behind, and keeps the entries.
      {
        UDFile_EX_50 file(work_.c_str(), 0);
        file.AddEntry(Noun(u"fox", u"foxes", u"zorro"));
      }
      std::vector<std::string> expected = state;
      // Appending is enough because "fox" sorts after every headword used here, "eel" being the
      // closest.
      expected.push_back("fox/zorro/0");
      EXPECT_EQ(Summary(work_), expected);
      EXPECT_EQ(container_image::FreeListProblem(ReadFileContents(work_)), "");
    }
    EXPECT_TRUE(completed);
    EXPECT_GE(crashes, 3) << "each change takes several raw writes";
  }
}

TEST_F(UDFileCrashTest, AFullDiskFailsTheChangeAndKeepsTheFile) {
  // The record takes more than 460 bytes, while the deleted "bee" entry freed fewer than 200. It
  // cannot fit into the free blocks, so the file has to grow.
  const UDEntryInOSS_EX big = Noun(u"elk", u"elks", std::u16string(400, u'k'));
  const std::vector<std::function<void(UDFile_EX_50&)>> changes = {
      [&](UDFile_EX_50& f) { f.AddEntry(big); },
      [&](UDFile_EX_50& f) { f.ReplaceEntry(Cat(), big); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    Copy();
    const std::string bytesBefore = ReadFileContents(work_);
    const int result = RunInChildProcess([&] {
      UDFile_EX_50 file(work_.c_str(), 0);
      // Limiting the size to the present one makes any growth fail but still allows existing
      // blocks to be rewritten. Exit code 3 separates a limit that could not be set from a change
      // that went through (0).
      if (!LimitFileSizeInChild(bytesBefore.size())) return 3;
      try {
        changes[i](file);
      } catch (const MultiStreamFile::NotEnoughSpaceException&) {
        // The file object stays usable for what fits.
        file.DeleteEntry(Noun(u"dog", u"dogs", u"perro"));
        // Needs no growth, since the deletion has just released enough blocks. It also restores
        // the entry, so the summary must equal the one from before.
        file.AddEntry(Noun(u"dog", u"dogs", u"perro"));
        return 1;
      }
      return 0;
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Summary(work_), before_);
    EXPECT_EQ(container_image::FreeListProblem(ReadFileContents(work_)), "");
  }
}

}  // namespace
