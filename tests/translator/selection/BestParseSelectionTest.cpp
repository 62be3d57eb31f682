// Best-parse selection over charts that lexical analysis and the parser filled: the preferred
// attachment, forest mode with k-best scores, fragment chains and the beam.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/features/FeatureNameTable.h"
#include "core/features/HitLimitException.h"
#include "grammar/GrammarBuilder.h"
#include "support/TestEntryBuilder.h"
#include "translator/lexical/LexicalFixture.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/parser/ChartParseState.h"
#include "translator/parser/ChartParser.h"
#include "translator/parser/GraphNodePool.h"
#include "translator/scoring/ScoreFeatures.h"
#include "translator/selection/ForestBuilder.h"
#include "translator/selection/ScoreGraph.h"
#include "translator/selection/SentenceParseServices.h"

namespace {

class BestParseSelectionTest : public testing::Test, public LexicalFixture {
 protected:
  // Noun and verb attachment of a prepositional phrase; the two attachment rules carry the
  // given log-probabilities.
  std::unique_ptr<const GrammarTables> AttachmentGrammar(int16_t nounAttachment,
                                                         int16_t verbAttachment) {
    if (!manAdded_) {
      AddUserReading("man", "N", 0, "hombre");
      AddUserReading("telescope", "N", 0, "telescopio");
      manAdded_ = true;
    }
    builder_ = GrammarBuilder{};
    builder_.AddRule({.result = "NP", .left = "PRN", .tag = "np-prn"});
    builder_.AddRule({.result = "NP", .left = "ART", .right = "N", .tag = "np-det"});
    builder_.AddRule({.result = "PP", .left = "PREP", .right = "NP", .tag = "pp"});
    builder_.AddRule(
        {.result = "NP", .left = "NP", .right = "PP", .transferCode = 1, .tag = "np-pp"});
    builder_.AddRule({.result = "VP", .left = "VT01", .right = "NP", .tag = "vp"});
    builder_.AddRule(
        {.result = "VP", .left = "VP", .right = "PP", .transferCode = 2, .tag = "vp-pp"});
    builder_.AddRule({.result = "S", .left = "NP", .right = "VP", .tag = "s"});
    builder_.SetRuleProbability(1, 1, nounAttachment).SetRuleProbability(2, 2, verbAttachment);
    return builder_.Build();
  }

  std::vector<SentenceWord> Sentence(const std::vector<std::string>& texts) {
    std::vector<SentenceWord> words;
    uint16_t at = 0;
    for (const std::string& text : texts) {
      words.push_back(MakeWord(text, at));
      at = static_cast<uint16_t>(at + text.size() + 1);
    }
    return words;
  }

  int Parse(const GrammarTables& grammar) {
    services_ = std::make_unique<SentenceParseServices>(*state, grammar);
    parse_ = std::make_unique<ChartParseState>(*state);
    context_ = std::make_unique<ParseContext>(*parse_, grammar, *services_, names_);
    return RunParse(*context_);
  }

  // The lengths of the pieces that the words are cut into when no parse covers them whole.
  std::vector<uint16_t> Segments(const GrammarTables& grammar,
                                 const std::vector<std::string>& texts) {
    return Segments(grammar, Sentence(texts));
  }
  std::vector<uint16_t> Segments(const GrammarTables& grammar, std::vector<SentenceWord> words) {
    const auto n = static_cast<uint16_t>(words.size());
    AnalyseWords(std::move(words));
    parse_ = std::make_unique<ChartParseState>(*state);
    services_ = std::make_unique<SentenceParseServices>(*state, grammar);
    context_ = std::make_unique<ParseContext>(*parse_, grammar, *services_, names_);
    SweepChart(*context_);
    ForestBuilder builder(*state);
    builder.BestSegmentation(0, n);
    builder.CollectSegments(0, n);
    return builder.Segments();
  }

