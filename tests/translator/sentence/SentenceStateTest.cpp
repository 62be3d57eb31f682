// The sentence state: what it takes from the translation parameters, its word records and side
// lists, the readings it keeps, the braced source text and the status of an analysis.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dictionary/configuration/DictionaryNumbers.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "support/PreparedSentences.h"
#include "support/TestEntryBuilder.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Every value set here is checked again on the state built from it. The count of 20 parses also
// serves the analysis test, which needs a state that keeps more than one parse.
TranslationParams UnusualParams() {
  TranslationParams params;
  params.SetUserLearning(8);
  params.topParseCount = 20;
  params.dialogDomainFlag = 1;
  params.fallbackAllowed = 0;
  params.speed = 74;
  params.showGLOMs = 0;
  params.politeness = 2;
  params.imperativePlurality = 1;
  params.dictionaryScores.Insert(7, 3.0);
  // The score is inserted before Finish is called, and the table is only handed on after that.
  params.dictionaryScores.Finish();
  return params;
}

// Callers that give no token get kNoWordToken, so such a word has no link to the source text.
SentenceWord Word(const char* text, uint16_t start, uint16_t end, TokenId token = kNoWordToken) {
  SentenceWord word;
  word.text = text;
  word.start = start;
  word.end = end;
  word.token = token;
  return word;
}

TEST(SentenceState, TakesTheParametersAndMakesItsOwnDictionaries) {
  const TranslationParams params = UnusualParams();
  SentenceState state(params);
  EXPECT_EQ(state.userLearningCount, 8u);
  // The weight is compared with the parameters' own value because SetUserLearning is given only
  // the count.
  EXPECT_EQ(state.userLearningWeight, params.userLearningWeight);
  EXPECT_EQ(state.topParseCount, 20);
  EXPECT_EQ(state.dialogDomainFlag, 1);
  EXPECT_EQ(state.fallbackAllowed, 0);
  EXPECT_EQ(state.speed, 74);
  EXPECT_EQ(state.showGLOMs, 0);
  EXPECT_EQ(state.politeness, 2u);
  EXPECT_EQ(state.imperativePlurality, 1u);
  EXPECT_EQ(state.dictionaryScores, params.dictionaryScores);
  // UnusualParams sets none of the values from here to the feature tag, so these are the state's
  // own starting values. The prune margin of 3.0e38 lies just below the largest float, about
  // 3.4e38.
  EXPECT_EQ(state.honorPriority1, 1);
  EXPECT_EQ(state.honorPriority2, 1);
  EXPECT_EQ(state.beamWidth, 0);
  EXPECT_EQ(state.beamMargin, 1.0f);
  EXPECT_EQ(state.pruneMargin, 3.0e38f);
  EXPECT_EQ(state.features.tag, FeatureVector::kPlainTag);
  EXPECT_TRUE(state.features.IsPlain());
  // The state owns two dictionaries, one for recognised forms and one for unknown words, and their
  // numbers tell them apart.
  EXPECT_EQ(state.recognisedForms.GetRep()->GetDictionaryNumber(),
            kSentenceRecognisedFormsDictionaryNumber);
  EXPECT_EQ(state.unknownWordsDictionary.GetRep()->GetDictionaryNumber(),
            kSentenceUnknownWordsDictionaryNumber);
  EXPECT_EQ(state.WordCount(), 0);
  // The setter returns the count it replaces, so a caller can put the old value back later.
  EXPECT_EQ(state.SetTopParseCount(1), 20);
  EXPECT_EQ(state.TopParseCount(), 1);
}

TEST(SentenceState, LoadingPreparedWordsCountsThemAndMarksATechnicalText) {
  SentenceState plain(TranslationParams{});
  plain.LoadPreparedTokens({Word("a", 0, 1), Word("b", 2, 3)}, {{3, "", 0, 1}},
                           {{"zxjCOLON_NOSPACE", 1, 1}});
  EXPECT_EQ(plain.WordCount(), 2);
  EXPECT_EQ(plain.spans.size(), 1u);
  EXPECT_EQ(plain.phrases.size(), 1u);
  EXPECT_EQ(plain.features.tag, FeatureVector::kPlainTag);

  SentenceState technical(TranslationParams{});
  // The domain is set after construction and before the load, because loading is the step that
  // picks the feature tag from it.
  technical.technicalDomain = 1;
  technical.LoadPreparedTokens({Word("a", 0, 1)}, {}, {});
  EXPECT_EQ(technical.features.tag, FeatureVector::kTechnicalTag);

  // 65536 is one more than a 16-bit word count can hold; it would wrap to 0. The load has to
  // refuse it before touching the stored words, which is why the two words loaded earlier must
  // still be there.
  std::vector<SentenceWord> tooMany(65536, Word("x", 0, 1));
  EXPECT_THROW(plain.LoadPreparedTokens(std::move(tooMany), {}, {}), std::length_error);
  EXPECT_EQ(plain.WordCount(), 2) << "a refused load keeps what was there";
}

