// Verb forms that the lexicon lists, as the tree rules' condition and action kind 55 read them.
#include <gtest/gtest.h>

#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/lookups/Conjugations.h"
#include "grammar/TransferTablesBuilder.h"
#include "tests/translator/transfer/TransferFixtures.h"
#include "translator/transfer/LexiconVerbForms.h"
#include "translator/transfer/TreeRules.h"

namespace {

constexpr const char* kTables =
    "verb-forms reconocer\n"
    "  present reconozco reconoces reconoce reconocemos reconoc\xC3\xA9is reconocen\n"
    "  present-subjunctive reconozca reconozcas reconozca reconozcamos reconozc\xC3\xA1is reconozcan\n"
    "  imperative - reconoce reconozca reconozcamos reconoced reconozcan\n"
    "  gerund reconociendo\n"
    "  participle reconocido reconocida reconocidos reconocidas\n"
    "verb-forms hacer\n"
    "  present hago haces hace hacemos hac\xC3\xA9is hacen\n"
    "verb-forms quejar\n"
    "  preterite quej\xC3\xA9 quejaste quej\xC3\xB3 quejamos quejasteis quejaron\n"
    "verb-forms o\xC3\xADr\n"
    "  present oigo oyes oye o\xC3\xADmos o\xC3\xADs oyen\n"
    "verb-forms levantar\n"
    "  imperative - levanta levante levantemos levantad levanten\n"
    "verb-forms mantener\n"
    "  imperative - mant\xC3\xA9n mantenga mantengamos mantened mantengan\n"
    "verb-forms poner\n"
    "  imperative - pon ponga pongamos poned pongan\n"
    "verb-forms cuidar\n"
    "  imperative - cuida cuide cuidemos cuidad cuiden\n"
    "verb-forms re\xC3\xADr\n"
    "  imperative - r\xC3\xAD" "e r\xC3\xAD" "a riamos re\xC3\xAD" "d r\xC3\xAD" "an\n"
    "verb-forms quedar\n"
    "  imperative - queda quede quedemos quedad queden\n";

class LexiconVerbFormsTest : public ::testing::Test {
 protected:
  LexiconVerbFormsTest() : conjugations_({OpenCompiledSource(directory_, kTables)}) {}

  std::string Form(const char* text, const char* features, const char* description,
                   const Conjugations* conjugations) {
    ParseNode node;
    SetNodeString(node.text, text);
    node.features = features;
    return LexiconVerbForm(node, description, conjugations);
  }
  std::string Form(const char* text, const char* features, const char* description) {
    return Form(text, features, description, &conjugations_);
  }

