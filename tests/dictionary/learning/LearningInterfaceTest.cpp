// The compiled dictionaries' learning capability: attaching and sharing weights files, keeping
// them across restarts, and never losing a file's content to a damaged read or a failed write.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LearningPairs.h"
#include "core/files/FileException.h"
#include "core/files/FileOperations.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/compiled/Dictionary_EX_50Compiled_LearningInterface.h"
#include "dictionary/learning/MakeLearningKey.h"
#include "dictionary/learning/StatsFile.h"
#include "dictionary/learning/StatsFileRegistry.h"
#include "support/ChildProcess.h"
#include "support/TempDirectory.h"

namespace {

using Learning = Dictionary_EX_50Compiled_LearningInterface;

// A file that cannot be opened gives an empty vector, not an exception, so the comparison in the
// test is what fails.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The stream's destructor flushes and closes the file, so the bytes
// are in place when the function returns.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> FileBytes(std::u16string_view text) {
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

// Directory iteration has no defined order, so the tests compare either the number of names or a
// list with a single name.
std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// The weight of the pair, or nullopt when none is stored.
std::optional<float> WeightOf(Learning& learning, const LearningPair& pair) {
  // 42 is a marker no test stores: if it has changed after a false result, GetWeight wrote to its
  // output without having a weight.
  float weight = 42.0f;
  if (!learning.GetWeight(pair.fine, pair.paraphrase, &weight)) {
    EXPECT_EQ(weight, 42.0f) << "a pair without a weight leaves the caller's value alone";
    return std::nullopt;
  }
  return weight;
}

class LearningInterfaceTest : public ::testing::Test {
 protected:
  // Runs after the test body, when the interfaces declared there are already destroyed. The
  // registry is shared by the whole process, so a store left open would carry over into the next
  // test.
  void TearDown() override {
    EXPECT_EQ(StatsFileRegistry::Instance().OpenStoreCount(), 0u) << "a store was left open";
  }

  LearningPair Pair(const std::string& headword, int16_t symbol, const FinePOSCodes& codes,
                    int32_t translationKey) {
    return AddLearningPair(dictionary, headword, symbol, codes, translationKey);
  }

