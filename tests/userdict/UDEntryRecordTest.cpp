// The user-dictionary record: its UTF-8 coder, stream form, tidying, equality and validation rules.
#include "userdict/UDEntryInOSS_EX.h"

#include <gtest/gtest.h>

#include <functional>

#include "RecordFixtures.h"
#include "core/files/FileException.h"
#include "core/symbols/UserSemantics.h"
#include "support/TempDirectory.h"
#include "userdict/MultiStreamFile.h"
#include "userdict/UDFileErrors.h"
#include "userdict/UTF8Coder.h"

namespace {

using namespace record_fixtures;

// Pins down the user-dictionary record from its bytes up to its rules. Texts pass through the
// UTF-8 coder, records are encoded, stored in a container stream and read back, and the in-memory
// operations (tidying, equality, counts per part of speech, validation) are tested on records
// built by the fixtures. Validation answers with a boolean and sends its details to a recording
// sink. Its positive answer is cached, so code that changes a field afterwards has to tell the
// record.
TEST(UTF8Coder, DecodesByTheFormatsRules) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"\xC3\xA9", u"\u00E9"},
      {"A\xC3", u"A"},                       // a sequence cut by the end stops the output
      {"\xF0\x9F\x98\x80", u"\uFFFD"},       // above U+FFFF
      {"\x80x", u"\u0080x"},                 // a stray trailing byte stands for itself
      {"\xE2\x82\xAC", u"\u20AC"},
      {std::string("ab\0cd", 5), u"ab"},     // the NUL ends the text
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUTF8(c.bytes), c.text) << c.bytes;
}

// A pair becomes one U+FFFD, not two and not a four-byte sequence, so text above U+FFFF does not
// survive a round trip. A lone surrogate is encoded like an ordinary unit: 0xD83D splits into the
// bits 1101, 100000 and 111101, giving ED A0 BD.
TEST(UTF8Coder, EncodesSurrogatePairsAsReplacementCharacters) {
  struct Case {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"\xD83D\xDE00", "\xEF\xBF\xBD"},
      {std::u16string(1, char16_t(0xD83D)), "\xED\xA0\xBD"},  // a lone surrogate
      {u"\u00E9", "\xC3\xA9"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"a", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeUTF8(c.text), c.bytes);
}

class RecordStreamTest : public ::testing::Test {
protected:
  RecordStreamTest() : file_(0x2FAD1820, dir_.File("records").c_str(), 1) { file_.Flush(); }

  // Writes the bytes as they are, with no check, so a test can store a damaged record. The write
  // names no stream and goes to the one just created; the returned id is what Load needs to select
  // it again.
  uint32_t Store(const std::string& bytes) {
    const uint32_t id = file_.CreateStream();
    file_.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
    file_.Flush();
    return id;
  }
  UDEntryInOSS_EX Load(uint32_t id) {
    file_.SelectStream(id);
    UDEntryInOSS_EX record;
    record.Read(file_);
    return record;
  }

  // Declared before the file because the constructor takes the file's path from it; in reverse
  // order of destruction, the file then closes before the directory goes.
  TempDirectory dir_;
  MultiStreamFile file_;
};

TEST_F(RecordStreamTest, EmptyTextsAreLoneNuls) {
  UDEntryInOSS_EX noun;
  noun.POS = UDEntryInOSS_EX::kNoun;
  UDEntryInOSS_EX adjective;
  adjective.POS = UDEntryInOSS_EX::kAdjective;
  adjective.AdjectiveType = 2;
  // The 60 bytes are 44 zero bytes, the part of speech (3) at offset 44, and 15 NULs for the empty
  // texts.
  EXPECT_EQ(noun.Encode(), std::string(44, '\0') + "\x03" + std::string(15, '\0'));
  // An adjective has its subtype at offset 45 and one NUL more than the noun, which makes 62
  // bytes.
  EXPECT_EQ(adjective.Encode().size(), 46u + 16);
  EXPECT_EQ(adjective.Encode()[45], 2);
  EXPECT_EQ(Load(Store(adjective.Encode())).AdjectiveType, 2u);
}

