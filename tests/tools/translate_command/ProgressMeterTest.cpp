/*
 * Checks the wording of progress reports and when they are shown. Describe turns byte counts into
 * text, while Note passes a report to the diagnostics if reporting is on.
 */
#include "tools/translate_command/ProgressMeter.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/InputFeed.h"

namespace {

// The whole picks the unit, or the count itself when no whole is known. Percentages are rounded
// down (24.7 gives 24) and stop at 100, as 70 of 50 shows.
TEST(ProgressMeter, DescribesHowFarInTheUnitOfTheWhole) {
  EXPECT_EQ(ProgressMeter::Describe(12345, 35000), "12 of 35 kB translated (35%)");
  EXPECT_EQ(ProgressMeter::Describe(1234567, 5000000), "1.2 of 5.0 MB translated (24%)");
  EXPECT_EQ(ProgressMeter::Describe(2500000, std::nullopt), "2.5 MB translated");
  EXPECT_EQ(ProgressMeter::Describe(900, std::nullopt), "1 kB translated");
  EXPECT_EQ(ProgressMeter::Describe(70, 50), "0 of 0 kB translated (100%)");
}

TEST(ProgressMeter, ReportsOnlyWhenAskedOrOnATerminal) {
  MemoryInput input("The house is big.\n");
  RecordedDiagnostics diagnostics;
  InputFeed feed(input, {}, diagnostics);
  // Both meters share one diagnostics object, so the single report expected below also shows that
  // the quiet one added nothing.
  ProgressMeter quiet(diagnostics, feed, /*forced=*/false);
  EXPECT_LT(quiet.ReportInterval(), 0.0f) << "no terminal, not asked: the engine never reports";
  quiet.Note(5);
  ProgressMeter asked(diagnostics, feed, /*forced=*/true);
  EXPECT_GT(asked.ReportInterval(), 0.0f);
  asked.Note(5);
  asked.Note(6);  // too soon after the first to be shown
  EXPECT_EQ(diagnostics.ProgressReports(), std::vector<std::string>{"0 of 0 kB translated (0%)"});
}

}  // namespace
