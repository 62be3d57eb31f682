// Finding the next sentence end of a text with the sentence-end side chain.
#include "translator/EOSDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/TokenKind.h"
#include "support/PipelineSpies.h"
#include "translator/CoreTranslator.h"

namespace {

using Items = std::vector<std::pair<int, std::u16string>>;

// Two sentences whose ends the source marks itself; the end token has a text that must never
// be grabbed.
Items TwoSentences() {
  // The skip counts below refer to these offsets: "Hello" 0 to 4, blank 5, "world" 6 to 10, period
  // 11, first end 12 to 16, blank 17, "Bye" 18 to 20, period 21, second end 22 to 26. That makes
  // 27 characters, since the texts of the end tokens count as well.
  return {{TokenKind::Word, u"Hello"},        {TokenKind::Space, u" "},
          {TokenKind::Word, u"world"},        {TokenKind::Period, u"."},
          {TokenKind::EndOfSentence, u"<end>"}, {TokenKind::Space, u" "},
          {TokenKind::Word, u"Bye"},          {TokenKind::Period, u"."},
          {TokenKind::EndOfSentence, u"<end>"}};
}

// Each call builds a new source, so no case depends on how far another one read. The output starts
// out non-empty to show that it is replaced and not appended to.
std::u16string FindFrom(const Items& items, uint32_t startCount) {
  CallLog log;
  ListSource source("source", &log, items);
  std::u16string out = u"stale";
  FindNextSentenceEnd(out, &source, startCount, DecorePrefs{});
  return out;
}

TEST(FindNextSentenceEnd, SkipsWholeTokensAndGrabsOneSentenceWithoutItsEnd) {
  struct Case {
    uint32_t startCount;
    std::u16string expected;
  };
  // Skipping takes whole tokens until their lengths add up to at least the count. For 12 that is 5
  // + 1 + 5 + 1, so the first end token comes next and is grabbed as ordinary text up to the
  // second end. For 13 one more token is needed, which brings the sum to 17 and leaves " Bye.".
  const Case cases[] = {
      {0, u"Hello world."},
      {5, u" world."},     // exactly the first token
      {3, u" world."},     // inside "Hello": the whole token is skipped
      {6, u"world."},
      {12, u"<end> Bye."},  // an end token first ends nothing: the finder ignores it
      {13, u" Bye."},      // inside the end token: it is skipped whole
      {18, u"Bye."},
      {19, u"."},
      {22, u"<end>"},
      {27, u""},           // the whole source
      {1000, u""},         // beyond the end of the source
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindFrom(TwoSentences(), c.startCount), c.expected) << c.startCount;
  }
}

// The cancel token ends the grab without adding its own text "x", and the word behind it is not
// grabbed.
TEST(FindNextSentenceEnd, AUserCancellationEndsTheGrabLikeASentenceEnd) {
  EXPECT_EQ(FindFrom({{TokenKind::Word, u"Stop"}, {TokenKind::Space, u" "},
                      {TokenKind::UserCancel, u"x"}, {TokenKind::Word, u"never"}},
                     0),
            u"Stop ");
}

// Both with and without characters to skip, the old text in the output has to be cleared.
TEST(FindNextSentenceEnd, AnEmptySourceGivesAnEmptyText) {
  EXPECT_EQ(FindFrom({}, 0), u"");
  EXPECT_EQ(FindFrom({}, 4), u"");
}

TEST(SkipSourceCharacters, TracksWhetherTheSkippedTextEndsAtALineStart) {
  struct Case {
    const char* what;
    std::vector<std::u16string> texts;
    uint32_t count;
    bool atLineStart;
  };
  // The flag starts out set, is set by a line feed, survives blanks and tabs and is cleared by
  // other text. It follows the whole tokens skipped, not the count: in the row with a count of 1
  // the token is "\nx", so the "x" is skipped as well and clears it.
  const Case cases[] = {
      {"a line feed followed by blanks only", {u"Title", u"\n", u"  \t"}, 9, true},
      {"a line feed as the last character", {u"Title", u"\n"}, 6, true},
      {"ending in a word", {u"Title", u"\n", u"Then"}, 10, false},
      {"a line feed inside the last token", {u"a\n "}, 3, true},
      {"a word after the line feed in one token", {u"\nx"}, 1, false},
      {"blanks only never clear the flag", {u"   "}, 2, true},
  };
  for (const Case& c : cases) {
    Items items;
    for (const std::u16string& text : c.texts) items.emplace_back(TokenKind::Word, text);
    CallLog log;
    ListSource source("source", &log, items);
    // No chain wires the source here, so the test has to supply the allocator and the text store
    // before the first pull.
    TokenIdAllocator ids;
    TokenTextStore texts;
    source.SetTokenIdAllocator(&ids);
    source.SetTokenTextStore(&texts);
    SkippedSource skipped = SkipSourceCharacters(source, texts, c.count, /*trackLineStart=*/true);
    EXPECT_FALSE(skipped.reachedEnd) << c.what;
    EXPECT_EQ(skipped.atLineStart, c.atLineStart) << c.what;
    // Every count falls within the last token of its row, so each token is pulled once and no
    // further pull is made to look for the end.
    EXPECT_EQ(source.pulls, static_cast<int>(c.texts.size())) << c.what;
  }
}