TEST_F(RecordStreamTest, FieldsSurviveTheStream) {
  UDEntryInOSS_EX record = Verb(4, {u"give up on", u"gave up on"}, u"renunciar a");
  record.LearningCount = {1, 2, 3, 4, 0xFFFFFFFF};
  record.LearningFlags = {0xB, 0, 0, 0, 1};
  record.CodeC = 2;
  record.SemanticSlot = {u"human", u"", u"vehicle"};
  record.TextB = u"renuncia";
  record.Preposition = {u"a", u"de"};
  record.TextC = u"c";
  record.TextD = u"Feminine";
  record.SourceInflection[3] = std::u16string(5000, u'x');
  // Each of these characters takes two bytes in UTF-8, so this form alone fills 10002 bytes of the
  // stream plus its NUL.
  record.SourceInflection[4] = std::u16string(5001, u'\u00E9');
  const UDEntryInOSS_EX back = Load(Store(record.Encode() + "ignored trailing bytes"));
  EXPECT_EQ(back, record);
  // Equality leaves out the learning words and CodeC, so the comparison above would pass even if
  // they were lost. They need checks of their own.
  EXPECT_EQ(back.LearningCount, record.LearningCount);
  EXPECT_EQ(back.LearningFlags, record.LearningFlags);
  EXPECT_EQ(back.CodeC, 2u);
  EXPECT_EQ(back.TextB, u"renuncia");
}

TEST_F(RecordStreamTest, BadStreamsAreRefused) {
  const std::string noun = Noun(u"cat", u"cats", u"gato").Encode();
  auto with = [&noun](std::size_t at, char value) {
    std::string bytes = noun;
    bytes[at] = value;
    return bytes;
  };
  // The first cut ends right after the part of speech, before any text. The second drops just the
  // final NUL, so the last text has no end. Both count as a bad format, unlike the complete
  // streams with impossible values below, which are reported as a corrupt file.
  const uint32_t shortFixed = Store(noun.substr(0, 45));
  const uint32_t missingNul = Store(noun.substr(0, noun.size() - 1));
  EXPECT_THROW(Load(shortFixed), UDEntryBadFormatException);
  EXPECT_THROW(Load(missingNul), UDEntryBadFormatException);
  // Parts of speech 0 and 8 lie just outside the accepted range of 1 to 7. The last case turns the
  // noun into a verb, for which the byte at offset 45 is read as a subtype, and 10 is too high.
  for (const std::string& bytes :
       {with(44, 0), with(44, 8), with(40, 3), [&] {
          std::string verb = with(44, 4);
          verb[45] = 10;
          return verb;
        }()}) {
    EXPECT_THROW(Load(Store(bytes)), CorruptUDFile);
  }
}

// Runs of white space, tab and no-break space included, shrink to one space and vanish at the
// ends. An adverb has a single source form, so form 1 is cleared together with the learning words
// at the same index, as are the verb subtype, the semantic slot and TextB.
TEST(UDEntryRecord, NormalizeTidiesFormsAndClearsWhatThePartOfSpeechDoesNotUse) {
  UDEntryInOSS_EX record = Simple(UDEntryInOSS_EX::kAdverb, u"  very\t\u00A0 fast  ", u" muy  rápido ");
  record.SourceInflection[1] = u"leftover";
  record.LearningCount[1] = 9;
  record.LearningFlags[1] = 1;
  record.VerbType = 3;
  record.SemanticSlot[0] = u"human";
  record.TextB = u"x";
  record.Normalize();
  EXPECT_EQ(record.SourceInflection[0], u"very fast");
  EXPECT_EQ(record.TextA, u"muy rápido");
  EXPECT_EQ(record.SourceInflection[1], u"");
  EXPECT_EQ(record.LearningCount[1], 0u);
  EXPECT_EQ(record.LearningFlags[1], 0u);
  EXPECT_EQ(record.VerbType, 0u);
  EXPECT_EQ(record.SemanticSlot[0], u"");
  EXPECT_EQ(record.TextB, u"");
}

