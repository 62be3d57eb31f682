// A user dictionary in the translator's composite beside a compiled system dictionary.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <fstream>

#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "dictionary/source/DictionarySourceParser.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"
#include "userdict/model/UserDictionaryFixture.h"

namespace {

using namespace record_fixtures;

// Checks that a user dictionary and a compiled system dictionary answer as one through a
// composite. A small source text is parsed, compiled to bytes, written to the test's temporary
// directory and opened again as a dictionary. The composite lists it ahead of the fixture's user
// dictionary, and what a lookup finds is flattened to "headword=translation" strings for
// comparison.
Dictionary_EX CompiledSystemDictionary(const TempDirectory& dir) {
  const std::string source =
      "dictionary-number 1\n"
      "entry \"toy\"\n  pos N pvalues=100,200 codes=SSSC1101110M0__,000000000000000,"
      "________________________\n  paraphrase key=7 pos=N\n    dialect common code=NMS0\n"
      "      form 0 \"juguete\"\n";
  const std::vector<uint8_t> bytes = WriteCompiledDictionary(ParseDictionarySource(source, "system.src"));
  const std::string path = dir.File("system.tdes");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the path is opened for reading.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return OpenCompiledDictionary(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

std::vector<std::string> Translations(ForwardIterator<Entry_EX> found) {
  std::vector<std::string> texts;
  for (; !found.AtEnd(); found.Advance()) {
    const Entry_EX entry = found.Current();
    const FinePOS_EX fine = entry.GetRep()->GetFinePOSes().Current();
    // Only the first paraphrase of the first fine POS is read, which is enough for the one-sense
    // entries used here.
    const Paraphrase_EX paraphrase = fine.GetRep()->GetParaphrases(fine.GetIndex()).Current();
    texts.push_back(entry.GetHeadword() + "=" + paraphrase.GetTranslationInflection(0));
  }
  return texts;
}

TEST_F(UserDictionaryTest, FoundBesideACompiledEntryThroughTheComposite) {
  Add(Noun(u"toy", u"toys", u"juguete (usuario)"));
  Add(Noun(u"gizmo", u"gizmos", u"artilugio"));
  dictionary_.GetRep()->SetDictionaryNumber(10001);
  const Dictionary_EX composite =
      MakeRewritingCompositeDictionary({CompiledSystemDictionary(dir_), dictionary_});
  // Both entries for toy survive side by side, the system one first; gizmo comes from the user
  // dictionary alone.
  EXPECT_EQ(Translations(composite.Lookup("toy")),
            (std::vector<std::string>{"toy=juguete", "toy=juguete (usuario)"}));
  EXPECT_EQ(Translations(composite.Lookup("gizmo")),
            (std::vector<std::string>{"gizmo=artilugio"}));
}

}  // namespace
