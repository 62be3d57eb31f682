// The dictionary stack end to end: a system, a technical and a user dictionary, each wrapped in a
// rewriting dictionary and combined in preference order, looked up the way the translator and
// dictionary browsing look words up.
//
// The system (number 1) and technical (number 100) dictionaries are compiled from source into a
// temporary directory and opened as the engine opens them; the user-like one is a temporary
// dictionary numbered 10000. The number alone chooses each member's rule sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"
#include "support/TempDirectory.h"
#include "support/TestEntryBuilder.h"

namespace {

using Texts = std::vector<std::string>;

constexpr const char* kSingular = "SSSC1101110M0__";
constexpr const char* kZeros = "000000000000000";
constexpr const char* kBlanks = "________________________";

// An ordinary noun in the source notation.
std::string NounSource(const std::string& headword, const std::string& translation) {
  return "entry \"" + headword + "\"\n  pos N pvalues=100,200 codes=" + kSingular + "," + kZeros +
         "," + kBlanks +
         "\n  paraphrase key=7 pos=N\n    dialect common code=NMS0\n      form 0 \"" + translation +
         "\"\n";
}

class CompositeStack : public ::testing::Test {
 protected:
  CompositeStack()
      : system_(OpenCompiledSource(
            directory_, "dictionary-number 1\n" + NounSource("toy", "juguete") +
                            NounSource("color", "color") + NounSource("center", "centro") +
                            NounSource("email", "correo") + NounSource("well-known", "conocido") +
                            NounSource("city", "ciudad"))),
        technical_(OpenCompiledSource(directory_, "dictionary-number 100\n" +
                                                      NounSource("toy", "juguete (tecnico)") +
                                                      NounSource("color", "color (tecnico)") +
                                                      NounSource("toy store", "jugueteria"))) {
    user_.GetRep()->SetDictionaryNumber(10000);
    Noun(user_, "toy", "juguete (usuario)");
    Noun(user_, "C++", "C++");
    Noun(user_, "\"hello\"", "hola");
  }

  void Noun(const Dictionary_EX& dictionary, const std::string& headword,
            const std::string& translation) {
    TestEntryBuilder(dictionary, headword)
        .FinePOS("N")
        .Codes(kSingular, kZeros, kBlanks)
        .PValues(100, 200)
        .Paraphrase(7)
        .Rendering(0, translation, "NMS0");
  }

  // "headword=translation" per entry found, in order.
  static Texts Found(ForwardIterator<Entry_EX> found) {
    Texts texts;
    for (; !found.AtEnd(); found.Advance()) texts.push_back(Describe(found.Current()));
    return texts;
  }

  static std::string Describe(const Entry_EX& entry) {
    const FinePOS_EX form = entry.GetRep()->GetFinePOSes().Current();
    const Paraphrase_EX paraphrase = form.GetRep()->GetParaphrases(form.GetIndex()).Current();
    return entry.GetHeadword() + "=" + paraphrase.GetTranslationInflection(0);
  }

  std::vector<Dictionary_EX> Dictionaries() const { return {system_, technical_, user_}; }

  TempDirectory directory_;
  Dictionary_EX system_;
  Dictionary_EX technical_;
  Dictionary_EX user_ = MakeTemporaryDictionary();
};

const struct {
  const char* word;
  Texts found;
} kStackCases[] = {
    // Inflected words: each member rebuilds its own plural, in member order, none merged.
    {"toys", {"toys=juguete", "toys=juguete (tecnico)", "toys=juguete (usuario)"}},
    {"Toys", {"Toys=juguete", "Toys=juguete (tecnico)", "Toys=juguete (usuario)"}},
    {"cities", {"cities=ciudad"}},
    // British spellings find the American entries.
    {"colour", {"color=color", "color=color (tecnico)"}},
    {"centre", {"center=centro"}},
    // Hyphenated words, with a hyphen or the special token for one.
    {"e-mail", {"email=correo"}},
    {"wellzxqHYPHENknown", {"well-known=conocido"}},
    // Special tokens are turned back into characters for the user dictionary only.
    {"CzxjPLUSzxjPLUS", {"C++=C++"}},
    {"zxjOPENQhellozxjCLOSEQ", {"\"hello\"=hola"}},
    // The first word of a technical term takes a plural.
    {"toys store", {"toys store=jugueteria"}},
    {"toy", {"toy=juguete", "toy=juguete (tecnico)", "toy=juguete (usuario)"}},
    {"nothing", {}},
};

TEST_F(CompositeStack, LookupsThroughTheTranslatorsComposite) {
  const Dictionary_EX composite =
      MakeCompositeDictionary(WrapInRewritingDictionaries(Dictionaries()));
  for (const auto& c : kStackCases) EXPECT_EQ(Found(composite.Lookup(c.word)), c.found) << c.word;
  // The members are what they seem, and never changed.
  EXPECT_FALSE(system_.GetRep()->IsEditable());
  EXPECT_EQ(technical_.GetRep()->GetDictionaryNumber(), 100);
  EXPECT_TRUE(system_.Lookup("toys").AtEnd());
  EXPECT_TRUE(user_.Lookup("C++").Current().GetHeadword() == "C++");
}

TEST_F(CompositeStack, OriginTrackingGivesBackTheStoredEntries) {
  const Dictionary_EX composite = MakeRewritingCompositeDictionary(Dictionaries());
  RewritingCompositeDictionaryRep_XX& rep = AsRewritingComposite(composite);
  rep.SetOriginTracking(true);
  for (const auto& c : kStackCases) {
    Texts found;
    for (ForwardIterator<Entry_EX> it = composite.Lookup(c.word); !it.AtEnd(); it.Advance()) {
      const Entry_EX entry = it.Current();
      found.push_back(Describe(entry));
      // The original is an entry that one of the three dictionaries stores, with the same
      // reading.
      const Entry_EX original = rep.FindOriginalEntry(entry);
      const DESharedRep* owner = original.GetDictionary().GetSharedRep();
      EXPECT_TRUE(owner == system_.GetSharedRep() || owner == technical_.GetSharedRep() ||
                  owner == user_.GetSharedRep())
          << c.word;
      bool stored = false;
      for (ForwardIterator<Entry_EX> s =
               original.GetDictionary().LookupString(original.GetHeadword());
           !s.AtEnd(); s.Advance()) {
        stored = stored || s.Current().GetRep()->Equals(original.GetRep());
      }
      EXPECT_TRUE(stored) << c.word;
      const std::string translation = Describe(entry).substr(Describe(entry).find('='));
      EXPECT_EQ(Describe(original).substr(Describe(original).find('=')), translation) << c.word;
    }
    EXPECT_EQ(found, c.found) << c.word;
  }
  // A plural came from the member that found it.
  const std::vector<Entry_EX> toys = CollectAll(composite.Lookup("toys"));
  ASSERT_EQ(toys.size(), 3u);
  EXPECT_TRUE(rep.FindOriginalEntry(toys[1]).GetDictionary().GetSharedRep() ==
              technical_.GetSharedRep());
  EXPECT_EQ(rep.FindOriginalEntry(toys[1]).GetHeadword(), "toy");
}

}  // namespace
