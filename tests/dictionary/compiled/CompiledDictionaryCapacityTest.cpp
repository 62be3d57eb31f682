// The compiler stores equal code blocks, dialect records, argument frames and bitsets once, and
// keeps what 25-bit offsets reach low in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "dictionary/DescriptionReadBack.h"
#include "dictionary/compiled/CompiledDictionaryFormat.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"

namespace fmt = CompiledDictionaryFormat;

namespace {

// A headword for every number: letters only, distinct for distinct numbers.
std::string Headword(uint32_t n) {
  std::string word;
  do {
    word += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n != 0);
  return word + "ing";
}

// A noun reading translated by one of a few thousand Spanish words, as most entries of a big
// dictionary are; every hundredth one with an argument frame and a feature mask of its own kind.
FinePOSDescription Noun(uint32_t n) {
  FinePOSDescription noun;
  noun.grammarSymbol = 22;
  noun.codes = {"SSSC1101110M0__", "000000000000000", ""};
  ParaphraseDescription translation;
  translation.translationPOS = 3;
  const std::string spanish = "palabra" + std::to_string(n % 3000);
  translation.renderings.push_back({0, "", "NMS0", {{0, spanish}, {1, spanish + "s"}}, {}});
  if (n % 100 == 0) {
    ArgumentFrameDescription frame;
    frame.slots[0].codes = {static_cast<uint16_t>(1 + n % 7)};
    translation.argumentFrame = frame;
    translation.featureMask = std::array<uint32_t, 3>{n % 5, 0, 0};
  }
  noun.paraphrases.push_back(translation);
  return noun;
}

CompiledDictionaryDescription Generated(uint32_t entries) {
  CompiledDictionaryDescription description;
  description.dictionaryNumber = 1;
  description.entries.reserve(entries);
  for (uint32_t n = 0; n < entries; ++n) description.entries.push_back({Headword(n), {Noun(n)}});
  return description;
}

TEST(CompiledDictionaryCapacity, EqualRecordsAreStoredOnce) {
  const CompiledDictionaryDescription description = Generated(6000);
  const std::vector<uint8_t> bytes = WriteCompiledDictionary(description);
  const CompiledDictionaryImage image(bytes);
  EXPECT_EQ(ReadBackDescription(image), description);
  // Two entries with the same translation and codes point at one code block and one dialect
  // record; their own records stay apart.
  const auto paraphraseOf = [&](uint32_t entry) {
    const CompiledFinePOSRecord finePOS =
        image.ReadFinePOS(image.FinePOSOffsetAt(image.ReadEntry(image.EntryOrderAt(entry)), 0));
    return std::pair(finePOS, image.ReadParaphrase(image.ParaphraseOffsetAt(finePOS, 0)));
  };
  const auto [firstFinePOS, first] = paraphraseOf(7);
  const auto [secondFinePOS, second] = paraphraseOf(3007);
  EXPECT_NE(firstFinePOS.offset, secondFinePOS.offset);
  EXPECT_EQ(firstFinePOS.codeBlock, secondFinePOS.codeBlock);
  EXPECT_NE(first.offset, second.offset);
  EXPECT_EQ(first.dialectList, second.dialectList);
  EXPECT_NE(paraphraseOf(8).second.dialectList, first.dialectList);
  // Well under the 230 bytes an entry took when nothing was shared.
  EXPECT_LT(bytes.size() / description.entries.size(), 150u);
}

// What a 25-bit offset reaches lies before the key-entry array, and what only whole words reach
// after it, so the low part grows by the entry's own few records only. (The compile of half a
// million entries, too slow for the sanitizer build, runs in the compiled dictionary benchmark.)
TEST(CompiledDictionaryCapacity, RecordsThatShortOffsetsReachComeFirst) {
  const CompiledDictionaryDescription description = Generated(3000);
  const std::vector<uint8_t> bytes = WriteCompiledDictionary(description);
  const CompiledDictionaryImage image(bytes);
  const uint32_t keyEntryArray = fmt::LoadU32(bytes.data() + fmt::kKeyEntryArrayAt);
  uint32_t highestShort = 0;
  uint32_t lowestLong = UINT32_MAX;
  for (uint32_t n = 0; n < image.EntryCount(); ++n) {
    const CompiledEntryRecord entry = image.ReadEntry(image.EntryOrderAt(n));
    const CompiledFinePOSRecord finePOS = image.ReadFinePOS(image.FinePOSOffsetAt(entry, 0));
    const CompiledParaphraseRecord paraphrase =
        image.ReadParaphrase(image.ParaphraseOffsetAt(finePOS, 0));
    const CompiledDialectRecord dialect = image.ReadDialect(paraphrase.dialectList);
    for (const uint32_t offset : {entry.offset, entry.headword, entry.finePOSArray, finePOS.offset,
                                  finePOS.codeBlock, paraphrase.dialectList, dialect.forms[0].text,
                                  dialect.translationCode}) {
      highestShort = std::max(highestShort, offset);
    }
    for (const uint32_t offset : {finePOS.paraphraseArray, paraphrase.offset}) {
      lowestLong = std::min(lowestLong, offset);
    }
    if (paraphrase.argumentFrame != 0) lowestLong = std::min(lowestLong, paraphrase.argumentFrame);
    if (paraphrase.bitset != 0) lowestLong = std::min(lowestLong, paraphrase.bitset);
  }
  EXPECT_LT(highestShort, keyEntryArray);
  EXPECT_GT(lowestLong, keyEntryArray);
}

}  // namespace
