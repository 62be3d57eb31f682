// The image accepts exactly the headers the format allows and says what is wrong with the others.
#include "dictionary/SampleDictionary.h"

#include "dictionary/compiled/CompiledDictionaryFormat.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "core/files/FileException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fmt = CompiledDictionaryFormat;

namespace {

using Bytes = std::vector<uint8_t>;

// The message of the CorruptDictionary that opening the bytes throws, or "" when it opens.
std::string OpenError(const Bytes& bytes) {
  try {
    CompiledDictionaryImage image(bytes);
    return "";
  } catch (const CorruptDictionary& error) {
    return error.what();
  }
}

TEST(CompiledDictionaryHeader, EveryMagicByteCounts) {
  const Bytes good = WriteCompiledDictionary(SampleDictionary());
  ASSERT_EQ(OpenError(good), "");
  // The text and its zero padding alike: a non-zero byte among bytes 36-63 is refused.
  for (std::size_t i = 0; i < fmt::kMagicSize; ++i) {
    Bytes bytes = good;
    bytes[i] ^= 0x01;
    EXPECT_EQ(OpenError(bytes), "corrupt compiled dictionary: the format magic differs at byte " + std::to_string(i));
  }
  Bytes lowerCase = good;
  lowerCase[0] = 'q';
  EXPECT_NE(OpenError(lowerCase), "");
}

TEST(CompiledDictionaryHeader, RefusalsSayWhatIsWrong) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> mutate;
    std::string message;  // after "corrupt compiled dictionary: "
  };
  const auto setWord = [](std::size_t at, uint32_t value) {
    return [at, value](Bytes& b) { fmt::StoreU32(&b[at], value); };
  };
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, "the file is 0 bytes, shorter than its 126-byte header"},
      {"short header", [](Bytes& b) { b.resize(125); }, "the file is 125 bytes, shorter than its 126-byte header"},
      {"stamp", setWord(64, 98093002), "the stamp at offset 64 is 98093002, not 98093001"},
      {"no entry order", setWord(70, 0), "the entry-order array offset at offset 70 is 0"},
      // Bits above the 25-bit offset are not part of it: a field of only high bits is 0.
      {"high bits only", setWord(70, 0xFE000000u), "the entry-order array offset at offset 70 is 0"},
      {"no key array", setWord(90, 0), "the key array offset at offset 90 is 0"},
      {"no key-entry array", setWord(78, 0), "the key-entry array offset at offset 78 is 0"},
      {"entry order past end", setWord(70, 0x1FFFFFF),
       "the entry-order array at offset 33554431 (36 bytes) runs past the end of the"},
      {"entry order in header", setWord(70, 100), "the entry-order array at offset 100 lies inside the 126-byte header"},
      {"entry count overruns", setWord(74, 0xFFFFFFFFu), "the entry-order array at offset"},
      {"key count overruns", setWord(82, 0x40000000u), "the key array at offset"},
      {"no closing zero", [](Bytes& b) { fmt::StoreU32(&b[74], fmt::LoadU32(&b[74]) - 1); },
       "the entry-order array has no closing 0 word at offset"},
      {"form words without array", setWord(102, 0), "the header counts 5 grammatical-form words but gives no array"},
      {"form words overrun", setWord(106, 0x3FFFFFFF), "the grammatical-form word array at offset"},
      {"idiom table past end", [](Bytes& b) { fmt::StoreU32(&b[86], static_cast<uint32_t>(b.size() - 63)); },
       "the almighty-idiom table at offset"},
  };
  const Bytes good = WriteCompiledDictionary(SampleDictionary());
  for (const Case& c : cases) {
    Bytes bytes = good;
    c.mutate(bytes);
    const std::string error = OpenError(bytes);
    EXPECT_EQ(error.rfind("corrupt compiled dictionary: " + c.message, 0), 0u) << c.name << ": " << error;
  }
}

// What the format leaves alone is not checked: reserved bytes, high bits of offset fields, and
// the array offset of an empty grammatical-form word array.
TEST(CompiledDictionaryHeader, IgnoresWhatTheFormatDoesNotRead) {
  Bytes bytes = WriteCompiledDictionary(SampleDictionary());
  for (std::size_t i = 94; i < 102; ++i) bytes[i] = 0xA5;
  for (std::size_t at : {70u, 78u, 86u, 90u, 102u}) fmt::StoreU32(&bytes[at], fmt::LoadU32(&bytes[at]) | 0xFE000000u);
  const CompiledDictionaryImage image(bytes);
  EXPECT_EQ(image.KeyAt(0), "bill");
  EXPECT_EQ(image.IdiomCount(0), 2u);
  EXPECT_TRUE(image.IsGrammaticalFormWord("of"));

  Bytes noWords = WriteCompiledDictionary(CompiledDictionaryDescription{});
  fmt::StoreU32(&noWords[102], 0x1FFFFFF);  // count 0: the offset is never used
  EXPECT_EQ(OpenError(noWords), "");
}

}  // namespace
