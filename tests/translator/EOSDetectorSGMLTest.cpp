// The sentence-end search over markup text: markup stages at their hooks, the scheme read at
// the start of each run, and the source form of markup-made tokens in the grabbed text.
#include "translator/EOSDetectorSGML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PassThroughMarkupStages.h"
#include "core/pipeline/TokenKind.h"

namespace {

using Items = std::vector<std::pair<int, std::u16string>>;

// Two sentences of 13 characters in all, with end tokens that have no text. The start counts
// further down refer to these offsets: "A" is 0, "&amp;" 1 to 5, "B" 6, the period 7, the blank 8
// and "Next" 9 to 12.
Items Sentences() {
  return {{TokenKind::Word, u"A"},       {TokenKind::Word, u"&amp;"}, {TokenKind::Word, u"B"},
          {TokenKind::Period, u"."},     {TokenKind::EndOfSentence, u""},
          {TokenKind::Space, u" "},      {TokenKind::Word, u"Next"},
          {TokenKind::EndOfSentence, u""}};
}

// The log lines of the stages' SetProducer calls, in order.
std::vector<std::string> ProducerSettings(const CallLog& log) {
  std::vector<std::string> stages;
  for (const std::string& line : log) {
    // Lines without this suffix, such as those of ReadScheme, are dropped; for the others the part
    // before the dot is the stage name.
    const auto dot = line.find(".SetProducer");
    if (dot != std::string::npos) stages.push_back(line.substr(0, dot));
  }
  return stages;
}

TEST(EOSDetectorSGML, MarkupStagesStandAtTheirHooksInOrder) {
  CallLog log;
  ListSource source("source", &log, Sentences());
  PassThroughMarkupFactory factory(&log);
  EOSDetectorSGML detector(&source, DecorePrefs{}, "builtin://HTMLMarkup", /*atLineStart=*/false,
                           factory);
  // The factory has been called by the time the constructor returns, and it was handed the
  // detector's own text store. Sharing that store is what lets the grabber find the texts of
  // tokens that markup stages make.
  EXPECT_EQ(factory.lastTexts, detector.GetTokenTextStore());
  ASSERT_NE(factory.lastReferenceComponents, nullptr);
  ASSERT_NE(factory.lastNoTranslateComponents, nullptr);
  // References and no-translate runs are recorded in two separate databases, so they must not be
  // the same object.
  EXPECT_NE(factory.lastReferenceComponents, factory.lastNoTranslateComponents);

  // The run has to come before the checks below, since they read the wiring and the log lines it
  // leaves behind.
  EXPECT_EQ(detector.NextSentenceText(), u"A&amp;B.");
  EXPECT_EQ(ProducerSettings(log),
            (std::vector<std::string>{"SGMLTokenizer", "HTMLRefSubstituter",
                                      "HTMLNoTranslateFilter", "NoTranslateFilter",
                                      "HTMLSentenceEnder"}));
  // Each markup stage is fed by the stage before it; the English stages frame them.
  PassThroughMarkupStages& markup = *factory.lastStages;
  // Both helpers yield a Producer pointer, so every expectation below compares pointers of one
  // base type.
  auto fedBy = [](Filter& stage) { return stage.GetProducer(); };
  auto producer = [](Filter& stage) { return static_cast<Producer*>(&stage); };
  // Two markup stages stand between the source and the English tokenizer, so markup and references
  // are handled before the text is cut into words. The other three stand between the measure unit
  // splitter and the sentence end finder. Moving a stage to another hook breaks one of these
  // links.
  EXPECT_EQ(fedBy(markup.SGMLTokenizer()), &source);
  EXPECT_EQ(fedBy(markup.HTMLRefSubstituter()), producer(markup.SGMLTokenizer()));
  EXPECT_EQ(fedBy(*detector.GetTokenizer()), producer(markup.HTMLRefSubstituter()));
  EXPECT_EQ(fedBy(markup.HTMLNoTranslateFilter()), producer(*detector.GetMeasureUnitSplitter()));
  EXPECT_EQ(fedBy(markup.NoTranslateFilter()), producer(markup.HTMLNoTranslateFilter()));
  EXPECT_EQ(fedBy(markup.HTMLSentenceEnder()), producer(markup.NoTranslateFilter()));
  EXPECT_EQ(fedBy(*detector.GetSentenceEndFinder()), producer(markup.HTMLSentenceEnder()));
  // One run reads the scheme one time; building the detector adds no read of its own.
  EXPECT_EQ(std::count(log.begin(), log.end(), "ReadScheme builtin://HTMLMarkup"), 1);
}

TEST(EOSDetectorSGML, TheSchemeIsReadAtTheStartOfEveryRunUnlessThereIsNone) {
  CallLog log;
  ListSource source("source", &log, Sentences());
  PassThroughMarkupFactory factory(&log);
  EOSDetectorSGML detector(&source, DecorePrefs{}, "my.scheme", /*atLineStart=*/false, factory);
  EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                           [](const std::string& line) { return line.starts_with("ReadScheme"); }))
      << "nothing is read before the run";
  // Each call is a run of its own, so two calls on the same detector log two reads.
  detector.NextSentenceText();
  detector.NextSentenceText();
  EXPECT_EQ(std::count(log.begin(), log.end(), "ReadScheme my.scheme"), 2);

  // The second detector gets its own log, since the reads logged by the first would make the
  // none_of check below fail.
  CallLog quiet;
  ListSource other("source", &quiet, Sentences());
  PassThroughMarkupFactory noScheme(&quiet);
  EOSDetectorSGML plain(&other, DecorePrefs{}, "", /*atLineStart=*/false, noScheme);
  EXPECT_EQ(plain.NextSentenceText(), u"A&amp;B.");
  EXPECT_TRUE(std::none_of(quiet.begin(), quiet.end(),
                           [](const std::string& line) { return line.starts_with("ReadScheme"); }));
}