  TempDirectory directory_;
  Conjugations conjugations_;
};

TEST_F(LexiconVerbFormsTest, TenseFromTheFeaturesOrNamed) {
  struct Case {
    const char* text;
    const char* features;
    const char* description;
    const char* expected;
  };
  const Case cases[] = {
      {"reconocer", "V_1S0_000000", "tense", "reconozco"},
      {"reconocer", "V_3P0_000000", "tense", "reconocen"},
      {"reconocer", "VG000_000000", "tense", "reconociendo"},
      {"reconocer", "VDN00_000000", "tense", "reconocido"},  // the masculine singular
      {"reconocer", "VJ3P?X000000", "present-subjunctive", "reconozcan"},
      {"reconocer", "VJ0S0_000000", "present-subjunctive 2S", "reconozcas"},
      {"reconocer", "VO0S0_000000", "imperative 2S", "reconoce"},
      {"reconocer", "VO0S0_000000", "imperative 1S", ""},  // no command to "yo"
      {"o\xEDr", "V_1S0_000000", "tense", "oigo"},
      // Other words stay where they are.
      {"se quejar", "VP3S0_000000", "tense", "se quej\xF3"},
      // A reflexive verb's pronoun follows its subject.
      {"se quejar", "VP1S0_000000", "tense", "me quej\xE9"},
      {"se quejar", "VP2S0_000000", "tense", "te quejaste"},
      {"se quejar", "VP1P0_000000", "tense", "nos quejamos"},
      {"se quejar", "VP2P0_000000", "tense", "os quejasteis"},
      {"se quejar", "VP3P0_000000", "tense", "se quejaron"},
      {"hacer clic", "V_1S0_000000", "tense", "hago clic"},
      // Nothing to give.
      {"reconocer", "V_0S0_000000", "tense", ""},          // no person yet
      {"reconocer", "VI000_000000", "tense", ""},          // the infinitive
      {"reconocer", "VF1S0_000000", "tense", ""},          // the table has no future
      {"reconocer", "V_1S0_000000", "pluperfect", ""},
      {"caber", "V_1S0_000000", "tense", ""},              // a verb the tables lack
      {"reconozco", "V_1S0_000000", "tense", ""},          // no infinitive
      {"clic hacer", "V_1S0_000000", "tense", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.features + " " + c.description);
    EXPECT_EQ(Form(c.text, c.features, c.description), c.expected);
  }
  EXPECT_EQ(Form("reconocer", "V_1S0_000000", "tense", nullptr), "");
}

// A reflexive verb's command takes its pronoun at its end, with the accent that keeps the stress.
TEST_F(LexiconVerbFormsTest, ReflexiveCommandsJoinTheirPronoun) {
  struct Case {
    const char* text;
    const char* description;
    const char* expected;
  };
  const Case cases[] = {
      {"se levantar", "imperative 2S", "lev\xE1ntate"},
      {"se levantar", "imperative 3S", "lev\xE1ntese"},
      {"se levantar", "imperative 1P", "levant\xE9monos"},
      {"se levantar", "imperative 2P", "levantaos"},
      {"se levantar", "imperative 3P", "lev\xE1ntense"},
      {"se mantener en pie", "imperative 2S", "mantente en pie"},  // the accent goes
      {"se poner", "imperative 2S", "ponte"},                      // one syllable, none
      {"se cuidar", "imperative 2S", "cu\xED" "date"},               // the second of "ui"
      {"se re\xEDr", "imperative 2S", "r\xED" "ete"},                 // the accent that splits "ie"
      {"se quedar", "imperative 2S", "qu\xE9" "date"},               // the "u" of "que" is silent
      {"levantar", "imperative 2S", "levanta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.description);
    EXPECT_EQ(Form(c.text, "VO0S0_000000", c.description), c.expected);
  }
}

TEST_F(LexiconVerbFormsTest, RulesTakeTheFormOnlyWhereTheLexiconListsIt) {
  TransferTablesBuilder builder;
  builder.Rule()
      .Term()
      .Condition(1, "V*")
      .Condition(11, "V???0*")
      .Condition(55, "tense")
      .Action(55, "tense")
      .Action(11, "????X*");
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation(R"(S1(VT01"reconocer" VT01"caber"))");
  At(tree.get(), {0})->features = "V_1S0_000000";
  At(tree.get(), {1})->features = "V_1S0_000000";
  TreeRuleSettings settings;
  settings.conjugations = &conjugations_;
  ApplyTreeRules(tables, tables.mainRules, tree.get(), kNoTreeRuleLimit, settings);
  EXPECT_EQ(At(tree.get(), {0})->TextView(), "reconozco");
  EXPECT_EQ(At(tree.get(), {0})->features, "V_1SX_000000");
  // The verb the lexicon lacks is left to the ending rules, unmarked.
  EXPECT_EQ(At(tree.get(), {1})->TextView(), "caber");
  EXPECT_EQ(At(tree.get(), {1})->features, "V_1S0_000000");
  // Without the lexicon no rule of the kind applies.
  OwnedParseTree alone = ParseTreeFromNotation(R"(S1(VT01"reconocer"))");
  At(alone.get(), {0})->features = "V_1S0_000000";
  ApplyTreeRules(tables, tables.mainRules, alone.get(), kNoTreeRuleLimit, {});
  EXPECT_EQ(At(alone.get(), {0})->TextView(), "reconocer");
}

// A rule that asks whether a node has a form and then gives it one, after an action changed the
// features the form is read from, gives the form of the new features.
TEST_F(LexiconVerbFormsTest, AFormGivenAfterTheFeaturesChangedFollowsThem) {
  TransferTablesBuilder builder;
  builder.Rule()
      .Term()
      .Condition(1, "V*")
      .Condition(55, "tense")
      .Action(11, "??3*")
      .Action(55, "tense");
  const TransferTables tables = builder.Build();
  OwnedParseTree tree = ParseTreeFromNotation(R"(S1(VT01"reconocer"))");
  At(tree.get(), {0})->features = "V_1S0_000000";
  TreeRuleSettings settings;
  settings.conjugations = &conjugations_;
  ApplyTreeRules(tables, tables.mainRules, tree.get(), kNoTreeRuleLimit, settings);
  EXPECT_EQ(At(tree.get(), {0})->features, "V_3S0_000000");
  EXPECT_EQ(At(tree.get(), {0})->TextView(), "reconoce");
}

}  // namespace
