// Spanish verb forms through the built-in grammar over the dictionaries the build makes: irregular
// verbs in every tense from our own verb table with the core lexicon alone, from the imported
// tables where the build imports the lexicon, and the grammar's endings for the verbs no table
// lists.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/lookups/Conjugations.h"
#include "dictionary/source/DictionarySourceParser.h"
#include "grammar/GrammarTables.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "support/ParseTreeNotation.h"
#include "translator/transfer/TreeRules.h"
#include "translator/tree/ParseNode.h"

namespace {

// The feature string that the grammar's verb rules give a verb before its form is written:
// "present 1S" .. "conditional 3P"; "present-subjunctive 3P" as after "when" or "until";
// "imperfect-subjunctive 1P" as after "before"; "command" (to "tú") and "negative command" (its
// subjunctive after "no"); "gerund"; "participle".
[[maybe_unused]] std::string Features(std::string_view form) {
  std::string features = "V_000000000000";
  const std::size_t blank = form.find(' ');
  const std::string_view name = form.substr(0, blank);
  const std::string_view person = blank == std::string_view::npos ? "" : form.substr(blank + 1);
  const auto set = [&](char tense) {
    features[1] = tense;
    if (person.size() == 2) {
      features[2] = person[0];
      features[3] = person[1];
    }
  };
  if (name == "present") set('_');
  if (name == "preterite") set('P');
  if (name == "imperfect") set('M');
  if (name == "future") set('F');
  if (name == "conditional") set('C');
  if (name == "present-subjunctive") {
    set('J');
    features[4] = 'X';  // written in the present first, then turned to the subjunctive
  }
  if (name == "imperfect-subjunctive") {
    set('P');
    features[9] = 'J';
  }
  if (name == "command") features[1] = 'O';
  if (name == "negative") features[1] = 'J';
  if (name == "gerund") features.replace(1, 2, "GN");
  if (name == "participle") features.replace(1, 2, "DN");
  if (features[1] == '_' && name != "present") ADD_FAILURE() << "unknown form " << form;
  return features;
}

class VerbFormsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { grammar_ = LoadBuiltInGrammar().release(); }
  static void TearDownTestSuite() {
    delete grammar_;
    grammar_ = nullptr;
  }

  // The verbs' texts after the main tree rules, each verb node alone under a sentence; the words
  // a rule moved out of the verb into nodes of their own ("hace" "clic") follow it.
  static std::string Conjugate(const Conjugations* conjugations, const char* infinitive, std::string_view form) {
    OwnedParseTree tree(new ParseNode);
    tree->symbol = static_cast<uint32_t>(FindGrammarSymbol("S1"));
    ParseNode* verb = new ParseNode;
    verb->symbol = static_cast<uint32_t>(FindGrammarSymbol("VT01"));
    SetNodeString(verb->text, infinitive);
    verb->features = Features(form);
    ParseNodeSetFirstChild(tree.get(), verb);
    ApplyMainTreeRules(grammar_->Transfer(), tree.get(), 5, 0, 0, false, nullptr, nullptr, conjugations);
    std::string text;
    for (const ParseNode* word = tree->firstChild; word != nullptr; word = word->next) {
      if (!word->text) continue;
      if (!text.empty()) text += ' ';
      text += word->TextView();
    }
    return text;
  }

  struct Case {
    const char* infinitive;
    const char* form;
    const char* expected;  // UTF-8
  };

  static void Expect(const Conjugations* conjugations, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const std::string infinitive = Narrow(c.infinitive);
      EXPECT_EQ(Conjugate(conjugations, infinitive.c_str(), c.form), Narrow(c.expected))
          << c.infinitive << ", " << c.form;
    }
  }

  // Code page 1252 of UTF-8 text in the Latin-1 range, as the core keeps its texts.
  static std::string Narrow(std::string_view utf8) {
    std::string text;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      if (c >= 0xC0 && i + 1 < utf8.size()) {
        text += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
      } else {
        text += static_cast<char>(c);
      }
    }
    return text;
  }

  static const GrammarTables* grammar_;
};

