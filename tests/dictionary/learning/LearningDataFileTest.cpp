// Learning-weights files: the exact bytes written, and what reading gives back.
#include "dictionary/learning/LearningDataExporter.h"
#include "dictionary/learning/LearningDataImporter.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// A store in its simplest form: a map written as it is and filled by reading.
class MapExporter final : public LearningDataExporter {
 public:
  explicit MapExporter(const LearningWeights& weights) : weights_(weights) {}
  std::u16string WriteEntries() override { return WriteEntriesOf(weights_); }

 private:
  // Held by reference, not copied: the map must still exist whenever WriteEntries runs.
  const LearningWeights& weights_;
};

class MapImporter final : public LearningDataImporter {
 public:
  // Assigning instead of inserting makes the later of two entries with the same key win, which the
  // test of repeated entries below relies on.
  void StoreWeight(const LearningKey& key, float weight) override {
    weights.insert_or_assign(key, weight);
  }
  LearningWeights weights;
};

// Lays text out as a weights file: the mark FF FE, then each UTF-16 unit with its low byte first,
// so U+20AC becomes AC 20. It works by unit and not by character, so a surrogate pair takes four
// bytes.
std::vector<uint8_t> FileBytes(std::u16string_view text) {
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

// The exporter lives no longer than this call, so its reference to the caller's map stays valid
// throughout.
std::vector<uint8_t> Write(const LearningWeights& weights) {
  MapExporter exporter(weights);
  return exporter.BuildFile();
}

struct ReadBack {
  LearningFileStatus status;
  LearningWeights weights;
};

// The weights are returned whatever the status is, so a test can check that a refused file stored
// nothing.
ReadBack Read(std::span<const uint8_t> bytes) {
  MapImporter importer;
  const LearningFileStatus status = importer.ReadFile(bytes);
  return {status, importer.weights};
}

// A weights document around the given entry lines.
std::u16string Document(std::u16string_view entries) {
  std::u16string text =
      u"<?xml version=\"1.0\"?>\r\n<DictionaryUserWeightsData version=\"1.0\">\r\n";
  text += entries;
  text += u"</DictionaryUserWeightsData>\r\n";
  return text;
}

// The expected text is spelled out instead of being built with Document, so a mistake in that
// helper cannot hide one in the exporter.
constexpr std::u16string_view kEmptyDocument =
    u"<?xml version=\"1.0\"?>\r\n"
    u"<DictionaryUserWeightsData version=\"1.0\">\r\n"
    u"</DictionaryUserWeightsData>\r\n";

TEST(LearningDataFile, AStoreWithoutWeightsWritesTheMinimalFile) {
  const std::vector<uint8_t> bytes = Write({});
  EXPECT_EQ(bytes, FileBytes(kEmptyDocument));

  const ReadBack back = Read(bytes);
  EXPECT_EQ(back.status, LearningFileStatus::Read);
  EXPECT_TRUE(back.weights.empty());
}

TEST(LearningDataFile, WritesTheExactBytes) {
  // The entries are given in the opposite order to the expected file: the text starting with "a"
  // is written before the one starting with "c", because the output follows key order and not the
  // order of insertion.
  const LearningWeights weights = {
      {{u"ca\u00F1a", u"\u0156\u20AC", u"-5"}, -1.0f},
      {{u"a & <b>", u"\u0156'\"", u"0"}, 0.25f},
  };
  // The five characters that XML reserves appear as references: the source text covers &, < and >,
  // the features cover both quotes. Other characters, such as U+0156 and U+20AC, are written as
  // they are.
  const std::u16string expected =
      u"<?xml version=\"1.0\"?>\r\n"
      u"<DictionaryUserWeightsData version=\"1.0\">\r\n"
      u"\t<Entry>\r\n"
      u"\t\t<SourceText>a &amp; &lt;b&gt;</SourceText>\r\n"
      u"\t\t<SourceFeatures>\u0156&apos;&quot;</SourceFeatures>\r\n"
      u"\t\t<TranslationKey>0</TranslationKey>\r\n"
      u"\t\t<LearningWeight>0.250000</LearningWeight>\r\n"
      u"\t</Entry>\r\n"
      u"\t<Entry>\r\n"
      u"\t\t<SourceText>ca\u00F1a</SourceText>\r\n"
      u"\t\t<SourceFeatures>\u0156\u20AC</SourceFeatures>\r\n"
      u"\t\t<TranslationKey>-5</TranslationKey>\r\n"
      u"\t\t<LearningWeight>-1.000000</LearningWeight>\r\n"
      u"\t</Entry>\r\n"
      u"</DictionaryUserWeightsData>\r\n";
  const std::vector<uint8_t> bytes = Write(weights);
  EXPECT_EQ(bytes, FileBytes(expected));

  // Spot checks of the byte layout itself, independent of the helper above.
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6),
            (std::vector<uint8_t>{0xFF, 0xFE, '<', 0x00, '?', 0x00}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()),
            (std::vector<uint8_t>{0x0D, 0x00, 0x0A, 0x00}));
  // Two bytes for the mark and two for each unit: no terminating zero is written after the last
  // line break.
  EXPECT_EQ(bytes.size(), 2 + 2 * expected.size());
}