  // The rules and readings of "the actual cover and keep the rest", "cover" a noun or a verb;
  // a test adds its piece rules and builds the grammar.
  void CoverAndKeepRules() {
    builder_ = GrammarBuilder{};
    builder_.AddRule({.result = "NP", .left = "ART", .right = "N", .tag = "np-det"});
    builder_.AddRule({.result = "NP", .left = "ART", .right = "ADJ", .tag = "np-adj"});
    builder_.AddRule({.result = "Nom", .left = "ADJ", .right = "N", .tag = "nom"});
    builder_.AddRule({.result = "NP", .left = "ART", .right = "Nom", .tag = "np-nom"});
    builder_.AddRule({.result = "VP", .left = "VT01", .tag = "vp-intransitive"});
    builder_.AddRule({.result = "VP", .left = "VT01", .right = "NP", .tag = "vp"});
    builder_.AddRule({.result = "@and-vp", .left = "CONJ", .right = "VP", .tag = "and-vp"});
    builder_.AddRule({.result = "VP", .left = "VP", .right = "@and-vp", .tag = "vp-and-vp"});
    AddUserReading("actual", "ADJ", 0, "real");
    AddUserReading("cover", "N", 0, "portada");
    AddUserReading("cover", "VT01", 0, "cubrir");
    AddUserReading("and", "CONJ", 0, "y");
    AddUserReading("keep", "VT01", 0, "guardar");
    AddUserReading("rest", "N", 0, "resto");
  }

  // The rule that built the verb phrase of the first best parse.
  uint16_t VerbPhraseRule() const {
    const ForestNode* s = state->bestParses;
    const ForestNode* vp = s->derivations->right;
    return vp->derivations->rule;
  }

  GrammarBuilder builder_;
  bool manAdded_ = false;
  FeatureNameTable names_;
  std::unique_ptr<SentenceParseServices> services_;
  std::unique_ptr<ChartParseState> parse_;
  std::unique_ptr<ParseContext> context_;
};

const std::vector<std::string> kAmbiguous = {"we", "saw", "the", "man", "in", "the", "river"};

TEST_F(BestParseSelectionTest, TheScorePreferredAttachmentWins) {
  params.topParseCount = 1;
  for (const bool verbPreferred : {true, false}) {
    auto grammar = verbPreferred ? AttachmentGrammar(-2048, 0) : AttachmentGrammar(0, -2048);
    AnalyseWords(Sentence(kAmbiguous));
    ASSERT_NE(state->flags & kSingleBestParseFlag, 0);
    EXPECT_EQ(Parse(*grammar), kParseComplete);
    ASSERT_NE(state->bestParses, nullptr);
    EXPECT_EQ(state->fragmentUsed, 0);
    EXPECT_EQ(VerbPhraseRule(), builder_.RuleNumber(verbPreferred ? "vp-pp" : "vp"));
    // One derivation per node, and the first parse stands for both attachments.
    EXPECT_EQ(state->bestParses->derivations->next, nullptr);
    EXPECT_GE(state->treeCount, 2.0f);

    // With the parser's beam on, its cheap scores come from the same features.
    AnalyseWords(Sentence(kAmbiguous));
    state->beamWidth = 20;
    EXPECT_EQ(Parse(*grammar), kParseComplete);
    EXPECT_EQ(VerbPhraseRule(), builder_.RuleNumber(verbPreferred ? "vp-pp" : "vp"));
  }
}

TEST_F(BestParseSelectionTest, ForestModeKeepsEveryDerivationForTheScoreGraph) {
  params.topParseCount = 3;
  auto grammar = AttachmentGrammar(-2048, 0);
  std::vector<float> firstRun;
  for (int run = 0; run < 2; ++run) {
    AnalyseWords(Sentence(kAmbiguous));
    ASSERT_EQ(state->flags & kSingleBestParseFlag, 0);
    EXPECT_EQ(Parse(*grammar), kParseComplete);
    ASSERT_NE(state->bestParses, nullptr);
    GraphNodePool pool(*state);
    pool.AllocateBlocks([&](GraphNodePool& p) { BuildScoreGraph(p, state->bestParses); });
    std::vector<float> scores;
    for (float s : pool.rootScores) {
      if (s > kScoreListEnd) break;
      scores.push_back(s);
    }
    ASSERT_GE(scores.size(), 2u);
    EXPECT_GE(scores[0], scores[1]);
    // The verb attachment's parse is ranked first: its rule costs nothing.
    EXPECT_GT(scores[0] - scores[1], 0.1f);
    if (run == 0) {
      firstRun = scores;
    } else {
      EXPECT_EQ(scores, firstRun);  // the same input scores and orders the same
    }
  }
}

TEST_F(BestParseSelectionTest, WithoutASentenceTheWordsBecomeAFragmentChain) {
  params.topParseCount = 1;
  builder_ = GrammarBuilder{};
  builder_.AddRule({.result = "NP", .left = "ART", .right = "N", .tag = "np-det"});
  auto grammar = builder_.Build();
  AnalyseWords(Sentence({"the", "river", "the", "memory"}));
  EXPECT_EQ(Parse(*grammar), kParsePartial);
  EXPECT_EQ(state->fragmentUsed, 1);
  const ForestNode* top = state->bestParses;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->item.symbol, ScoringSymbol("GLOMTOP"));
  // "the river" | "the" | "memory": the last word stands alone.
  const ForestNode* first = top->derivations->left;
  EXPECT_EQ(first->item.symbol, ScoringSymbol("GLOM"));
  EXPECT_EQ(first->item.lengthMinusOne, 1);
  EXPECT_EQ(first->derivations->left->item.symbol, ScoringSymbol("NP"));
  const ForestNode* rest = top->derivations->right;
  EXPECT_EQ(rest->item.symbol, 15000u);
  EXPECT_EQ(rest->derivations->left->item.lastWord, 2);
  EXPECT_EQ(rest->derivations->right->item.lastWord, 3);
}

