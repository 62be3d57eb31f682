// The import end to end on fixture transducers: the source it writes compiles, and words looked
// up through the translator's composite stack give the expected Spanish.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/lookups/Conjugations.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/source/DictionarySourceParser.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"
#include "lexicon/AttFixtures.h"
#include "support/TempDirectory.h"
#include "tools/lexicon/LexiconImport.h"
#include "tools/lexicon/LexiconImportError.h"

namespace {

using Texts = std::vector<std::string>;

const Pairs kBilingual = {
    {"go<vblex>", "ir<vblex>"},
    {"child<n>", "niño<n><GD>"},
    {"house<n>", "casa<n><f>"},
    {"house<n>", "cámara<n><f>"},
    {"problem<n>", "problema<n><m>"},
    {"blue<adj>", "azul<adj><mf>"},
    {"key<n>", "tono<n><m>"},
    {"key<n>", "llave<n><f>"},
    {"ice cream<n>", "helado<n><m>"},
    {"balance point<n>", "punto# de equilibrio<n><m>"},
    {"get# up<vblex>", "levantarse<vblex><pron>"},
    {"student<n>", "estudiante<n><mf>"},
    {"glasses<n><pl>", "gafas<n><f>"},
    {"colour<n>", "color<n><f>"},  // the generator knows it as masculine
    {"Paris<np><loc>", "París<np><loc>"},
    {"Peter<np><ant>", "Pedro<np><ant>"},
    {"seven<num>", "siete<num><mf><pl>"},
    {"nobody<prn>", "nadie<prn>"},
    {"zebra<n>", "cebra<n><f>"},  // the generator lacks it
    {"licence<n>", "licencia<n><f>"},
};

const Pairs kSpanishForms = {
    {"ir<vblex><inf>", "ir"},
    {"ir<vblex><pri><p3><sg>", "va"},
    {"niño<n><m><sg>", "niño"},
    {"niño<n><m><pl>", "niños"},
    {"niño<n><f><sg>", "niña"},
    {"niño<n><f><pl>", "niñas"},
    {"casa<n><f><sg>", "casa"},
    {"casa<n><f><pl>", "casas"},
    {"cámara<n><f><sg>", "cámara"},
    {"cámara<n><f><pl>", "cámaras"},
    {"problema<n><m><sg>", "problema"},
    {"problema<n><m><pl>", "problemas"},
    {"azul<adj><mf><sg>", "azul"},
    {"azul<adj><mf><pl>", "azules"},
    {"tono<n><m><sg>", "tono"},
    {"tono<n><m><pl>", "tonos"},
    {"llave<n><f><sg>", "llave"},
    {"llave<n><f><pl>", "llaves"},
    {"helado<adj><m><sg>", "helado"},
    {"helado<n><m><sg>", "helado"},
    {"helado<n><m><pl>", "helados"},
    {"punto<n><m><sg># de equilibrio", "punto de equilibrio"},
    {"punto<n><m><pl># de equilibrio", "puntos de equilibrio"},
    {"levantarse<vblex><pron><inf>", "levantar"},
    {"levantarse<vblex><pron><inf>+se<prn><enc><p3><mf><sp>", "levantarse"},
    {"estudiante<n><mf><sg>", "estudiante"},
    {"estudiante<n><mf><pl>", "estudiantes"},
    {"gafas<n><f><pl>", "gafas"},
    {"color<n><m><sg>", "color"},
    {"color<n><m><pl>", "colores"},
    {"licencia<n><f><sg>", "licencia"},
    {"licencia<n><f><pl>", "licencias"},
};

// The English analyser: word -> lexical form, American spellings beside British ones.
const Pairs kEnglishAnalyses = {
    {"go", "go<vblex><inf>"},
    {"goes", "go<vblex><pri><p3><sg>"},
    {"went", "go<vblex><past>"},
    {"gone", "go<vblex><pp>"},
    {"going", "go<vblex><ger>"},
    {"child", "child<n><sg>"},
    {"children", "child<n><pl>"},
    {"house", "house<n><sg>"},
    {"houses", "house<n><pl>"},
    {"got up", "get<vblex><past># up"},
    {"got up", "get<vblex><pp># up"},
    {"getting up", "get<vblex><ger># up"},
    {"colour", "colour<n><sg>"},
    {"color", "colour<n><sg>"},
    {"colours", "colour<n><pl>"},
    {"colors", "colour<n><pl>"},
    {"don't", "do<vbdo><pres>+not<adv>"},
    {"licence", "licence<n><sg>"},
    {"license", "licence<n><sg>"},
};

// Digits that loop, as numbers do.
const char kNumberSection[] = "0\t1\t1\t1\n1\t1\t0\t0\n1\t2\t<num>\t<num>\n2\n";

// Every five-digit number: 100,000 paths over 50 arcs.
std::string CenturySection() {
  std::string text;
  for (int stage = 0; stage < 5; ++stage)
    for (int digit = 0; digit < 10; ++digit)
      text += std::to_string(stage) + "\t" + std::to_string(stage + 1) + "\t" + std::to_string(digit) + "\t" +
              std::to_string(digit) + "\n";
  return text + "5\n";
}

// Answers in the fixture's order, as the bilingual lookup answers in its transducer's order.
BilingualOrder FixtureOrder() {
  return [](const Texts& forms) {
    std::vector<Texts> answers;
    for (const std::string& form : forms) {
      Texts alternatives;
      for (const auto& [english, spanish] : kBilingual)
        if (english == form) alternatives.push_back(spanish);
      answers.push_back(alternatives);
    }
    return answers;
  };
}

LexiconImportInputs FixtureInputs() {
  LexiconImportInputs inputs;
  inputs.bilingual = PrintedTransducer({PrintedSection(kBilingual), kNumberSection, CenturySection()});
  inputs.spanishGenerator = PrintedSection(kSpanishForms);
  inputs.englishAnalyser = PrintedSection(kEnglishAnalyses);
  inputs.overrides = "# ours\nkey<n> = llave\n\nhouse<vblex> = albergar\n";
  return inputs;
}

// The dictionary's narrow text (code page 1252) of UTF-8 text in the Latin-1 range.
std::string Latin1(const std::string& utf8) {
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

class ImportedLexicon : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    result_ = new LexiconImportResult(ImportLexicon(FixtureInputs(), FixtureOrder()));
  }
  static void TearDownTestSuite() {
    delete result_;
    result_ = nullptr;
  }

