// The exchange document through the plain exporter and importer, over stand-alone entries seen
// as lookup results: the worked example unit by unit, and the reading rules.
#include "support/ExchangeFakes.h"

#include "browsing/EntryFieldReaders.h"
#include "platform/CodePage.h"
#include "userdict/exchange/DictionaryEntriesExporter.h"
#include "userdict/exchange/DictionaryEntriesImporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

using E = IDictionaryLookupResultEntry_UDEntry;

// Checks the exchange document in both directions without a dictionary file: entries from a fake
// browsing object are wrapped as lookup results and written by PlainExporter, and text is read by
// KeepingImporter, which collects the entries it is handed. The same worked example is the
// expected output of the export test and the input of the import test, so a change to the format
// must be made here once and then holds for both. The later tests cover odd but readable
// documents, and the parsing and formatting of learning counts on their own.
const char16_t kWorkedExample[] =
    u"<?xml version=\"1.0\"?>\r\n"
    u"<DictEntryExportData version=\"1.0\">\r\n"
    u"\t<Entry>\r\n"
    u"\t\t<Language Name=\"English\">\r\n"
    u"\t\t\t<POS>Noun</POS>\r\n"
    u"\t\t\t<Inflections>\r\n"
    u"\t\t\t\t<Plural>trucks</Plural>\r\n"
    u"\t\t\t\t<Singular>truck</Singular>\r\n"
    u"\t\t\t</Inflections>\r\n"
    u"\t\t</Language>\r\n"
    u"\t\t<Language Name=\"Spanish\">\r\n"
    u"\t\t\t<POS>Noun</POS>\r\n"
    u"\t\t\t<Gender>Masculine</Gender>\r\n"
    u"\t\t\t<Inflections>\r\n"
    u"\t\t\t\t<Plural>camiones</Plural>\r\n"
    u"\t\t\t\t<Singular>cami\u00f3n</Singular>\r\n"
    u"\t\t\t</Inflections>\r\n"
    u"\t\t</Language>\r\n"
    u"\t\t<LearningData>\r\n"
    u"\t\t\t<Singular>0.250000</Singular>\r\n"
    u"\t\t</LearningData>\r\n"
    u"\t\t<Semantics>\r\n"
    u"\t\t\t<Slot Name=\"1\">\r\n"
    u"\t\t\t\t<I-0>vehicle</I-0>\r\n"
    u"\t\t\t</Slot>\r\n"
    u"\t\t</Semantics>\r\n"
    u"\t\t<PreferredPOS></PreferredPOS>\r\n"
    u"\t</Entry>\r\n"
    u"\t<Entry>\r\n"
    u"\t\t<Language Name=\"English\">\r\n"
    u"\t\t\t<POS>Verb</POS>\r\n"
    u"\t\t\t<SubPOS>Transitive</SubPOS>\r\n"
    u"\t\t\t<Inflections>\r\n"
    u"\t\t\t\t<Xrd-Person>scans</Xrd-Person>\r\n"
    u"\t\t\t\t<Infinitive>scan</Infinitive>\r\n"
    u"\t\t\t\t<Past>scanned</Past>\r\n"
    u"\t\t\t\t<Past-Participle>scanned</Past-Participle>\r\n"
    u"\t\t\t\t<Present-Participle>scanning</Present-Participle>\r\n"
    u"\t\t\t</Inflections>\r\n"
    u"\t\t</Language>\r\n"
    u"\t\t<Language Name=\"Spanish\">\r\n"
    u"\t\t\t<POS>Verb</POS>\r\n"
    u"\t\t\t<Inflections>\r\n"
    u"\t\t\t\t<Verb-Base-Form>escanear</Verb-Base-Form>\r\n"
    u"\t\t\t</Inflections>\r\n"
    u"\t\t</Language>\r\n"
    u"\t\t<Semantics>\r\n"
    u"\t\t\t<Slot Name=\"1\">\r\n"
    u"\t\t\t</Slot>\r\n"
    u"\t\t\t<Slot Name=\"2\">\r\n"
    u"\t\t\t</Slot>\r\n"
    u"\t\t\t<Slot Name=\"3\">\r\n"
    u"\t\t\t</Slot>\r\n"
    u"\t\t</Semantics>\r\n"
    u"\t</Entry>\r\n"
    u"</DictEntryExportData>\r\n";

// Adds nothing of its own, so the text under test comes from the base exporter alone.
class PlainExporter final : public DictionaryEntriesExporter {
public:
  using DictionaryEntriesExporter::DictionaryEntriesExporter;
};

