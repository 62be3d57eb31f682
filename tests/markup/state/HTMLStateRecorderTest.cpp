// The stage that records each sentence's markup: every token passes unchanged, and markup that
// must not reach the output again is left out of the record.
#include "markup/state/HTMLStateRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "markup/state/MarkupStateTracker.h"
#include "tests/support/MarkupStateHarness.h"
#include "tests/support/PipelineSpies.h"
#include "tests/support/TokenStreamDump.h"

namespace {

TEST(HTMLStateRecorderTest, PassesEveryTokenOnAndRecordsAllButLocaleMetaAndDontCopyTags) {
  MarkupTokenMaker make;
  MarkupTagRecord hidden;
  hidden.flags.dontCopy = true;
  make.Tags().AddTagRecord(u"XHIDDEN", hidden);

  struct Item {
    int kind;
    std::u16string text;
    bool recorded;
  };
  const Item items[] = {
      // The output names its own character set in the declaration it keeps.
      {MarkupTokenKind::StartTag,
       u"<meta http-equiv=\"Content-Type\" content=\"text/html; Charset=utf-8\">", true},
      {MarkupTokenKind::StartTag, u"<meta charset=utf-8>", true},
      {MarkupTokenKind::StartTag, u"<META NAME=\"MS.LOCALE\" CONTENT=\"EN-US\">", false},
      {MarkupTokenKind::StartTag, u"<meta name=author content=someone>", true},
      // Only a start-tag token of META is left out for its locale.
      {MarkupTokenKind::CharRef, u"<meta name=ms.locale>", true},
      {MarkupTokenKind::StartTag, u"<xhidden>", false},
      {TokenKind::Word, u"words", true},
      {MarkupTokenKind::EndTag, u"</XHidden>", false},
      {MarkupTokenKind::StartTag, u"<b>", true},
  };
  std::vector<std::pair<int, std::u16string>> upstream;
  for (const Item& item : items) upstream.emplace_back(item.kind, item.text);
  CallLog log;
  ListSource source("source", &log, upstream);
  source.SetTokenIdAllocator(&make.Allocator());
  source.SetTokenTextStore(&make.Store());
  MarkupStateTracker tracker(&make.Tags(), &make.Store(), &make.Allocator());
  HTMLStateRecorder recorder(&source, &make.Tags(), &make.Allocator(), &make.Store(), &tracker);

  const std::vector<TokenId> passed = PullUntilEnd(recorder);
  ASSERT_EQ(passed.size(), std::size(items));
  for (std::size_t k = 0; k < passed.size(); ++k) {
    SCOPED_TRACE(make.TextOf(passed[k]));
    EXPECT_EQ(GetTokenKind(passed[k]), items[k].kind);
    EXPECT_EQ(tracker.FindElement(passed[k]) != nullptr, items[k].recorded);
  }
}

TEST(HTMLStateRecorderTest, ContainsNoCaseUpperCasesBothSides) {
  EXPECT_TRUE(ContainsNoCase(u"content=\"text/html; charset=x\"", u"CHARSET"));
  EXPECT_TRUE(ContainsNoCase(u"NAME=MS.LOCALE", u"ms.locale"));
  EXPECT_TRUE(ContainsNoCase(u"caf\u00E9", u"\u00C9"));
  EXPECT_FALSE(ContainsNoCase(u"chars et", u"charset"));
}

}  // namespace