  // The order of these members matters, since they are initialised from top to bottom: path needs
  // folder, and the pairs need the dictionary they are added to. Destruction runs the other way,
  // so the folder goes last.
  TempDirectory folder;
  const std::string path = folder.File("Dict- Weights.xml");
  const Dictionary_EX dictionary = MakeTemporaryDictionary();
  // The pairs have different headwords and translation keys, so their weights never share an
  // entry.
  const LearningPair run = Pair("run", 22, FinePOSCodes::Make("", "abc"), 7);
  const LearningPair walk = Pair("walk", 22, FinePOSCodes::Make("P"), -5);
  const LearningPair talk = Pair("talk", 16, FinePOSCodes{}, 3);
};

// With no file attached, setting, removing and clearing do nothing and raise no error, and neither
// does detaching once more. Callers need not ask IsAvailable first.
TEST_F(LearningInterfaceTest, WithoutAFileNothingIsKept) {
  Learning learning;
  EXPECT_FALSE(learning.IsAvailable());
  learning.SetWeight(run.fine, run.paraphrase, 0.5f);
  EXPECT_EQ(WeightOf(learning, run), std::nullopt);
  learning.RemoveWeight(run.fine, run.paraphrase);
  learning.ClearAll();
  learning.AttachStatsFile(nullptr);
  EXPECT_FALSE(learning.IsAvailable());
  EXPECT_FALSE(std::filesystem::exists(path));
}

// An infinity or a NaN would be written as text no reader takes for a number: it is refused
// where it is set, by the file-backed and the temporary dictionary's interfaces alike, and the
// weight stored before stays.
TEST_F(LearningInterfaceTest, WeightsThatAreNoFiniteNumberAreRefused) {
  Learning learning;
  learning.AttachStatsFile(path.c_str());
  learning.SetWeight(run.fine, run.paraphrase, 0.5f);
  DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* temporary =
      dictionary.GetLearningInterface(/*requireAvailable=*/false);
  ASSERT_NE(temporary, nullptr);
  temporary->SetWeight(run.fine, run.paraphrase, 0.5f);
  // Both interfaces are tried with each value, since the refusal must not depend on where the
  // weights are kept. The 0.5 set before is checked afterwards, which shows that a refused call
  // does not clear or overwrite the stored weight.
  for (const float bad : {std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_THROW(learning.SetWeight(run.fine, run.paraphrase, bad), std::invalid_argument);
    EXPECT_THROW(temporary->SetWeight(run.fine, run.paraphrase, bad), std::invalid_argument);
  }
  // The call is repeated because EXPECT_THROW checks the type of the exception but not its
  // message.
  try {
    learning.SetWeight(run.fine, run.paraphrase, std::numeric_limits<float>::quiet_NaN());
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "a learning weight must be a finite number, not NaN");
  }
  EXPECT_EQ(WeightOf(learning, run), 0.5f);
  float weight = 0.0f;
  EXPECT_TRUE(temporary->GetWeight(run.fine, run.paraphrase, &weight));
  EXPECT_EQ(weight, 0.5f);
  // The biggest finite weights are kept and come back from the file.
  learning.SetWeight(walk.fine, walk.paraphrase, std::numeric_limits<float>::max());
  // Attaching the path already held writes the store and reads it again, so the checks below see
  // values that went through the file. The biggest float has 39 digits before the decimal point
  // and must still come back equal.
  learning.AttachStatsFile(path.c_str());
  EXPECT_EQ(WeightOf(learning, walk), std::numeric_limits<float>::max());
  EXPECT_EQ(WeightOf(learning, run), 0.5f);
  learning.AttachStatsFile(nullptr);
}

TEST_F(LearningInterfaceTest, AttachDetachAndReattach) {
  Learning learning;
  learning.AttachStatsFile(path.c_str());
  EXPECT_TRUE(learning.IsAvailable());
  EXPECT_EQ(std::filesystem::file_size(path), 0u) << "a missing file is created empty";
  EXPECT_EQ(WeightOf(learning, run), std::nullopt);

  learning.SetWeight(run.fine, run.paraphrase, 0.25f);
  learning.SetWeight(walk.fine, walk.paraphrase, 0.5f);
  // The second call replaces the first for the same pair: 0.75 is expected, not 0.5 and not a sum.
  learning.SetWeight(walk.fine, walk.paraphrase, 0.75f);
  learning.SetWeight(talk.fine, talk.paraphrase, 0.125f);
  learning.RemoveWeight(talk.fine, talk.paraphrase);
  EXPECT_EQ(WeightOf(learning, run), 0.25f);
  EXPECT_EQ(WeightOf(learning, walk), 0.75f);
  EXPECT_EQ(WeightOf(learning, talk), std::nullopt);
  EXPECT_EQ(std::filesystem::file_size(path), 0u) << "weights stay in memory while attached";

  // Letting go of the last user writes the file and closes the store. The interface then answers
  // as if it had never had a file, although the weights are on disk.
  learning.AttachStatsFile(nullptr);
  EXPECT_FALSE(learning.IsAvailable());
  EXPECT_EQ(WeightOf(learning, run), std::nullopt);
  EXPECT_EQ(StatsFileRegistry::Instance().OpenStoreCount(), 0u);

  // Attaching the attached path writes the file and reads it back.
  for (int round = 0; round < 2; ++round) {
    // Round 0 attaches with nothing attached and reads what the detach wrote. Round 1 attaches
    // while the same path is still held, so the store is written, let go and opened again. The
    // removed pair must stay absent both times.
    learning.AttachStatsFile(path.c_str());
    EXPECT_EQ(WeightOf(learning, run), 0.25f);
    EXPECT_EQ(WeightOf(learning, walk), 0.75f);
    EXPECT_EQ(WeightOf(learning, talk), std::nullopt);
  }
  // Clearing empties the store in memory; the file changes at the detach that follows.
  learning.ClearAll();
  EXPECT_EQ(WeightOf(learning, run), std::nullopt);
  learning.AttachStatsFile(nullptr);

  // A cleared store writes a document without entries.
  EXPECT_EQ(ReadBytes(path), FileBytes(u"<?xml version=\"1.0\"?>\r\n"
                                       u"<DictionaryUserWeightsData version=\"1.0\">\r\n"
                                       u"</DictionaryUserWeightsData>\r\n"));
}

TEST_F(LearningInterfaceTest, TheFileHoldsTheScrambledKeysInKeyOrder) {
  {
    Learning learning;
    learning.AttachStatsFile(path.c_str());
    // "walk" is set first but comes second in the file, since entries are written in key order.
    learning.SetWeight(walk.fine, walk.paraphrase, -1.0f);
    learning.SetWeight(run.fine, run.paraphrase, 0.25f);
  }  // destroying the interface lets go of the file
  // The source text is the headword followed by the second code, "run" and "abc". The first code
  // goes into the features, where the "P" of walk, byte 50, appears as U+0150. Changing this
  // mapping would orphan the weights in existing files, because their keys would no longer match.
  EXPECT_EQ(ReadBytes(path),
            FileBytes(u"<?xml version=\"1.0\"?>\r\n"
                      u"<DictionaryUserWeightsData version=\"1.0\">\r\n"
                      u"\t<Entry>\r\n"
                      u"\t\t<SourceText>runabc</SourceText>\r\n"
                      u"\t\t<SourceFeatures>\u014E\u012F</SourceFeatures>\r\n"
                      u"\t\t<TranslationKey>7</TranslationKey>\r\n"
                      u"\t\t<LearningWeight>0.250000</LearningWeight>\r\n"
                      u"\t</Entry>\r\n"
                      u"\t<Entry>\r\n"
                      u"\t\t<SourceText>walk</SourceText>\r\n"
                      u"\t\t<SourceFeatures>\u014E\u012F\u0150</SourceFeatures>\r\n"
                      u"\t\t<TranslationKey>-5</TranslationKey>\r\n"
                      u"\t\t<LearningWeight>-1.000000</LearningWeight>\r\n"
                      u"\t</Entry>\r\n"
                      u"</DictionaryUserWeightsData>\r\n"));
}

TEST_F(LearningInterfaceTest, ABlockedTranslationStaysBlockedAfterARestart) {
  {
    Learning learning;
    learning.AttachStatsFile(path.c_str());
    learning.SetWeight(run.fine, run.paraphrase, kBlockedTranslationWeight);
    learning.SetWeight(walk.fine, walk.paraphrase, 0.3333333f);
    learning.AttachStatsFile(nullptr);
  }
  // A new interface, made after the first one has let go, stands for the restarted program: what
  // it knows can come only from the file.
  Learning restarted;
  restarted.AttachStatsFile(path.c_str());
  EXPECT_EQ(WeightOf(restarted, run), -1.0f);
  // IsTranslationBlocked works through the general interface pointer and depends on -1 coming back
  // exactly. "-1.000000" does so, while 0.3333333 returns as 0.333333.
  DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* capability = &restarted;
  EXPECT_TRUE(IsTranslationBlocked(capability, run.fine, run.paraphrase));
  EXPECT_FALSE(IsTranslationBlocked(capability, walk.fine, walk.paraphrase));
  EXPECT_EQ(WeightOf(restarted, walk), 0.333333f);
  restarted.AttachStatsFile(nullptr);
}

TEST_F(LearningInterfaceTest, DictionariesAttachingOneFileShareOneStore) {
  Learning first;
  Learning second;
  first.AttachStatsFile(path.c_str());
  first.SetWeight(run.fine, run.paraphrase, 0.5f);

  // The file is still empty at this point, so the 0.5 seen by the second interface can come only
  // from the shared store in memory.
  second.AttachStatsFile(path.c_str());
  EXPECT_EQ(WeightOf(second, run), 0.5f) << "the second attach sees the first one's weights";
  second.SetWeight(walk.fine, walk.paraphrase, -1.0f);
  EXPECT_EQ(WeightOf(first, walk), -1.0f);
  EXPECT_EQ(StatsFileRegistry::Instance().OpenStoreCount(), 1u);

  first.AttachStatsFile(nullptr);
  // The first detach gives up one share and writes nothing, because the second interface still
  // uses the store. The final content then holds the weights set through either of them.
  EXPECT_EQ(std::filesystem::file_size(path), 0u) << "written only when the last one lets go";
  EXPECT_EQ(WeightOf(second, run), 0.5f);
  second.AttachStatsFile(nullptr);

  Learning later;
  later.AttachStatsFile(path.c_str());
  EXPECT_EQ(WeightOf(later, run), 0.5f);
  EXPECT_EQ(WeightOf(later, walk), -1.0f);
  later.AttachStatsFile(nullptr);
}

TEST_F(LearningInterfaceTest, EverySpellingOfOnePathSharesItsStore) {
  std::filesystem::create_directory(folder.File("learn"));
  // The link's target is relative, so it is resolved from the folder that holds the link.
  std::filesystem::create_directory_symlink("learn", folder.File("alias"));
  const std::string file = folder.File("learn/Dict- Weights.xml");
  const std::string spellings[] = {
      folder.File("alias/Dict- Weights.xml"),
      folder.File("learn/../learn/./Dict- Weights.xml"),
      folder.Path() + "\\learn\\Dict- Weights.xml",
      std::filesystem::relative(file).string(),
  };

  Learning holder;
  // The holder keeps the store open through the loop. Each spelling must therefore lead to the
  // same store: a second opening of the file would be refused, because an attached file is held
  // exclusively.
  holder.AttachStatsFile(file.c_str());
  holder.SetWeight(run.fine, run.paraphrase, 0.5f);
  for (const std::string& spelling : spellings) {
    // Destroyed at the end of each round, which gives back its share without closing the holder's
    // store.
    Learning other;
    ASSERT_NO_THROW(other.AttachStatsFile(spelling.c_str())) << spelling;
    EXPECT_EQ(WeightOf(other, run), 0.5f) << spelling;
    EXPECT_EQ(StatsFileRegistry::Instance().OpenStoreCount(), 1u) << spelling;
  }
  // The registry hands out a share that must be returned with ReleaseStatsFile; without that call
  // the store would stay open past the end of the test.
  StatsFile* store = StatsFileRegistry::Instance().FindOrOpenStatsFile(spellings[0].c_str());
  EXPECT_EQ(store->GetCanonicalPath(), std::filesystem::canonical(file).string());
  StatsFileRegistry::Instance().ReleaseStatsFile(store);

  // File names differ by letter case: another file with a store of its own.
  Learning otherCase;
  // The file did not exist under this spelling, so attaching creates it. That is why the folder
  // holds two files at the end.
  otherCase.AttachStatsFile(folder.File("learn/dict- weights.xml").c_str());
  EXPECT_EQ(WeightOf(otherCase, run), std::nullopt);
  EXPECT_EQ(StatsFileRegistry::Instance().OpenStoreCount(), 2u);
  otherCase.AttachStatsFile(nullptr);
  holder.AttachStatsFile(nullptr);
  EXPECT_EQ(Names(folder.File("learn")).size(), 2u);
}

TEST_F(LearningInterfaceTest, TheFileIsHeldExclusivelyWhileAttached) {
  Learning learning;
  learning.AttachStatsFile(path.c_str());
  // Cleared first, so that the 13 checked below, which is EACCES, was set by this call and not
  // left over from an earlier one.
  errno = 0;
  EXPECT_EQ(OpenFile(path.c_str(), "rb"), nullptr);
  EXPECT_EQ(errno, 13);
  EXPECT_THROW(OpenFileCreating(path.c_str(), "rb+", platform::SH_DENYRW), FileAccessDenied);

  learning.AttachStatsFile(nullptr);
  // The detach has given the file free, so this open succeeds. The reader then plays the other
  // program that holds it.
  std::FILE* reader = OpenFile(path.c_str(), "rb");
  ASSERT_NE(reader, nullptr);

  // Now another opener holds it: the attach fails and leaves no file attached.
  Learning refused;
  EXPECT_THROW(refused.AttachStatsFile(path.c_str()), FileAccessDenied);
  EXPECT_FALSE(refused.IsAvailable());
  // The refused attach must leave no half-opened store in the registry, or later attaches of the
  // path would find it.
  EXPECT_EQ(StatsFileRegistry::Instance().OpenStoreCount(), 0u);
  std::fclose(reader);
}

TEST_F(LearningInterfaceTest, AFileInAMissingDirectoryCannotBeAttached) {
  Learning learning;
  learning.AttachStatsFile(path.c_str());
  learning.SetWeight(run.fine, run.paraphrase, 0.5f);
  try {
    // A missing file is created, but a missing directory is not, so the attach fails with ENOENT.
    // By then the old file has been let go, which leaves the interface with no file instead of the
    // previous one.
    learning.AttachStatsFile(folder.File("absent/Dict- Weights.xml").c_str());
    FAIL() << "attached a file in a missing directory";
  } catch (const FileException& error) {
    EXPECT_EQ(error.Code(), ENOENT);
  }
  EXPECT_FALSE(learning.IsAvailable());
  // The previous file was let go, and written, first.
  Learning later;
  later.AttachStatsFile(path.c_str());
  EXPECT_EQ(WeightOf(later, run), 0.5f);
  later.AttachStatsFile(nullptr);
}

// A file that is not a weights document is reported at every attach and never rewritten, while
// learning goes on in memory.
TEST_F(LearningInterfaceTest, ADamagedFileIsReportedAndSurvivesUntouched) {
  // A proper document with one entry, from which the first three cases are derived. Its key
  // differs from that of the fixture's run pair, whose source text is "runabc".
  std::u16string valid =
      u"<?xml version=\"1.0\"?>\r\n<DictionaryUserWeightsData version=\"1.0\">\r\n"
      u"\t<Entry>\r\n\t\t<SourceText>run</SourceText>\r\n"
      u"\t\t<SourceFeatures>\u014E\u012F</SourceFeatures>\r\n"
      u"\t\t<TranslationKey>7</TranslationKey>\r\n"
      u"\t\t<LearningWeight>0.5</LearningWeight>\r\n\t</Entry>\r\n"
      u"</DictionaryUserWeightsData>\r\n";
  // Each unit is cut to its low byte, so U+014E becomes 4E. The case needs text with one byte per
  // character, not the right features.
  const std::string narrow(valid.begin(), valid.end());
  std::vector<uint8_t> withoutMark = FileBytes(valid);
  withoutMark.erase(withoutMark.begin(), withoutMark.begin() + 2);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"UTF-8 text", std::vector<uint8_t>(narrow.begin(), narrow.end())},
      {"UTF-16 without the mark", withoutMark},
      {"cut off half way", FileBytes(valid.substr(0, valid.size() / 2))},
      {"another root", FileBytes(u"<Weights>\r\n</Weights>\r\n")},
      {"binary bytes", {0xFF, 0xFE, 0x00, 0xD8, 0x41, 0x00, 0x00, 0x00, 0x13}},
  };
  for (const Case& c : cases) {
    WriteBytes(path, c.bytes);
    Learning first;
    try {
      // The attach reports the damage by throwing, yet it has taken effect: the interface is
      // available afterwards, with an empty store. A caller that catches CorruptFile can go on
      // learning.
      first.AttachStatsFile(path.c_str());
      ADD_FAILURE() << c.what << ": the damaged file was not reported";
    } catch (const CorruptFile& error) {
      EXPECT_STREQ(error.FileName(), path.c_str()) << c.what;
    }
    ASSERT_TRUE(first.IsAvailable()) << c.what;
    EXPECT_EQ(WeightOf(first, run), std::nullopt) << c.what;
    first.SetWeight(run.fine, run.paraphrase, -1.0f);

    Learning second;
    // The store remembers that its file was damaged, so the second attach reports it too, though
    // it reads nothing new and shares the weight set through the first.
    EXPECT_THROW(second.AttachStatsFile(path.c_str()), CorruptFile) << c.what;
    EXPECT_EQ(WeightOf(second, run), -1.0f) << c.what << ": learning goes on in memory";

    // One interface still holds the store here; the next detach is the last one, where a healthy
    // store would be written. For this one the write is left out without an error, and -1 is lost
    // with the store.
    first.AttachStatsFile(nullptr);
    EXPECT_NO_THROW(second.AttachStatsFile(nullptr)) << c.what;
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.what << ": the file was rewritten";
    // The single name shows that no temporary file or backup was left beside the damaged one.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Dict- Weights.xml"}) << c.what;
  }
}

