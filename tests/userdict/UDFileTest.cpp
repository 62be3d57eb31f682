// The user-dictionary file: opening, its indexes, adding, deleting, replacing, lookups and the
// iterators over its indexes.
#include "userdict/UDFile_EX_50.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "ContainerImage.h"
#include "RecordFixtures.h"
#include "platform/HResult.h"
#include "support/TempDirectory.h"
#include "userdict/UDFileErrors.h"
#include "userdict/UDFileHeader.h"

namespace {

using namespace record_fixtures;

// Drives the user-dictionary file through its public operations and checks the results three ways:
// through the open object, after reopening, and in the raw bytes. Entries are listed in group
// order, while a second index maps inflected forms to entries for lookups. Some tests bypass the
// file class and write streams or blocks directly, to see how opening copes with duplicates,
// invalid records and broken block chains. Iterators are tested for how they behave when entries
// are added or deleted under them.
std::vector<std::u16string> Headwords(UDFile_EX_50& file) {
  std::vector<std::u16string> words;
  for (auto it = file.EntriesFrom(u""); !it.AtEnd(); it.Advance()) {
    const UDEntryInOSS_EX record = it.Current();
    words.push_back(record.SourceInflection[record.Headword()] + u"/" + record.TextA);
  }
  return words;
}

class UDFileTest : public ::testing::Test {
protected:
  std::string Path() const { return dir_.File("user.qbues"); }
  std::string Bytes() const { return ReadFileContents(Path()); }

  // A file whose entry streams hold the given bytes as they stand.
  void WriteRawFile(const std::vector<std::string>& streams) {
    ::unlink(Path().c_str());
    // Going through the container directly skips the validation and uniqueness checks of AddEntry,
    // so damaged, invalid or duplicate records can be planted. The header is still needed, as
    // opening checks it.
    MultiStreamFile file(UDFile_EX_50::kFileType, Path().c_str(), 1);
    CheckOrWriteUDFileHeader(file, /*newFile=*/true);
    for (const std::string& bytes : streams) {
      file.CreateStream();
      file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
    }
    file.Flush();
  }