TEST_F(BestParseSelectionTest, SegmentCosts) {
  builder_ = GrammarBuilder{};
  builder_.AddRule({.result = "NP", .left = "ART", .right = "N", .tag = "np-det"});
  builder_.AddRule({.result = "S", .left = "NP", .right = "N", .tag = "s"});
  auto grammar = builder_.Build();
  AddUserReading("man", "N", 0, "hombre");
  AddUserReading("telescope", "N", 0, "telescopio");
  AnalyseWords(Sentence({"the", "river", "man", "telescope"}));
  parse_ = std::make_unique<ChartParseState>(*state);
  services_ = std::make_unique<SentenceParseServices>(*state, *grammar);
  context_ = std::make_unique<ParseContext>(*parse_, *grammar, *services_, names_);
  SweepChart(*context_);
  ForestBuilder builder(*state);
  // A whole "S" costs 1; an ordinary symbol 10 per word; no item at all 20 per word.
  EXPECT_EQ(builder.BestSegmentation(0, 3).first, 1);
  EXPECT_EQ(builder.BestSegmentation(1, 2).first, 10);
  // "river man telescope": three ordinary words cost 10 each and 10 for each further piece
  // (50), less than nothing over the span (60); the longest first piece wins ties.
  EXPECT_EQ(builder.BestSegmentation(1, 4), (std::pair<uint16_t, uint16_t>{50, 2}));
  // The sentence "the river man" and the last word: 1 + 10 + 10.
  EXPECT_EQ(builder.BestSegmentation(0, 4), (std::pair<uint16_t, uint16_t>{21, 3}));
  builder.CollectSegments(0, 4);
  EXPECT_EQ(builder.Segments(), (std::vector<uint16_t>{3, 1}));
}

// In a sentence read in pieces, a noun phrase whose last word can be the third person of a verb
// ("the book means") costs more than a verb phrase piece, so that the word before "the end" is
// read as the verb of the words after it; where it cannot be a verb, the noun phrase stays.
TEST_F(BestParseSelectionTest, ANounPhraseEndingInAPresentVerbGivesWayToTheVerbPhrase) {
  builder_ = GrammarBuilder{};
  builder_.AddRule({.result = "NP", .left = "ART", .right = "N", .tag = "np-det"});
  builder_.AddRule({.result = "NP", .left = "NP", .right = "N", .tag = "np-compound"});
  builder_.AddRule({.result = "VP", .left = "VT01", .right = "NP", .tag = "vp"});
  builder_.AddRule({.result = "NP", .left = "NP", .flags = 1, .tag = "np-piece"});
  builder_.AddRule({.result = "VP", .left = "VP", .flags = 1, .tag = "vp-piece"});
  auto grammar = builder_.Build();
  AddUserReading("book", "N", 0, "libro");
  AddUserReading("end", "N", 0, "fin");
  AddUserReading("means", "N", 0, "medio");
  const auto segments = [&] { return Segments(*grammar, {"the", "book", "means", "the", "end"}); };
  // "means" only a noun: "the book means" | "the end".
  EXPECT_EQ(segments(), (std::vector<uint16_t>{3, 2}));
  // "means" also the verb's third person: "the book" | "means the end".
  TestEntryBuilder verb(user_, "means");
  verb.FinePOS("VT01").Codes("S1____0000______________").Paraphrase().Rendering(0, "significar");
  EXPECT_EQ(segments(), (std::vector<uint16_t>{2, 3}));
}