TEST_F(LearningInterfaceTest, AFileTooLongToBeWeightsIsNeitherReadNorRewritten) {
  // Sparse: 2^29 bytes of which only the mark is stored.
  constexpr uintmax_t kSize = uintmax_t{1} << 29;
  WriteBytes(path, {0xFF, 0xFE});
  // Growing the file leaves a hole without stored data. The 2^29 bytes are the mark and 2^28 - 1
  // units, a length the importer refuses with TooLarge.
  std::filesystem::resize_file(path, kSize);
  Learning learning;
  EXPECT_THROW(learning.AttachStatsFile(path.c_str()), CorruptFile);
  EXPECT_TRUE(learning.IsAvailable());
  learning.SetWeight(run.fine, run.paraphrase, 0.5f);
  learning.AttachStatsFile(nullptr);
  // A rewritten file would hold one short entry, so the unchanged size proves that it was left
  // alone.
  EXPECT_EQ(std::filesystem::file_size(path), kSize);
}

TEST_F(LearningInterfaceTest, FilesWithoutTextAreTakenOverAndWritten) {
  // An empty file, the mark alone and half a mark contain nothing that could be lost. They count
  // as a new store and not as damage, so the attach does not throw and the detach may write.
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{0xFF, 0xFE}, std::vector<uint8_t>{0xFF}}) {
    WriteBytes(path, bytes);
    Learning learning;
    EXPECT_NO_THROW(learning.AttachStatsFile(path.c_str())) << bytes.size();
    learning.SetWeight(run.fine, run.paraphrase, 0.5f);
    learning.AttachStatsFile(nullptr);
    Learning later;
    later.AttachStatsFile(path.c_str());
    EXPECT_EQ(WeightOf(later, run), 0.5f) << bytes.size();
    later.AttachStatsFile(nullptr);
  }
}

