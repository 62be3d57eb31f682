// Naming a dictionary's learning-weights file inside the learning directory.
#include "core/files/FileException.h"
#include "core/files/LearningWeightsPath.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(OpenLearningWeights, NamesTheFileAfterTheDictionary) {
  TempDirectory folder;
  const std::string learning = folder.File("learning");
  struct Case {
    const char* dictionary;
    const char* fileName;
  };
  const Case cases[] = {
      {"/home/u/dicts/My.qbues", "My- Weights.xml"},
      {"C:\\dicts\\Quenbrook E to S Dictionary.sdes", "Quenbrook E to S Dictionary- Weights.xml"},
      {"C:/dicts\\mixed/Law.v2.tdes", "Law.v2- Weights.xml"},
      // Only the final extension goes, so dotted names keep files of their own.
      {"/d/Med.A.tdes", "Med.A- Weights.xml"},
      {"/d/Med.B.tdes", "Med.B- Weights.xml"},
      {"/d.x/NoExtension", "NoExtension- Weights.xml"},
      {"D:Plain.sdes", "Plain- Weights.xml"},
      {"NoFolder.sdes", "NoFolder- Weights.xml"},
      {"/dicts/../../etc/passwd.sdes", "passwd- Weights.xml"},
      {"/dicts/..sdes", ".- Weights.xml"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenLearningWeights(c.dictionary, learning.c_str()), learning + "/" + c.fileName)
        << c.dictionary;
  }
  EXPECT_TRUE(std::filesystem::is_directory(learning));
  // An existing directory, with or without its separator, is fine.
  EXPECT_EQ(OpenLearningWeights("/d/My.sdes", (learning + "/").c_str()),
            learning + "/My- Weights.xml");
}

TEST(OpenLearningWeights, TheWholePathCounts) {
  TempDirectory folder;
  const std::string longFolder = "/" + std::string(260, 'd') + "/Name.sdes";
  EXPECT_EQ(OpenLearningWeights(longFolder.c_str(), folder.Path().c_str()),
            folder.Path() + "/Name- Weights.xml");
}

TEST(OpenLearningWeights, NeverLandsOutsideTheDirectory) {
  TempDirectory folder;
  EXPECT_THROW(OpenLearningWeights("/d/My.sdes", ""), FileException);
  EXPECT_THROW(OpenLearningWeights("/d/My.sdes", nullptr), FileException);
  // A join that would not fit the path buffer is refused, not cut.
  const std::string deep = folder.Path() + "/" + std::string(510 - folder.Path().size(), 'x');
  EXPECT_THROW(OpenLearningWeights("/d/My.sdes", deep.c_str()), FileException);
}