TEST(SentenceState, StatusOfTheUnknownWordCount) {
  struct Row {
    uint16_t unknown;
    uint16_t words;
    uint16_t status;
  };
  // A sentence counts as mostly unknown when twice the unknown count exceeds the word count and
  // the unknown words are not just a few. With 5 of 9, 10 is more than 9; with 5 of 10 it is not.
  // All of 4 words being unknown still gives the milder status. The doubling is done in 16 bits,
  // so 32768 becomes 0 and is not above 40000.
  const Row rows[] = {
      {5, 9, kSentenceMostlyUnknown},
      {5, 10, kSentenceHasUnknownWords},
      {4, 4, kSentenceHasUnknownWords},
      {1, 1, kSentenceHasUnknownWords},
      {0, 0, kSentenceWordsKnown},
      {0, 12, kSentenceWordsKnown},
      {32768, 40000, kSentenceHasUnknownWords},  // the doubled count wraps to 0
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SentenceStatusOfUnknownWords(row.unknown, row.words), row.status)
        << row.unknown << " of " << row.words;
  }
}

// Does nothing: the tests only need a function whose address they can find again in the state.
void NoteUnknown(const char*, uint16_t, void*) {}

TEST(SentenceState, AnalyseWordsKeepsTheCallbackAndAsksForOneParseWhenOneIsKept) {
  int data = 0;
  SentenceState single(TranslationParams{});
  single.LoadPreparedTokens({Word("a", 0, 1)}, {}, {});
  Dictionary_EX knowsA = MakeTemporaryDictionary();
  // The entry gives "a" a part of speech and a rendering, so the analysis finds the one word of
  // the sentence and reports that all words are known.
  TestEntryBuilder(knowsA, "a").FinePOS("ART").Paraphrase().Rendering(0, "un");
  EXPECT_EQ(single.AnalyseWords(&NoteUnknown, &data, knowsA), kSentenceWordsKnown);
  EXPECT_EQ(single.unknownWordCallback, &NoteUnknown);
  EXPECT_EQ(single.unknownWordData, &data);
  // The default parameters lead to the single-parse flag, whereas the state below keeps 20 parses
  // and must leave it clear.
  EXPECT_EQ(single.flags & kSingleBestParseFlag, kSingleBestParseFlag);

  SentenceState alternates(UnusualParams());
  // No words are loaded here and the status is ignored, because only the flag matters.
  alternates.AnalyseWords(&NoteUnknown, &data, MakeTemporaryDictionary());
  EXPECT_EQ(alternates.flags & kSingleBestParseFlag, 0);
}

TEST(SentenceState, KeepsReadingsByIndexAndReleasesThemWithItself) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder entry(dictionary, "dog");
  entry.FinePOS("N");
  const FinePOS_EX reading = entry.CurrentFinePOS();
  // The baseline is taken while the builder and this reading already hold their references, so any
  // later difference comes from the state and the word in the block below.
  const int32_t before = reading.GetSharedRep()->GetUseCount();
  {
    SentenceState state(TranslationParams{});
    // Readings are not merged: the same one added twice gets the indexes 0 and 1 and holds two
    // references.
    EXPECT_EQ(state.AddEntry(reading), 0u);
    EXPECT_EQ(state.AddEntry(reading), 1u);
    EXPECT_EQ(reading.GetSharedRep()->GetUseCount(), before + 2);
    const FinePOS_EX again = state.EntryOfWord(1);
    EXPECT_EQ(again.GetIndex(), reading.GetIndex());
    EXPECT_EQ(again.GetSharedRep(), reading.GetSharedRep());
    EXPECT_THROW(state.EntryOfWord(2), std::out_of_range);
    SentenceWord word = Word("dog", 0, 3);
    // A word holds readings of its own besides the state's list. The count after the block falls
    // back to the baseline only if both kinds are released.
    word.wordReadings.push_back(reading);
    state.LoadPreparedTokens({word}, {}, {});
  }
  EXPECT_EQ(reading.GetSharedRep()->GetUseCount(), before);
}