TEST(EOSDetectorSGML, ReferenceAndNoTranslateComponentsGiveBackTheSourceForm) {
  CallLog log;
  // "&amp;" decoded to "&" by a markup stage (serial 2), a no-translate run (serial 3).
  ListSource source("source", &log,
                    {{TokenKind::Word, u"A"}, {TokenKind::Word, u"&"},
                     {TokenKind::NoTranslate, u""}, {TokenKind::EndOfSentence, u""}});
  PassThroughMarkupFactory factory(&log);
  EOSDetectorSGML detector(&source, DecorePrefs{}, "", /*atLineStart=*/false, factory);
  TokenTextStore* texts = detector.GetTokenTextStore();
  // A token id holds the serial above the low eight bits and the kind within them. Serials from
  // 200 up keep clear of the ones given to the four source tokens, so these texts cannot overwrite
  // theirs.
  const TokenId reference = 200u << 8 | TokenKind::Word;
  const TokenId startTag = 201u << 8 | 69;
  const TokenId inner = 202u << 8 | TokenKind::Word;
  texts->SetText(reference, u"&amp;", 5);
  texts->SetText(startTag, u"<code>", 6);
  texts->SetText(inner, u"x=1", 3);
  // The keys carry a serial and no kind, yet they have to match source tokens that do have a kind:
  // the lookup goes by serial alone.
  factory.lastReferenceComponents->SetComponents(2u << 8, {reference});
  factory.lastNoTranslateComponents->SetComponents(3u << 8, {startTag, inner});

  // Serial 1 gives "A". Serial 2 has the text "&" but is replaced by its component "&amp;", and
  // serial 3, which has no text, becomes "<code>" followed by "x=1".
  EXPECT_EQ(detector.NextSentenceText(), u"A&amp;<code>x=1");
}

TEST(FindNextSentenceEndMarkup, HTMLReadsTheBuiltInSchemeAndSGMLTheCallers) {
  struct Case {
    bool html;
    uint32_t startCount;
    std::u16string expected;
    const char* read;
  };
  // A count of 3 ends inside "&amp;", so 6 characters are skipped and "B." is left. A count of 8
  // uses up "A&amp;B." exactly, which leaves the first end token at the front; it is passed over
  // and the grab runs to the second one. A count of 100 exceeds the 13 characters there are.
  const Case cases[] = {
      {true, 0, u"A&amp;B.", "ReadScheme builtin://HTMLMarkup"},
      {true, 3, u"B.", "ReadScheme builtin://HTMLMarkup"},  // inside "&amp;": skipped whole
      {false, 1, u"&amp;B.", "ReadScheme file.scheme"},
      {false, 8, u" Next", "ReadScheme file.scheme"},  // a leading end token ends nothing
      {false, 100, u"", nullptr},  // beyond the end: no chain is built
  };
  for (const Case& c : cases) {
    CallLog log;
    ListSource source("source", &log, Sentences());
    PassThroughMarkupFactory factory(&log);
    // The old content shows that the result is replaced, even in the row where nothing is found.
    std::u16string out = u"stale";
    if (c.html) {
      // The HTML variant is given a scheme name too, but the log must show the built-in one.
      FindNextSentenceEndHTML(out, &source, DecorePrefs{}, "ignored.scheme", c.startCount,
                              factory);
    } else {
      FindNextSentenceEndSGML(out, &source, DecorePrefs{}, "file.scheme", c.startCount, factory);
    }
    EXPECT_EQ(out, c.expected) << c.startCount;
    const bool read = std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return line.starts_with("ReadScheme");
    });
    // This catches a read where none is expected; the count below then checks that the right
    // scheme was read, and just once.
    EXPECT_EQ(read, c.read != nullptr) << c.startCount;
    if (c.read != nullptr) {
      EXPECT_EQ(std::count(log.begin(), log.end(), c.read), 1);
    }
  }
}

}  // namespace