// A cut inside a noun group leaves its article and adjective in a piece of their own, in English
// order and agreeing with nothing: "the actual cover and keep the rest" is cut as "the actual
// cover" | "and" | "keep the rest", not "the actual" | "cover and keep the rest" with "cover"
// read as a verb, though that takes one piece less.
TEST_F(BestParseSelectionTest, PiecesAreNotCutInsideANounGroup) {
  CoverAndKeepRules();
  builder_.AddRule({.result = "NP", .left = "NP", .flags = 1, .tag = "np-piece"});
  builder_.AddRule({.result = "VP", .left = "VP", .flags = 1, .tag = "vp-piece"});
  auto grammar = builder_.Build();
  EXPECT_EQ(Segments(*grammar, {"the", "actual", "cover", "and", "keep", "the", "rest"}),
            (std::vector<uint16_t>{3, 1, 3}));
}

// A clause right after a lone preposition holds the preposition's object as its subject, and a
// word of the object as its verb: "on | the actual cover and keep the rest", with "cover" a verb,
// gives way to "on the actual cover" | "and" | "keep the rest"; without the preposition the
// clause stays one piece.
TEST_F(BestParseSelectionTest, AClauseAfterALonePrepositionGivesWayToItsObject) {
  CoverAndKeepRules();
  builder_.AddRule({.result = "PP", .left = "PREP", .right = "NP", .tag = "pp"});
  builder_.AddRule({.result = "S0", .left = "NP", .right = "VP", .tag = "clause"});
  builder_.AddRule({.result = "NP", .left = "NP", .flags = 1, .tag = "np-piece"});
  builder_.AddRule({.result = "PP", .left = "PP", .flags = 1, .tag = "pp-piece"});
  builder_.AddRule({.result = "VP", .left = "VP", .flags = 1, .tag = "vp-piece"});
  builder_.AddRule({.result = "S0", .left = "S0", .flags = 1, .tag = "clause-piece"});
  auto grammar = builder_.Build();
  AddUserReading("on", "PREP", 0, "en");
  EXPECT_EQ(Segments(*grammar, {"on", "the", "actual", "cover", "and", "keep", "the", "rest"}),
            (std::vector<uint16_t>{4, 1, 3}));
  EXPECT_EQ(Segments(*grammar, {"the", "actual", "cover", "and", "keep", "the", "rest"}),
            (std::vector<uint16_t>{7}));
}