  // Compiles the source after the header of ours, opens the file and builds the stack.
  Dictionary_EX Stack(const std::string& source) {
    const std::string path = directory_.File("system.sdes");
    const std::vector<uint8_t> bytes =
        WriteCompiledDictionary(ParseDictionarySource("dictionary-number 1\n" + source, "imported"));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const Dictionary_EX system = OpenCompiledDictionary(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return MakeCompositeDictionary(WrapInRewritingDictionaries({system}));
  }

  // "CODE form0/form1/form2/form3" of the first translation of each entry found.
  static Texts Found(const Dictionary_EX& dictionary, const std::string& word) {
    Texts found;
    for (ForwardIterator<Entry_EX> it = dictionary.LookupString(word); !it.AtEnd(); it.Advance()) {
      const FinePOS_EX reading = it.Current().GetRep()->GetFinePOSes().Current();
      const Paraphrase_EX first = reading.GetRep()->GetParaphrases(reading.GetIndex()).Current();
      std::string text = first.GetTranslationCode() + " ";
      for (uint32_t key = 0; key < 4; ++key) text += (key ? "/" : "") + first.GetTranslationInflection(key);
      found.push_back(text);
    }
    return found;
  }

  static LexiconImportResult* result_;
  TempDirectory directory_;
};

LexiconImportResult* ImportedLexicon::result_ = nullptr;

TEST_F(ImportedLexicon, WordsFoundThroughTheCompositeStack) {
  const Dictionary_EX stack = Stack(result_->source);
  const struct {
    const char* word;
    Texts found;
  } cases[] = {
      // Irregular verb forms join the base's CF group and share its translation.
      {"go", {"V_000000000000 ir/ir/ir/ir"}},
      {"went", {"V_000000000000 ir/ir/ir/ir"}},
      {"gone", {"V_000000000000 ir/ir/ir/ir"}},
      {"going", {"V_000000000000 ir/ir/ir/ir"}},
      // Both genders of a noun whose gender the Spanish side decides.
      {"child", {"NMS0 niño/niña/niños/niñas"}},
      {"children", {"NMS0 niño/niña/niños/niñas"}},
      // A noun of one gender answers the number whatever the gender bit asks.
      {"house", {"NFS0 casa/casa/casas/casas"}},
      {"problem", {"NMS0 problema/problema/problemas/problemas"}},
      {"student", {"NMS0 estudiante/estudiante/estudiantes/estudiantes"}},
      {"blue", {"A3_B0__ azul/azul/azules/azules"}},
      // Our override puts "llave" before the lookup's first choice.
      {"key", {"NFS0 llave/llave/llaves/llaves"}},
      // Multiwords, with the tail after the Spanish head noun.
      {"ice cream", {"NMS0 helado/helado/helados/helados"}},
      {"balance point", {"NMS0 punto de equilibrio/punto de equilibrio/puntos de equilibrio/puntos de equilibrio"}},
      // A pronominal verb: the bare infinitive with its clitic in front.
      {"get up", {"V_000000000000 se levantar/se levantar/se levantar/se levantar"}},
      {"got up", {"V_000000000000 se levantar/se levantar/se levantar/se levantar"}},
      // Plural only: the plural answers every key.
      {"glasses", {"NFP3 gafas/gafas/gafas/gafas"}},
      // The generator's gender wins over the bilingual lexicon's.
      {"colour", {"NMS0 color/color/colores/colores"}},
      // Written under the American spelling that the spelling rules reach from the British one,
      // so each spelling finds the reading once.
      {"color", {"NMS0 color/color/colores/colores"}},
      {"colours", {"NMS0 color/color/colores/colores"}},
      {"colors", {"NMS0 color/color/colores/colores"}},
      {"goes", {"V_000000000000 ir/ir/ir/ir"}},
      // A spelling that the rules do not reach joins the reading's CF group.
      {"licence", {"NFS0 licencia/licencia/licencias/licencias"}},
      {"license", {"NFS0 licencia/licencia/licencias/licencias"}},
      {"Paris", {"NMS0 París/París/París/París"}},
      {"Peter", {"NMS0 Pedro/Pedro/Pedro/Pedro"}},
      // Numbers and pronouns are not imported; a lemma without Spanish forms is left out.
      {"seven", {}},
      {"nobody", {}},
      {"zebra", {}},
  };
  for (const auto& c : cases) {
    Texts expected;
    for (const std::string& text : c.found) expected.push_back(Latin1(text));
    EXPECT_EQ(Found(stack, c.word), expected) << c.word;
  }
}

// A regular plural is the affix rules' business: the stack rebuilds the entry from "house" with
// all its translations.
TEST_F(ImportedLexicon, RegularPluralsComeFromTheAffixRules) {
  const Dictionary_EX stack = Stack(result_->source);
  Texts translations;
  for (ForwardIterator<Entry_EX> it = stack.LookupString("houses"); !it.AtEnd(); it.Advance()) {
    const FinePOS_EX reading = it.Current().GetRep()->GetFinePOSes().Current();
    for (ForwardIterator<Paraphrase_EX> p = reading.GetRep()->GetParaphrases(reading.GetIndex()); !p.AtEnd(); p.Advance())
      translations.push_back(p.Current().GetTranslationInflection(2));
  }
  std::sort(translations.begin(), translations.end());
  EXPECT_EQ(translations, (Texts{Latin1("casas"), Latin1("cámaras")}));
}

// A place name carries the place mark at the end of its second code, which keeps the personal
// "a" away from it; a person's name does not.
TEST_F(ImportedLexicon, PlaceNamesCarryThePlaceMark) {
  const Dictionary_EX stack = Stack(result_->source);
  const auto secondCode = [&](const char* word) {
    ForwardIterator<Entry_EX> it = stack.LookupString(word);
    if (it.AtEnd()) return std::string();
    const FinePOS_EX reading = it.Current().GetRep()->GetFinePOSes().Current();
    const FinePOSCodes codes = reading.GetRep()->GetCodes(reading.GetIndex());
    return std::string(codes.Get(1));
  };
  EXPECT_EQ(secondCode("Paris"), "014000000000001");
  EXPECT_EQ(secondCode("Peter"), "014000000000000");
}

TEST_F(ImportedLexicon, CountsNameWhatWasCutAndLeftOut) {
  const LexiconImportCounts& counts = result_->counts;
  EXPECT_EQ(counts.pairs, 18u);
  EXPECT_EQ(counts.pairsByPOS.at("n"), 13u);
  EXPECT_EQ(counts.spellings, 1u);
  EXPECT_EQ(counts.respelled, 1u);
  EXPECT_EQ(counts.pairsLeftOut, 2u);
  EXPECT_EQ(counts.pairsWithoutForms, 1u);
  EXPECT_EQ(counts.keysWithSeveralTranslations, 2u);
  EXPECT_EQ(counts.multiwordPairs, 3u);
  EXPECT_EQ(counts.overridesApplied, 1u);
  EXPECT_EQ(counts.unusedOverrides, Texts{"house<vblex> = albergar"});
  EXPECT_EQ(counts.skippedSections,
            (Texts{"bilingual section 2: 1 states on cycles cut", "bilingual section 3: skipped, 100000 paths over 50 arcs"}));
  // The enclitic path of the generator was cut: one form of "levantarse", not two.
  EXPECT_EQ(counts.spanishForms, 31u);
  const std::string described = DescribeCounts(counts);
  EXPECT_NE(described.find("pairs: 18 (n 13, np 2, vblex 2, adj 1)"), std::string::npos) << described;
}

TEST_F(ImportedLexicon, CoreHeadwordsAreLeftToTheCoreLexicon) {
  LexiconImportInputs inputs = FixtureInputs();
  const std::string core = "dictionary-number 1\nentry go\n  pos VT01\nentry \"ice cream\"\n";
  EXPECT_EQ(SourceHeadwords(core), (Texts{"go", "ice cream"}));
  inputs.coreHeadwords = SourceCoreHeadwords(core);
  const LexiconImportResult result = ImportLexicon(inputs, FixtureOrder());
  EXPECT_EQ(result.counts.pairsLeftToCore, 2u);
  const Dictionary_EX stack = Stack(result.source);
  EXPECT_TRUE(Found(stack, "go").empty());
  EXPECT_TRUE(Found(stack, "went").empty());
  EXPECT_TRUE(Found(stack, "ice cream").empty());
  EXPECT_EQ(Found(stack, "house").size(), 1u);
}

// A headword the core lexicon has as a verb alone still gets the imported noun beside it.
TEST_F(ImportedLexicon, NounsBesideACoreVerbAreImported) {
  const std::string core =
      "entry house\n  pos VT01 id=v_house\nentry \"go\"\n  pos \"VI01\" id=v_go\n  pos N\nentry child\n  pos \"N\"\n";
  LexiconImportInputs inputs = FixtureInputs();
  inputs.coreHeadwords = SourceCoreHeadwords(core);
  const LexiconImportResult result = ImportLexicon(inputs, FixtureOrder());
  const Dictionary_EX stack = Stack(result.source);
  EXPECT_FALSE(Found(stack, "house").empty());
  EXPECT_TRUE(Found(stack, "go").empty());
  EXPECT_TRUE(Found(stack, "child").empty());
}

// What a core headword keeps to itself: the parts of speech it gives (every verb symbol as the
// import's VT01), everything when one of its entries has no reading or a reading of a closed
// class, and the label of its first noun that is a CF base.
TEST(LexiconImport, CoreHeadwordsKeepThePartsOfSpeechTheyGive) {
  const std::string core =
      "entry park  # the noun\n  pos \"N\" id=n_park pvalues=-1727,-656\n"
      "entry parks\n  pos N cf=n_park\n"
      "entry avoid\n  pos VT01 id=v_avoid\n  pos \"VT08\" cf=v_avoid\n"
      "entry red\n  pos ADJ\n  pos N cf=n_park\n  pos N id=n_red\n"
      "entry the\n  pos ART\n"
      "entry on\n  pos PREP\n  pos ADV\n"
      "entry Set\n"
      "entry still\n  pos ADV\nentry still\n"
      "entry thanks\n  pos INTERJ\n"
      "entry go\n  pos VI01\nverb-forms ir\n  present voy - - - - -\n"
      "entry ice\n  pos N # id=not_a_label\n"
      "entry kept\nverb-forms dar\n  present doy - - - - -\n";
  const CoreHeadwords headwords = SourceCoreHeadwords(core);
  const struct {
    const char* headword;
    bool hidesAll;
    std::set<std::string> symbols;
    const char* nounLabel;
  } cases[] = {
      {"park", false, {"N"}, "n_park"},  // p-values -1727,-656
      {"parks", false, {"N"}, ""},  // a member: nothing to join
      {"avoid", false, {"VT01"}, ""},
      {"red", false, {"ADJ", "N"}, "n_red"},
      {"the", true, {}, ""},
      {"on", true, {"ADV"}, ""},
      {"Set", true, {}, ""},
      {"still", true, {"ADV"}, ""},  // its second entry is empty
      {"thanks", false, {"INTERJ"}, ""},
      {"go", false, {"VT01"}, ""},
      {"ice", false, {"N"}, ""},
      {"kept", true, {}, ""},  // a verb table is no reading of it
  };
  EXPECT_EQ(headwords.size(), std::size(cases));
  for (const auto& c : cases) {
    const auto found = headwords.find(c.headword);
    ASSERT_NE(found, headwords.end()) << c.headword;
    EXPECT_EQ(found->second.hidesAll, c.hidesAll) << c.headword;
    EXPECT_EQ(found->second.symbols, c.symbols) << c.headword;
    EXPECT_EQ(found->second.nounLabel, c.nounLabel) << c.headword;
  }
  EXPECT_EQ(headwords.at("park").nounPValues, (std::array<int, 2>{-1727, -656}));
  EXPECT_EQ(headwords.at("red").nounPValues, (std::array<int, 2>{0, 0}));
}

// A core headword hides the imported readings of its own parts of speech only: the core's noun
// "park" takes the imported verb, the verb "live" the noun's plural "lives", the adjective "fast"
// the adverb; the preposition "near" keeps the imported adverb out. A third person spelt like
// the core noun's plural ("parks") takes the plural with it, joined to the core noun's label;
// where the core noun has none ("book"), the third person stays out and the affix rules keep
// the plural.
TEST_F(ImportedLexicon, CoreHeadwordsHideTheirOwnPartsOfSpeechOnly) {
  const std::string core =
      "entry park\n  pos N id=core_park pvalues=-1071,0 codes=\"SSSC1101110M0__\",\"000000000000000\",\"________________________\"\n    paraphrase pos=N\n      dialect common code=NMS0\n"
      "        form 0 parque\n        form 2 parques\n"
      "entry book\n  pos N codes=\"SSSC1101110M0__\",\"000000000000000\",\"________________________\"\n    paraphrase pos=N\n      dialect common code=NMS0\n"
      "        form 0 libro\n        form 2 libros\n"
      "entry live\n  pos VI01 id=core_live\n    paraphrase pos=V\n      dialect common code=V_000000000000\n"
      "        form 0 vivir\n        fallback 0 vivir\n"
      "entry lives\n  pos VI01 cf=core_live\n"
      "entry fast\n  pos ADJ\n    paraphrase pos=A\n      dialect common code=A3_B0__\n"
      "        form 0 veloz\n        form 2 veloces\n"
      "entry near\n  pos PREP\n    paraphrase pos=P\n      dialect common code=P\n"
      "        form 0 cerca\n        fallback 0 cerca\n";
  LexiconImportInputs inputs;
  inputs.bilingual = PrintedTransducer({PrintedSection({
      {"park<n>", "parque<n><m>"},
      {"park<vblex>", "aparcar<vblex>"},
      {"book<vblex>", "reservar<vblex>"},
      {"life<n>", "vida<n><f>"},
      {"fast<adv>", "deprisa<adv>"},
      {"near<adv>", "cerca<adv>"},
  })});
  inputs.spanishGenerator = PrintedSection({
      {"parque<n><m><sg>", "parque"},
      {"parque<n><m><pl>", "parques"},
      {"aparcar<vblex><inf>", "aparcar"},
      {"reservar<vblex><inf>", "reservar"},
      {"vida<n><f><sg>", "vida"},
      {"vida<n><f><pl>", "vidas"},
  });
  inputs.englishAnalyser = PrintedSection({
      {"park", "park<vblex><inf>"},
      {"parks", "park<vblex><pri><p3><sg>"},
      {"parked", "park<vblex><past>"},
      {"parked", "park<vblex><pp>"},
      {"book", "book<vblex><inf>"},
      {"books", "book<vblex><pri><p3><sg>"},
      {"booked", "book<vblex><past>"},
      {"life", "life<n><sg>"},
      {"lives", "life<n><pl>"},
  });
  inputs.coreHeadwords = SourceCoreHeadwords(core);
  const LexiconImportResult result = ImportLexicon(inputs, [](const std::vector<std::string>& forms) {
    return std::vector<Texts>(forms.size());
  });
  EXPECT_EQ(result.counts.pairsLeftToCore, 2u);  // the noun "park", the adverb "near"
  EXPECT_EQ(result.counts.corePluralsJoined, 1u);
  EXPECT_EQ(result.counts.corePluralsWithoutLabel, 1u);
  const Dictionary_EX stack = Stack(core + result.source);
  // "CODE form0/form2" of the first translation of every reading found, sorted.
  const auto readings = [&](const std::string& word) {
    Texts found;
    for (ForwardIterator<Entry_EX> it = stack.LookupString(word); !it.AtEnd(); it.Advance()) {
      for (ForwardIterator<FinePOS_EX> f = it.Current().GetRep()->GetFinePOSes(); !f.AtEnd(); f.Advance()) {
        const FinePOS_EX reading = f.Current();
        const Paraphrase_EX first = reading.GetRep()->GetParaphrases(reading.GetIndex()).Current();
        found.push_back(first.GetTranslationCode() + " " + first.GetTranslationInflection(0) + "/" +
                        first.GetTranslationInflection(2));
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  const struct {
    const char* word;
    Texts found;
  } cases[] = {
      {"park", {"NMS0 parque/parques", "V_000000000000 aparcar/aparcar"}},
      {"parks", {"NMS0 parque/parques", "V_000000000000 aparcar/aparcar"}},
      {"parked", {"V_000000000000 aparcar/aparcar"}},
      {"book", {"NMS0 libro/libros", "V_000000000000 reservar/reservar"}},
      {"books", {"NMS0 libro/libros"}},
      {"booked", {"V_000000000000 reservar/reservar"}},
      {"lives", {"NFS0 vida/vidas", "V_000000000000 vivir/vivir"}},
      {"fast", {"A3_B0__ veloz/veloces", "D deprisa/deprisa"}},
      {"near", {"P cerca/cerca"}},
  };
  for (const auto& c : cases) EXPECT_EQ(readings(c.word), c.found) << c.word;
  // Beside the core's noun the imported verb and its forms rank lower; beside a core verb alone
  // the imported noun keeps its rank. The joined plural has the codes the affix rules give one.
  const auto posLines = [&](const std::string& headword) {
    Texts lines;
    const std::size_t at = result.source.find("entry \"" + headword + "\"\n");
    if (at == std::string::npos) return lines;
    std::size_t line = result.source.find('\n', at) + 1;
    while (line < result.source.size() && result.source.compare(line, 6, "entry ") != 0) {
      const std::size_t end = result.source.find('\n', line);
      const std::string text = result.source.substr(line, end - line);
      if (text.starts_with("  pos ")) lines.push_back(text.substr(text.find("pvalues=")));
      line = end + 1;
    }
    return lines;
  };
  EXPECT_EQ(posLines("park"), Texts{"pvalues=-16000,0 codes=\"P1I0__0000______________\""});
  EXPECT_EQ(posLines("parks"),
            (Texts{"pvalues=-1071,0 codes=\"PPPC1100120M0__\",\"000000000000000\",\"________________________\"",
                   "pvalues=-16000,0 codes=\"S1____0000______________\""}));
  EXPECT_EQ(posLines("lives"),
            Texts{"pvalues=-1071,0 codes=\"PPPC1100120M0__\",\"000000000000000\",\"________________1_______\""});
}

// A Spanish verb of several words is its verb, which takes the endings, and the words that a
// transfer pattern puts after it.
TEST(LexiconImport, VerbsOfSeveralWordsSplitAfterTheirVerb) {
  const struct {
    const char* infinitive;
    const char* verb;
    const char* rest;
  } cases[] = {
      {"tener lugar", "tener", "lugar"},
      {"dar la bienvenida", "dar", "la bienvenida"},
      {"estar de acuerdo con", "estar", "de acuerdo con"},
      {"comer", "comer", ""},
      {"se quejar", "se quejar", ""},          // not a verb first
      {"salir rana", "salir", "rana"},
      {"hacer a\xf1icos", "hacer a\xf1icos", ""},  // a letter a pattern cannot hold
      {"ir a pie", "ir", "a pie"},
      {"ir Madrid", "ir Madrid", ""},          // a capital after the verb
  };
  for (const auto& c : cases) {
    std::string rest = "x";
    EXPECT_EQ(SplitVerbOfSeveralWords(c.infinitive, rest), c.verb) << c.infinitive;
    EXPECT_EQ(rest, c.rest) << c.infinitive;
  }
}

// An English verb of several words takes its forms from the analyser when it knows the whole
// ("got up"), else from its first word with the rest after it ("went out", "goes out").
TEST(LexiconImport, VerbsOfSeveralWordsTakeTheFormsOfTheirFirstWord) {
  LexiconImportInputs inputs;
  inputs.bilingual = PrintedTransducer({PrintedSection({
      {"go# out<vblex>", "salir<vblex>"},
      {"get# up<vblex>", "levantarse<vblex><pron>"},
  })});
  inputs.spanishGenerator = PrintedSection({
      {"salir<vblex><inf>", "salir"},
      {"levantarse<vblex><pron><inf>", "levantar"},
  });
  inputs.englishAnalyser = PrintedSection({
      {"go", "go<vblex><inf>"},
      {"goes", "go<vblex><pri><p3><sg>"},
      {"went", "go<vblex><past>"},
      {"gone", "go<vblex><pp>"},
      {"going", "go<vblex><ger>"},
      {"got up", "get<vblex><past># up"},
  });
  const LexiconImportResult result = ImportLexicon(inputs, [](const std::vector<std::string>& forms) {
    return std::vector<Texts>(forms.size());
  });
  const auto entry = [&](const std::string& headword) {
    const std::size_t at = result.source.find("entry \"" + headword + "\"\n");
    return at == std::string::npos ? std::string() : result.source.substr(at, result.source.find('\n', result.source.find('\n', at) + 1) - at);
  };
  EXPECT_NE(entry("go out").find("id="), std::string::npos) << result.source;
  for (const std::string form : {"goes out", "went out", "gone out", "going out", "got up"})
    EXPECT_NE(entry(form).find("cf="), std::string::npos) << form << "\n" << result.source;
  // The first word alone is no verb of the import.
  EXPECT_EQ(entry("went"), "");
  EXPECT_EQ(entry("getting up"), "");
}

// Verb tables: the generator's forms of every verb translated into (the head of one of several
// words, a pronominal verb's bare forms, the hand-written lexicon's verbs), the imperfect
// subjunctive in -ra, and neither implausible forms nor verbs the hand-written lexicon conjugates.
TEST(LexiconImport, VerbTablesComeFromTheGenerator) {
  LexiconImportInputs inputs;
  inputs.bilingual = PrintedTransducer({PrintedSection({
      {"recognize<vblex>", "reconocer<vblex>"},
      {"complain<vblex>", "quejarse<vblex><pron>"},
      {"go<vblex>", "ir<vblex>"},
      {"seek<vblex>", "buscar<vblex>"},
      {"happen<vblex>", "tener# lugar<vblex>"},
  })});
  inputs.spanishGenerator = PrintedSection({
      {"reconocer<vblex><inf>", "reconocer"},
      {"reconocer<vblex><pri><p1><sg>", "reconozco"},
      {"reconocer<vblex><pri><p1><pl>", "reconocemo"},  // no person ending
      {"reconocer<vblex><pis><p1><sg>", "reconociese"},
      {"reconocer<vblex><pis><p1><sg>", "reconociera"},
      {"reconocer<vblex><fts><p1><sg>", "reconociere"},  // a tense the tables do not hold
      {"reconocer<vblex><ger>", "reconociendo"},
      {"reconocer<vblex><pp><m><sg>", "reconocido"},
      {"quejarse<vblex><pron><inf>", "quejar"},
      {"quejarse<vblex><pron><ifi><p3><sg>", "quej\xC3\xB3"},
      {"ir<vblex><inf>", "ir"},
      {"ir<vblex><pri><p1><sg>", "voy"},
      {"buscar<vblex><inf>", "buscar"},
      {"buscar<vblex><ifi><p1><sg>", "busc\xC3\xA9"},  // "busqué"
      {"buscar<vblex><prs><p3><pl>", "busquen"},
      {"tener<vblex><inf># lugar", "tener lugar"},
      {"tener<vblex><pri><p1><sg>", "tengo"},
      {"hablar<vblex><pri><p3><sg>", "habla"},
  });
  inputs.englishAnalyser = PrintedSection({{"recognize", "recognize<vblex><inf>"}});
  const std::string core =
      "entry speak\n  pos VT01\n    paraphrase pos=V\n      dialect common code=\"V_000000000000\"\n"
      "        form 0 hablar\n        fallback 0 hablar\n"
      "entry house\n  pos N\n    paraphrase pos=N\n      dialect common code=NFS0\n        form 0 casar\n"
      "verb-forms ir\n  present voy vas va vamos vais van\n";
  inputs.coreSpanishVerbs = SourceSpanishVerbs(core);
  inputs.coreConjugatedVerbs = SourceConjugatedVerbs(core);
  EXPECT_EQ(inputs.coreSpanishVerbs, Texts{"hablar"});
  EXPECT_EQ(inputs.coreConjugatedVerbs, Texts{"ir"});
  const LexiconImportResult result = ImportLexicon(inputs, [](const std::vector<std::string>& forms) {
    return std::vector<Texts>(forms.size());
  });
  const std::string& source = result.source;
  const std::string tables = source.substr(source.find("verb-forms"));
  EXPECT_EQ(tables,
            "verb-forms \"buscar\"\n"
            "  present-subjunctive - - - - - \"busquen\"\n"
            "verb-forms \"hablar\"\n"
            "  present - - \"habla\" - - -\n"
            "verb-forms \"quejar\"\n"
            "  preterite - - \"quej\xC3\xB3\" - - -\n"
            "verb-forms \"reconocer\"\n"
            "  present \"reconozco\" - - - - -\n"
            "  imperfect-subjunctive \"reconociera\" - - - - -\n"
            "  gerund \"reconociendo\"\n"
            "  participle \"reconocido\" - - -\n"
            "verb-forms \"tener\"\n"
            "  present \"tengo\" - - - - -\n");
  EXPECT_EQ(result.counts.conjugatedVerbs, 5u);
  EXPECT_EQ(result.counts.conjugatedForms, 8u);
  EXPECT_EQ(result.counts.implausibleForms, 2u);
  EXPECT_EQ(result.counts.conjugationsLeftToCore, 1u);
  EXPECT_NO_THROW(ParseDictionarySource(source, "imported"));
}

TEST(LexiconImport, ImplausibleVerbFormsAreKnownByTheirShape) {
  const auto slot = [](SpanishTense tense, int person, bool plural) { return FiniteFormSlot(tense, person, plural).value(); };
  const struct {
    const char* infinitive;
    std::size_t slot;
    const char* form;
    bool plausible;
  } cases[] = {
      {"mostrar", slot(SpanishTense::kPresent, 1, true), "mostramos", true},
      {"mostrar", slot(SpanishTense::kPresent, 1, true), "muestramos", false},  // the stem is unstressed
      {"contar", slot(SpanishTense::kPresent, 2, true), "cont\xC3\xA1is", true},
      {"o\xC3\xADr", slot(SpanishTense::kPresent, 1, true), "o\xC3\xADmos", true},
      {"haber", slot(SpanishTense::kPresent, 1, true), "hemos", true},
      {"despertar", slot(SpanishTense::kPresentSubjunctive, 1, true), "despertemo", false},
      {"recomendar", slot(SpanishTense::kPresentSubjunctive, 1, true), "recomend\xC3\xA9is", false},
      {"recomendar", slot(SpanishTense::kPresentSubjunctive, 2, true), "recomend\xC3\xA9is", true},
      {"hablar", slot(SpanishTense::kPreterite, 2, false), "hablaste", true},
      {"hablar", slot(SpanishTense::kPreterite, 2, false), "hablas", false},
      {"hablar", slot(SpanishTense::kPresent, 2, false), "hablas", true},
      {"hablar", slot(SpanishTense::kImperative, 2, false), "habla", true},
      {"hablar", slot(SpanishTense::kImperative, 2, true), "hablad", true},
      {"hablar", slot(SpanishTense::kFuture, 3, true), "hablar\xC3\xA1n", true},
      {"mortificar", slot(SpanishTense::kPreterite, 1, false), "mortific\xC3\xA9", false},
      {"mortificar", slot(SpanishTense::kPreterite, 1, false), "mortifiqu\xC3\xA9", true},
      {"abogar", slot(SpanishTense::kPresentSubjunctive, 1, false), "aboge", false},
      {"empezar", slot(SpanishTense::kPresentSubjunctive, 3, false), "empieze", false},
      {"empezar", slot(SpanishTense::kPresentSubjunctive, 3, false), "empiece", true},
      {"averiguar", slot(SpanishTense::kPresentSubjunctive, 3, true), "averiguen", false},
      {"averiguar", slot(SpanishTense::kPresentSubjunctive, 3, true), "averig\xC3\xBC" "en", true},
      {"vencer", slot(SpanishTense::kPresent, 3, true), "vencen", true},
      {"llegar", GerundSlot(), "llegando", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlausibleConjugatedForm(c.infinitive, c.slot, c.form), c.plausible) << c.infinitive << " " << c.form;
}

TEST(LexiconImport, BadOverridesAndBadToolAnswersAreErrors) {
  LexiconImportInputs inputs = FixtureInputs();
  inputs.overrides = "key<n> = llave\nkey = llave\n";
  try {
    ImportLexicon(inputs, FixtureOrder());
    ADD_FAILURE();
  } catch (const LexiconImportError& error) {
    EXPECT_STREQ(error.what(), "overrides:2: expected \"english<pos> = spanish\" in \"key = llave\"");
  }
  inputs = FixtureInputs();
  inputs.spanishGenerator = "0\t1\ta\n";
  try {
    ImportLexicon(inputs, FixtureOrder());
    ADD_FAILURE();
  } catch (const LexiconImportError& error) {
    EXPECT_STREQ(error.what(), "spanish-generator:1: an arc has 4 or 5 fields in \"0\t1\ta\"");
  }
  try {
    ImportLexicon(FixtureInputs(), [](const Texts&) { return std::vector<Texts>(); });
    ADD_FAILURE();
  } catch (const LexiconImportError& error) {
    EXPECT_STREQ(error.what(), "the bilingual lookup answered 0 of 16 forms");
  }
}

}  // namespace
