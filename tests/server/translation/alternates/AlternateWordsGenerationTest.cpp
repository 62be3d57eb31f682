// Generating the alternatives of a word: what is collected, how duplicates merge, which one is
// the translation the client shows, the multi-word filter and the order.
#include "AlternateWordsFixture.h"

#include "server/translation/alternates/OneWordSynthesis.h"

#include <set>

namespace {

using AlternateWordsGenerationTest = AlternateWordsFixture;

// Bit 13 of a target part of speech: the word is wanted in the form of bits 0 to 12.
constexpr uint16_t kInflectionMark = 0x2000;

TEST_F(AlternateWordsGenerationTest, ShownTranslationFirstThenTheRestSorted) {
  struct Case {
    std::string shown;
    std::vector<std::string> listed;
  };
  // The hidden noun sense and the verb never appear for the noun; the demoted second "banco" of
  // the system dictionary is merged into the first, the technical "banca" stays.
  const Case cases[] = {
      {"banco", {"bank>banco", "bank>banca", "bank>orilla"}},
      {"orillas", {"bank>orilla", "bank>banca", "bank>banco"}},
      {"banca", {"bank>banca", "bank>banco", "bank>orilla"}},
      // Nothing agrees with the first byte: the first candidate collected stands first.
      {"xyz", {"bank>banco", "bank>banca", "bank>orilla"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const AlternateWords words = Generate("bank", kNounId, c.shown);
    EXPECT_EQ(Listed(words), c.listed);
    ASSERT_TRUE(words.currentPair.has_value());
    EXPECT_EQ(TranslationTextOf(words.currentPair->translation),
              TranslationTextOf(words.candidates.front().paraphrase));
    EXPECT_EQ(words.sourceForms, (std::set<std::string>{"bank"}));
  }
}

TEST_F(AlternateWordsGenerationTest, DuplicatesOfOneDictionaryKeepTheOthersSense) {
  const AlternateWords words = Generate("bank", kNounId, "banco");
  const AlternateWordCandidate& banco = words.candidates.front();
  // The sense that stays is the one not marked blocked; the blocked one is its merged pair.
  EXPECT_FALSE(IsDemotedSense(banco.finePOS, banco.paraphrase));
  ASSERT_EQ(banco.mergedPairs.size(), 1u);
  EXPECT_TRUE(IsDemotedSense(banco.mergedPairs[0].reading, banco.mergedPairs[0].translation));
  EXPECT_EQ(TranslationTextOf(banco.mergedPairs[0].translation), "banco");
}

TEST_F(AlternateWordsGenerationTest, WhatIsNeverOffered) {
  // Source POS 0 asks for categories without a high-level part of speech: nouns and verbs are
  // not among them.
  EXPECT_TRUE(Generate("bank", 0, "banco").candidates.empty());
  EXPECT_EQ(Listed(Generate("the", 0, "el")), (std::vector<std::string>{"the>el"}));
  EXPECT_TRUE(Generate("the", kNounId, "el").candidates.empty());
  // A target form code of 1 asks for nothing.
  EXPECT_TRUE(Generate("bank", kNounId, "banco", 0x0001).candidates.empty());
  EXPECT_TRUE(Generate("bank", kNounId, "banco", 0xE001).candidates.empty());
  EXPECT_EQ(Generate("bank", kNounId, "banco", 0x0002).candidates.size(), 3u);
  // A translation without forms is not offered.
  EXPECT_EQ(Listed(Generate("empty", kAdjectiveId)), (std::vector<std::string>{"empty>vac\xEDo"}));
  // Unknown and overlong words.
  EXPECT_TRUE(Generate("zebra", kNounId).candidates.empty());
  EXPECT_FALSE(Generate("zebra", kNounId).currentPair.has_value());
  EXPECT_TRUE(Generate(std::string(300, 'b'), kNounId).candidates.empty());
}

TEST_F(AlternateWordsGenerationTest, WordsWithParticlesOnlyBesideAShownWordWithOne) {
  // A plain verb shown: no verb with a particle is offered.
  EXPECT_EQ(Listed(Generate("look", kTransitiveVerbId, "mirar")),
            (std::vector<std::string>{"look>mirar"}));
  // "look up" shown: it stays with the plain verb; "look after" is of another group.
  const AlternateWords words = Generate("look", kTransitiveVerbId, "buscar");
  ASSERT_EQ(Listed(words), (std::vector<std::string>{"look up>buscar", "look>mirar"}));
  EXPECT_TRUE(words.candidates.front().multiWord);
  // The source forms hold the word and the inflected forms of the shown group.
  EXPECT_EQ(words.sourceForms, (std::set<std::string>{"looked", "look"}));
}

TEST_F(AlternateWordsGenerationTest, ShownWordsCaseInSpanish) {
  // Only the first byte's case counts, in the Spanish sense of code page 1252.
  struct Case {
    char byte;
    bool upper;
  };
  for (const Case c : {Case{'A', true}, Case{'a', false}, Case{'\xD1', true}, Case{'\xF1', false},
                       Case{'\xC9', true}, Case{'1', false}, Case{'\0', false}}) {
    EXPECT_EQ(IsSpanishUpper(c.byte), c.upper) << int(static_cast<unsigned char>(c.byte));
  }
  // "\xD1ame" agrees whole only with the capitalised form of "\xF1ame".
  EXPECT_EQ(Listed(Generate("name", kNounId, "\xD1" "ame")),
            (std::vector<std::string>{"name>\xF1" "ame", "name>nombre"}));
  EXPECT_EQ(Listed(Generate("name", kNounId, "Nombre")),
            (std::vector<std::string>{"name>nombre", "name>\xF1" "ame"}));
}

TEST_F(AlternateWordsGenerationTest, OneWordSynthesisCapitalisesAsTheShownWord) {
  const AlternateWords words = Generate("name", kNounId, "nombre");
  const Paraphrase_EX& name = words.candidates[1].paraphrase;
  EXPECT_EQ(InflectLikeOriginal(name, 0, /*upper=*/true, 5, 0), "\xD1" "ame");
  EXPECT_EQ(InflectLikeOriginal(name, 0, /*upper=*/false, 5, 0), "\xF1" "ame");
  // A noun asked for in a verb form, or in no form at all, stays as it is.
  EXPECT_EQ(InflectLikeOriginal(name, kInflectionMark | 58, false, 5, 0), "\xF1" "ame");
  EXPECT_EQ(InflectLikeOriginal(name, 0xFFFF, false, 5, 0), "\xF1" "ame");
}

TEST_F(AlternateWordsGenerationTest, AVerbAskedForInAFormComesBackInIt) {
  const AlternateWords words = Generate("go", kIntransitiveVerbId, "ir");
  ASSERT_EQ(Listed(words), (std::vector<std::string>{"go>ir", "go>marchar"}));
  const Paraphrase_EX& ir = words.candidates[0].paraphrase;
  const Paraphrase_EX& marchar = words.candidates[1].paraphrase;
  struct Case {
    uint16_t targetPOS;
    const char* ir;
    const char* marchar;
  };
  const Case cases[] = {
      {kInflectionMark | 60, "fue", "march\xF3"},            // Tns3sPret
      {kInflectionMark | 17, "voy", "marcho"},                 // Tns1sPres
      {kInflectionMark | 45, "iban", "marchaban"},             // Tns3pImperf
      {kInflectionMark | 2, "iremos", "marcharemos"},          // Tns1pFut
      {kInflectionMark | 40, "ir\xED" "as", "marchar\xED" "as"},  // Tns2sCond
      {kInflectionMark | 64, "yendo", "marchando"},            // Gerund
      {kInflectionMark | 65, "ido", "marchado"},               // PastParticiple
      {kInflectionMark | 59, "vaya", "marche"},                // Tns3sPresSubj
      {kInflectionMark | 38, "vayas", "marches"},              // Tns2sPresSubj
      {kInflectionMark | 8, "vayamos", "marchemos"},           // Tns1pPresSubj
      {kInflectionMark | 56, "fuera", "marchara"},             // Tns3sImperfSubj
      {kInflectionMark | 5, "fu\xE9ramos", "march\xE1ramos"},  // Tns1pImperfSubj
      {kInflectionMark | 41, "ve", "marcha"},                  // Tns2sImperative
      {kInflectionMark | 52, "vayan", "marchen"},              // Tns3pImperative
      {0x8000 | 60, "fue", "march\xF3"},                      // any of the three marks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetPOS);
    EXPECT_EQ(InflectLikeOriginal(ir, c.targetPOS, false, 5, 0), c.ir);
    EXPECT_EQ(InflectLikeOriginal(marchar, c.targetPOS, false, 5, 0), c.marchar);
  }
  // Without a mark the form code is not read: the verb comes out as a bare word does.
  EXPECT_EQ(InflectLikeOriginal(ir, 60, false, 5, 0), InflectLikeOriginal(ir, 0, false, 5, 0));
  EXPECT_EQ(InflectLikeOriginal(marchar, kInflectionMark | 60, /*upper=*/true, 5, 0),
            "March\xF3");
}

TEST_F(AlternateWordsGenerationTest, TheAlternativesOfAPastAreFoundByThePastShown) {
  // "went" shown as "march\xF3": the shown word is marchar's preterite, which goes first.
  const uint16_t preterite = kInflectionMark | 60;  // Tns3sPret
  const AlternateWords words = Generate("went", kIntransitiveVerbId, "march\xF3", preterite);
  ASSERT_EQ(Listed(words), (std::vector<std::string>{"went>marchar", "went>ir"}));
  std::vector<std::string> offered;
  for (const AlternateWordCandidate& candidate : words.candidates) {
    offered.push_back(InflectLikeOriginal(candidate.paraphrase, preterite, false, 5, 0));
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"march\xF3", "fue"}));
}

TEST_F(AlternateWordsGenerationTest, DisabledSensesAreNotMergedWithEnabledOnes) {
  // Switching off every "look" sense leaves the list and its order as it was.
  const AlternateWords before = Generate("look", kTransitiveVerbId, "buscar");
  for (const AlternateWordCandidate& candidate : before.candidates) {
    const std::optional<HandlePair> stored = before.UnderlyingPair(candidate.Pair());
    ASSERT_TRUE(stored.has_value());
    Entry_EX(stored->reading.GetRep())
        .GetDictionary()
        .GetLearningInterface(true)
        ->SetWeight(stored->reading, stored->translation, kBlockedTranslationWeight);
  }
  const AlternateWords after = Generate("look", kTransitiveVerbId, "buscar");
  EXPECT_EQ(Listed(after), Listed(before));
  for (const AlternateWordCandidate& candidate : after.candidates) {
    EXPECT_FALSE(after.IsEnabled(candidate));
  }
}

}  // namespace