const GrammarTables* VerbFormsTest::grammar_ = nullptr;

#ifdef ENGINE_CORE_DICTIONARY

TEST_F(VerbFormsTest, IrregularVerbsWithTheCoreLexiconAlone) {
  const Conjugations core({OpenCompiledFixture(ENGINE_CORE_DICTIONARY)});
  Expect(&core, {
      // -zco and -ducir
      {"reconocer", "present 1S", "reconozco"},
      {"reconocer", "present-subjunctive 3P", "reconozcan"},
      {"conocer", "present 1S", "conozco"},
      {"conducir", "present 1S", "conduzco"},
      {"conducir", "preterite 3S", "condujo"},
      {"conducir", "preterite 3P", "condujeron"},
      {"conducir", "imperfect-subjunctive 1P", "condujéramos"},
      {"conducir", "future 1S", "conduciré"},
      {"reducir", "negative", "reduzcas"},
      // Whole irregular verbs
      {"caber", "present 1S", "quepo"},
      {"caber", "preterite 3S", "cupo"},
      {"caber", "future 3P", "cabrán"},
      {"caber", "present-subjunctive 1P", "quepamos"},
      {"satisfacer", "present 1S", "satisfago"},
      {"satisfacer", "preterite 3S", "satisfizo"},
      {"satisfacer", "conditional 1S", "satisfaría"},
      {"satisfacer", "command", "satisfaz"},
      {"satisfacer", "participle", "satisfecho"},
      {"ser", "imperfect 1P", "éramos"},
      {"ir", "present 1P", "vamos"},
      {"ir", "imperfect 1S", "iba"},
      {"ir", "command", "ve"},
      {"dar", "present-subjunctive 3S", "dé"},
      {"ver", "imperfect 3S", "veía"},
      {"estar", "present 1S", "estoy"},
      {"tener", "future 3S", "tendrá"},
      {"tener", "conditional 1P", "tendríamos"},
      {"tener", "command", "ten"},
      {"hacer", "participle", "hecho"},
      {"deshacer", "preterite 3S", "deshizo"},
      {"decir", "gerund", "diciendo"},
      {"poner", "preterite 1S", "puse"},
      {"oír", "present 1S", "oigo"},
      {"oír", "present 3P", "oyen"},
      {"reír", "present 3S", "ríe"},
      // -uir
      {"huir", "present 3S", "huye"},
      {"huir", "present 1P", "huimos"},
      {"huir", "preterite 3P", "huyeron"},
      {"huir", "gerund", "huyendo"},
      {"huir", "negative", "huyas"},
      {"construir", "present 3P", "construyen"},
      {"incluir", "present-subjunctive 1P", "incluyamos"},
      {"destruir", "command", "destruye"},
      // Stem changes, also in the preterite, subjunctive and gerund of -ir verbs
      {"pedir", "preterite 3S", "pidió"},
      {"pedir", "gerund", "pidiendo"},
      {"dormir", "preterite 3P", "durmieron"},
      {"dormir", "present-subjunctive 1P", "durmamos"},
      {"sentir", "imperfect-subjunctive 3S", "sintiera"},
      {"advertir", "present 1S", "advierto"},
      {"jugar", "present 3S", "juega"},
      {"volver", "present 3P", "vuelven"},
      {"volver", "participle", "vuelto"},
      {"poder", "present 1S", "puedo"},
      {"morir", "present 3S", "muere"},
      {"seguir", "present 1S", "sigo"},
      {"elegir", "present 1S", "elijo"},
      {"elegir", "preterite 3S", "eligió"},
      {"elegir", "present-subjunctive 1P", "elijamos"},
      // Spelling before "e" and "o"
      {"buscar", "preterite 1S", "busqué"},
      {"llegar", "preterite 1S", "llegué"},
      {"pagar", "present-subjunctive 3P", "paguen"},
      {"empezar", "preterite 1S", "empecé"},
      {"empezar", "present-subjunctive 1S", "empiece"},
      {"coger", "present 1S", "cojo"},
      // Stressed "í" and "ú"
      {"enviar", "present 1S", "envío"},
      {"enviar", "present 1P", "enviamos"},
      {"continuar", "present 3S", "continúa"},
      // Own participles
      {"escribir", "participle", "escrito"},
      {"abrir", "participle", "abierto"},
      {"imprimir", "participle", "impreso"},
  });
}

