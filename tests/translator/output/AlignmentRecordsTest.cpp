#include "translator/output/AlignmentRecords.h"

#include <gtest/gtest.h>

#include "support/ParseTreeNotation.h"
#include "support/TestEntryBuilder.h"
#include "dictionary/configuration/DictionaryNumbers.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/codes/RegionalVariantTree.h"
#include "translator/chart/ChartCell.h"
#include "translator/output/SentenceText.h"
#include "translator/selection/ParseForest.h"
#include "translator/sentence/SentenceState.h"

namespace {

Dictionary_EX DictionaryNumbered(uint16_t number) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  dictionary.GetRep()->SetDictionaryNumber(number);
  return dictionary;
}

// A dictionary of the given number with one entry whose one reading has one translation.
struct OneWordDictionary {
  OneWordDictionary(uint16_t number, const std::string& english, const char* symbol,
                    const std::string& spanish)
      : dictionary(DictionaryNumbered(number)), entry(dictionary, english) {
    entry.FinePOS(symbol).Paraphrase().Rendering(kDialectCommon, spanish, "");
  }
  std::unique_ptr<HandlePair> Sense() const {
    return std::make_unique<HandlePair>(entry.CurrentFinePOS(), entry.CurrentParaphrase());
  }

  Dictionary_EX dictionary;
  TestEntryBuilder entry;
};

std::string Describe(const AlignmentRecord& r) {
  return std::to_string(r.targetStart) + "+" + std::to_string(r.targetLength) + " " +
         std::to_string(r.sourceStart) + "+" + std::to_string(r.sourceLength) + " dict " +
         std::to_string(r.dictionaryNumber) + " marks " + std::to_string(r.ruleMarks) + " sym " +
         std::to_string(r.publicSymbol) + " kind " + std::to_string(r.alignmentKind);
}

TEST(AlignmentRecordsTest, RecordsOfASentence) {
  // "the house is big ." with word offsets 0-3, 4-9, 10-12, 13-16, 17-18, and a placeholder word
  // node that generates no text.
  OwnedParseTree tree = ParseTreeFromNotation(
      R"(S1[0-4](NP[0-1](ART[0]@0-3"la" N[1]@4-9"casa") VT01[2]@10-12"es" ADJ[3]@13-16"grande" )"
      R"(CMA[4]@17-18"." N[4]@17-18 ADV[4]@18-18"x"))");
  const OneWordDictionary system(1, "the", "ART", "la");
  const OneWordDictionary user(10001, "house", "N", "casa");
  const OneWordDictionary systemVerb(2, "is", "VT01", "es");
  const OneWordDictionary userVerb(10002, "is", "VT01", "est\xE1");
  const OneWordDictionary recognised(kSentenceRecognisedFormsDictionaryNumber, "big", "ADJ", "grande");
  const OneWordDictionary unknown(kSentenceUnknownWordsDictionaryNumber, "x", "ADV", "x");

  ParseNode* article = tree->firstChild->firstChild;
  ParseNode* noun = article->next;
  ParseNode* verb = tree->firstChild->next;
  ParseNode* adjective = verb->next;
  ParseNode* unknownWord = adjective->next->next->next;
  article->sense = system.Sense();
  noun->sense = user.Sense();
  noun->ruleMarks = 0x0010;
  // The verb's reading came through its span's attached reading: the record names the
  // dictionary of that reading's first translation.
  verb->sense = systemVerb.Sense();
  verb->flags |= kNodeAttachedReadingFlag;
  adjective->sense = recognised.Sense();
  adjective->flags |= kNodeAttachedClass5Flag;
  // A learned weight was applied to the reading of the article.
  ForestNode learned;
  learned.item.flags = kScoredLearnedFlag;
  article->chartItem = &learned;
  unknownWord->sense = unknown.Sense();

  SentenceState state{TranslationParams{}};
  state.cells.resize(ChartCellCount(5));
  state.cells[ChartCellIndex(0, 2)].AttachedReading =
      std::make_unique<FinePOS_EX>(userVerb.entry.CurrentFinePOS());

  ASSERT_EQ(GenerateSentenceText(tree.get(), true), "La casa es grande. x");
  std::vector<std::string> described;
  for (const AlignmentRecord& r : BuildAlignmentRecords(tree.get(), state)) described.push_back(Describe(r));
  const std::vector<std::string> expected = {
      "0+2 0+3 dict 1 marks 0 sym 36 kind 4",
      "3+4 4+5 dict 10001 marks 16 sym 211 kind 0",
      "8+2 10+2 dict 10002 marks 0 sym 451 kind 2",
      // A recognised form (30003) is reported as 30001.
      "11+6 13+3 dict 30001 marks 0 sym 3 kind 1",
      // No sense: dictionary 0. The node without text and the empty source span get none.
      "17+1 17+1 dict 0 marks 0 sym 80 kind 0",
  };
  EXPECT_EQ(described, expected);

  // An unknown word's record names 30002.
  unknownWord->sourceEnd = 19;
  EXPECT_EQ(AlignmentDictionaryNumber(*unknownWord, state), kSentenceUnknownWordsDictionaryNumber);
  EXPECT_EQ(BuildAlignmentRecords(tree.get(), state).size(), 6u);
}

}  // namespace
