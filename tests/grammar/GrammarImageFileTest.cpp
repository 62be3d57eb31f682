// Grammar image files: written whole under a temporary name, loaded back, and refused by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "grammar/GrammarFixture.h"
#include "grammar/GrammarImage.h"
#include "grammar/GrammarImageFile.h"
#include "grammar/GrammarLoadError.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own under the system's temporary directory, made before the body
// runs and removed with its contents afterwards, even when an expectation fails.
class GrammarImageFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the fixture's tests apart when they run at the same time.
    folder_ =
        fs::temp_directory_path() /
        ("grammar-image-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(GrammarImageFileTest, WritesOverAnOldImageAndLoadsItBack) {
  const std::string path = (folder_ / "g.image").string();
  // The unnamed stream closes at the end of this statement, so the old bytes are on file before
  // the image replaces them.
  std::ofstream(path) << "an old image";
  const auto image = WriteGrammarImage(*grammar_fixture::SmallGrammar().Build());
  WriteGrammarImageFile(path, image);
  // Writing the loaded tables out again compares them as bytes, with no table-by-table check.
  EXPECT_EQ(WriteGrammarImage(*LoadGrammarImageFile(path)), image);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(GrammarImageFileTest, FailuresNameTheFileAndLeaveNothingBehind) {
  // The folder "no" is never created, so both writing and loading fail here.
  const std::string missing = (folder_ / "no" / "g.image").string();
  EXPECT_THROW(WriteGrammarImageFile(missing, std::vector<uint8_t>{1, 2}), GrammarLoadError);
  EXPECT_FALSE(fs::exists(missing + ".tmp"));
  // Caught by hand because the message must contain the path, which EXPECT_THROW cannot check.
  try {
    LoadGrammarImageFile(missing);
    ADD_FAILURE();
  } catch (const GrammarLoadError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  const std::string junk = (folder_ / "junk.image").string();
  std::ofstream(junk) << "not a grammar";
  EXPECT_THROW(LoadGrammarImageFile(junk), GrammarLoadError);
}

}  // namespace
