// The sentence-end search through the real English stages: where the finder ends sentences,
// what the start position's line start changes, and markup text without paragraph rules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "support/PipelineSpies.h"
#include "translator/EOSDetector.h"
#include "translator/EOSDetectorSGML.h"
#include "translator/SGMLMarkupStageFactory.h"

namespace {

using Items = std::vector<std::pair<int, std::u16string>>;

// Each literal becomes one source token, even when it holds several words, so a test decides where
// the token boundaries fall.
Items Texts(std::initializer_list<const char16_t*> texts) {
  Items items;
  for (const char16_t* text : texts) items.emplace_back(TokenKind::Word, text);
  return items;
}

// A new source is built for each call, so one item list can serve several searches from different
// start counts.
std::u16string Find(const Items& items, uint32_t startCount) {
  CallLog log;
  ListSource source("source", &log, items);
  std::u16string out;
  FindNextSentenceEnd(out, &source, startCount, DecorePrefs{});
  return out;
}

std::u16string FindInSGML(const Items& items, uint32_t startCount) {
  CallLog log;
  ListSource source("source", &log, items);
  SGMLMarkupStageFactory markup;
  std::u16string out;
  FindNextSentenceEndSGML(out, &source, DecorePrefs{}, "", startCount, markup);
  return out;
}

TEST(SentenceEndSearch, TheFinderEndsSentencesInPlainText) {
  const Items text = Texts({u"Hello world.", u" Bye now.", u"\n"});
  // The tokens are 12, 9 and 1 characters long. Start 12 is exactly the second token; start 5
  // falls inside the first, which is then skipped whole; start 30 is past all 22 characters, so
  // nothing is found.
  EXPECT_EQ(Find(text, 0), u"Hello world.");
  EXPECT_EQ(Find(text, 12), u" Bye now.");
  EXPECT_EQ(Find(text, 5), u" Bye now.") << "inside the first source token";
  EXPECT_EQ(Find(text, 30), u"");
}

TEST(SentenceEndSearch, AShortLineEndsOnlyWhenTheTextStartsAtALineStart) {
  // Both prefixes are 4 characters long and are skipped. Only their last character differs, and it
  // decides whether "Introduction" stands at a line start.
  EXPECT_EQ(Find(Texts({u"abc\n", u"Introduction\nThe cat sat on the mat.\n"}), 4),
            u"Introduction");
  EXPECT_EQ(Find(Texts({u"abc ", u"Introduction\nThe cat sat on the mat.\n"}), 4),
            u"Introduction\nThe cat sat on the mat.");
}

TEST(SentenceEndSearch, MarkupTextHasNoParagraphRules) {
  const Items text = Texts({u"Title\n\nBody text here.\n"});
  EXPECT_EQ(Find(text, 0), u"Title");
  // With the same text, the blank line after the title ends a sentence in the plain search but not
  // here.
  EXPECT_EQ(FindInSGML(text, 0), u"Title\n\nBody text here.");
}

}  // namespace
