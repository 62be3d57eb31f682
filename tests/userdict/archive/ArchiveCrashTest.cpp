// Crash safety: a child process stops dead after the n-th write of an operation, for every n;
// the file, checked when its update flag says so, holds the old or the new record and every
// other record as it was.
#include "userdict/archive/ArchiveFixture.h"

#include "support/ChildProcess.h"
#include "userdict/archive/ArchiveKey.h"

#include <functional>
#include <map>

namespace {

using Texts = std::map<std::string, std::vector<std::string>>;  // lookup key -> four texts

Texts TextsOf(const ArchiveCheck& check) {
  Texts texts;
  for (const auto& [key, stored] : check.records) {
    const TMARecord& r = stored.record;
    texts[key] = {r.Text(0), r.Text(1), r.Text(2), r.Text(3)};
  }
  return texts;
}

struct CrashCase {
  const char* name;
  std::function<void(TBE_Archive&)> operation;
  // Lookup keys whose records the operation changes, with what each may hold afterwards: its
  // old texts, its new texts, or (empty) nothing.
  std::map<std::string, std::vector<std::vector<std::string>>> outcomes;
};

void AddTo(TBE_Archive& archive, const std::string& key, const std::string& text) {
  TMARecord record(key, text, "", "");
  std::string copy = key;
  if (!archive.AddRecord(copy, record)) throw std::runtime_error("add refused");
}

TMARecord FindIn(TBE_Archive& archive, const std::string& key) {
  TMARecord record;
  std::string copy = key;
  if (!archive.FindRecord(copy, record, true)) throw std::runtime_error("not found");
  return record;
}

class ArchiveCrashTest : public ArchiveFixture {
protected:
  void SetUp() override {
    ArchiveFixture::SetUp();
    for (const char* key : {"cat", "dog", "bird", "fish", "horse", "mouse"}) {
      AddTo(archive_, key, std::string("el ") + key);
    }
    TMARecord mouse = FindIn(archive_, "mouse");
    archive_.DeleteRecord(mouse);  // leaves a free area to be reused
    archive_.Close();
    base_ = Bytes();
    baseTexts_ = TextsOf(CheckArchiveFile(path_));
  }

  // Runs the operation once to count its writes, then once per stride-th write in a child that
  // stops right after that write.
  void RunCrashes(const CrashCase& c, int stride = 1) {
    WriteBytes(path_, base_);
    int writes = 0;
    {
      TBE_Archive archive;
      archive.Open(path_);
      archive.SetWriteObserverForTesting([&] { ++writes; });
      c.operation(archive);
    }
    ASSERT_GT(writes, 3) << c.name;
    std::vector<int> stops;
    for (int n = 1; n < writes; n += stride) stops.push_back(n);
    stops.push_back(writes);
    for (const int n : stops) {
      WriteBytes(path_, base_);
      const int exitCode = RunInChildProcess([&] {
        TBE_Archive archive;
        archive.Open(path_);
        int count = 0;
        archive.SetWriteObserverForTesting([&] {
          if (++count == n) std::_Exit(0);
        });
        c.operation(archive);
        return 1;
      });
      ASSERT_EQ(exitCode, 0) << c.name << " write " << n;
      TBE_Archive archive;
      archive.Open(path_);
      if (HeaderU16(Bytes(), 8) == 1) {
        ASSERT_TRUE(archive.CheckAndRepair(1)) << c.name << " write " << n;
      } else {
        EXPECT_EQ(n, writes) << c.name << ": only the last write leaves the flag clear";
      }
      const ArchiveCheck check = CheckArchiveFile(path_);
      ASSERT_EQ(check.fault, "") << c.name << " write " << n;
      Texts texts = TextsOf(check);
      for (const auto& [key, allowed] : c.outcomes) {
        const auto found = texts.find(key);
        const std::vector<std::string> held =
            found == texts.end() ? std::vector<std::string>{} : found->second;
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), held), allowed.end())
            << c.name << " write " << n << ": unexpected texts for " << key;
        if (found != texts.end()) texts.erase(found);
      }
      Texts others = baseTexts_;
      for (const auto& [key, allowed] : c.outcomes) others.erase(key);
      EXPECT_EQ(texts, others) << c.name << " write " << n;
      // The repaired archive works on.
      AddTo(archive, "zebra", "la cebra");
      ASSERT_EQ(CheckArchiveFile(path_).fault, "") << c.name << " write " << n;
    }
  }

  std::vector<uint8_t> base_;
  Texts baseTexts_;
};

