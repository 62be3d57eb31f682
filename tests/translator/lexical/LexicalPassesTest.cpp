// Lexical analysis of hand-made words: lookups with their periods and case marks, statuses,
// learning and feature filters, priorities, technical readings and the chart's final shape.
#include <gtest/gtest.h>

#include "translator/lexical/LexicalFixture.h"

namespace {

class LexicalPassesTest : public testing::Test, public LexicalFixture {
 protected:
  // Words separated by blanks, except after a word ending in "~" (which is dropped).
  static std::vector<SentenceWord> Words(std::initializer_list<std::string> texts) {
    std::vector<SentenceWord> words;
    uint16_t offset = 0;
    for (std::string text : texts) {
      const bool glued = !text.empty() && text.back() == '~';
      if (glued) text.pop_back();
      words.push_back(MakeWord(text, offset, !glued));
      offset = static_cast<uint16_t>(offset + text.size() + (glued ? 0 : 1));
    }
    return words;
  }
};

TEST_F(LexicalPassesTest, AnEntryEndingInAPeriodIsReadWithItOnlyInsideTheSentence) {
  AnalyseWords(Words({"we", "saw", "U.S~", ".", "big"}));
  EXPECT_EQ(DumpCell(2, 2), "(0,2) U.S F=0005: U.S. N #1");
  EXPECT_EQ(DumpCell(2, 3), "(1,3) U.S_.: U.S. N #1");

  AnalyseWords(Words({"we", "saw", "U.S~", "."}));
  EXPECT_EQ(DumpCell(2, 2), "(0,2) U.S F=0005: U.S. N #1");
  EXPECT_EQ(DumpCell(2, 3), "(1,3) U.S_.:");

  AnalyseWords(Words({"we", "saw", "U.S~", "zxjPRDor0"}));
  EXPECT_EQ(DumpCell(2, 2), "(0,2) U.S F=0005: U.S. N #1");
  EXPECT_EQ(DumpCell(2, 3), "(1,3) U.S_zxjPRDor0:");
}

TEST_F(LexicalPassesTest, CapitalsJoinedByPeriodsBeforeAPeriodAreInitials) {
  AnalyseWords(Words({"we", "saw", "A.B~", ".", "A.B.", "big"}));
  EXPECT_EQ(DumpCell(2, 2), "(0,2) A.B F=0001: A.B N #30002 w=-2048");
  const FinePOS_EX initials = state->EntryOfWord(CellOf(2, 2).Items[0].firstIndex);
  const Paraphrase_EX translation = TranslationsOf(initials).front();
  EXPECT_EQ(translation.GetRep()->GetTranslationInflection(translation.GetIndex(), 0),
            "zxqUSE_SURFACE_FORM");
  const ArgumentFrame frame = translation.GetRep()->GetArgumentFrame(translation.GetIndex());
  const ArgumentFrame expected = ParseArgumentFrame("N human product organization all");
  EXPECT_EQ(frame.Subject().CodeCount(), expected.Subject().CodeCount());
  EXPECT_EQ(frame.Subject().codes[0], expected.Subject().codes[0]);
  // A period joined to the word does not count.
  EXPECT_EQ(DumpCell(4, 4).find("A.B. N #30002 w=-2048"), std::string::npos) << DumpCell(4, 4);
}

TEST_F(LexicalPassesTest, HeadwordsMarkTheCaseTheDictionaryUses) {
  AnalyseWords(Words({"NEW", "YORK", "US", "WE"}));
  // "New York" for "NEW YORK": capitalised letters at each word's place.
  EXPECT_EQ(state->words[0].wordFlags & 3, kDictionaryHasCapitalisedFlag);
  EXPECT_EQ(state->words[1].wordFlags & 3, kDictionaryHasCapitalisedFlag);
  // Both "US" and "us" answer "US": the word collects both marks.
  EXPECT_EQ(state->words[2].wordFlags & 3,
            kDictionaryHasCapitalisedFlag | kDictionaryHasLowerCaseFlag);
  EXPECT_EQ(state->words[3].wordFlags & 3, kDictionaryHasLowerCaseFlag);
  EXPECT_EQ(DumpCell(3, 3), "(0,3) WE F=0009: we PRN #1");

  // A headword of another text ("go" for "Went") marks by its tokens.
  LexicalAnalysisContext context(*state);
  state->words[3].wordFlags = 0;
  context.NoteHeadwordCase(3, 4, "go", "WE");
  EXPECT_EQ(state->words[3].wordFlags, kDictionaryHasLowerCaseFlag);
}

TEST_F(LexicalPassesTest, AHeadwordWithMoreTokensThanItsSpanMarksOnlyTheSpan) {
  state = std::make_unique<SentenceState>(params);
  state->LoadPreparedTokens(Words({"ab~", "cd", "ef", "gh"}), {}, {});
  LexicalAnalysisContext context(*state);
  context.NoteHeadwordCase(0, 2, "  Xy Zw Qq Rr", "ab cd");
  // "Xy" marks "ab" capitalised, and "ab" (glued to "cd") lower case; "cd" is passed over with
  // it; the other tokens find no word of the span and mark nothing beyond it.
  EXPECT_EQ(state->words[0].wordFlags, kDictionaryHasCapitalisedFlag | kDictionaryHasLowerCaseFlag);
  EXPECT_EQ(state->words[1].wordFlags, 0);
  EXPECT_EQ(state->words[2].wordFlags, 0);
  EXPECT_EQ(state->words[3].wordFlags, 0);

  context.NoteHeadwordCase(3, 4, "Aa bb cc", "gh");
  EXPECT_EQ(state->words[3].wordFlags, kDictionaryHasCapitalisedFlag);
}

TEST_F(LexicalPassesTest, StatusesOfUnknownWords) {
  struct Case {
    std::vector<std::string> texts;
    uint16_t status;
  };
  const Case cases[] = {
      {{"we", "saw", "the", "bank"}, kSentenceWordsKnown},
      {{"we", "qq", "saw", "qr", "the", "qs", "qt", "qu", "big", "in"}, kSentenceHasUnknownWords},
      {{"we", "qq", "saw", "qr", "the", "qs", "qt", "qu", "big"}, kSentenceMostlyUnknown},
      {{"qq", "qr", "qs", "qt"}, kSentenceHasUnknownWords},
  };
  for (const Case& c : cases) {
    std::vector<SentenceWord> words;
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      words.push_back(MakeWord(c.texts[i], static_cast<uint16_t>(i * 4)));
    }
    unknownWords.clear();
    AnalyseWords(words);
    EXPECT_EQ(status, c.status) << c.texts.size() << " words";
  }
  // The callback gets each unknown word with its start offset.
  EXPECT_EQ(unknownWords, (std::vector<std::string>{"qq@0", "qr@4", "qs@8", "qt@12"}));
}