// One key that XML cannot carry must not make the whole file unreadable.
TEST_F(LearningInterfaceTest, KeysXmlCannotCarryAreLeftOutOfTheFile) {
  // U+0001 is not allowed in XML 1.0, not even as a character reference. In the literal, the "w"
  // ends the hexadecimal escape; a letter from a to f in its place would be read as part of it.
  const LearningPair control = Pair("bad\x01word", 22, FinePOSCodes{}, 1);
  {
    Learning learning;
    learning.AttachStatsFile(path.c_str());
    learning.SetWeight(control.fine, control.paraphrase, 0.5f);
    learning.SetWeight(run.fine, run.paraphrase, 0.25f);
    // The weight works normally while the store is in memory; the entry is left out when the file
    // is written, and the valid one beside it is kept.
    EXPECT_EQ(WeightOf(learning, control), 0.5f);
  }
  Learning later;
  EXPECT_NO_THROW(later.AttachStatsFile(path.c_str()));
  EXPECT_EQ(WeightOf(later, run), 0.25f);
  EXPECT_EQ(WeightOf(later, control), std::nullopt);
  later.AttachStatsFile(nullptr);
}

// Feature texts made of every code page 1252 byte (control characters and markup characters
// among them) survive the file, and so do source texts of the bytes from 0x61 up.
TEST_F(LearningInterfaceTest, EveryCodePageByteSurvivesTheFile) {
  std::vector<LearningPair> pairs;
  std::string codes;
  // Bytes 1 to 255 are collected into codes of the greatest allowed length. The extra test for 255
  // takes in the last code, which may be shorter.
  for (int byte = 1; byte < 256; ++byte) {
    codes += static_cast<char>(byte);
    if (codes.size() == FinePOSCodes::kMaxCodeLength || byte == 255) {
      // The position in the list serves as translation key, so every batch has a key and a weight
      // of its own.
      const int32_t key = static_cast<int32_t>(pairs.size());
      pairs.push_back(Pair("w", 16, FinePOSCodes::Make(codes), key));
      codes.clear();
    }
  }
  {
    Learning learning;
    learning.AttachStatsFile(path.c_str());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      // Sixteenths have at most four decimals, such as 0.0625, so they pass through the
      // six-decimal text unchanged and can be compared for equality.
      learning.SetWeight(pairs[i].fine, pairs[i].paraphrase, static_cast<float>(i) / 16);
    }
  }
  Learning later;
  ASSERT_NO_THROW(later.AttachStatsFile(path.c_str()));
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(WeightOf(later, pairs[i]), static_cast<float>(i) / 16) << "batch " << i;
  }
  later.AttachStatsFile(nullptr);
}