// Of two rows of pieces that nearly tie on cost, the one whose pieces the parser scored better
// wins: "now man | telescope" (an adverb phrase and a word) costs 25 against 23 for "now | man
// telescope" (a word and a noun phrase), and the noun phrase wins unless its rule is so unlikely
// that the adverb phrase reads better.
TEST_F(BestParseSelectionTest, PiecesTheParserScoredBetterWinANearTie) {
  AddUserReading("now", "ADV", 0, "ahora");
  AddUserReading("man", "N", 0, "hombre");
  AddUserReading("telescope", "N", 0, "telescopio");
  const auto segments = [&](int16_t nounPhraseLogProbability) {
    builder_ = GrammarBuilder{};
    builder_.AddRule({.result = "ADVP", .left = "ADV", .right = "N", .tag = "advp"});
    builder_.AddRule(
        {.result = "NP", .left = "N", .right = "N", .transferCode = 1, .tag = "np-compound"});
    builder_.AddRule({.result = "NP", .left = "NP", .flags = 1, .tag = "np-piece"});
    builder_.AddRule({.result = "ADVP", .left = "ADVP", .flags = 1, .tag = "advp-piece"});
    builder_.SetRuleProbability(1, 2, nounPhraseLogProbability);
    auto grammar = builder_.Build();
    return Segments(*grammar, {"now", "man", "telescope"});
  };
  EXPECT_EQ(segments(0), (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(segments(-20000), (std::vector<uint16_t>{2, 1}));
}

// A cut beside a hyphen written between two words leaves the halves of one word in two pieces
// ("base-files" as "basar -los archivos"). "now base - files" is cut as the adverb phrase "now
// base" and the noun phrase "- files", one piece less than "now" | "base - files"; written
// "now base-files", the hyphenated word stays whole.
TEST_F(BestParseSelectionTest, PiecesAreNotCutInsideAHyphenatedWord) {
  builder_ = GrammarBuilder{};
  builder_.AddRule({.result = "ADVP", .left = "ADV", .right = "N", .tag = "advp"});
  builder_.AddRule({.result = "NP", .left = "N", .right = "N", .tag = "np-compound"});
  builder_.AddRule({.result = "NP", .left = "NP", .right = "N", .tag = "np-longer"});
  builder_.AddRule({.result = "NP", .left = "NP", .flags = 1, .tag = "np-piece"});
  builder_.AddRule({.result = "ADVP", .left = "ADVP", .flags = 1, .tag = "advp-piece"});
  auto grammar = builder_.Build();
  AddUserReading("now", "ADV", 0, "ahora");
  AddUserReading("base", "N", 0, "base");
  AddUserReading("files", "N", 0, "archivo");
  const auto segments = [&](bool joined) {
    return Segments(*grammar, {MakeWord("now", 0), MakeWord("base", 4, !joined),
                               MakeWord("-", 8, !joined), MakeWord("files", 9)});
  };
  EXPECT_EQ(segments(false), (std::vector<uint16_t>{2, 2}));
  EXPECT_EQ(segments(true), (std::vector<uint16_t>{1, 3}));
}

TEST_F(BestParseSelectionTest, PruningThresholds) {
  params.topParseCount = 1;
  AnalyseWords(Sentence({"we", "saw", "the", "river", "in", "the", "river", "we", "saw", "the"}));
  ForestBuilder builder(*state);
  struct Case {
    uint16_t b;
    float beam;
    float weak;  // the second node's score
    bool kept;
  };
  // d = 10 - b words outside plus one: sqrt(d) x beam x 0.2 below the best survives.
  const Case cases[] = {
      {0, 1.0f, -0.6f, true},
      {0, 1.0f, -0.7f, false},     // sqrt(10) x 0.2 = 0.632
      {9, 1.0f, -100.0f, true},    // the whole sentence
      {0, 3.0e38f, -1e30f, true},  // no pruning
  };
  for (const Case& c : cases) {
    state->pruneMargin = c.beam;
    ForestNode* list = nullptr;
    ScoredItem strong, weak;
    strong.length = 1;
    weak.length = 2;
    builder.AddDerivation(*builder.FindOrAddNode(list, strong), 0.0f, nullptr, nullptr, 0);
    builder.AddDerivation(*builder.FindOrAddNode(list, weak), c.weak, nullptr, nullptr, 0);
    builder.PruneItemNodes(list, c.b);
    int nodes = 0;
    for (ForestNode* n = list; n != nullptr; n = n->next) ++nodes;
    EXPECT_EQ(nodes, c.kept ? 2 : 1) << c.b << " " << c.weak;
  }
  // A lone node is the best of its list: any margin of 0 or more keeps it, a negative one
  // (a threshold above the best) does not.
  for (const float beam : {0.0f, 1.0f, 3.0e38f, -1.0f}) {
    for (const uint16_t b : {0, 5, 9}) {
      state->pruneMargin = beam;
      ForestNode* list = nullptr;
      ScoredItem lone;
      builder.AddDerivation(*builder.FindOrAddNode(list, lone), -3.0f, nullptr, nullptr, 0);
      builder.PruneItemNodes(list, b);
      EXPECT_EQ(list != nullptr, beam >= 0.0f || b == 9) << beam << " " << b;
    }
  }
  // Outside 24 or more words: the full beam.
  state->wordCount = 40;
  state->pruneMargin = 2.0f;
  ForestNode* list = nullptr;
  ScoredItem strong, weak, leaf;
  weak.length = 2;
  leaf.length = 3;
  leaf.flags = kScoredLexicalFlag;
  builder.AddDerivation(*builder.FindOrAddNode(list, strong), 0.0f, nullptr, nullptr, 0);
  builder.AddDerivation(*builder.FindOrAddNode(list, weak), -2.5f, nullptr, nullptr, 0);
  builder.AddDerivation(*builder.FindOrAddNode(list, leaf), -50.0f, nullptr, nullptr, 0);
  builder.PruneItemNodes(list, 0);
  int nodes = 0;
  for (ForestNode* n = list; n != nullptr; n = n->next) ++nodes;
  EXPECT_EQ(nodes, 2);  // the leaf is exempt
}

TEST_F(BestParseSelectionTest, TreeCountsAndEqualTotals) {
  params.topParseCount = 1;
  AnalyseWords(Sentence({"we", "saw"}));
  ForestBuilder builder(*state);
  ForestNode* list = nullptr;
  ScoredItem a, b, parent;
  b.length = 2;
  parent.length = 3;
  ForestNode* two = builder.FindOrAddNode(list, a);
  builder.AddDerivation(*two, 1.0f, nullptr, nullptr, 1);
  builder.AddDerivation(*two, 1.0f, nullptr, nullptr, 2);  // equal total: the later one wins
  EXPECT_EQ(two->derivations->rule, 2);
  EXPECT_FLOAT_EQ(two->treeCount, 2.0f);
  ForestNode* three = builder.FindOrAddNode(list, b);
  for (int i = 0; i < 3; ++i) builder.AddDerivation(*three, 0.0f, nullptr, nullptr, 0);
  ForestNode* top = builder.FindOrAddNode(list, parent);
  builder.AddDerivation(*top, 0.5f, two, three, 7);
  EXPECT_FLOAT_EQ(top->treeCount, 6.0f);
  EXPECT_FLOAT_EQ(top->derivations->score, 1.5f);
}

TEST_F(BestParseSelectionTest, LeavesOfTranslationsTheSentenceMayUse) {
  TestEntryBuilder entry(user_, "man");
  entry.FinePOS("N").Paraphrase().Rendering(0, "hombre").Paraphrase().Rendering(0, "varon");
  const FinePOS_EX reading = entry.CurrentFinePOS();
  const std::vector<Paraphrase_EX> translations = TranslationsOf(reading);
  auto leaves = [&](uint16_t flags, const std::function<void()>& afterAnalysis = nullptr) {
    AnalyseWords(Sentence({"man"}));
    if (afterAnalysis) afterAnalysis();
    state->flags = flags;
    ChartCell& cell = state->cells[ChartCellIndex(0, 0)];
    for (uint16_t i = 0; i < cell.ItemCount; ++i) {
      if (DictionaryNumberOf(state->EntryOfWord(cell.Items[i].firstIndex)) !=
          DictionaryNumberOf(reading)) {
        continue;
      }
      ForestBuilder builder(*state);
      ScoringContext context(*state, *AttachmentGrammar(0, 0));
      int count = 0;
      for (ForestNode* n = builder.BuildItemForest(0, 0, i, context); n != nullptr; n = n->next) {
        ++count;
      }
      return count;
    }
    return -1;
  };
  EXPECT_EQ(leaves(kSingleBestParseFlag), 2);
  // The flat-chain path takes the first translation only.
  EXPECT_EQ(leaves(kSingleBestParseFlag | kAlternatePathFlag), 1);
  // Blocked by the user: skipped while another remains, all kept when every one is blocked.
  UserLearning().SetWeight(reading, translations[0], -1.0f);
  EXPECT_EQ(leaves(kSingleBestParseFlag), 1);
  // Every translation blocked once the chart is made: the leaves come back.
  EXPECT_EQ(leaves(kSingleBestParseFlag,
                   [&] { UserLearning().SetWeight(reading, translations[1], -1.0f); }),
            2);
}

TEST(FragmentSegments, AtMost256) {
  SentenceState state{TranslationParams{}};
  for (const uint16_t words : {256, 257}) {
    state.wordCount = words;
    state.cells.clear();
    state.cells.resize(ChartCellCount(words));
    // Every piece is one word.
    for (uint16_t start = 0; start < words; ++start) {
      state.cells[ChartCellIndex(words - 1u - start, words - 1u)].SegmentFirstLength = 1;
      state.cells[ChartCellIndex(0, start)].SegmentFirstLength = 1;
    }
    ForestBuilder builder(state);
    if (words == 256) {
      builder.CollectSegments(0, words);
      EXPECT_EQ(builder.Segments().size(), 256u);
    } else {
      EXPECT_THROW(builder.CollectSegments(0, words), HitLimitException);
    }
  }
}

}  // namespace