TEST(SentenceState, ReleasingTheAnalysisClearsWordsGroupsAndSettings) {
  SentenceState state(TranslationParams{});
  state.LoadPreparedTokens({Word("a", 0, 1), Word("b", 2, 3)}, {{3, "", 0, 1}},
                           {{"zxjCOLON_NOSPACE", 1, 1}});
  POSSetting result;
  // A setting can only be fitted once words are loaded, so it is added after them. The span 0-1 is
  // exactly the word "a".
  ASSERT_EQ(state.AddPOSSetting({1, 0, 1}, &result), 0);
  state.ReleaseAnalysis();
  EXPECT_EQ(state.WordCount(), 0);
  EXPECT_TRUE(state.words.empty());
  EXPECT_TRUE(state.spans.empty());
  EXPECT_TRUE(state.posSettings.empty());

  // A state made for the next sentence starts from the parameters alone.
  SentenceState next(TranslationParams{});
  EXPECT_TRUE(next.phrases.empty());
  EXPECT_TRUE(next.readings.empty());
  EXPECT_EQ(next.flags, 0);
  // Both states are alive at this point, so different addresses really mean different dictionaries
  // and not memory used again.
  EXPECT_NE(next.recognisedForms.GetSharedRep(), state.recognisedForms.GetSharedRep());
}

class BracedSourceTextTest : public ::testing::Test {
 protected:
  // One sentence through the chain, loaded into a state with its collected tokens.
  void Load(const std::u16string& text) {
    // The prepared run is kept in a member so that the token texts last as long as the test reads
    // them through the state. It is declared before state_ and is therefore destroyed after it.
    run_ = std::make_unique<PreparedSentences>(text);
    ASSERT_EQ(run_->sentences.size(), 1u);
    PreparedSentence& sentence = run_->sentences[0];
    state_.SetSourceTokens(run_->Chain().GetTokenTextStore(), sentence.tokens);
    state_.LoadPreparedTokens(sentence.words, sentence.spans, sentence.phrases);
  }

  std::unique_ptr<PreparedSentences> run_;
  SentenceState state_{TranslationParams{}};
};

TEST_F(BracedSourceTextTest, TheSourceTokensOfAWordSpan) {
  Load(u"Name\t\nnext line\n");
  // The calls below use word indexes, so the division into words is pinned down first: 0 to 2 are
  // the visible words and 3 is the line break.
  ASSERT_EQ(DumpSentenceWords(state_.words),
            "Name 0-4 b | next 6-10 b | line 11-15 b | zxjCR 15-15");
  // The text comes from the source tokens between the two words, so the tab survives although no
  // word stands for it. Only the line break is changed, to a blank, and the same happens to word 3
  // in the span 2-3.
  EXPECT_EQ(state_.BracedSourceText(0, 2), u"{Name\t next line}") << "a line break is a blank";
  EXPECT_EQ(state_.BracedSourceText(1, 1), u"{next}");
  EXPECT_EQ(state_.BracedSourceText(2, 3), u"{line }");
  EXPECT_EQ(state_.BracedSourceText(0, 9), u"{}") << "a word index beyond the sentence";
}

TEST_F(BracedSourceTextTest, WordsWithoutASourceTokenGiveEmptyBraces) {
  Load(u"She said \"Stop.\"\n");
  // The case depends on the last word having no source token, so this is asserted before the text
  // is read.
  ASSERT_EQ(state_.words.back().token, kNoWordToken);
  EXPECT_EQ(state_.BracedSourceText(state_.WordCount() - 1, state_.WordCount() - 1), u"{}");
  EXPECT_EQ(state_.BracedSourceText(3, state_.WordCount() - 1), u"{Stop.\"}")
      << "without the last word's token the text runs to the end of the tokens";

  SentenceState noTokens(TranslationParams{});
  // These words still carry their token numbers, but this state was given no source tokens to find
  // them in, so the braces stay empty.
  noTokens.LoadPreparedTokens(state_.words, {}, {});
  EXPECT_EQ(noTokens.BracedSourceText(0, 1), u"{}");
}

}  // namespace