TEST(SkipSourceCharacters, WithoutTrackingTheFlagIsClearAndTheEndIsReported) {
  CallLog log;
  ListSource source("source", &log, {{TokenKind::Newline, u"\n"}, {TokenKind::Word, u"ab"}});
  TokenIdAllocator ids;
  TokenTextStore texts;
  source.SetTokenIdAllocator(&ids);
  source.SetTokenTextStore(&texts);
  // This skips just the newline token. Its text does end at a line start, but with tracking off
  // the flag stays false.
  EXPECT_FALSE(SkipSourceCharacters(source, texts, 1, /*trackLineStart=*/false).atLineStart);
  // The same source continues with "ab", whose 2 characters fall short of 5, so the next pull
  // meets the end. With the newline that makes three pulls.
  SkippedSource rest = SkipSourceCharacters(source, texts, 5, /*trackLineStart=*/true);
  EXPECT_TRUE(rest.reachedEnd);
  EXPECT_EQ(source.pulls, 3) << "nothing is pulled after the end";
}

// A detector whose grabber reads the components that markup stages record.
class ComponentDetector : public EOSDetector {
public:
  // The databases are filled only after construction and still take effect, so the grabber works
  // on the caller's objects. They have to stay alive for as long as the detector runs.
  ComponentDetector(Producer* source, CompoundTokenDatabase* a, CompoundTokenDatabase* b)
      : EOSDetector(source, DecorePrefs{}, /*atLineStart=*/true) {
    Grabber().SetTokenDatabaseA(a);
    Grabber().SetTokenDatabaseB(b);
  }
};

TEST(EOSDetector, ATokenMadeOfOthersContributesTheirTexts) {
  CallLog log;
  // Serials 2 and 3 stand for runs of other tokens; the tokenizer passes them on as they are.
  ListSource source("source", &log,
                    {{TokenKind::Word, u"a"}, {TokenKind::NoTranslate, u""},
                     {TokenKind::NoTranslate, u""}, {TokenKind::Space, u" "},
                     {TokenKind::Word, u"b"}, {TokenKind::EndOfSentence, u""}});
  CompoundTokenDatabase a;
  CompoundTokenDatabase b;
  ComponentDetector detector(&source, &a, &b);
  // Serials from 100 up do not collide with those the source and the chain hand out for this short
  // input.
  const TokenId ampersandPart1 = 100u << 8 | TokenKind::Word;
  const TokenId ampersandPart2 = 101u << 8 | TokenKind::Word;
  const TokenId otherPart = 102u << 8 | TokenKind::Word;
  detector.GetTokenTextStore()->SetText(ampersandPart1, u"&am", 3);
  detector.GetTokenTextStore()->SetText(ampersandPart2, u"p;", 2);
  detector.GetTokenTextStore()->SetText(otherPart, u"B!", 2);
  a.SetComponents(2u << 8, {ampersandPart1, ampersandPart2});
  // Both databases now have an entry for serial 2. The grabber has to take the one in A and leave
  // "B!" out at this place.
  b.SetComponents(2u << 8, {otherPart});  // A comes first
  b.SetComponents(3u << 8, {otherPart});

  // The pieces are "a", then "&am" and "p;" from A for serial 2, "B!" from B for serial 3, and the
  // plain blank and "b".
  EXPECT_EQ(detector.NextSentenceText(), u"a&amp;B! b");
  EXPECT_EQ(detector.NextSentenceText(), u"") << "the end of input grabs nothing";
}

TEST(EOSDetector, TheDriverIsNeverPulled) {
  CallLog log;
  ListSource source("source", &log, TwoSentences());
  EOSDetector detector(&source, DecorePrefs{}, /*atLineStart=*/true);
  EXPECT_EQ(detector.NextSentenceText(), u"Hello world.");
  // Even after a run the driver has no upstream stage: the side chain grabs its text without
  // linking the driver in.
  EXPECT_EQ(detector.GetCoreTranslator()->GetProducer(), nullptr);
  EXPECT_EQ(detector.NextSentenceText(), u" Bye.") << "each run grabs the next sentence";
}

}  // namespace