TEST(LearningDataFile, WeightsAreWrittenWithSixDecimals) {
  struct Case {
    float weight;
    std::u16string text;
  };
  // The edge cases are roundings. 1e-7f is too small for six decimals and becomes 0.000000, a
  // negative value keeps its sign even when its digits are all zero, and 0.9999999f rounds up to
  // 1.000000.
  const Case cases[] = {
      {0.25f, u"0.250000"},      {-1.0f, u"-1.000000"}, {1.0f, u"1.000000"},
      {0.0f, u"0.000000"},       {-0.0f, u"-0.000000"}, {1e-7f, u"0.000000"},
      {-1e-7f, u"-0.000000"},    {0.1f, u"0.100000"},   {0.3333333f, u"0.333333"},
      {0.9999999f, u"1.000000"}, {-0.5f, u"-0.500000"}, {123.5f, u"123.500000"},
  };
  MapExporter exporter({});
  for (const auto& c : cases) {
    // The second argument is the indentation depth: 2 gives the two tabs in front of the element.
    EXPECT_EQ(exporter.WriteWeight(c.weight, 2),
              u"\t\t<LearningWeight>" + c.text + u"</LearningWeight>\r\n");
  }
}

TEST(LearningDataFile, WrittenThenReadGivesTheSameStoreAndTheSameBytes) {
  // The keys gather what a round trip could damage: leading, trailing and doubled spaces, a tab, a
  // surrogate pair, both limits of a 32-bit number, and a text that already looks like a
  // reference. The last must have its ampersand escaped again, or it would come back as a bare
  // "&". The weights all survive six decimals; 0.1f, for instance, is written as 0.100000 and
  // reads back as the same float.
  const LearningWeights weights = {
      {{u"block", u"\u0156\u0157/", u"12"}, -1.0f},
      {{u"a & b < c > d", u"'quoted\"", u"-7"}, 0.25f},
      {{u" spaced  text ", u"\u0156\t\u0157", u"3"}, 0.1f},
      {{u"ni\u00F1o \u4E2D \U0001F600", u"\u0160\u0161", u"2147483647"}, 1.0f},
      {{u"zero", u"\u0156", u"-2147483648"}, 0.0f},
      {{u"&amp; stays text", u"\u0156&lt;", u"5"}, -0.5f},
  };
  const std::vector<uint8_t> bytes = Write(weights);
  const ReadBack back = Read(bytes);
  ASSERT_EQ(back.status, LearningFileStatus::Read);
  EXPECT_EQ(back.weights, weights);
  // Comparing bytes as well as maps shows that saving an unchanged store leaves the file
  // identical.
  EXPECT_EQ(Write(back.weights), bytes);

  // A blocked translation is exactly -1 again, so it stays blocked.
  const auto blocked = back.weights.find({u"block", u"\u0156\u0157/", u"12"});
  ASSERT_NE(blocked, back.weights.end());
  EXPECT_EQ(blocked->second, -1.0f);
}