  TempDirectory dir_;
};

TEST_F(UDFileTest, ANewFileIsCompleteOnDiskAtOnce) {
  {
    UDFile_EX_50 file(Path().c_str(), 1);
    // The size is taken while the file is still open, which shows that creation does not leave the
    // header waiting for the destructor. Three blocks of 64 bytes make 192.
    EXPECT_EQ(Bytes().size(), 192u) << "header block and stream 1 of 83 bytes in two blocks";
    EXPECT_EQ(file.EntryCount(), 0u);
  }
  EXPECT_EQ(Bytes().size(), 192u);
  UDFile_EX_50 again(Path().c_str(), 0);
  EXPECT_EQ(again.EntryCount(), 0u);
  // Mode 1 creates and refuses a path that exists; mode 0 opens an existing file.
  EXPECT_THROW(UDFile_EX_50(Path().c_str(), 1), MultiStreamFile::FileAlreadyExistsException);
}

TEST_F(UDFileTest, EntriesSurviveReopeningInGroupOrder) {
  {
    UDFile_EX_50 file(Path().c_str(), 1);
    file.AddEntry(Noun(u"zebra", u"zebras", u"cebra"));
    file.AddEntry(Noun(u"Cat", u"cats", u"gato"));
    file.AddEntry(Simple(2, u"cat", u"felinamente"));
    file.AddEntry(Noun(u"cat", u"cats", u"gato"));
  }
  UDFile_EX_50 file(Path().c_str(), 0);
  EXPECT_EQ(file.EntryCount(), 4u);
  // Headwords ignoring case, then exactly; then the part of speech.
  EXPECT_EQ(Headwords(file), (std::vector<std::u16string>{u"Cat/gato", u"cat/felinamente",
                                                          u"cat/gato", u"zebra/cebra"}));
}

TEST_F(UDFileTest, RefusedEntriesLeaveTheFileByteIdentical) {
  UDFile_EX_50 file(Path().c_str(), 1);
  UDEntryInOSS_EX cat = Noun(u"cat", u"cats", u"gato");
  file.AddEntry(cat);
  const std::string before = Bytes();
  UDEntryInOSS_EX learned = cat;
  learned.LearningCount[0] = 12;
  // Differing just in a learning word, this record equals the stored one. Such a change has to go
  // through ReplaceEntry.
  EXPECT_THROW(file.AddEntry(learned), NonUniqueEntry);
  EXPECT_THROW(file.AddEntry(Noun(u"cat", u"cats", u"")), InvalidEntry);
  EXPECT_THROW(file.ReplaceEntry(cat, Noun(u"dog", u"", u"")), InvalidEntry);
  EXPECT_THROW(file.DeleteEntry(Noun(u"dog", u"", u"perro")), platform::HRESULT);
  EXPECT_THROW(file.ReplaceEntry(Noun(u"dog", u"", u"perro"), Noun(u"cow", u"", u"vaca")),
               platform::HRESULT);
  file.AddEntry(Noun(u"dog", u"", u"perro"));
  const std::string withDog = Bytes();
  // The new record is valid but already stored as another entry. Accepting it would leave two
  // equal entries, so the replacement is refused before anything is written.
  EXPECT_THROW(file.ReplaceEntry(cat, Noun(u"dog", u"", u"perro")), NonUniqueEntry);
  EXPECT_EQ(Bytes(), withDog);
  EXPECT_NE(withDog, before);
  EXPECT_EQ(file.EntryCount(), 2u);
}

TEST_F(UDFileTest, ReplacingWithOnlyNewLearningWordsKeepsOneEntry) {
  const UDEntryInOSS_EX cat = Noun(u"cat", u"cats", u"gato");
  UDEntryInOSS_EX learned = cat;
  learned.LearningCount[0] = 12;
  {
    UDFile_EX_50 file(Path().c_str(), 1);
    file.AddEntry(cat);
    // Old and new records are equal here, so this must not trip the uniqueness check that refuses
    // other equal records.
    auto it = file.ReplaceEntry(cat, learned);
    EXPECT_EQ(it.Current().LearningCount[0], 12u);
    EXPECT_EQ(file.EntryCount(), 1u);
  }
  UDFile_EX_50 file(Path().c_str(), 0);
  ASSERT_EQ(file.EntryCount(), 1u);
  EXPECT_EQ(file.EntriesFrom(u"").Current().LearningCount[0], 12u);
  EXPECT_TRUE(file.Contains(cat));
  EXPECT_EQ(container_image::FreeListProblem(Bytes()), "");
}

TEST_F(UDFileTest, ReplacingByADifferentEntryLeavesOnlyTheNewOne) {
  const UDEntryInOSS_EX cat = Noun(u"cat", u"cats", u"gato");
  const UDEntryInOSS_EX dog = Noun(u"dog", u"dogs", u"perro");
  {
    UDFile_EX_50 file(Path().c_str(), 1);
    file.AddEntry(Noun(u"ant", u"ants", u"hormiga"));
    file.AddEntry(cat);
    auto it = file.ReplaceEntry(cat, dog);
    EXPECT_EQ(it.Current().TextA, u"perro");
    // Positions count from 0 in group order: "ant" is 0, and "dog" takes the place "cat" had.
    EXPECT_EQ(it.Position(), 1u);
    EXPECT_FALSE(file.Contains(cat));
    EXPECT_EQ(file.LookupExact(u"cat", nullptr).size(), 0u);
    EXPECT_EQ(file.LookupExact(u"dogs", nullptr).size(), 1u);
  }
  // The second round shows that the first reopening neither brought the replaced entry back nor
  // changed the list.
  for (int reopen = 0; reopen < 2; ++reopen) {
    UDFile_EX_50 file(Path().c_str(), 0);
    EXPECT_EQ(Headwords(file), (std::vector<std::u16string>{u"ant/hormiga", u"dog/perro"}));
  }
  EXPECT_EQ(container_image::FreeListProblem(Bytes()), "");
}

TEST_F(UDFileTest, ExactLookupUsesTheIndexedTextWithoutParticles) {
  UDFile_EX_50 file(Path().c_str(), 1);
  // The verb is indexed without its particle, as GIVE, GAVE, GIVEN and so on, so looking up "give
  // up" below finds nothing. The noun "ice cream" keeps both of its words.
  file.AddEntry(Verb(2, {u"give up", u"gave up", u"given up", u"gives up", u"giving up"}, u"rendirse"));
  file.AddEntry(Noun(u"ice cream", u"ice creams", u"helado"));
  bool longer = true;
  EXPECT_EQ(file.LookupExact(u"GiVe", &longer).size(), 1u);
  EXPECT_TRUE(longer) << "GIVEN, GIVES and GIVING follow";
  EXPECT_EQ(file.LookupExact(u"giving", &longer).size(), 1u);
  EXPECT_FALSE(longer);
  EXPECT_EQ(file.LookupExact(u"give up", &longer).size(), 0u);
  // The flag is independent of the result: nothing is indexed as "ice", yet it is set because
  // longer texts such as "ice cream" begin that way. A caller can use it to decide whether reading
  // another word is worthwhile.
  EXPECT_TRUE(file.LookupExact(u"ice", &longer).empty());
  EXPECT_TRUE(longer);
  EXPECT_EQ(file.LookupExact(u"ice creams", &longer).size(), 1u);
}

TEST_F(UDFileTest, ADuplicateStreamLeavesNoGhost) {
  const std::string cat = Noun(u"cat", u"cats", u"gato").Encode();
  UDEntryInOSS_EX learned = Noun(u"cat", u"cats", u"gato");
  learned.LearningCount[1] = 3;
  // The first two streams hold equal entries, differing just in a learning word, so three streams
  // give two entries.
  WriteRawFile({cat, learned.Encode(), Noun(u"dog", u"", u"perro").Encode()});
  {
    UDFile_EX_50 file(Path().c_str(), 0);
    EXPECT_EQ(file.EntryCount(), 2u);
    EXPECT_EQ(file.LookupExact(u"cats", nullptr).size(), 1u) << "one entry, one key";
    // One deletion must account for both streams. If the duplicate stayed on disk, the "cat" entry
    // would reappear on the next opening.
    file.DeleteEntry(Noun(u"cat", u"cats", u"gato"));
    EXPECT_TRUE(file.LookupExact(u"cat", nullptr).empty());
    EXPECT_EQ(file.EntryCount(), 1u);
  }
  UDFile_EX_50 file(Path().c_str(), 0);
  EXPECT_EQ(Headwords(file), (std::vector<std::u16string>{u"dog/perro"}));
  EXPECT_EQ(container_image::FreeListProblem(Bytes()), "");
}

TEST_F(UDFileTest, DamagedAndInvalidStreams) {
  std::string damaged = Noun(u"bat", u"", u"murciélago").Encode();
  damaged[44] = 9;  // no part of speech
  const std::string invalid = Noun(u"cow", u"", u"").Encode();  // reads, but has no translation
  // 50 bytes hold the 45 up to and including the part of speech, "eel" with its NUL and one more
  // NUL; the other texts are gone.
  const std::string cut = Noun(u"eel", u"", u"anguila").Encode().substr(0, 50);
  WriteRawFile({Noun(u"ant", u"", u"hormiga").Encode(), damaged, invalid, cut,
                Noun(u"dog", u"", u"perro").Encode()});
  UDFile_EX_50 file(Path().c_str(), 0);
  // Of the five streams, the damaged and the cut one cannot be read and are skipped. The invalid
  // "cow" can be read and therefore counts.
  EXPECT_EQ(file.EntryCount(), 3u);
  EXPECT_EQ(Headwords(file), (std::vector<std::u16string>{u"ant/hormiga", u"cow/", u"dog/perro"}))
      << "iterators deliver an invalid record; the caller tests it";
  EXPECT_TRUE(file.LookupExact(u"cow", nullptr).empty()) << "and a lookup leaves it out";
  EXPECT_TRUE(file.LookupExact(u"bat", nullptr).empty());
  EXPECT_EQ(file.LookupExact(u"dog", nullptr).size(), 1u);
}

TEST_F(UDFileTest, StreamsFarBeyondTheCacheGetTheirSlots) {
  {
    UDFile_EX_50 file(Path().c_str(), 1);
  }
  // Truncating to a length beyond the end extends the file with zeros, here to 25000 blocks or
  // 1,600,000 bytes.
  ASSERT_EQ(::truncate(Path().c_str(), 25000 * 64), 0);  // zero blocks: unreadable streams
  {
    UDFile_EX_50 file(Path().c_str(), 0);
    auto it = file.AddEntry(Noun(u"cat", u"", u"gato"));
    EXPECT_EQ(it.Current().TextA, u"gato");
  }
  // Reopening has to find the one real entry among the thousands of unreadable blocks.
  UDFile_EX_50 file(Path().c_str(), 0);
  EXPECT_EQ(file.EntryCount(), 1u);
  EXPECT_EQ(file.LookupExact(u"cat", nullptr).size(), 1u);
}

class UDFileIteratorTest : public UDFileTest {
protected:
  // In group order the entries are apple, cut, cutlet and zoo, at positions 0 to 3. The iterator
  // tests rely on these numbers.
  void SetUp() override {
    file_ = std::make_unique<UDFile_EX_50>(Path().c_str(), 1);
    file_->AddEntry(Noun(u"apple", u"apples", u"manzana"));
    file_->AddEntry(Verb(1, {u"cut", u"cut", u"cut", u"cuts", u"cutting"}, u"cortar"));
    file_->AddEntry(Noun(u"cutlet", u"cutlets", u"chuleta"));
    file_->AddEntry(Noun(u"zoo", u"zoos", u"zoológico"));
  }
  void TearDown() override { file_.reset(); }
  std::unique_ptr<UDFile_EX_50> file_;
};

TEST_F(UDFileIteratorTest, GroupIteratorsWalkAndCount) {
  auto it = file_->EntriesFrom(u"zzz");
  EXPECT_TRUE(it.AtEnd());
  // Stepping back from the end lands on the last entry, so a failed search can still be used to
  // walk backwards.
  it.Retreat();
  EXPECT_EQ(it.Current().TextA, u"zoológico");
  EXPECT_EQ(it.Position(), 3u);
  EXPECT_EQ(it.Count(), 4u);
  it.SetPosition(1);
  EXPECT_EQ(it.Current().TextA, u"cortar");
  // A position past the last entry, 9 with four entries, moves to the end instead of failing.
  it.SetPosition(9);
  EXPECT_TRUE(it.AtEnd());
  auto fromCut = file_->EntriesFrom(u"CUT");
  EXPECT_EQ(fromCut.Current().TextA, u"cortar") << "lands before every entry of that headword";
  auto copy = fromCut;
  copy.Advance();
  EXPECT_EQ(fromCut.Current().TextA, u"cortar") << "moving a copy never moves the original";
  EXPECT_FALSE(copy == fromCut);
}

TEST_F(UDFileIteratorTest, DeletingTheEntryUnderAnIteratorMovesItOn) {
  auto it = file_->EntriesFrom(u"cutlet");
  auto keep = it;  // shares the position until one of them moves
  file_->DeleteEntry(Noun(u"cutlet", u"cutlets", u"chuleta"));
  EXPECT_EQ(it.Current().TextA, u"zoológico");
  // With "cutlet" gone the order is apple, cut, zoo, so the iterator now stands at 2.
  EXPECT_EQ(it.Position(), 2u);
  const auto afterAdd = file_->AddEntry(Noun(u"banana", u"", u"plátano"));
  EXPECT_EQ(it.Current().TextA, u"zoológico") << "an insertion moves no iterator";
  // The iterator stays on "zoo" while its number grows from 2 to 3, because "banana" was inserted
  // at 1. A position is therefore valid just until the next change and should not be kept in place
  // of the iterator.
  EXPECT_EQ(it.Position(), 3u);
  EXPECT_EQ(afterAdd.Position(), 1u);
}

TEST_F(UDFileIteratorTest, InflectionWalksAndInitialSubstrings) {
  bool longer = false;
  std::vector<std::u16string> steps;
  for (auto it = file_->InflectionsFrom(u"cut", &longer); !it.AtEnd(); it.Advance()) {
    steps.push_back(it.Current().TextA);
  }
  EXPECT_TRUE(longer);
  // One step per indexed form, not per entry: "cut" three times for the verb's equal forms, then
  // "cutlet", "cutlets", "cuts", "cutting", "zoo" and "zoos". The verb's forms are split by those
  // of the noun between them.
  EXPECT_EQ(steps, (std::vector<std::u16string>{u"cortar", u"cortar", u"cortar", u"chuleta",
                                                u"chuleta", u"cortar", u"cortar", u"zoológico",
                                                u"zoológico"}));
  std::vector<std::u16string> once;
  // Here the verb's three equal forms yield a single step, and "cutlet" is not delivered although
  // it begins with the search text.
  for (auto it = file_->FindInflectionPrefix(u"Cut", nullptr); !it.AtEnd(); it.Advance()) {
    once.push_back(it.Current().TextA);
  }
  EXPECT_EQ(once, (std::vector<std::u16string>{u"cortar"}));
  EXPECT_TRUE(file_->FindInflectionPrefix(u"banana", &longer).AtEnd());
  EXPECT_FALSE(longer);
}

}  // namespace