// The new text goes to a new file renamed over the old one: a write that fails leaves the old
// file whole and is reported.
TEST_F(LearningInterfaceTest, AFailedRewriteIsReportedAndLeavesTheOldFile) {
  {
    Learning learning;
    learning.AttachStatsFile(path.c_str());
    learning.SetWeight(run.fine, run.paraphrase, -1.0f);
  }
  const std::vector<uint8_t> before = ReadBytes(path);
  // The size limit applies to a whole process, so it is set in a child and cannot disturb the
  // other tests. The child answers with a number: 0 for success, the others telling which step
  // went wrong.
  const int result = RunInChildProcess([this, &before] {
    // Detach, then destruction: the first reports, the second has nobody to report to.
    for (const bool detach : {true, false}) {
      {
        Learning learning;
        learning.AttachStatsFile(path.c_str());
        // The loaded file held one entry. A hundred more make the new text far longer than the old
        // one, so the write must run into the limit set to the old size.
        for (int key = 0; key < 100; ++key) {
          const LearningPair pair = Pair("word", 22, FinePOSCodes{}, key);
          learning.SetWeight(pair.fine, pair.paraphrase, 0.5f);
        }
        // Set after the attach and just before the release, so that only the final write is
        // affected.
        if (!LimitFileSizeInChild(before.size())) return 1;
        if (detach) {
          try {
            learning.AttachStatsFile(nullptr);
            return 2;
          } catch (const FileException& error) {
            // EFBIG is the error for a write beyond the file size limit; another code would mean
            // that the release failed for a different reason.
            if (error.Code() != EFBIG) return 3;
          }
          // The interface lets go of the file even when writing it failed, so a caller must not
          // expect to repeat the detach.
          if (learning.IsAvailable()) return 4;
        }
      }
      // With detach false, the store was released by the destructor just above, where the failure
      // must not escape as an exception. The limit is lifted after each round so that the next one
      // starts without it.
      if (!LimitFileSizeInChild(RLIM_INFINITY)) return 5;
    }
    return StatsFileRegistry::Instance().OpenStoreCount() == 0 ? 0 : 6;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), before);
  // The failed attempt must also remove the new file it had begun, leaving the old one alone in
  // the folder.
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Dict- Weights.xml"});

  Learning later;
  later.AttachStatsFile(path.c_str());
  EXPECT_EQ(WeightOf(later, run), -1.0f);
  later.AttachStatsFile(nullptr);
}