const std::vector<std::string> kNone = {};

TEST_F(ArchiveCrashTest, EveryInterruptedOperationLeavesTheOldOrTheNewRecord) {
  const std::vector<CrashCase> cases = {
      {"add of a new key",
       [](TBE_Archive& a) { AddTo(a, "cow", "la vaca"); },
       {{"COW", {kNone, {"cow", "la vaca", "", ""}}}}},
      {"add over a stored key",
       [](TBE_Archive& a) { AddTo(a, "dog", "el perro grande"); },
       {{"DOG", {{"dog", "el dog", "", ""}, {"dog", "el perro grande", "", ""}}}}},
      {"add over a key stored in other letters",
       [](TBE_Archive& a) { AddTo(a, "DOG", "el perrazo"); },
       {{"DOG", {{"dog", "el dog", "", ""}, {"DOG", "el perrazo", "", ""}}}}},
      {"update of the texts",
       [](TBE_Archive& a) {
         TMARecord record = FindIn(a, "cat");
         record.SetText2("gato");
         a.UpdateRecord(record);
       },
       {{"CAT", {{"cat", "el cat", "", ""}, {"cat", "el cat", "gato", ""}}}}},
      {"delete",
       [](TBE_Archive& a) {
         TMARecord record = FindIn(a, "bird");
         a.DeleteRecord(record);
       },
       {{"BIRD", {{"bird", "el bird", "", ""}, kNone}}}},
      // A new key is stored before the old record goes: an interruption may leave both, never
      // neither.
      {"update to a new key",
       [](TBE_Archive& a) {
         TMARecord record = FindIn(a, "fish");
         record.SetKeyText("trout");
         a.UpdateRecord(record);
       },
       {{"FISH", {{"fish", "el fish", "", ""}, kNone}},
        {"TROUT", {{"trout", "el fish", "", ""}, kNone}}}},
  };
  for (const CrashCase& c : cases) {
    RunCrashes(c);
    if (HasFatalFailure()) return;
  }
}

TEST_F(ArchiveCrashTest, AnInterruptedGrowthOfTheNodeTableLosesNoRecord) {
  // With the five records of the fixture, 1000 records fill the 2000 nodes of a new archive; the next add grows the table and moves
  // the areas in its way, one by one. Every 401st of its thousands of writes is interrupted.
  archive_.Open(path_);
  for (int i = 0; i < 995; ++i) AddTo(archive_, "key " + std::to_string(i), "text");
  archive_.Close();
  base_ = Bytes();
  baseTexts_ = TextsOf(CheckArchiveFile(path_));
  ASSERT_EQ(CheckArchiveFile(path_).freeNodes, 0u);
  RunCrashes({"add that grows the table",
              [](TBE_Archive& a) { AddTo(a, "one more", "otro"); },
              {{"ONE MORE", {kNone, {"one more", "otro", "", ""}}}}},
             /*stride=*/401);
}

TEST_F(ArchiveCrashTest, AnUpdateToANewKeyNeverLosesBoth) {
  // The loop above allows either record to be missing; here the pair is checked together.
  WriteBytes(path_, base_);
  int writes = 0;
  {
    TBE_Archive archive;
    archive.Open(path_);
    archive.SetWriteObserverForTesting([&] { ++writes; });
    TMARecord record = FindIn(archive, "fish");
    record.SetKeyText("trout");
    archive.UpdateRecord(record);
  }
  for (int n = 1; n <= writes; ++n) {
    WriteBytes(path_, base_);
    RunInChildProcess([&] {
      TBE_Archive archive;
      archive.Open(path_);
      int count = 0;
      archive.SetWriteObserverForTesting([&] {
        if (++count == n) std::_Exit(0);
      });
      TMARecord record = FindIn(archive, "fish");
      record.SetKeyText("trout");
      archive.UpdateRecord(record);
      return 1;
    });
    TBE_Archive archive;
    archive.Open(path_);
    if (HeaderU16(Bytes(), 8) == 1) {
      ASSERT_TRUE(archive.CheckAndRepair(1));
    }
    const ArchiveCheck check = CheckArchiveFile(path_);
    EXPECT_TRUE(check.records.count("FISH") + check.records.count("TROUT") >= 1) << "write " << n;
  }
}

}  // namespace