TEST_F(LexicalPassesTest, ReadingsTheUserBlockedOrThatCannotApplyLeaveTheChart) {
  const FinePOS_EX blocked = AddUserReading("river", "N", 0, "riacho");
  UserLearning().SetWeight(blocked, TranslationsOf(blocked).front(), -1.0f);
  TestEntryBuilder twice(user_, "river");
  twice.FinePOS("ADJ").Paraphrase().Rendering(0, "fluvial").Paraphrase().Rendering(0, "rio");
  UserLearning().SetWeight(twice.CurrentFinePOS(), twice.CurrentParaphrase(), -1.0f);
  // Only for sentences of feature 9, which this one is not.
  TestEntryBuilder restricted(user_, "river");
  restricted.FinePOS("VT01").Paraphrase().Rendering(0, "canalizar").Mask({9});
  TestEntryBuilder learned(user_, "river");
  learned.FinePOS("VI01").Paraphrase().Rendering(0, "fluir").Mask({9});
  UserLearning().SetWeight(learned.CurrentFinePOS(), learned.CurrentParaphrase(), 0.5f);

  // Without translations a reading of a learning dictionary is not usable.
  TestEntryBuilder(user_, "river").FinePOS("ADV");

  AnalyseWords(Words({"river"}));
  EXPECT_EQ(DumpCell(0, 0), "(0,0) river F=0008: river N #1; river ADJ #10000; river VI01 #10000");
}

TEST_F(LexicalPassesTest, HonouredPrioritiesAttachTheSpansPreferredReading) {
  AddUserReading("big", "N", 5, "grandote");
  AddUserReading("big", "ADJ", 5, "gordo");
  AddUserReading("saw", "N", 4, "sierra");
  AddUserReading("saw", "VI01", 2, "serrar");
  AnalyseWords(Words({"we", "saw", "big"}));
  // Equal preference: the reading added last wins. Its class 5 commits the span to it and to
  // readings of its broad category, and protects it.
  EXPECT_EQ(DumpCell(2, 2),
            "(0,2) big F=0088 A=[big ADJ #10000]: big ADJ #1; big ADJ #10000 f=80");
  // Class 4 marks the cell and its item; class 2 beats none. The attached reading covers the
  // word, so the span is protected and its class-4 reading is not committed.
  EXPECT_EQ(
      DumpCell(1, 1),
      "(0,1) saw F=0488 A=[saw VI01 #10000]: saw VT01 #1; saw N #10000 f=10; saw VI01 #10000 f=80");

  honourPriority = 0;
  AnalyseWords(Words({"we", "saw", "big"}));
  EXPECT_EQ(DumpCell(2, 2), "(0,2) big F=0008: big ADJ #1; big N #10000; big ADJ #10000");
  // Nothing protects the span now: it is committed to its class-4 reading.
  EXPECT_EQ(DumpCell(1, 1), "(0,1) saw F=0608: saw N #10000 f=10");
}