// No rule rewrites a form that the table gives: every form of our table that the grammar makes
// (all but the "vosotros" subjunctives) comes out as the table has it.
TEST_F(VerbFormsTest, EveryFormOfOurTableComesOutAsItIs) {
  const Conjugations core({OpenCompiledFixture(ENGINE_CORE_DICTIONARY)});
  const std::string path = ENGINE_SOURCE_DIR "/resources/dictionary/spanish-verbs.dsrc";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const CompiledDictionaryDescription table = ParseDictionarySource(source, path);
  ASSERT_GT(table.entries.size(), 100u);
  const char* const forms[] = {"present", "preterite", "imperfect", "future", "conditional"};
  const char* const persons[] = {"1S", "2S", "3S", "1P", "2P", "3P"};
  std::size_t checked = 0;
  for (const EntryDescription& entry : table.entries) {
    const std::string infinitive = entry.headword.substr(ConjugationHeadword("").size());
    const std::string& packed = entry.finePOSes.at(0).paraphrases.at(0).renderings.at(0).forms.at(0).text;
    const auto expect = [&](std::size_t slot, const std::string& form) {
      const std::string wanted = UnpackConjugatedForm(infinitive, packed, slot);
      if (wanted.empty()) return;
      EXPECT_EQ(Conjugate(&core, infinitive.c_str(), form), wanted) << infinitive << ", " << form;
      ++checked;
    };
    for (std::size_t t = 0; t < 5; ++t) {
      for (std::size_t p = 0; p < 6; ++p) {
        expect(FiniteFormSlot(static_cast<SpanishTense>(t), static_cast<int>(p % 3 + 1), p >= 3).value(),
               std::string(forms[t]) + " " + persons[p]);
      }
    }
    for (std::size_t p = 0; p < 6; ++p) {
      if (p == 4) continue;  // no rule makes the "vosotros" subjunctives
      const int person = static_cast<int>(p % 3 + 1);
      expect(FiniteFormSlot(SpanishTense::kPresentSubjunctive, person, p >= 3).value(),
             std::string("present-subjunctive ") + persons[p]);
      expect(FiniteFormSlot(SpanishTense::kImperfectSubjunctive, person, p >= 3).value(),
             std::string("imperfect-subjunctive ") + persons[p]);
    }
    expect(FiniteFormSlot(SpanishTense::kImperative, 2, false).value(), "command");
    expect(FiniteFormSlot(SpanishTense::kPresentSubjunctive, 2, false).value(), "negative");
    expect(GerundSlot(), "gerund");
    expect(ParticipleSlot(false, false), "participle");
  }
  EXPECT_GT(checked, 5000u);
}

// Verbs that no table lists take the grammar's endings.
TEST_F(VerbFormsTest, RegularVerbsTakeTheEndings) {
  const Conjugations core({OpenCompiledFixture(ENGINE_CORE_DICTIONARY)});
  for (const Conjugations* conjugations : {&core, static_cast<const Conjugations*>(nullptr)}) {
    Expect(conjugations, {
        {"hablar", "present 1S", "hablo"},
        {"hablar", "preterite 3P", "hablaron"},
        {"comer", "imperfect 1P", "comíamos"},
        {"comer", "future 2S", "comerás"},
        {"vivir", "conditional 3S", "viviría"},
        {"vivir", "present-subjunctive 3P", "vivan"},
        {"vivir", "imperfect-subjunctive 1S", "viviera"},
        {"vivir", "participle", "vivido"},
        {"comer", "gerund", "comiendo"},
        {"hablar", "command", "habla"},
    });
  }
}