// Attaches and last releases of one file race on several threads: no attach may find a store that
// is being finished or be refused because the finishing store still holds the file.
TEST_F(LearningInterfaceTest, AttachesRacingWithLastReleasesAreSafe) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 40;
  std::vector<LearningPair> pairs;
  for (int i = 0; i < kThreads; ++i) {
    // Each thread has a translation key of its own, so the weight it checks is one no other thread
    // sets, even though they all share one store.
    pairs.push_back(Pair("word", 22, FinePOSCodes::Make("t"), i));
  }
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs; the rest
    // is captured by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      Learning learning;
      const LearningPair& pair = pairs[static_cast<std::size_t>(t)];
      for (int round = 1; round <= kRounds; ++round) {
        try {
          learning.AttachStatsFile(path.c_str());
          float seen = 0.0f;
          // From the second round on, the weight of the previous round must be there, whether the
          // store stayed open or was written and read again in between. Round 1 is exempt because
          // nothing has been set yet.
          if (round > 1 && (!learning.GetWeight(pair.fine, pair.paraphrase, &seen) ||
                            seen != static_cast<float>(round - 1) / 64)) {
            ++failures;
          }
          // 1/64 is 0.015625, exactly six decimals, so every weight used here passes through the
          // file without rounding and can be compared for equality.
          learning.SetWeight(pair.fine, pair.paraphrase, static_cast<float>(round) / 64);
          // Odd rounds stay attached, so the next attach meets the path still held, while even
          // rounds let go and may be the last to do so. Both transitions thus race with those of
          // the other threads.
          if (round % 2 == 0) learning.AttachStatsFile(nullptr);
        } catch (...) {
          ++failures;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(StatsFileRegistry::Instance().OpenStoreCount(), 0u);

  Learning later;
  later.AttachStatsFile(path.c_str());
  for (const LearningPair& pair : pairs) {
    // The last round is 40, so each pair ends with 40/64, which is 0.625. A lower value would mean
    // that a later write was lost to an older store.
    EXPECT_EQ(WeightOf(later, pair), static_cast<float>(kRounds) / 64);
  }
  later.AttachStatsFile(nullptr);
}

}  // namespace
