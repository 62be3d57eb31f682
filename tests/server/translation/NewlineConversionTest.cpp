/*
 * Checks the conversion between native line ends and the single line feed of pipeline text, in
 * both directions. A recording adjuster receives the offset changes, so the tests can compare the
 * positions as well as the text. Replacing one character by another, as with a lone carriage
 * return, moves no offset and reports nothing.
 */
#include "server/translation/NewlineConversion.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/pipeline/TextOffsetAdjuster.h"

namespace {

// Keeps every adjustment so that a test can compare them.
class RecordingAdjuster : public TextOffsetAdjuster {
public:
  void AdjustOffsets(uint32_t position, uint32_t delta, bool flag) override {
    calls.emplace_back(position, delta, flag);
  }
  std::vector<std::tuple<uint32_t, uint32_t, bool>> calls;
};

TEST(NewlineConversionTest, NativeLineEndsBecomeOneLineFeed) {
  struct Case {
    std::u16string in, out;
    size_t adjustments;
  };
  const Case cases[] = {
      {u"a\r\nb", u"a\nb", 1},  {u"a\rb", u"a\nb", 0},     {u"a\nb", u"a\nb", 0},
      {u"a\r", u"a\n", 0},      {u"\r\n\r\n", u"\n\n", 2}, {u"\r\r\n", u"\n\n", 1},
      {u"", u"", 0},
  };
  for (const Case& c : cases) {
    RecordingAdjuster adjuster;
    EXPECT_EQ(NativeToNL(c.in, adjuster), c.out);
    EXPECT_EQ(adjuster.calls.size(), c.adjustments);
  }
}

TEST(NewlineConversionTest, AdjustmentsPointJustAfterTheLineEndWritten) {
  RecordingAdjuster adjuster;
  NativeToNL(u"ab\r\ncd\r\n", adjuster);
  ASSERT_EQ(adjuster.calls.size(), 2u);
  // The delta is minus one in unsigned arithmetic. Positions count in the output: "ab" and its
  // line feed end at 3, and the second line feed ends at 6.
  EXPECT_EQ(adjuster.calls[0], std::make_tuple(3u, 0xFFFFFFFFu, false));
  EXPECT_EQ(adjuster.calls[1], std::make_tuple(6u, 0xFFFFFFFFu, false));
}

TEST(NewlineConversionTest, LineFeedsGoBackAsCarriageReturnLineFeed) {
  RecordingAdjuster adjuster;
  EXPECT_EQ(NLToNative(u"a\nbc\n", adjuster), u"a\r\nbc\r\n");
  ASSERT_EQ(adjuster.calls.size(), 2u);
  EXPECT_EQ(adjuster.calls[0], std::make_tuple(1u, 1u, true));
  // Again an output position: the carriage return put in earlier has moved the second line end
  // from 4 to 5.
  EXPECT_EQ(adjuster.calls[1], std::make_tuple(5u, 1u, true));

  std::u16string text = u"x\ny";
  NLToNativeInPlace(&text, adjuster);
  EXPECT_EQ(text, u"x\r\ny");
  NLToNativeInPlace(nullptr, adjuster);  // a null text is left alone
}

TEST(NewlineConversionTest, RoundTripOfPipelineText) {
  TextOffsetAdjuster ignore;
  const std::u16string pipeline = u"one\ntwo\n\nthree";
  EXPECT_EQ(NativeToNL(NLToNative(pipeline, ignore), ignore), pipeline);
}

}  // namespace