// A verb of several words takes its ending on the first word and keeps the rest as written, in
// every tense the grammar writes, whether a table or the endings make the form. A last word in
// -ar, -er or -ir is not the verb ("iniciar a trabajar").
TEST_F(VerbFormsTest, VerbsOfSeveralWordsInflectTheirFirstWord) {
  const Conjugations core({OpenCompiledFixture(ENGINE_CORE_DICTIONARY)});
  for (const Conjugations* conjugations : {&core, static_cast<const Conjugations*>(nullptr)}) {
    Expect(conjugations, {
        {"iniciar sesión", "present 1S", "inicio sesión"},
        {"iniciar sesión", "present 3P", "inician sesión"},
        {"iniciar sesión", "preterite 1S", "inicié sesión"},
        {"iniciar sesión", "preterite 3S", "inició sesión"},
        {"iniciar sesión", "imperfect 1P", "iniciábamos sesión"},
        {"iniciar sesión", "future 3S", "iniciará sesión"},
        {"iniciar sesión", "conditional 2S", "iniciarías sesión"},
        {"iniciar sesión", "present-subjunctive 3S", "inicie sesión"},
        {"iniciar sesión", "imperfect-subjunctive 3P", "iniciaran sesión"},
        {"iniciar sesión", "command", "inicia sesión"},
        {"iniciar sesión", "negative", "inicies sesión"},
        {"iniciar sesión", "gerund", "iniciando sesión"},
        {"iniciar sesión", "participle", "iniciado sesión"},
        {"marcar como leído", "preterite 1S", "marqué como leído"},
        {"responder por escrito", "present 3S", "responde por escrito"},
        {"responder por escrito", "preterite 3P", "respondieron por escrito"},
        {"responder por escrito", "future 1P", "responderemos por escrito"},
        {"responder por escrito", "gerund", "respondiendo por escrito"},
        {"subir de nivel", "present 1P", "subimos de nivel"},
        {"subir de nivel", "preterite 3S", "subió de nivel"},
        {"subir de nivel", "imperfect 3P", "subían de nivel"},
        {"subir de nivel", "conditional 1S", "subiría de nivel"},
        {"subir de nivel", "participle", "subido de nivel"},
        {"iniciar a trabajar", "present 3S", "inicia a trabajar"},
        {"iniciar a trabajar", "preterite 1S", "inicié a trabajar"},
    });
  }
  // Irregular first verbs take their forms from our table.
  Expect(&core, {
      {"hacer clic", "present 3S", "hace clic"},
      {"hacer clic", "preterite 3S", "hizo clic"},
      {"hacer clic", "future 1S", "haré clic"},
      {"hacer clic", "gerund", "haciendo clic"},
      {"poner en marcha", "preterite 3P", "pusieron en marcha"},
      {"tener en cuenta", "present 1S", "tengo en cuenta"},
      {"tener en cuenta", "conditional 3S", "tendría en cuenta"},
  });
}

#endif  // ENGINE_CORE_DICTIONARY

#ifdef ENGINE_IMPORTED_DICTIONARY

// With the imported lexicon, verbs that our table lacks take the imported forms; our table still
// wins where it has a verb, and no rule turns a right form into another verb's.
TEST_F(VerbFormsTest, ImportedTablesGiveTheVerbsOurTableLacks) {
  const Conjugations system({OpenCompiledFixture(ENGINE_IMPORTED_DICTIONARY)});
  Expect(&system, {
      {"obedecer", "present 1S", "obedezco"},
      {"concluir", "preterite 3P", "concluyeron"},
      {"deducir", "preterite 3S", "dedujo"},
      {"entretener", "preterite 1S", "entretuve"},
      {"rehacer", "participle", "rehecho"},
      {"oler", "present 3S", "huele"},
      {"torcer", "present 1S", "tuerzo"},
      {"avergonzar", "present 3S", "avergüenza"},
      {"sobresalir", "future 3S", "sobresaldrá"},
      {"bendecir", "gerund", "bendiciendo"},
      {"reconocer", "present 1S", "reconozco"},
      {"imprimir", "participle", "impreso"},  // ours, not the imported "imprimido"
      {"almorzar", "present 1S", "almuerzo"},
      {"morar", "present 1S", "moro"},        // not morir's "muero"
  });
}

#endif  // ENGINE_IMPORTED_DICTIONARY

}  // namespace