// Keeps every entry it is handed.
class KeepingImporter final : public DictionaryEntriesImporter {
public:
  using DictionaryEntriesImporter::DictionaryEntriesImporter;
  // The ComPtr built from the raw pointer keeps the entry alive after the importer has moved on to
  // the next one.
  void StoreEntry(IDispatch* entry) override { stored.emplace_back(entry); }
  // Every figure is kept in order, so a test can check how many there were and that they grow.
  void NoteCharactersRead(std::size_t n) override { progress.push_back(n); }
  std::vector<ComPtr<IDispatch>> stored;
  std::vector<std::size_t> progress;
};

class ExchangeDocumentTest : public ::testing::Test {
protected:
  // Entries come from the fake browsing object, the same one the importer is given, so exported
  // and imported entries are of one kind.
  ComPtr<IDispatch> NewEntry() {
    ComPtr<IDispatch> entry;
    browsing_->NewEntry(entry.Receive());
    return entry;
  }
  static ComPtr<E> Editable(IDispatch* entry) {
    ComPtr<E> editable;
    QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_UDEntry, editable);
    return editable;
  }
  // Two overloads told apart by the getter's signature: this one for fields an entry has once, the
  // next for inflections, which are asked for by name.
  static std::u16string Get(IDispatch* entry, HRESULT (E::*get)(BSTR*)) {
    return GetUDEntryText(Editable(entry).Get(), get);
  }
  static std::u16string Get(IDispatch* entry, HRESULT (E::*get)(BSTR, BSTR*), const char16_t* name) {
    return GetUDEntryText(Editable(entry).Get(), get, name);
  }
  static float Learning(IDispatch* entry, const char16_t* name) {
    ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
    QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_LearningData, learning);
    // A start value that none of the expected counts equals, so a getter that writes nothing shows
    // up as a mismatch.
    float count = -9;
    learning->get_LearningCount(ScopedBstr(name).Get(), &count);
    return count;
  }

  std::u16string Export(const std::vector<IDispatch*>& entries) {
    // The object made here is a temporary that ends with this statement, so schema has to hold a
    // reference of its own for the exporter to use.
    const ComPtr<IDispatch> schema(
        static_cast<IDictionaryBrowsingSchema*>(MakeComObject<DictionaryBrowsingSchema>().Get()));
    std::vector<ComPtr<IDispatch>> views;
    std::vector<IUnknown*> pointers;
    for (IDispatch* entry : entries) {
      views.emplace_back(static_cast<IDictionaryLookupResultEntry*>(new FakeLookupResultView(entry)));
      // The view is created with one reference and the ComPtr in the vector adds another.
      // Releasing the first leaves the vector as sole owner, so the views go away when Export
      // returns.
      views.back()->Release();
      // These are bare pointers without a reference; views must outlive the WriteDocument call.
      pointers.push_back(views.back().Get());
    }
    PlainExporter exporter(schema.Get());
    return exporter.WriteDocument(pointers);
  }

  std::vector<ComPtr<IDispatch>> Import(const std::u16string& text, std::vector<std::size_t>* progress = nullptr) {
    KeepingImporter importer(browsing_->AsDispatch());
    // Throws on text that is not well-formed, in which case neither the progress nor the entries
    // collected so far reach the caller.
    importer.Import(text);
    if (progress != nullptr) *progress = importer.progress;
    return importer.stored;
  }

  const ComPtr<FakeExchangeBrowsing> browsing_ =
      ComPtr<FakeExchangeBrowsing>::Adopt(new FakeExchangeBrowsing);
};

