// Charts of English sentences run through the real chain against the job's three dictionaries.
#include <gtest/gtest.h>

#include "translator/lexical/LexicalFixture.h"

namespace {

class ChartDumpTest : public testing::Test, public LexicalFixture {};

TEST_F(ChartDumpTest, LongestMatchPhraseBesideItsWordsAndTheCapitalisedRun) {
  Analyse(u"We saw New York.");
  EXPECT_EQ(DumpChart(),
            "(0,0) We F=0009: we PRN #1\n"
            "(0,1) saw F=0008: saw VT01 #1\n"
            "(0,2) New F=0007: New ADJ #1\n"
            "(0,3) York F=0007: York N #1\n"
            "(0,4) .: . DECINUMBER #30003 w=-1071\n"
            "(1,3) New_York F=0010: New York N #1; (capseq) N #30003 w=-12288\n");
  EXPECT_EQ(status, kSentenceWordsKnown);
  EXPECT_TRUE(unknownWords.empty());
}

TEST_F(ChartDumpTest, NumbersTimesOrdinalsIdentifiersCapitalsAndAddresses) {
  Analyse(
      u"We meet at 10am in 1999 or 2201 on the 21st with X11 and ABC at "
      u"http://www.example.com/ now.");
  // Words: We meet at 10 am in 1999 or 2201 on the 21st with X11 and ABC at URL now .
  EXPECT_EQ(DumpCell(3, 3), "(0,3) 10: 10 HOURNUM #30003 w=-1071; 10 MINNUM #30003 w=-1071");
  // The hour and its suffix are also one time, kept as written; the suffix alone is no word.
  EXPECT_EQ(TranslationsOfCell(3, 4), "{10am}");
  EXPECT_EQ(DumpCell(4, 4), "(0,4) am:");
  EXPECT_EQ(DumpCell(6, 6), "(0,6) 1999: 1999 YEAR #30003 w=-1071; 1999 DECINUMBER #30003 w=-1071");
  EXPECT_EQ(DumpCell(8, 8), "(0,8) 2201: 2201 DECINUMBER #30003 w=-1071");
  EXPECT_EQ(DumpCell(11, 11), "(0,11) 21st: 21st ORDNUM #30003 w=-1071");
  EXPECT_EQ(TranslationsOfCell(11, 11), "21");
  EXPECT_EQ(DumpCell(13, 13), "(0,13) X11 F=0003: X11 N #30003 w=-1071");
  EXPECT_EQ(TranslationsOfCell(13, 13), "zxqUSE_SURFACE_FORM");
  EXPECT_EQ(DumpCell(15, 15), "(0,15) ABC F=0003: ABC ALLCAPWORD #30003 w=-3119");
  EXPECT_EQ(TranslationsOfCell(15, 15), "{ABC}");
  EXPECT_EQ(DumpCell(17, 17),
            "(0,17) http://www.example.com/: http://www.example.com/ N #30003 w=-815");
  EXPECT_EQ(TranslationsOfCell(17, 17), "zxqUSE_SURFACE_FORM");
  // The capitals word is reported before the later words; the identifier is reported but known;
  // the time's suffix is not.
  EXPECT_EQ(unknownWords, (std::vector<std::string>{"ABC@57", "or@24", "on@32", "with@44",
                                                    "X11@49", "and@53", "now@88"}));
  // Six unknown words of twenty: some, not most.
  EXPECT_EQ(status, kSentenceHasUnknownWords);
  EXPECT_EQ(state->words[15].wordFlags & kAllCapsReadingFlag, kAllCapsReadingFlag);
}

TEST_F(ChartDumpTest, CapitalsWordsAndCapitalisedWordsTheDictionaryKnowsInLowerCase) {
  Analyse(u"The BIG DOG RAN to the River and saw BIG ABC.");
  // Words: The BIG DOG RAN to the River and saw BIG ABC .
  // A run of three capitals words gets no capitals readings.
  for (uint16_t w : {1, 2, 3}) {
    EXPECT_EQ(DumpCell(w, w).find("ALLCAPWORD"), std::string::npos) << DumpCell(w, w);
  }
  // "BIG" alone gets one beside its dictionary reading, and is not reported.
  EXPECT_EQ(DumpCell(9, 9), "(0,9) BIG F=000B: big ADJ #1; BIG ALLCAPWORD #30003 w=-3119");
  EXPECT_EQ(DumpCell(10, 10), "(0,10) ABC F=0003: ABC ALLCAPWORD #30003 w=-3119");
  // "River" inside the sentence is known only as "river": it may also be a name.
  EXPECT_EQ(DumpCell(6, 6), "(0,6) River F=000B: river N #1; River N #30002 w=-815");
  EXPECT_EQ(unknownWords, (std::vector<std::string>{"ABC@41", "DOG@8", "RAN@12", "and@29"}));
}

TEST_F(ChartDumpTest, TelephoneNumbersNumberRangesAndCompanionCodes) {
  Analyse(u"Call (555) 123-4567 from 1999-2000 to pair.");
  EXPECT_EQ(DumpCell(1, 1), "(0,1) (555) 123-4567: (555) 123-4567 NUMBER #30003 w=-1071");
  EXPECT_EQ(TranslationsOfCell(1, 1), "(555) 123-4567");
  EXPECT_EQ(DumpCell(3, 3), "(0,3) 1999-2000: 1999-2000 DECINUMBER #30003 w=-1071");
  EXPECT_EQ(TranslationsOfCell(3, 3), "1999-2000");
  // "pair" supplies the companion code of the second reading of "to".
  EXPECT_EQ(DumpCell(4, 4), "(0,4) to F=0008: to PREP #1; to PREP #1; to PREP #1");
  EXPECT_EQ(unknownWords, std::vector<std::string>{"Call@0"});
}

TEST_F(ChartDumpTest, WithoutItsCompanionAReadingLeavesTheChart) {
  Analyse(u"We saw it to the end.");
  // Its own first code and a built-in code need no partner; "odd_pair" does.
  EXPECT_EQ(TranslationsOfCell(3, 3), "hasta|para");
}

TEST_F(ChartDumpTest, HyphenatedCompoundsCapitalisedRunsAndTheirBoundaries) {
  Analyse(u"The Acme Widgets plan is a well-known ten-year plan.");
  const std::string chart = DumpChart();
  // The run of capitals: weight x 1, cell flag 0x10.
  EXPECT_NE(chart.find("(1,2) Acme_Widgets F=0010: (capseq) N #30003 w=-12288\n"),
            std::string::npos)
      << chart;
  // The dictionary knows "well-known" as a whole: no compound readings there.
  EXPECT_NE(chart.find("(2,8) well_-_known: well-known ADJ #1\n"), std::string::npos) << chart;
  // "ten-year" is a compound of words: five readings, weights x 3, the last two kept at the
  // 16-bit limit and below it.
  EXPECT_NE(chart.find("(2,11) ten_-_year: (hyphenseq) N #30003 w=-12288; (hyphenseq) VI01 #30003 "
                       "w=-26427; (hyphenseq) VT01 #30003 w=-26427; (hyphenseq) ADJ #30003 "
                       "w=-28872; (hyphenseq) ADV #30003 w=-32571\n"),
            std::string::npos)
      << chart;
  EXPECT_EQ(TranslationsOfCell(9, 11), "{ten-year}|{ten-year}|{ten-year}|{ten-year}|{ten-year}");
  // Spans that end at "ten" coming from before it, or start at "year" and run on, cut through the
  // compound.
  for (const char* line :
       {"(1,9) known_ten F=0800:", "(9,9) The_Acme_Widgets_plan_is_a_well_-_known_ten F=0800:",
        "(1,12) year_plan F=0800:", "(2,13) year_plan_. F=0800:"}) {
    EXPECT_NE(chart.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << chart;
  }
  EXPECT_EQ(chart.find("(0,9) ten F=0800"), std::string::npos);
  EXPECT_EQ(chart.find("(2,11) ten_-_year F="), std::string::npos);
}

}  // namespace
