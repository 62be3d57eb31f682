// Recording the markup of a document: open elements, end tags, attached markup and the
// translation context.
#include "markup/state/MarkupStateTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MarkupStateHarness.h"

namespace {

class MarkupStateTrackerTest : public testing::Test {
 protected:
  TokenId Add(TokenId token) {
    tracker_.AddToken(token);
    return token;
  }
  TokenId AddTag(const std::u16string& text) { return Add(make_.Tag(text)); }
  TokenId AddWord(const std::u16string& text) { return Add(make_.Word(text)); }

  std::string OpenBefore(TokenId token) {
    std::vector<TokenId> open;
    if (!tracker_.OpenTagsBefore(token, open)) return "not recorded";
    return make_.Texts(open);
  }
  std::string Attached(TokenId token) {
    std::vector<TokenId> chain;
    tracker_.AttachedChain(token, chain);
    return make_.Texts(chain);
  }
  std::string Context() {
    std::vector<std::u16string> strings;
    tracker_.OpenTagStrings(strings);
    return BracketedStrings(strings);
  }

  MarkupTokenMaker make_;
  MarkupStateTracker tracker_{&make_.Tags(), &make_.Store(), &make_.Allocator()};
};

TEST_F(MarkupStateTrackerTest, AnEndTagClosesItsElementAndLeavesTheOnesThatMayContainItOpen) {
  const TokenId b = AddTag(u"<b>");
  const TokenId i = AddTag(u"<i>");
  const TokenId inside = AddWord(u"both");
  const TokenId endB = AddTag(u"</b>");
  const TokenId after = AddWord(u"italic");

  EXPECT_EQ(OpenBefore(inside), "<b>|<i>");
  TokenId end = 0;
  ASSERT_TRUE(tracker_.FindEndTag(b, end));
  EXPECT_EQ(end, endB);
  EXPECT_FALSE(tracker_.FindEndTag(i, end));
  // I may contain B, so I stays open and current; the word after it still sits under B's
  // element, and only the end-tag map tells that B is closed.
  ASSERT_NE(tracker_.CurrentElement(), nullptr);
  EXPECT_EQ(tracker_.CurrentElement()->token, i);
  EXPECT_EQ(OpenBefore(after), "<b>|<i>");
  std::vector<TokenId> open;
  tracker_.OpenTagsBefore(after, open);
  open.push_back(endB);
  tracker_.RemoveClosedPairs(open);
  EXPECT_EQ(make_.Texts(open), "<i>");
}

TEST_F(MarkupStateTrackerTest, AnEndTagThatClosesAnElementAlsoClosesTheOnesThatMayNotContainIt) {
  AddTag(u"<p>");
  AddTag(u"<b>");
  AddWord(u"bold");
  AddTag(u"</p>");
  EXPECT_EQ(tracker_.CurrentElement(), nullptr);
  EXPECT_EQ(OpenBefore(AddWord(u"after")), "");
}

TEST_F(MarkupStateTrackerTest, StrayEndTagsAreNotRecorded) {
  struct Case {
    const char* name;
    std::vector<std::u16string> before;
    std::u16string endTag;
    std::string open;
  };
  const Case cases[] = {
      {"nothing open", {u"<p>", u"text", u"</p>"}, u"</b>", ""},
      {"a cell end met in a row first", {u"<table>", u"<tr>"}, u"</td>", "<table>|<tr>"},
      {"a list item end met in a list first", {u"<ul>"}, u"</li>", "<ul>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkupTokenMaker make;
    MarkupStateTracker tracker(&make.Tags(), &make.Store(), &make.Allocator());
    for (const std::u16string& text : c.before)
      tracker.AddToken(text.starts_with(u"<") ? make.Tag(text) : make.Word(text));
    const TokenId stray = make.Tag(c.endTag);
    tracker.AddToken(stray);
    EXPECT_EQ(tracker.FindElement(stray), nullptr);
    const TokenId word = make.Word(u"x");
    tracker.AddToken(word);
    std::vector<TokenId> open;
    ASSERT_TRUE(tracker.OpenTagsBefore(word, open));
    EXPECT_EQ(make.Texts(open), c.open);
  }
}

TEST_F(MarkupStateTrackerTest, EndTagsThatCloseAClosedElementAgainChangeNothing) {
  const TokenId b = AddTag(u"<b>");
  const TokenId i = AddTag(u"<i>");
  AddWord(u"x");
  const TokenId first = AddTag(u"</b>");
  // B is closed but stays an ancestor of the open I, so each further end tag finds it again.
  for (int k = 0; k < 3; ++k) EXPECT_NE(tracker_.FindElement(AddTag(u"</B>")), nullptr);
  TokenId end = 0;
  ASSERT_TRUE(tracker_.FindEndTag(b, end));
  EXPECT_EQ(end, first);
  EXPECT_EQ(tracker_.CurrentElement()->token, i);
  EXPECT_EQ(OpenBefore(AddWord(u"y")), "<b>|<i>");
}

TEST_F(MarkupStateTrackerTest, AStartTagClosedAfterAnEarlierWalkPassedItAttachesItsEndTag) {
  AddWord(u"one");
  AddTag(u"<b>");
  AddTag(u"<i>");
  AddTag(u"</b>");  // I stays open, with no end tag yet
  AddTag(u"</i>");
  EXPECT_EQ(Attached(AddWord(u"w")), "<b>|<i>|</b>|</i>");
}

TEST_F(MarkupStateTrackerTest, AStartTagClosesTheOpenElementsThatMayNotContainIt) {
  AddTag(u"<p>");
  AddWord(u"one");
  const TokenId second = AddTag(u"<P class=x>");
  const TokenId two = AddWord(u"two");
  EXPECT_EQ(OpenBefore(two), "<P class=x>");
  EXPECT_EQ(OpenBefore(second), "");

  // An empty element is current until a start tag arrives, which it may not contain.
  const TokenId br = AddTag(u"<br>");
  const TokenId three = AddWord(u"three");
  EXPECT_EQ(OpenBefore(three), "<P class=x>|<br>");
  EXPECT_EQ(tracker_.CurrentElement()->token, br);
  const TokenId b = AddTag(u"<b>");
  EXPECT_EQ(OpenBefore(AddWord(u"four")), "<P class=x>|<b>");
  EXPECT_EQ(OpenBefore(b), "<P class=x>");
}

TEST_F(MarkupStateTrackerTest, MarkupAfterTheLastTextIsAttachedToTheNextToken) {
  AddTag(u"<p>");
  AddWord(u"one");
  AddTag(u"<img src=a>");
  AddTag(u"<b>");
  AddTag(u"</b>");
  Add(make_.Space());
  // Only blanks follow the closed pair: the run of markup waits for the next non-blank token,
  // here the end of the sentence, and forms a chain in document order.
  const TokenId end = Add(make_.EndOfSentence());
  EXPECT_EQ(Attached(end), "<img src=a>|<b>|</b>");
  const TokenId next = AddWord(u"two");
  EXPECT_EQ(Attached(next), "");
  std::vector<TokenId> chain;
  EXPECT_FALSE(tracker_.AttachedChain(make_.Word(u"never recorded"), chain));
}

TEST_F(MarkupStateTrackerTest, MarkupBeforeTextStaysUnattached) {
  AddTag(u"<p>");
  AddTag(u"<b>");
  const TokenId word = AddWord(u"bold");
  AddTag(u"</b>");
  AddTag(u"</p>");
  const TokenId after = AddWord(u"after");
  EXPECT_EQ(Attached(word), "");
  EXPECT_EQ(Attached(after), "");
}

TEST_F(MarkupStateTrackerTest, TokensBeforeGoBackToThePreviousSentenceEnd) {
  AddWord(u"zero");
  Add(make_.EndOfSentence());
  const TokenId p = AddTag(u"<p>");
  AddWord(u"one");
  const TokenId end = Add(make_.EndOfSentence());
  EXPECT_EQ(make_.Texts(tracker_.TokensBefore(end)), "<p>|one");
  EXPECT_EQ(make_.Texts(tracker_.TokensBefore(p)), "");
  EXPECT_TRUE(tracker_.TokensBefore(make_.Word(u"unknown")).empty());
}

TEST_F(MarkupStateTrackerTest, SourceTokensBeforeKeepEndTagsThatClosedNothing) {
  Add(make_.EndOfSentence());
  AddTag(u"<p>");
  AddWord(u"one");
  AddTag(u"<table>");  // P may not contain it: P is closed here
  AddTag(u"</p>");     // closes nothing, so the element list drops it
  AddTag(u"</i>");
  const TokenId end = Add(make_.EndOfSentence());
  EXPECT_EQ(make_.Texts(tracker_.TokensBefore(end)), "<p>|one|<table>");
  EXPECT_EQ(make_.Texts(tracker_.SourceTokensBefore(end)), "<p>|one|<table>|</p>|</i>");
  EXPECT_TRUE(tracker_.SourceTokensBefore(make_.Word(u"unknown")).empty());
}

TEST_F(MarkupStateTrackerTest, OpenTagTokensEndWithAnEmptyWordOnlyWhenNothingIsPending) {
  std::vector<TokenId> open;
  tracker_.OpenTagTokens(open);
  EXPECT_TRUE(open.empty());

  AddTag(u"<p>");
  AddWord(u"text");
  tracker_.OpenTagTokens(open);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(make_.Texts(open), "<p>|");
  EXPECT_EQ(GetTokenKind(open[1]), TokenKind::Word);

  // The closed pair after the text waits for the next token.
  AddTag(u"<b>");
  AddTag(u"</b>");
  tracker_.OpenTagTokens(open);
  EXPECT_EQ(make_.Texts(open), "<p>");
}

TEST_F(MarkupStateTrackerTest, TheContextOfADocumentSeedsAnotherTrackerThatExportsItAgain) {
  struct Case {
    const char* name;
    std::vector<std::u16string> context;
    std::string exported;
  };
  const Case cases[] = {
      {"open tags and no pending markup", {u"<p>", u"<b>", u""}, "[<p>][<b>][]"},
      {"a start tag and its end tag", {u"<p>", u"</p>"}, ""},
      {"white space trimmed, other text skipped", {u" <div>\n", u"plain", u"<i>", u""},
       "[<div>][<i>][]"},
      {"an empty element stays current", {u"<p>", u"<br>", u""}, "[<p>][<br>][]"},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tracker_.SetInitialContext(c.context);
    EXPECT_EQ(Context(), c.exported);
    // The export seeds a fresh tracker to the same state.
    std::vector<std::u16string> exported;
    tracker_.OpenTagStrings(exported);
    MarkupTokenMaker make;
    MarkupStateTracker again(&make.Tags(), &make.Store(), &make.Allocator());
    again.SetInitialContext(exported);
    std::vector<std::u16string> second;
    again.OpenTagStrings(second);
    EXPECT_EQ(second, exported);
  }
}

TEST_F(MarkupStateTrackerTest, ASeededContextIsClosedByTheTextThatFollows) {
  tracker_.SetInitialContext({u"<body>", u"<p>", u""});
  AddWord(u"end");
  AddTag(u"</p>");
  const TokenId word = AddWord(u"after");
  EXPECT_EQ(OpenBefore(word), "<body>");
  EXPECT_EQ(Context(), "[<body>][]");
}

TEST_F(MarkupStateTrackerTest, AnElementWithoutTextIsAttachedWholeToWhatFollowsIt) {
  // Nothing in the first paragraph is text, so when the second one closes it, the first one's
  // markup goes in front of the second start tag, in document order.
  AddTag(u"<p>");
  std::string expected = "<p>";
  for (int k = 0; k < 500; ++k) {
    AddTag(u"<b>");
    AddTag(u"</b>");
    expected += "|<b>|</b>";
  }
  const TokenId second = AddTag(u"<p>");
  EXPECT_EQ(Attached(second), expected);
  EXPECT_EQ(OpenBefore(AddWord(u"x")), "<p>");
}

}  // namespace