TEST_F(LexicalPassesTest, SentenceFeaturesSumEachCellsStrongestValueAndFilterReadings) {
  TestEntryBuilder restricted(user_, "river");
  restricted.FinePOS("ADJ").Features({{40, 1}}).Paraphrase().Rendering(0, "fluvial");
  TestEntryBuilder learned(user_, "river");
  learned.FinePOS("VI01").Features({{40, 1}}).Paraphrase().Rendering(0, "fluir");
  UserLearning().SetWeight(learned.CurrentFinePOS(), learned.CurrentParaphrase(), 0.0f);

  AnalyseWords(Words({"bank", "river"}));
  EXPECT_EQ(state->features.slots[6], 2u);   // bank: 1 and 2 in one cell
  EXPECT_EQ(state->features.slots[11], 3u);  // river
  EXPECT_EQ(state->features.slots[39], 1u);  // the strongest of the user readings of river
  // Feature 7 stays below the set mark, so neither bank reading fits the sentence; feature 12
  // is set.
  EXPECT_EQ(DumpCell(0, 0), "(0,0) bank F=0008:");
  EXPECT_EQ(DumpCell(1, 1), "(0,1) river F=0008: river N #1; river VI01 #10000");
}

TEST_F(LexicalPassesTest, TechnicalReadingsAreDroppedOrGivenTheSystemNounsFrames) {
  AddUserReading("cell", "N", 0, "calabozo");
  AnalyseWords(Words({"memory", "cell"}));
  // cell: the system reading of subject 3 makes both technical readings redundant, in the
  // middle of the cell; the user reading after them stays.
  // (The system reading of subject 3 then leaves too: feature 3 is not set in the sentence.)
  EXPECT_EQ(DumpCell(1, 1), "(0,1) cell F=0008: cell N #1; cell N #10000");
  // memory: the technical noun shares "memoria" with the system noun and takes its frame; the
  // technical verb keeps its item and gains one with the system nouns' codes.
  EXPECT_EQ(DumpCell(0, 0),
            "(0,0) memory F=0008: memory N #1; memory N #100; memory VT01 #100; memory VT01 #100");
  // memory cell: no system noun of its own; the nine codes of the last word's nouns give two
  // readings.
  EXPECT_EQ(DumpCell(0, 1),
            "(1,1) memory_cell: memory cell N #100; memory cell N #100; memory cell N #100");

  const ChartCell& memory = CellOf(0, 0);
  const FinePOS_EX noun = state->EntryOfWord(memory.Items[1].firstIndex);
  const FinePOSCodes nounCodes = GrammarCodesOf(noun);
  EXPECT_EQ(nounCodes.Get(0), "SSSC1101110N0__");
  const ArgumentFrame nounFrame = TranslationsOf(noun).front().GetRep()->GetArgumentFrame(
      TranslationsOf(noun).front().GetIndex());
  EXPECT_EQ(nounFrame.Subject().codes[0], 50);
  EXPECT_EQ(nounFrame.Subject().CodeCount(), 1u);
  EXPECT_NE(noun.GetRep()->GetDictionary().GetRep(), technical_.GetRep());

  const FinePOS_EX verb = state->EntryOfWord(memory.Items[3].firstIndex);
  const FinePOSCodes verbCodes = GrammarCodesOf(verb);
  EXPECT_EQ(verbCodes.Get(0), "");
  const FinePOS_EX plainVerb = state->EntryOfWord(memory.Items[2].firstIndex);
  EXPECT_EQ(DictionaryNumberOf(plainVerb), 100);

  const ChartCell& phrase = CellOf(0, 1);
  std::vector<size_t> codeCounts;
  for (uint16_t k = 1; k < phrase.ItemCount; ++k) {
    const FinePOS_EX adjusted = state->EntryOfWord(phrase.Items[k].firstIndex);
    const FinePOSCodes codes = GrammarCodesOf(adjusted);
    EXPECT_EQ(codes.Get(0), "SSSC1101110N0__");
    const Paraphrase_EX p = TranslationsOf(adjusted).front();
    const ArgumentFrame frame = p.GetRep()->GetArgumentFrame(p.GetIndex());
    EXPECT_EQ(frame.Subject().flags & ArgumentSlotInfo::kValueFlags, ArgumentSlotInfo::kNominal);
    codeCounts.push_back(frame.Subject().CodeCount());
    EXPECT_EQ(frame.Subject().codes[0], k == 1 ? 20 : 28);
  }
  EXPECT_EQ(codeCounts, (std::vector<size_t>{8, 1}));
  // One copy dictionary for the technical number.
  EXPECT_EQ(state->copyDictionaries.size(), 1u);
}