// What equality compares depends on the part of speech: TextB separates two nouns but not two
// adverbs. Records that differ just in learning words or CodeC are equal and also tie in group
// order, so such a change does not move an entry.
TEST(UDEntryRecord, EqualityIgnoresLearningWordsAndAlwaysUse) {
  const UDEntryInOSS_EX a = Noun(u"cat", u"cats", u"gato");
  UDEntryInOSS_EX b = a;
  b.LearningCount[0] = 7;
  b.LearningFlags[0] = 0xB;
  b.CodeC = 2;
  EXPECT_EQ(a, b);
  UDEntryInOSS_EX c = a;
  c.TextB = u"gatos";
  EXPECT_NE(a, c) << "TextB counts for nouns";
  UDEntryInOSS_EX adverbA = Simple(2, u"fast", u"rápido");
  UDEntryInOSS_EX adverbB = adverbA;
  adverbB.TextB = u"x";
  EXPECT_EQ(adverbA, adverbB);
  EXPECT_EQ(UDEntryInOSS_EX::CompareGroupOrder(a, b), 0);
}

// The last two columns are the expected counts. A verb has five forms whatever its subtype, while
// its frames vary: three for subtype 3, one for 9, none for 0. Parts of speech 0 and 8, outside
// the range, yield zero for both instead of failing.
TEST(UDEntryRecord, CountsFollowThePartOfSpeech) {
  struct Case {
    uint32_t pos, verbType, adjectiveType, forms, slots;
  } cases[] = {
      {0, 0, 0, 0, 0}, {1, 0, 1, 1, 1}, {1, 0, 2, 1, 2}, {1, 1, 0, 1, 2}, {2, 0, 0, 1, 0},
      {3, 0, 0, 2, 1}, {4, 1, 0, 5, 2}, {4, 3, 0, 5, 3}, {4, 9, 0, 5, 1}, {4, 0, 0, 5, 0},
      {5, 0, 0, 1, 0}, {6, 0, 0, 1, 1}, {7, 0, 0, 1, 0}, {8, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    UDEntryInOSS_EX record;
    record.POS = c.pos;
    record.VerbType = c.verbType;
    record.AdjectiveType = c.adjectiveType;
    EXPECT_EQ(record.SourceInflectionCount(), c.forms) << c.pos;
    EXPECT_EQ(record.ArgumentFrameCount(), c.slots) << c.pos << "/" << c.verbType;
  }
}

std::u16string ManyLabels(uint32_t count) {
  std::u16string text;
  for (uint32_t i = 0; i < count; ++i) text += UserSemantics::LabelAt(i) + u" ";
  return text;
}

TEST(UDEntryRecord, EachRuleReportsItsFieldCodeAndIndex) {
  const UDEntryInOSS_EX noun = Noun(u"cat", u"cats", u"gato");
  // One wrong field can set off several rules. With POS 0 the record may have no forms at all, so
  // besides the bad POS (code 11) it reports a missing source form (7) and both noun forms as
  // surplus (18, index 0 and 1). Likewise "given in at" differs from "give up on" in two particles
  // and is reported twice. The word limit applies to single words: "a " followed by 81 letters
  // fails because of its second word.
  struct Case {
    const char* rule;
    std::function<UDEntryInOSS_EX()> make;
    std::vector<Report> reports;
  } cases[] = {
      {"valid noun", [&] { return noun; }, {}},
      {"POS out of range", [&] { UDEntryInOSS_EX r = noun; r.POS = 0; return r; },
       {{1, 11, 0, ""}, {8, 7, 0, ""}, {8, 18, 0, ""}, {8, 18, 1, ""}}},
      {"verb subtype on a non-verb", [&] { UDEntryInOSS_EX r = noun; r.VerbType = 3; return r; },
       {{2, 15, 0, ""}}},
      {"verb without subtype", [] { return Verb(0, {u"run"}, u"correr"); }, {{2, 11, 0, ""}}},
      {"preposition subtype elsewhere", [&] { UDEntryInOSS_EX r = noun; r.SubTypeB = 1; return r; },
       {{3, 16, 0, ""}}},
      {"adjective subtype elsewhere", [&] { UDEntryInOSS_EX r = noun; r.AdjectiveType = 1; return r; },
       {{4, 17, 0, ""}}},
      {"adjective without subtype", [] { return Adjective(0, u"red", u"rojo"); }, {{4, 11, 0, ""}}},
      {"always-use out of range", [&] { UDEntryInOSS_EX r = noun; r.CodeC = 3; return r; },
       {{5, 11, 0, ""}}},
      {"no source form", [] { return Noun(u"", u"", u"gato"); }, {{8, 7, 0, ""}}},
      {"a word of 81 bytes", [] { return Noun(u"", u"a " + std::u16string(81, u'x'), u"x"); },
       {{8, 5, 1, ""}}},
      {"a word of 80 bytes", [] { return Noun(std::u16string(80, u'x'), u"", u"x"); }, {}},
      {"translation missing", [] { return Noun(u"cat", u"", u""); }, {{10, 8, 0, ""}}},
      {"translation of 1024", [] { return Noun(u"cat", u"", std::u16string(1024, u't')); },
       {{10, 9, 0, ""}}},
      {"translation of 1023", [] { return Noun(u"cat", u"", std::u16string(1023, u't')); }, {}},
      {"form beyond the count", [&] { UDEntryInOSS_EX r = noun; r.SourceInflection[2] = u"x"; return r; },
       {{8, 18, 2, ""}}},
      {"slot beyond the count", [&] { UDEntryInOSS_EX r = noun; r.SemanticSlot[1] = u"human"; return r; },
       {{9, 19, 1, ""}}},
      {"unknown label", [&] { UDEntryInOSS_EX r = noun; r.SemanticSlot[0] = u"vehicl"; return r; },
       {{9, 20, 0, "vehicl"}}},
      {"too many labels", [&] { UDEntryInOSS_EX r = noun; r.SemanticSlot[0] = ManyLabels(12); return r; },
       {{9, 21, 0, "8"}}},
      {"inflected translation of an adverb", [] { UDEntryInOSS_EX r = Simple(2, u"fast", u"rápido"); r.TextB = u"x"; return r; },
       {{11, 22, 0, ""}}},
      {"adjective needing a preposition", [] { return Adjective(2, u"fond", u"aficionado"); },
       {{8, 1, 0, ""}}},
      {"adjective with its preposition", [] { return Adjective(2, u"fond of", u"aficionado"); }, {}},
      {"particles differ", [] { return Verb(4, {u"give up on", u"gave up on", u"given in at"}, u"x"); },
       {{8, 2, 2, ""}, {8, 2, 2, ""}}},
      {"too few words in a later form", [] { return Verb(4, {u"give up on", u"", u"given up"}, u"x"); },
       {{8, 2, 2, ""}}},
      {"base form without its particle", [] { return Verb(2, {u"", u"gave", u"given"}, u"x"); },
       {{8, 3, 1, ""}}},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    // A new record for every case keeps a cached positive answer from leaking into the next.
    // Comparing the whole vector also checks the order and number of reports.
    const UDEntryInOSS_EX record = c.make();
    EXPECT_EQ(record.Validate(&sink), c.reports.empty()) << c.rule;
    EXPECT_EQ(sink.reports, c.reports) << c.rule;
  }
}

TEST(UDEntryRecord, WordCountLimitIs255) {
  auto words = [](int n) {
    std::u16string text;
    for (int i = 0; i < n; ++i) text += u"w ";
    return text;
  };
  // One sink serves both calls, so the single expected report also proves that 255 words produced
  // none. The trailing space left by the helper does not count as another word.
  RecordingSink sink;
  EXPECT_TRUE(Noun(words(255), u"", u"x").Validate(&sink));
  EXPECT_FALSE(Noun(words(256), u"", u"x").Validate(&sink));
  EXPECT_EQ(sink.reports, (std::vector<Report>{{8, 6, 0, ""}}));
}

TEST(UDEntryRecord, ValidationCachesOnlyAValidResult) {
  UDEntryInOSS_EX record = Noun(u"cat", u"cats", u"");
  RecordingSink sink;
  EXPECT_FALSE(record.Validate(&sink));
  EXPECT_FALSE(record.Validate(&sink));
  EXPECT_EQ(sink.reports.size(), 2u) << "an invalid record is checked again";
  record.TextA = u"gato";
  // Assigning to a field does not by itself drop a cached answer. Code that edits a record after a
  // successful validation must make this call, or the old verdict stands, as the last lines show.
  record.FieldsChanged(false);
  EXPECT_TRUE(record.Validate(&sink));
  record.TextA = u"";  // no FieldsChanged: the cached answer stands
  EXPECT_TRUE(record.Validate(&sink));
}

}  // namespace
