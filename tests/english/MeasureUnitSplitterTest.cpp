// Splitting numbers written together with measure units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "english/MeasureUnitSplitter.h"
#include "english/TokenizerHarness.h"
#include "platform/CodePage.h"
#include "support/PipelineSpies.h"
#include "support/TokenStreamDump.h"

namespace {

// Upstream tokens straight into the splitter.
std::string SplitToDump(const UpstreamItems& items) {
  CallLog log;
  TokenIdAllocator allocator;
  TokenTextStore store;
  ListSource source("source", &log, items);
  // The source and the splitter must share one allocator and one store. The splitter looks up the
  // text of each upstream token in the store, and the dump afterwards reads passed-on and newly
  // made tokens from that same store.
  source.SetTokenIdAllocator(&allocator);
  source.SetTokenTextStore(&store);
  MeasureUnitSplitter splitter(&source, &allocator, &store);
  return DumpTokens(PullUntilEnd(splitter), store);
}

// Text through the tokenizer stage and the splitter behind it.
std::string TokenizeAndSplitToDump(const std::u16string& text) {
  TokenizerHarness<> harness({{TokenKind::Word, text}});
  // The harness is declared before the splitter and so outlives it, which matters because the
  // splitter works on the harness's tokenizer, allocator and store.
  MeasureUnitSplitter splitter(&harness.tokenizer(), &harness.allocator(), &harness.store());
  return DumpTokens(PullUntilEnd(splitter), harness.store());
}

TEST(MeasureUnitSplitterTest, EveryUnitSplitsOffATenWrittenBeforeIt) {
  const std::vector<std::u16string> units = {
      u"mm", u"cm", u"km", u"in", u"ft", u"oz", u"lb", u"lbs", u"grm", u"kg", u"rpm", u"mph",
      u"Kb", u"KB", u"Mb", u"MB", u"Gb", u"GB", u"Tb",  u"TB",  u"pw", u"pc",  u"bn"};
  // The equal size makes the list below complete: a unit added to the set but not to these 23
  // fails here, while a unit dropped from the set also fails in the loop.
  EXPECT_EQ(MeasureUnitSet().size(), units.size());
  for (const std::u16string& unit : units)
    EXPECT_EQ(TokenizeAndSplitToDump(u"10" + unit + u" x"),
              "Number:10|Word:" + platform::Utf16ToUtf8(unit) + "|Space: |Word:x");
}

TEST(MeasureUnitSplitterTest, OnlyNumberPrefixesBeforeListedUnitsSplit) {
  struct Case {
    std::u16string text;
    std::string expected;
  };
  // The whole rest after the number must be a listed unit, compared with case: "KB" and "Kb"
  // split, "kb" does not, and "12kgs" stays whole although "kg" is listed. The prefix may hold
  // several periods, as in "1.2.3mm", but needs a digit, so "...kg" stays a Word.
  const std::vector<Case> cases = {
      {u"12mph", "Number:12|Word:mph"},
      {u"3.5kg", "Number:3.5|Word:kg"},
      {u"100KB", "Number:100|Word:KB"},
      {u"100Kb", "Number:100|Word:Kb"},
      {u"1.2.3mm", "Number:1.2.3|Word:mm"},
      {u"100kb", "Word:100kb"},
      {u"12th", "Word:12th"},
      {u"...kg", "Word:...kg"},
      {u"kg", "Word:kg"},
      {u"123", "Word:123"},
      {u"12kgs", "Word:12kgs"},
      // a clock time, not picometres: sentence preparation splits the time suffix
      {u"3pm", "Word:3pm"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitToDump({{TokenKind::Word, c.text}}), c.expected)
        << platform::Utf16ToUtf8(c.text);
}

TEST(MeasureUnitSplitterTest, OtherKindsPassUnchangedInOrder) {
  // The first item has a text that would split as a Word, yet its kind is Number, so it comes out
  // untouched. The kind decides before the text does.
  EXPECT_EQ(SplitToDump({{TokenKind::Number, u"12mph"},
                         {TokenKind::Word, u"5km"},
                         {TokenKind::EndOfSentence, u""},
                         {TokenKind::Word, u"ok"}}),
            "Number:12mph|Number:5|Word:km|EndOfSentence:|Word:ok");
}

}  // namespace