TEST_F(LexicalPassesTest, RemovalsInTheMiddleOfACellEndTheVisitAtItsFirstItems) {
  // A second technical dictionary without a subject: its reading is never redundant.
  AddCompiledDictionary(R"(
dictionary-number 101
entry cell
  pos N codes="SSSC1101110M0__"
    paraphrase pos=N
      dialect common
        form 0 "pila seca"
)");
  AddUserReading("cell", "N", 0, "calabozo");
  AnalyseWords(Words({"cell"}));
  // Both readings of dictionary 100 leave from the middle; the reading of 101 inherits the nine
  // codes of the system nouns as two new readings at the end, which are not visited again.
  EXPECT_EQ(DumpCell(0, 0),
            "(0,0) cell F=0008: cell N #1; cell N #101; cell N #10000; cell N #101; cell N #101");
  EXPECT_EQ(TranslationsOfCell(0, 0), "c\xE9lula|pila seca|calabozo|pila seca|pila seca");
}

TEST_F(LexicalPassesTest, ParseLimitsAndTrimmedItemArrays) {
  params.speed = 49;
  AnalyseWords(Words({"we", "saw", "the", "bank"}));
  EXPECT_EQ(state->beamWidth, 12);
  EXPECT_FLOAT_EQ(state->beamMargin, 5.4f);
  EXPECT_FLOAT_EQ(state->pruneMargin, 3.0f);
  ASSERT_EQ(state->cells.size(), 10u);
  for (const ChartCell& cell : state->cells) {
    if (cell.ItemCapacity != 0) {
      EXPECT_EQ(cell.ItemCapacity, std::max<uint16_t>(cell.ItemCount, 1));
    }
  }
  // Both readings of "bank" fail the sentence's features; the emptied cell keeps one slot.
  EXPECT_EQ(CellOf(3, 3).ItemCount, 0);
  EXPECT_EQ(CellOf(3, 3).ItemCapacity, 1);

  AnalyseWords({});
  EXPECT_TRUE(state->cells.empty());
  EXPECT_EQ(status, kSentenceWordsKnown);
}

TEST_F(LexicalPassesTest, PreparedPhrasesAddTheirOwnItems) {
  AnalyseWords(Words({"we", "saw", "New", "York"}), {}, {{"New York", 2, 3}, {"dog", 3, 9}});
  // Found once by the word lookup and once as a phrase; the phrase outside the words is skipped.
  EXPECT_EQ(DumpCell(2, 3), "(1,3) New_York: New York N #1; New York N #1");
}

TEST_F(LexicalPassesTest, AWordAfterASubjectPronounThatReadsAsItsVerbLosesItsNounReading) {
  AnalyseWords(Words({"big", "it", "runs"}));
  EXPECT_EQ(DumpCell(2, 2), "(0,2) runs F=0008: runs VI01 #1");
  AnalyseWords(Words({"It", "runs"}));
  EXPECT_EQ(DumpCell(1, 1), "(0,1) runs F=0008: runs VI01 #1");
  // After a word that is only a verb, the pronoun is its object and a noun may follow it.
  AnalyseWords(Words({"saw", "it", "runs"}));
  EXPECT_NE(DumpCell(2, 2).find("runs N #1"), std::string::npos) << DumpCell(2, 2);
  // "we" agrees with the present without person marks, not with "runs".
  AnalyseWords(Words({"big", "we", "make"}));
  EXPECT_EQ(DumpCell(2, 2).find("make N #1"), std::string::npos) << DumpCell(2, 2);
  EXPECT_NE(DumpCell(2, 2).find("make VT01 #1"), std::string::npos) << DumpCell(2, 2);
  AnalyseWords(Words({"we", "runs"}));
  EXPECT_NE(DumpCell(1, 1).find("runs N #1"), std::string::npos) << DumpCell(1, 1);
  EXPECT_NE(DumpCell(1, 1).find("runs VI01 #1"), std::string::npos) << DumpCell(1, 1);
  // Without a pronoun before it both readings stay.
  AnalyseWords(Words({"big", "make"}));
  EXPECT_NE(DumpCell(1, 1).find("make N #1"), std::string::npos) << DumpCell(1, 1);
}

}  // namespace