TEST(LearningDataFile, AWeightBetweenSixDecimalStepsSettlesAfterOneRound) {
  // 0.123456789f is written as 0.123457, so the first save loses the digits beyond the sixth. The
  // float read back is the one nearest 0.123457, which is written with the same text again, so
  // further saves change nothing.
  const LearningWeights weights = {{{u"x", u"\u0156", u"1"}, 0.123456789f}};
  const std::vector<uint8_t> first = Write(weights);
  const ReadBack back = Read(first);
  ASSERT_EQ(back.status, LearningFileStatus::Read);
  EXPECT_EQ(back.weights.begin()->second, 0.123457f);
  EXPECT_EQ(Write(back.weights), first);
}

TEST(LearningDataFile, FilesWithoutDocumentTextAreEmpty) {
  // None of these holds a complete unit after the two bytes of the mark. The file with '<' has
  // only half a unit there, and the three zero bytes show that the mark's value plays no part in
  // the decision.
  const std::vector<uint8_t> files[] = {
      {}, {0xFF}, {0xFF, 0xFE}, {0xFF, 0xFE, '<'}, {0x00, 0x00, 0x00},
  };
  for (const auto& bytes : files) {
    const ReadBack back = Read(bytes);
    EXPECT_EQ(back.status, LearningFileStatus::Empty) << bytes.size() << " bytes";
    EXPECT_TRUE(back.weights.empty());
  }
}

TEST(LearningDataFile, AnOddLastByteIsIgnored) {
  const LearningWeights weights = {{{u"x", u"\u0156", u"1"}, 0.5f}};
  std::vector<uint8_t> bytes = Write(weights);
  // Half a unit cannot be decoded, so it is dropped. Had it been taken for a character, the
  // document would have had text after its root element.
  bytes.push_back('<');
  const ReadBack back = Read(bytes);
  EXPECT_EQ(back.status, LearningFileStatus::Read);
  EXPECT_EQ(back.weights, weights);
}

TEST(LearningDataFile, TheByteOrderMarkIsSkippedUnread) {
  std::vector<uint8_t> bytes = Write({{{u"x", u"\u0156", u"1"}, 0.5f}});
  // The first two bytes are dropped without being compared with FF FE. The price is that a file
  // without a mark loses its first real unit, as the next test shows.
  bytes[0] = 0x00;
  bytes[1] = 0x00;
  EXPECT_EQ(Read(bytes).status, LearningFileStatus::Read);
}

// Content that is not understood is reported, and nothing of it is stored.
TEST(LearningDataFile, ContentThatIsNotAWeightsDocumentIsReported) {
  // The entry is complete and would be stored from a proper document, so an empty store in the
  // cases below is due to the refusal and not to the entry.
  const std::u16string entry =
      u"\t<Entry><SourceText>x</SourceText><SourceFeatures>y</SourceFeatures>"
      u"<TranslationKey>1</TranslationKey><LearningWeight>0.5</LearningWeight></Entry>\r\n";
  const std::u16string valid = Document(entry);
  // The text is pure ASCII, so copying unit by unit gives its UTF-8 form.
  const std::string narrow(valid.begin(), valid.end());

  std::vector<uint8_t> utf8WithMark = {0xEF, 0xBB, 0xBF};
  utf8WithMark.insert(utf8WithMark.end(), narrow.begin(), narrow.end());
  // Without the mark, the two bytes skipped by the reader are the opening '<', and what is left
  // begins with "?xml".
  std::vector<uint8_t> utf16WithoutMark = FileBytes(valid);
  utf16WithoutMark.erase(utf16WithoutMark.begin(), utf16WithoutMark.begin() + 2);
  // The reader takes the low byte first whatever the mark says, so '<', stored here as 00 3C, is
  // read as the unit 3C00 and no tag is found.
  std::vector<uint8_t> bigEndian = {0xFE, 0xFF};
  for (const char16_t unit : valid) {
    bigEndian.push_back(static_cast<uint8_t>(unit >> 8));
    bigEndian.push_back(static_cast<uint8_t>(unit & 0xFF));
  }
  // Half the length ends inside the entry, so neither the entry nor the root element is closed.
  std::u16string truncated = valid.substr(0, valid.size() / 2);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    LearningFileStatus status;
  };
  // The first six cases cannot be parsed and give NotWellFormed. The last three are well-formed
  // XML whose root differs in its name, by a prefix or in letter case, and give WrongRoot: a
  // prefixed name is not accepted even though its local part matches.
  const Case cases[] = {
      {"UTF-8 with a mark", utf8WithMark, LearningFileStatus::NotWellFormed},
      {"UTF-8 without a mark", std::vector<uint8_t>(narrow.begin(), narrow.end()),
       LearningFileStatus::NotWellFormed},
      {"UTF-16 without a mark", utf16WithoutMark, LearningFileStatus::NotWellFormed},
      {"UTF-16 big-endian", bigEndian, LearningFileStatus::NotWellFormed},
      {"cut off half way", FileBytes(truncated), LearningFileStatus::NotWellFormed},
      {"plain text", FileBytes(u"weights: x y 1 0.5\r\n"), LearningFileStatus::NotWellFormed},
      {"another root", FileBytes(u"<Other>" + entry + u"</Other>"), LearningFileStatus::WrongRoot},
      {"a prefixed root",
       FileBytes(u"<w:DictionaryUserWeightsData xmlns:w=\"urn:w\">" + entry +
                 u"</w:DictionaryUserWeightsData>"),
       LearningFileStatus::WrongRoot},
      {"the root in other letter case",
       FileBytes(u"<dictionaryuserweightsdata>" + entry + u"</dictionaryuserweightsdata>"),
       LearningFileStatus::WrongRoot},
  };
  for (const auto& c : cases) {
    const ReadBack back = Read(c.bytes);
    EXPECT_EQ(back.status, c.status) << c.what;
    EXPECT_TRUE(back.weights.empty()) << c.what;
  }
}

