// The hand-written core lexicon on its own: it compiles, and words looked up through the
// translator's composite stack give the expected Spanish, sentence-position flags and idioms.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/model/WordListInterfaces.h"
#include "dictionary/lookups/AlmightyIdiomInterface_.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/source/DictionarySourceParser.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/composite/MakeCompositeLookupDictionary.h"
#include "support/TempDirectory.h"

namespace {

using Texts = std::vector<std::string>;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The test texts are UTF-8; the dictionary's are code page 1252, which agrees with Latin-1 for
// every letter used here.
std::string Narrow(const std::string& utf8) {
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

class CoreLexicon : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string source =
        ReadFile(ENGINE_SOURCE_DIR "/resources/dictionary/system-header.dsrc") +
        ReadFile(ENGINE_SOURCE_DIR "/resources/dictionary/core-lexicon.dsrc");
    ASSERT_FALSE(source.empty());
    directory_ = new TempDirectory;
    const std::string path = directory_->File("system.sdes");
    const std::vector<uint8_t> bytes = WriteCompiledDictionary(ParseDictionarySource(source, "core-lexicon.dsrc"));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    stack_ = new Dictionary_EX(
        MakeCompositeLookupDictionary({OpenCompiledDictionary(open(path.c_str(), O_RDONLY | O_CLOEXEC))}));
  }
  static void TearDownTestSuite() {
    delete stack_;
    stack_ = nullptr;
    delete directory_;
    directory_ = nullptr;
  }

  // "CODE form0/form1/form2/form3" of every translation of every reading found.
  static Texts Found(const std::string& word) {
    Texts found;
    for (ForwardIterator<Entry_EX> it = stack_->LookupString(word); !it.AtEnd(); it.Advance()) {
      for (ForwardIterator<FinePOS_EX> f = it.Current().GetRep()->GetFinePOSes(); !f.AtEnd(); f.Advance()) {
        const FinePOS_EX reading = f.Current();
        for (ForwardIterator<Paraphrase_EX> p = reading.GetRep()->GetParaphrases(reading.GetIndex()); !p.AtEnd();
             p.Advance()) {
          std::string text = p.Current().GetTranslationCode() + " ";
          for (uint32_t key = 0; key < 4; ++key) text += (key ? "/" : "") + p.Current().GetTranslationInflection(key);
          found.push_back(text);
        }
      }
    }
    return found;
  }

  static TempDirectory* directory_;
  static Dictionary_EX* stack_;
};

TempDirectory* CoreLexicon::directory_ = nullptr;
Dictionary_EX* CoreLexicon::stack_ = nullptr;

bool Contains(const Texts& texts, const std::string& text) {
  for (const std::string& t : texts)
    if (t == text) return true;
  return false;
}

TEST_F(CoreLexicon, WordsGiveTheirSpanishThroughTheStack) {
  const struct {
    const char* word;
    const char* translation;
  } cases[] = {
      // Articles and determiners agree by key: bit 0 feminine, bit 1 plural.
      {"the", "A el/la/los/las"},
      {"The", "A el/la/los/las"},
      {"a", "A un/una/unos/unas"},
      {"this", "A este/esta/estos/estas"},
      {"our", "A nuestro/nuestra/nuestros/nuestras"},
      // Nouns of one gender answer the number; nouns of both give all four.
      {"house", "NFS0 casa/casa/casas/casas"},
      {"book", "NMS0 libro/libro/libros/libros"},
      {"city", "NFS0 ciudad/ciudad/ciudades/ciudades"},
      {"friend", "NMS0 amigo/amiga/amigos/amigas"},
      {"problem", "NMS0 problema/problema/problemas/problemas"},
      // Irregular plurals join their singular.
      {"children", "NMS0 niño/niña/niños/niñas"},
      {"women", "NFS0 mujer/mujer/mujeres/mujeres"},
      {"feet", "NMS0 pie/pie/pies/pies"},
      // Regular plurals come from the affix rules.
      {"books", "NMS0 libro/libro/libros/libros"},
      {"cities", "NFS0 ciudad/ciudad/ciudades/ciudades"},
      // A plural spelt like its verb's third person has an entry of its own, so it lists both.
      {"changes", "NMS0 cambio/cambio/cambios/cambios"},
      {"changes", "V_000000000000 cambiar/cambiar/cambiar/cambiar"},
      {"plans", "NMS0 plan/plan/planes/planes"},
      {"red", "A3_B0__ rojo/roja/rojos/rojas"},
      {"happy", "A3_B0__ feliz/feliz/felices/felices"},
      {"nearest", "A3_B0__ más cercano/más cercana/más cercanos/más cercanas"},
      // Verbs: the infinitive under every key; every English form joins its base.
      {"eat", "V_000000000000 comer/comer/comer/comer"},
      {"ate", "V_000000000000 comer/comer/comer/comer"},
      {"eaten", "V_000000000000 comer/comer/comer/comer"},
      {"went", "V_000000000000 ir/ir/ir/ir"},
      {"bought", "V_000000000000 comprar/comprar/comprar/comprar"},
      {"lives", "V_000000000000 vivir/vivir/vivir/vivir"},
      {"worked", "V_000000000000 trabajar/trabajar/trabajar/trabajar"},
      {"studying", "V_000000000000 estudiar/estudiar/estudiar/estudiar"},
      // Auxiliaries: "be" is ser first, then estar.
      {"is", "V_000000000000 ser/ser/ser/ser"},
      {"were", "V_000000000000 estar/estar/estar/estar"},
      {"has", "V_000000000000 tener/tener/tener/tener"},
      {"can", "V_000000000000 poder/poder/poder/poder"},
      // Pronouns, prepositions, conjunctions and adverbs.
      {"she", "WF3S_ ella/ella/ella/ella"},
      {"we", "W_1P_ nosotros/nosotros/nosotros/nosotros"},
      {"of", "P de/de/de/de"},
      {"with", "P con/con/con/con"},
      {"because", "C porque/porque/porque/porque"},
      {"yesterday", "D ayer/ayer/ayer/ayer"},
      {"where", "D dónde/dónde/dónde/dónde"},
      // Special words and punctuation.
      {"zxjPRDor0", "U ./././."},
      {"zxjQMARKor0", "U ?/?/?/?"},
      {"zxjCR", "U ///"},
      {",", "U ,/,/,/,"},
      {"Madrid", "NMS0 Madrid/Madrid/Madrid/Madrid"},
      {"London", "NMS0 Londres/Londres/Londres/Londres"},
  };
  for (const auto& c : cases) {
    const Texts found = Found(c.word);
    EXPECT_TRUE(Contains(found, Narrow(c.translation))) << c.word << " gave " << ::testing::PrintToString(found);
  }
}