TEST_F(ExchangeDocumentTest, TheWorkedExampleUnitByUnit) {
  const ComPtr<IDispatch> truck = NewEntry();
  const ComPtr<E> t = Editable(truck.Get());
  SetUDEntryText(t.Get(), &E::put_SourcePartOfSpeech, u"Noun");
  SetUDEntryText(t.Get(), &E::put_TranslationPartOfSpeech, u"Noun");
  SetUDEntryText(t.Get(), &E::put_SourceInflection, u"Singular", u"truck");
  SetUDEntryText(t.Get(), &E::put_SourceInflection, u"Plural", u"trucks");
  SetUDEntryText(t.Get(), &E::put_TranslationInflection, u"Singular", u"cami\u00f3n");
  SetUDEntryText(t.Get(), &E::put_TranslationInflection, u"Plural", u"camiones");
  SetUDEntryText(t.Get(), &E::put_TranslationGender, u"Masculine");
  SetUDEntrySemanticSlot(t.Get(), u"1", {u"vehicle"});
  // Only the preferred entry gets a PreferredPOS element in the document. In the same way the verb
  // below, with no learning count and no gender, gets neither LearningData nor Gender.
  SetUDEntryPreferredPOS(t.Get(), true);
  ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
  QueryInterfaceInto(truck.Get(), IID_IDictionaryLookupResultEntry_LearningData, learning);
  ASSERT_EQ(learning->put_LearningCount(ScopedBstr(u"Singular").Get(), 0.25f), S_OK);

  const ComPtr<IDispatch> scan = NewEntry();
  const ComPtr<E> s = Editable(scan.Get());
  SetUDEntryText(s.Get(), &E::put_SourcePartOfSpeech, u"Verb");
  SetUDEntryText(s.Get(), &E::put_SourceSubPartOfSpeech, u"Transitive");
  SetUDEntryText(s.Get(), &E::put_TranslationPartOfSpeech, u"Verb");
  // The forms are set in a different order from the one they are written in: the document has "3rd
  // Person" first and then the rest by name. That name becomes Xrd-Person, because an XML element
  // name may not begin with a digit or contain a space.
  for (const auto& [name, form] : std::vector<std::pair<std::u16string, std::u16string>>{
           {u"Infinitive", u"scan"}, {u"Past", u"scanned"}, {u"Past Participle", u"scanned"},
           {u"3rd Person", u"scans"}, {u"Present Participle", u"scanning"}}) {
    SetUDEntryText(s.Get(), &E::put_SourceInflection, name, form);
  }
  SetUDEntryText(s.Get(), &E::put_TranslationInflection, u"Verb Base Form", u"escanear");

  // The verb had no semantic slot set, yet slots 1 to 3 are expected as empty elements, while the
  // noun shows only slot 1.
  EXPECT_EQ(Export({truck.Get(), scan.Get()}), kWorkedExample);
  // An empty list still gives a complete document: the declaration and a root element with nothing
  // in it.
  EXPECT_EQ(Export({}), u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"1.0\">\r\n"
                        u"</DictEntryExportData>\r\n");
}

TEST_F(ExchangeDocumentTest, TheWorkedExampleReadsBack) {
  std::vector<std::size_t> progress;
  const auto entries = Import(kWorkedExample, &progress);
  // ASSERT, since the lines below index both entries.
  ASSERT_EQ(entries.size(), 2u);
  IDispatch* truck = entries[0].Get();
  EXPECT_EQ(Get(truck, &E::get_SourcePartOfSpeech), u"Noun");
  EXPECT_EQ(Get(truck, &E::get_SourceInflection, u"Plural"), u"trucks");
  EXPECT_EQ(Get(truck, &E::get_TranslationInflection, u"Singular"), u"cami\u00f3n");
  EXPECT_EQ(Get(truck, &E::get_TranslationGender), u"Masculine");
  EXPECT_EQ(Learning(truck, u"Singular"), 0.0625f);  // stored as its signed square
  EXPECT_EQ(GetUDEntrySemanticSlot(Editable(truck).Get(), u"1"), std::vector<std::u16string>{u"vehicle"});
  IDispatch* scan = entries[1].Get();
  EXPECT_EQ(Get(scan, &E::get_SourceSubPartOfSpeech), u"Transitive");
  EXPECT_EQ(Get(scan, &E::get_SourceInflection, u"3rd Person"), u"scans");
  EXPECT_EQ(Get(scan, &E::get_TranslationInflection, u"Verb Base Form"), u"escanear");
  // One figure for each of the two entries. They must rise and stay within the length of the text
  // in UTF-16 units; going through a string view leaves the closing null out of that length.
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_LT(progress[0], progress[1]);
  EXPECT_LE(progress[1], std::u16string_view(kWorkedExample).size());
}