TEST(LearningDataFile, AFileTooLongToBeWeightsIsNotRead) {
  // 2^28 - 1 units after the mark; the pages are never touched, so they cost no memory.
  const size_t size = 2 + 2 * size_t{268435455};
  // MAP_NORESERVE and the read-only protection let the mapping take address space alone. The
  // length must be checked before the content is touched, since the zero units in these pages are
  // no XML and would give another status.
  void* pages = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  const ReadBack back = Read({static_cast<const uint8_t*>(pages), size});
  munmap(pages, size);
  EXPECT_EQ(back.status, LearningFileStatus::TooLarge);
  EXPECT_TRUE(back.weights.empty());
}

TEST(LearningDataFile, EntriesAreReadByExactNamesAndNeedAllThreeKeyTexts) {
  // Only five keys come out of these twelve Entry elements. An entry counts when it stands
  // directly under the root, carries the exact unprefixed name and has source text, features and a
  // translation key that are present and not empty. Fields may come in any order.
  const std::u16string entries =
      // complete
      u"\t<Entry>\r\n\t\t<SourceText>keep</SourceText>\r\n"
      u"\t\t<SourceFeatures>f</SourceFeatures>\r\n\t\t<TranslationKey>1</TranslationKey>\r\n"
      u"\t\t<LearningWeight>0.5</LearningWeight>\r\n\t</Entry>\r\n"
      // no translation key
      u"<Entry><SourceText>nokey</SourceText><SourceFeatures>f</SourceFeatures>"
      u"<LearningWeight>0.5</LearningWeight></Entry>"
      // an empty translation key
      u"<Entry><SourceText>emptykey</SourceText><SourceFeatures>f</SourceFeatures>"
      u"<TranslationKey></TranslationKey><LearningWeight>0.5</LearningWeight></Entry>"
      // no weight: 0; fields in another order with strangers between them
      u"<Entry><!-- note --><TranslationKey>2</TranslationKey><Extra>9</Extra>"
      u"<SourceFeatures>f</SourceFeatures><SourceText>noweight</SourceText></Entry>"
      // a repeated field replaces the earlier one; a later weight that is no number is ignored
      u"<Entry><SourceText>first</SourceText><SourceText>repeat</SourceText>"
      u"<SourceFeatures>f</SourceFeatures><TranslationKey>3</TranslationKey>"
      u"<LearningWeight>0.75</LearningWeight><LearningWeight>none</LearningWeight></Entry>"
      // references resolved in the texts
      u"<Entry><SourceText>a&amp;&#x42;&#67;</SourceText><SourceFeatures>f</SourceFeatures>"
      u"<TranslationKey>4</TranslationKey><LearningWeight>-1.000000</LearningWeight></Entry>"
      // names with a prefix or in other letter case are other elements
      u"<w:Entry xmlns:w=\"urn:w\"><SourceText>prefixed</SourceText>"
      u"<SourceFeatures>f</SourceFeatures><TranslationKey>5</TranslationKey></w:Entry>"
      u"<entry><SourceText>lower</SourceText><SourceFeatures>f</SourceFeatures>"
      u"<TranslationKey>6</TranslationKey></entry>"
      u"<Entry><sourcetext>lowerfield</sourcetext><SourceFeatures>f</SourceFeatures>"
      u"<TranslationKey>7</TranslationKey></Entry>"
      // the same key twice: the later weight wins
      u"<Entry><SourceText>twice</SourceText><SourceFeatures>f</SourceFeatures>"
      u"<TranslationKey>8</TranslationKey><LearningWeight>0.1</LearningWeight></Entry>"
      u"<Entry><SourceText>twice</SourceText><SourceFeatures>f</SourceFeatures>"
      u"<TranslationKey>8</TranslationKey><LearningWeight>0.2</LearningWeight></Entry>"
      u"<Other><Entry><SourceText>nested</SourceText><SourceFeatures>f</SourceFeatures>"
      u"<TranslationKey>9</TranslationKey></Entry></Other>\r\n";
  const ReadBack back = Read(FileBytes(Document(entries)));
  ASSERT_EQ(back.status, LearningFileStatus::Read);
  // "noweight" is stored with 0 because its weight is missing, while "repeat" keeps 0.75 because
  // the later text "none" holds no number and does not reset it. The references &#x42; and &#67;
  // resolve to B and C, which gives "a&BC".
  const LearningWeights expected = {
      {{u"keep", u"f", u"1"}, 0.5f},    {{u"noweight", u"f", u"2"}, 0.0f},
      {{u"repeat", u"f", u"3"}, 0.75f}, {{u"a&BC", u"f", u"4"}, -1.0f},
      {{u"twice", u"f", u"8"}, 0.2f},
  };
  EXPECT_EQ(back.weights, expected);
}