TEST_F(CoreLexicon, EverySpecialWordIsKnown) {
  for (const char* word : {"zxjCR", "zxjTAB", "zxjDASH", "zxqHYPHEN", "zxjOPENQ", "zxjCLOSEQ", "zxjBULLET", "zxjMINUS",
                           "zxjPLUS", "zxjDOTDOT", "zxjPRDor0", "zxjEXMRKor0", "zxjEXMRKorPRD", "zxjQMARKor0",
                           "zxjQMARKorPRD", "zxjCOLON_NOSPACE", ".", "?", "!", ",", ":", ";", "(", ")", "\"", "'"})
    EXPECT_FALSE(Found(word).empty()) << word;
}

TEST_F(CoreLexicon, SentencePositionFlagsIdiomsAndGrammaticalForms) {
  CannotEndSentInterface_* cannotEnd = stack_->GetCannotEndSentInterface();
  CannotBeginSentInterface_* cannotBegin = stack_->GetCannotBeginSentInterface();
  CannotBeginAndEndSentInterface_* neither = stack_->GetCannotBeginAndEndSentInterface();
  CanUseUpPeriodInterface_* usesUpPeriod = stack_->GetCanUseUpPeriodInterface();
  GrammaticalFormWordsInterface_* grammaticalForms = stack_->GetGrammaticalFormWordsInterface();
  AlmightyIdiomInterface_* idioms = stack_->GetAlmightyIdiomInterface();
  ASSERT_NE(cannotEnd, nullptr);
  ASSERT_NE(cannotBegin, nullptr);
  ASSERT_NE(neither, nullptr);
  ASSERT_NE(usesUpPeriod, nullptr);
  ASSERT_NE(grammaticalForms, nullptr);
  ASSERT_NE(idioms, nullptr);
  EXPECT_TRUE(cannotEnd->IsListed("Mr."));
  EXPECT_TRUE(cannotEnd->IsListed("Dr."));
  EXPECT_FALSE(cannotEnd->IsListed("house"));
  EXPECT_TRUE(cannotBegin->IsListed("Inc."));
  EXPECT_FALSE(cannotBegin->IsListed("The"));
  EXPECT_TRUE(neither->IsListed("vs."));
  EXPECT_TRUE(usesUpPeriod->IsListed("etc."));
  EXPECT_TRUE(grammaticalForms->IsListed("of"));
  EXPECT_TRUE(grammaticalForms->IsListed("the"));
  EXPECT_FALSE(grammaticalForms->IsListed("house"));
  const std::vector<AlmightyIdiom>& periods = idioms->GetIdioms(0);
  bool found = false;
  for (const AlmightyIdiom& idiom : periods) found = found || (idiom.text == "e.g." && idiom.value == 1);
  EXPECT_TRUE(found);
}

}  // namespace

namespace {

// Every case of the golden table is well formed, and every word of its English, apart from numbers
// and identifiers, is in the core lexicon, so the table never needs the imported lexicon.
TEST_F(CoreLexicon, CoversEveryWordOfTheGoldenTable) {
  std::istringstream table(ReadFile(ENGINE_SOURCE_DIR "/tests/data/golden-translations.tsv"));
  std::string line;
  Texts missing;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    // A case is English, one tab, and the expected Spanish.
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    EXPECT_EQ(line.find('\t', tab + 1), std::string::npos) << line;
    EXPECT_GT(tab, 0u) << line;
    EXPECT_LT(tab + 1, line.size()) << line;
    std::istringstream english(line.substr(0, tab));
    std::string word;
    while (english >> word) {
      while (!word.empty() && std::strchr(".,!?:;\"()", word.back()) != nullptr) word.pop_back();
      while (!word.empty() && std::strchr("\"(", word.front()) != nullptr) word.erase(0, 1);
      // Identifiers that the table leaves as they are.
      const bool identifier =
          word.empty() || word.find_first_of("0123456789@.-") != std::string::npos || word == "ls";
      if (identifier) continue;
      if (Found(word).empty()) missing.push_back(word);
    }
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
