// The sampled key search against the plain binary search of the key array: keys that share
// their first eight bytes and more, capitals, bytes above 0x7F, and key counts that do not fill
// the last sample.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/compiled/CompiledKeySampleIndex.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "support/TempDirectory.h"

namespace {

TEST(CompiledKeySampleIndex, FindsWhatTheBinarySearchFinds) {
  std::mt19937 random(7);
  const std::string letters = "abAB \xE9\x80z";
  const auto randomText = [&](std::size_t maxLength) {
    std::string text;
    const std::size_t length = 1 + random() % maxLength;
    for (std::size_t i = 0; i < length; ++i) text += letters[random() % letters.size()];
    return text;
  };
  for (const int keyCount : {1, 3, 4, 5, 9, 301}) {
    CompiledDictionaryDescription description;
    std::vector<std::string> headwords;
    for (int i = 0; i < keyCount; ++i) {
      // Long shared beginnings make the packed eight bytes tie.
      std::string headword = random() % 2 == 0 ? "abababab" + randomText(4) : randomText(12);
      headwords.push_back(headword);
      description.entries.push_back({headword, {}});
    }
    TempDirectory directory;
    const Dictionary_EX dictionary = OpenCompiledDescription(directory, description);
    const CompiledDictionaryImage& image =
        static_cast<DictionaryRep_EX_50Compiled*>(dictionary.GetRep())->Image();
    const CompiledKeySampleIndex index(image);

    std::vector<std::string> probes = {"", "a", "ABABABAB", "abababab", "abababa", "\xFF", "zzz"};
    for (const std::string& headword : headwords) {
      probes.push_back(headword);
      probes.push_back(headword.substr(0, headword.size() / 2));
      probes.push_back(headword + randomText(2));
    }
    for (int i = 0; i < 300; ++i) probes.push_back(randomText(14));
    for (const std::string& probe : probes) {
      ASSERT_EQ(index.LowerBound(image, probe), image.KeyLowerBound(probe))
          << keyCount << " keys, \"" << probe << "\"";
    }
  }
}

}  // namespace