TEST(LearningDataFile, WeightTextsAreScannedLikeTheCLibrary) {
  struct Case {
    std::u16string text;
    float weight;
  };
  // Leading white space is skipped, then the longest start that forms a decimal number counts and
  // the rest is ignored. "1E+1x" gives 10, and "2e+" gives 2 because an exponent without digits is
  // not taken. The comma in "1,5" ends the number. "inf", "nan" and hexadecimal forms are not
  // recognised: "0x10" stops after its first 0.
  const Case cases[] = {
      {u"0.5", 0.5f},        {u"  \t-0.25", -0.25f}, {u"+.5", 0.5f}, {u"5.", 5.0f},
      {u"1e-1", 0.1f},       {u"1E+1x", 10.0f},      {u"2e", 2.0f},  {u"2e+", 2.0f},
      {u"-1.000000", -1.0f}, {u"0.25 junk", 0.25f},  {u"1,5", 1.0f}, {u"abc", 0.0f},
      {u".", 0.0f},          {u"-", 0.0f},           {u"", 0.0f},    {u"inf", 0.0f},
      {u"nan", 0.0f},        {u"x1", 0.0f},          {u"- 1", 0.0f}, {u"0x10", 0.0f},
  };
  for (const auto& c : cases) {
    const std::u16string entry =
        u"<Entry><SourceText>s</SourceText><SourceFeatures>f"
        u"</SourceFeatures><TranslationKey>1</TranslationKey>"
        u"<LearningWeight>" +
        c.text + u"</LearningWeight></Entry>";
    const ReadBack back = Read(FileBytes(Document(entry)));
    // An entry whose weight text holds no number is still stored, with weight 0. The check must
    // stop the test, because begin() of an empty map cannot be dereferenced.
    ASSERT_EQ(back.weights.size(), 1u);
    EXPECT_EQ(back.weights.begin()->second, c.weight) << std::string(c.text.begin(), c.text.end());
  }
}

}  // namespace