TEST_F(ExchangeDocumentTest, ReadingRulesForUnusualDocuments) {
  const std::u16string text =
      u"<DictEntryExportData>"
      // The translation side first, an Inflections before any part of speech, a wrongly
      // spelled language, a Language without a name.
      u"<Entry><Language Name=\"Spanish\"><Inflections><Singular>x</Singular></Inflections>"
      u"<POS>Noun</POS><Inflections><Singular>gato</Singular></Inflections></Language>"
      u"<Language Name=\"english\"><POS>Adverb</POS></Language><Language><POS>Adverb</POS></Language>"
      u"<Language Name=\"English\"><POS>Verb</POS><Inflections><Xrd-Person>runs</Xrd-Person>"
      u"</Inflections></Language>"
      u"<LearningData><Infinitive>abc</Infinitive><Past>-0.5</Past><Xrd-Person>0.0</Xrd-Person>"
      u"<Past-Participle> 0.5xyz</Past-Participle></LearningData>"
      u"<Semantics><!-- a comment --><?pi x?><Slot>nameless</Slot><Slot Name=\"4\"><I-0>x</I-0></Slot>"
      u"<Slot Name=\"1\"><I-0>human</I-0><!-- c --><I-1>animate</I-1></Slot>"
      u"<Slot Name=\"1\"><I-0>place</I-0></Slot><Slot Name=\"2\"/></Semantics>"
      u"<PreferredPOS>0</PreferredPOS></Entry>"
      u"<!-- between --><Other/><Entry/></DictEntryExportData>";
  // Two entries come back: the full one and the empty Entry element, which is stored with no part
  // of speech. The comment and the Other element beside them yield nothing.
  const auto entries = Import(text);
  ASSERT_EQ(entries.size(), 2u);
  IDispatch* e = entries[0].Get();
  EXPECT_EQ(Get(e, &E::get_TranslationPartOfSpeech), u"Noun");
  // Inflections are read against the part of speech given before them, so the form that counts is
  // "gato", from the block after POS, and not the "x" from the block ahead of it.
  EXPECT_EQ(Get(e, &E::get_TranslationInflection, u"Singular"), u"gato");
  // Only the exact name "English" selects the source side. The Language elements with "english"
  // and with no name both say Adverb, and neither may decide the result.
  EXPECT_EQ(Get(e, &E::get_SourcePartOfSpeech), u"Verb");
  EXPECT_EQ(Get(e, &E::get_SourceInflection, u"3rd Person"), u"runs");
  // Text with no number at its start leaves a count of zero instead of failing the import.
  EXPECT_EQ(Learning(e, u"Infinitive"), 0.0f);
  // The square keeps the sign: -0.5 becomes -0.25. For the next count, the leading space and
  // trailing letters of " 0.5xyz" are ignored and 0.5 becomes 0.25.
  EXPECT_EQ(Learning(e, u"Past"), -0.25f);
  EXPECT_EQ(Learning(e, u"Past Participle"), 0.25f);
  // Slot 1 appears twice and the first one stands: its two atoms are kept in order, and "place"
  // from the second is not added.
  EXPECT_EQ(GetUDEntrySemanticSlot(Editable(e).Get(), u"1"),
            (std::vector<std::u16string>{u"human", u"animate"}));
  EXPECT_TRUE(GetUDEntrySemanticSlot(Editable(e).Get(), u"2").empty());
  // The base importer leaves the preferred mark to the browsing importer.
  EXPECT_FALSE(GetUDEntryPreferredPOS(Editable(e).Get()));
  EXPECT_EQ(Get(entries[1].Get(), &E::get_SourcePartOfSpeech), u"");

  // The root name is matched by case. A different root is no error, only a document without
  // entries, whereas the unclosed one below throws an int32_t code.
  EXPECT_TRUE(Import(u"<dictentryexportdata><Entry/></dictentryexportdata>").empty());
  EXPECT_THROW(Import(u"<DictEntryExportData><Entry>"), int32_t);
}

TEST_F(ExchangeDocumentTest, LearningCountsReadWhateverTheLocale) {
  // No value means that no number could be read at all, which is different from a count of zero. A
  // number followed by other text counts up to where it stops, so "1.5abc" gives 1.5. Too large a
  // number becomes infinity and too small a one becomes zero.
  for (const auto& [text, expected] : std::vector<std::pair<std::u16string, std::optional<float>>>{
           {u"0.250000", 0.25f}, {u" -0.5", -0.5f}, {u"+1e-1", 0.1f}, {u"1.5abc", 1.5f},
           {u"abc", std::nullopt}, {u"", std::nullopt}, {u"-", std::nullopt},
           {u"1e999", HUGE_VALF}, {u"1e-999", 0.0f}}) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    // The floats are compared exactly, so "+1e-1" has to give the float nearest to 0.1.
    EXPECT_EQ(ParseLearningCount(text), expected);
  }
  // Six decimals and a point, the form the worked example contains.
  EXPECT_EQ(FormatLearningCount(0.25f), u"0.250000");
  EXPECT_EQ(FormatLearningCount(-1.0f), u"-1.000000");
}

}  // namespace