namespace {

using container_image::EncodeBlock;
using container_image::ReadBlock;

TEST_F(UDFileTest, BrokenChainsLoseOnlyTheirOwnEntry) {
  {
    UDFile_EX_50 file(Path().c_str(), 1);
    file.AddEntry(Noun(u"ant", u"ants", u"hormiga"));  // blocks 3, 4
    file.AddEntry(Noun(u"bee", u"bees", u"abeja"));    // blocks 5, 6
    file.AddEntry(Noun(u"cat", u"cats", u"gato"));     // blocks 7, 8
  }
  const std::string sound = Bytes();
  // The cases below patch blocks by number, so the test stops here if the layout differs: one
  // header block, two for stream 1 and two for each entry.
  ASSERT_EQ(sound.size(), 9u * 64);
  ASSERT_EQ(ReadBlock(sound, 5).link, 6u);
  // Block n starts at byte n * 64. Each case replaces the second block of "bee" but keeps its
  // payload, so the chain is what fails and not the text.
  auto withBlock6 = [&sound](container_image::Block block) {
    std::string bytes = sound;
    bytes.replace(6 * 64, 64, EncodeBlock(block));
    return bytes;
  };
  const std::string payload = ReadBlock(sound, 6).payload;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a chain that loops", withBlock6({1, false, 5, payload})},
      {"a chain into a free block", withBlock6({2, false, 0, payload})},
      {"a chain into another stream", withBlock6({0, true, 10, payload})},
      {"a chain that leaves the file", [&] {
         std::string bytes = sound;
         // Replaces the first three bytes of block 5 alone, so that it links to block 40 in a file
         // of nine blocks. The rest of the block stays as it was.
         bytes.replace(5 * 64, 3, EncodeBlock({0, false, 40, ""}).substr(0, 3));
         return bytes;
       }()},
  };
  for (const Case& c : cases) {
    container_image::WriteFile(Path(), c.bytes);
    UDFile_EX_50 file(Path().c_str(), 0);
    // The neighbours on both sides must still load: a bad chain costs its own entry and does not
    // stop the file from opening.
    EXPECT_EQ(Headwords(file), (std::vector<std::u16string>{u"ant/hormiga", u"cat/gato"})) << c.what;
  }
  // A file cut inside the last entry's second block.
  container_image::WriteFile(Path(), sound.substr(0, 8 * 64 + 30));
  // The file now ends at byte 542, inside block 8, so "cat" is lost while the others remain.
  UDFile_EX_50 file(Path().c_str(), 0);
  EXPECT_EQ(Headwords(file), (std::vector<std::u16string>{u"ant/hormiga", u"bee/abeja"}));
  // The partial block at the end must not get in the way of storing a new entry.
  file.AddEntry(Noun(u"dog", u"dogs", u"perro"));
  EXPECT_EQ(file.LookupExact(u"dog", nullptr).size(), 1u);
}

}  // namespace
