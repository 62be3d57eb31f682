// Reading printed transducers and listing their paths: sections, cycles, the path guard and the
// messages for malformed lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/AttFixtures.h"
#include "tools/lexicon/AttText.h"
#include "tools/lexicon/LexiconImportError.h"
#include "tools/lexicon/PathEnumeration.h"

namespace {

Pairs Paths(const AttSection& section, EnumerationReport* report = nullptr, const ArcFilter& cut = nullptr,
            EnumerationLimits limits = EnumerationLimits()) {
  Pairs paths;
  const EnumerationReport r =
      EnumeratePaths(section, limits, cut, [&](const std::string& in, const std::string& out) { paths.emplace_back(in, out); });
  if (report != nullptr) *report = r;
  return paths;
}

TEST(AttText, SectionsArcsAndFinals) {
  const std::vector<AttSection> sections = ParseAttText(
      "0\t1\ta\tb\t0.000000\t\n1\t2\t\xCE\xB5\tc\t0.000000\t\n2\t0.000000\n--\n0\t1\t \t \n1\n", "t");
  ASSERT_EQ(sections.size(), 2u);
  ASSERT_EQ(sections[0].arcs.size(), 2u);
  EXPECT_EQ(sections[0].arcs[1].input, "");  // epsilon
  EXPECT_EQ(sections[0].arcs[1].output, "c");
  EXPECT_EQ(sections[0].finals, std::vector<uint32_t>{2});
  EXPECT_EQ(sections[1].firstLine, 5u);
  EXPECT_EQ(sections[1].arcs[0].input, " ");  // a space is a symbol, not a separator
  EXPECT_EQ(Paths(sections[0]), (Pairs{{"a", "bc"}}));
}

TEST(AttText, MalformedLinesAreNamedByLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"0\t1\ta\tb\n0\t1\ta\n", "tool output:2: an arc has 4 or 5 fields in \"0\t1\ta\""},
      {"x\t1\ta\tb\n", "tool output:1: a state number is expected in \"x\t1\ta\tb\""},
      {"0\t1\ta\tb\n\n", "tool output:2: an empty line in \"\""},
      {"0\ty\ta\tb\n", "tool output:1: the arc's target state is not a number in \"0\ty\ta\tb\""},
      {"0\t1\ta\tb\theavy\n", "tool output:1: the arc's weight is not a number in \"0\t1\ta\tb\theavy\""},
      {"3\tlight\n", "tool output:1: a final state's weight is not a number in \"3\tlight\""},
      // A huge state number would size the enumeration's arrays.
      {"0\t1\ta\tb\n4000000000\n", "tool output:2: state 4000000000 is out of range for a section of 2 lines"},
  };
  for (const auto& c : cases) {
    try {
      ParseAttText(c.text, "tool output");
      ADD_FAILURE() << c.text;
    } catch (const LexiconImportError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// A number-like sub-graph (digits looping on one state) beside two words; the words survive, no
// path enters the loop, and the walk ends.
TEST(PathEnumeration, CyclesAreCut) {
  const std::string text =
      "0\t1\tc\tg\n1\t2\tat\tato\n2\t9\t<n>\t<n>\n"
      "0\t3\t1\t1\n3\t3\t0\t0\n3\t4\t<num>\t<num>\n4\t9\t\xCE\xB5\t\xCE\xB5\n"
      "0\t5\td\tp\n5\t6\tog\terro\n6\t9\t<n>\t<n>\n9\n";
  EnumerationReport report;
  EXPECT_EQ(Paths(ParseAttText(text, "t")[0], &report), (Pairs{{"cat<n>", "gato<n>"}, {"dog<n>", "perro<n>"}}));
  EXPECT_EQ(report.cyclicStates, 1u);
  EXPECT_FALSE(report.skipped);
  // A cycle through several states is cut as a whole.
  EXPECT_EQ(Paths(ParseAttText("0\t1\ta\ta\n1\t2\tb\tb\n2\t1\tc\tc\n2\t3\t<x>\t<x>\n0\t3\tz\tz\n3\n", "t")[0], &report),
            (Pairs{{"z", "z"}}));
  EXPECT_EQ(report.cyclicStates, 2u);
}

// A century-like section: every combination of a few digit choices, many more paths than arcs.
TEST(PathEnumeration, OversizedSectionsAreSkipped) {
  std::string text;
  const int stages = 5, choices = 10;  // 10^5 paths over 50 arcs
  for (int stage = 0; stage < stages; ++stage)
    for (int c = 0; c < choices; ++c)
      text += std::to_string(stage) + "\t" + std::to_string(stage + 1) + "\t" + std::to_string(c) + "\t" +
              std::to_string(c) + "\n";
  text += std::to_string(stages) + "\n";
  const AttSection section = ParseAttText(text, "t")[0];
  EnumerationReport report;
  EXPECT_TRUE(Paths(section, &report).empty());
  EXPECT_TRUE(report.skipped);
  EXPECT_EQ(report.countedPaths, 100000u);
  // The same section within a generous guard is listed in full, in arc order.
  const Pairs all = Paths(section, &report, nullptr, EnumerationLimits{200000, 16});
  EXPECT_EQ(all.size(), 100000u);
  EXPECT_EQ(all.front().first, "00000");
  EXPECT_EQ(all.back().first, "99999");
}

TEST(PathEnumeration, FilteredArcsEndTheirPaths) {
  const std::string text = PrintedSection({{"dar<vblex><inf>", "dar"}, {"dar<vblex><inf>+lo<prn><enc>", "darlo"}});
  const Pairs kept = Paths(ParseAttText(text, "t")[0], nullptr, [](const AttArc& arc) { return arc.input == "<enc>"; });
  EXPECT_EQ(kept, (Pairs{{"dar<vblex><inf>", "dar"}}));
}

}  // namespace
