// Export of lookup results to the exchange text and import of such text into a user dictionary.
#include "EditingFixture.h"
#include "RecordingProgress.h"

#include "../RecordingWatcher.h"

#include "browsing/StringArrayValue.h"
#include "userdict/exchange/DictionaryEntriesExporter.h"
#include "platform/SafeArray.h"

#include <fstream>

#include <sstream>

using namespace platform;

namespace {

// Runs export and import through the manager and real user dictionary files. The common path is to
// store the truck and scan entries, look them up again, export the results and compare the text
// line by line with the golden lines; the import tests feed such text, or text written by hand,
// into the second dictionary and count what arrived. Learning is switched on, so the count in the
// document is read from the result and put into the expected lines. Other tests cover progress
// calls, error reports, unusual XML and unsuitable list arguments.
std::string Narrow(const std::u16string& text) { return Utf16ToUtf8(text); }

// Splits on CR LF pairs only. A last piece without the pair is marked, so "a\\r\\nb" gives "a" and
// "b<no CR LF>" and cannot match a golden line; a bare line feed stays inside its line and fails
// the comparison too. Text that ends in CR LF adds no empty last line.
std::vector<std::string> Lines(const std::u16string& text) {
  std::vector<std::string> lines;
  std::string utf8 = Narrow(text);
  std::size_t start = 0;
  while (start < utf8.size()) {
    const std::size_t end = utf8.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(utf8.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(utf8.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The worked example: a preferred noun with a learning count and an atom, and a verb.
const std::vector<std::string> kGolden = {
    "<?xml version=\"1.0\"?>",
    "<DictEntryExportData version=\"1.0\">",
    "\t<Entry>",
    "\t\t<Language Name=\"English\">",
    "\t\t\t<POS>Noun</POS>",
    "\t\t\t<Inflections>",
    "\t\t\t\t<Plural>trucks</Plural>",
    "\t\t\t\t<Singular>truck</Singular>",
    "\t\t\t</Inflections>",
    "\t\t</Language>",
    "\t\t<Language Name=\"Spanish\">",
    "\t\t\t<POS>Noun</POS>",
    "\t\t\t<Gender>Masculine</Gender>",
    "\t\t\t<Inflections>",
    "\t\t\t\t<Plural>camiones</Plural>",
    "\t\t\t\t<Singular>cami\xC3\xB3n</Singular>",
    "\t\t\t</Inflections>",
    "\t\t</Language>",
    "\t\t<LearningData>",
    "\t\t\t<Singular>0.250000</Singular>",
    "\t\t</LearningData>",
    "\t\t<Semantics>",
    "\t\t\t<Slot Name=\"1\">",
    "\t\t\t\t<I-0>vehicle</I-0>",
    "\t\t\t</Slot>",
    "\t\t</Semantics>",
    "\t\t<PreferredPOS></PreferredPOS>",
    "\t</Entry>",
    "\t<Entry>",
    "\t\t<Language Name=\"English\">",
    "\t\t\t<POS>Verb</POS>",
    "\t\t\t<SubPOS>Transitive</SubPOS>",
    "\t\t\t<Inflections>",
    "\t\t\t\t<Xrd-Person>scans</Xrd-Person>",
    "\t\t\t\t<Infinitive>scan</Infinitive>",
    "\t\t\t\t<Past>scanned</Past>",
    "\t\t\t\t<Past-Participle>scanned</Past-Participle>",
    "\t\t\t\t<Present-Participle>scanning</Present-Participle>",
    "\t\t\t</Inflections>",
    "\t\t</Language>",
    "\t\t<Language Name=\"Spanish\">",
    "\t\t\t<POS>Verb</POS>",
    "\t\t\t<Inflections>",
    "\t\t\t\t<Verb-Base-Form>escanear</Verb-Base-Form>",
    "\t\t\t</Inflections>",
    "\t\t</Language>",
    "\t\t<Semantics>",
    "\t\t\t<Slot Name=\"1\">",
    "\t\t\t</Slot>",
    "\t\t\t<Slot Name=\"2\">",
    "\t\t\t</Slot>",
    "\t\t\t<Slot Name=\"3\">",
    "\t\t\t</Slot>",
    "\t\t</Semantics>",
    "\t</Entry>",
    "</DictEntryExportData>",
};

// Adds export, import and the golden entries to the editing fixture. Export reads from any
// dictionary's results, while most imports go to the fresh dictionary, so that words already
// stored in the user dictionary do not count as duplicates.
class ExportImportTest : public EditingFixture {
protected:
  ExportImportTest() {
    // The base constructor has already created the manager, so these values take effect only when
    // the preferences are read after this point.
    preferences_->values[u"UseLearning"] = u"1";
    preferences_->values[u"LearningDirectory"] = Utf8ToUtf16(files_.File("learn"));
  }

  ComPtr<IDictionaryBrowsing_ExportImport> Exchange() {
    return As<IDictionaryBrowsing_ExportImport>(manager_.Get(), IID_IDictionaryBrowsing_ExportImport);
  }

  void Store(const EntryFields& fields, const std::u16string& dictionary) {
    const ScopedBstr name(dictionary);
    // The entry from MakeEntry is a temporary that lives until the call has returned. A failed
    // ASSERT_EQ leaves only this helper, and the calling test goes on.
    ASSERT_EQ(Editing()->UpdateEntry(name.Get(), nullptr, MakeEntry(fields).Get(), nullptr), S_OK);
  }

  static EntryFields Truck() {
    EntryFields fields;
    fields.pos = u"Noun";
    fields.source = {{u"Singular", u"truck"}, {u"Plural", u"trucks"}};
    fields.translation = {{u"Singular", u"cami\u00f3n"}, {u"Plural", u"camiones"}};
    fields.translationGender = u"Masculine";
    fields.slots[u"1"] = {u"vehicle"};
    // What a lookup later reports for this form need not be 0.25; WithLearningCountOf deals with
    // that.
    fields.learning[u"Singular"] = 0.25f;
    fields.preferred = true;
    return fields;
  }

  static EntryFields Scan() {
    EntryFields fields;
    fields.pos = u"Verb";
    fields.subPOS = u"Transitive";
    fields.source = {{u"Infinitive", u"scan"}, {u"Past", u"scanned"}, {u"Past Participle", u"scanned"},
                     {u"3rd Person", u"scans"}, {u"Present Participle", u"scanning"}};
    fields.translation = {{u"Verb Base Form", u"escanear"}};
    return fields;
  }

  // A VT_ARRAY | VT_DISPATCH value of the pointers (the value owns its references).
  static void DispatchArray(const std::vector<IDispatch*>& entries, VARIANT* out) {
    // The array is created with lower bound 0 and one element per entry, also when there are none.
    SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<uint32_t>(entries.size()));
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      static_cast<IDispatch**>(data)[i] = entries[i];
      // Clearing the variant releases each element of a VT_DISPATCH array. Without this reference
      // that would take away one the caller still owns. Null entries are stored as null.
      if (entries[i] != nullptr) entries[i]->AddRef();
    }
    // Ends the access begun above; an array that is still locked cannot be destroyed when the
    // variant is cleared.
    SafeArrayUnaccessData(array);
    // Overwrites whatever the variant held without clearing it, so the caller must pass an empty
    // one.
    out->vt = VT_ARRAY | VT_DISPATCH;
    out->parray = array;
  }

  HRESULT Export(const std::vector<IDispatch*>& entries, std::u16string* text,
                 IDispatch* progress = nullptr) {
    ScopedVariant list;
    DispatchArray(entries, list.Get());
    ScopedBstr exported;
    const HRESULT result = Exchange()->Export(*list.Get(), progress, exported.Receive());
    // A null string, as a refused export may leave it, becomes empty text.
    if (text != nullptr) *text = exported.Get() == nullptr ? u"" : BstrToString(exported.Get());
    // The result is handed back unchecked, so that tests can expect a failure as well as success.
    return result;
  }

  HRESULT Import(const std::u16string& dictionary, const std::u16string& text,
                 IDispatch* errors = nullptr, IDispatch* progress = nullptr) {
    const ScopedBstr name(dictionary);
    const ScopedBstr body(text);
    // The interface takes the progress object before the error sink, while this helper takes
    // errors first, because more tests pass only those. Both are IDispatch pointers, so the
    // compiler would not notice a swap.
    return Exchange()->Import(name.Get(), body.Get(), progress, errors);
  }

  int32_t FreshCount() {
    // Works like EntryCount but on the fresh dictionary, where -1 means that the count could not
    // be read.
    int32_t count = -1;
    const ComPtr<IUDFile> file = OpenUserDictionaryFile(Utf8ToUtf16(freshPath_), 1);
    EXPECT_EQ(file->get_EntryCount(&count), S_OK);
    return count;
  }

  // The golden pair stored in the user dictionary and looked up again.
  std::vector<IDispatch*> StoredGoldenPair() {
    Store(Truck(), UserName());
    Store(Scan(), UserName());
    // The returned pointers carry no reference of their own; held_ keeps the results alive for the
    // rest of the test. Calling this a second time replaces held_ and leaves the earlier pointers
    // unusable.
    held_ = LookUp(u"truck", UserName());
    // The noun goes first and the verb second, and the tests rely on pair[0] being the noun with
    // the learning count.
    for (const auto& result : LookUp(u"scan", UserName())) held_.push_back(result);
    std::vector<IDispatch*> pointers;
    for (const auto& result : held_) pointers.push_back(result.Get());
    return pointers;
  }

  // The worked example with the learning line showing the entry's own count for the singular.
  static std::vector<std::string> WithLearningCountOf(IDispatch* entry) {
    ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
    QueryInterfaceInto(entry, IID_IDictionaryLookupResultEntry_LearningData, learning);
    float count = -2.0f;
    EXPECT_EQ(learning->get_LearningCount(ScopedBstr(u"Singular").Get(), &count), S_OK);
    // A count of zero or less would mean that the learning data of the stored entry was not found,
    // and the line built below would prove nothing.
    EXPECT_GT(count, 0.0f);
    std::vector<std::string> lines = kGolden;
    // Index 19, counted from zero, is the only line inside LearningData. Adding a golden line
    // before it shifts this index and the 43 used below.
    lines[19] = "\t\t\t<Singular>" + Utf16ToUtf8(FormatLearningCount(count)) + "</Singular>";
    // A user-dictionary result answers every translation name of a verb with its translation,
    // so the Spanish side also carries the English verb forms' names.
    const std::vector<std::string> verbForms = {
        "\t\t\t\t<Xrd-Person>escanear</Xrd-Person>", "\t\t\t\t<Infinitive>escanear</Infinitive>",
        "\t\t\t\t<Past>escanear</Past>", "\t\t\t\t<Past-Participle>escanear</Past-Participle>",
        "\t\t\t\t<Present-Participle>escanear</Present-Participle>"};
    // Index 43 is the Verb-Base-Form line of the Spanish verb, so the five forms go in just ahead
    // of it and the 56 golden lines become 61. The replacement at index 19 is not affected, since
    // it comes earlier.
    lines.insert(lines.begin() + 43, verbForms.begin(), verbForms.end());
    return lines;
  }

  std::vector<ComPtr<IDispatch>> held_;
};

TEST_F(ExportImportTest, ExportWritesTheWorkedExampleLineByLine) {
  const std::vector<IDispatch*> pair = StoredGoldenPair();
  // Stops here if a lookup found too few or too many results, since pair[0] is used below.
  ASSERT_EQ(pair.size(), 2u);
  std::u16string text;
  ASSERT_EQ(Export(pair, &text), S_OK);
  // Comparing lists of lines instead of one long string makes a failure show which line differs.
  EXPECT_EQ(Lines(text), WithLearningCountOf(pair[0]));
  EXPECT_EQ(FormatLearningCount(0.25f), u"0.250000");
  EXPECT_EQ(FormatLearningCount(-0.5f), u"-0.500000");
}

TEST_F(ExportImportTest, ProgressCountsListElementsAndSkipsNonResults) {
  const std::vector<IDispatch*> pair = StoredGoldenPair();
  ASSERT_EQ(pair.size(), 2u);
  const ComPtr<IDispatch> standalone = MakeEntry(House());  // no lookup result: skipped
  const ComPtr<RecordingProgress> progress = ComPtr<RecordingProgress>::Adopt(new RecordingProgress);
  progress->answer = E_FAIL;  // a failing progress call stops nothing
  std::u16string text;
  // The stand-alone entry sits in the middle, so a skip that also dropped its neighbour or shifted
  // the count would be noticed.
  ASSERT_EQ(Export({pair[0], standalone.Get(), pair[1]}, &text, progress.Get()), S_OK);
  // The figure is the position in the list, so the skipped second element is counted as well and
  // the last figure equals the list's length.
  EXPECT_EQ(progress->figures, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(progress->done, (std::vector<int32_t>{1}));
  // The skipped entry leaves no trace: the text is the same as for the two results alone.
  EXPECT_EQ(Lines(text), WithLearningCountOf(pair[0]));

  const ComPtr<RecordingProgress> empty = ComPtr<RecordingProgress>::Adopt(new RecordingProgress);
  ASSERT_EQ(Export({}, &text, empty.Get()), S_OK);
  EXPECT_EQ(Lines(text), (std::vector<std::string>{kGolden.front(), kGolden[1], kGolden.back()}));
  // An empty list reports no figure but still signals the end once.
  EXPECT_TRUE(empty->figures.empty());
  EXPECT_EQ(empty->done, (std::vector<int32_t>{1}));
}

TEST_F(ExportImportTest, EscapesAndKeepsOtherCasesOfUnknown) {
  EntryFields odd;
  odd.pos = u"Adjective";
  odd.subPOS = u"Plain";
  // Holds all five characters that XML has predefined entities for, so one form tests each
  // replacement.
  odd.source = {{u"Adjective Base Form", u"a&b<c>d'e\"f"}};
  odd.translation = {{u"Adjective Base Form", u"x"}};
  // Written in lower case on purpose: this spelling has to come out as an ordinary gender, as the
  // last check of the test shows.
  odd.translationGender = u"unknown";
  Store(odd, UserName());
  // The lookup uses the plain characters. The escaping belongs to the document only and must not
  // reach the stored word.
  const auto found = LookUp(u"a&b<c>d'e\"f", UserName());
  ASSERT_EQ(found.size(), 1u);
  std::u16string text;
  ASSERT_EQ(Export({found[0].Get()}, &text), S_OK);
  const std::string utf8 = Narrow(text);
  EXPECT_NE(utf8.find("<Adjective-Base-Form>a&amp;b&lt;c&gt;d&apos;e&quot;f</Adjective-Base-Form>"),
            std::string::npos);
  EXPECT_NE(utf8.find("<Gender>unknown</Gender>"), std::string::npos);
}

TEST_F(ExportImportTest, RoundTripBringsBackEveryExportedField) {
  const std::vector<IDispatch*> pair = StoredGoldenPair();
  std::u16string text;
  ASSERT_EQ(Export(pair, &text), S_OK);
  const ComPtr<RecordingWatcher> watcher = ComPtr<RecordingWatcher>::Adopt(new RecordingWatcher);
  // Registered after the golden pair was stored, so the watcher sees only what the import does.
  As<IDictionaryBrowsing_DictionaryWatcher>(manager_.Get(), IID_IDictionaryBrowsing_DictionaryWatcher)
      ->AddDictionaryWatcher(watcher.Get());
  const ComPtr<RecordingTranslationError> sink = MakeComObject<RecordingTranslationError>();
  ASSERT_EQ(Import(FreshName(), text, static_cast<ITranslationError*>(sink.Get())), S_OK);
  EXPECT_TRUE(sink->reports.empty());
  EXPECT_EQ(FreshCount(), 2);
  const auto calls = watcher->Calls();
  // Two entries were imported, but the watcher is told once for the whole import, with the
  // dictionary's name and null for both entries. It learns that the dictionary changed, not which
  // entries did.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, FreshName());
  EXPECT_EQ(calls[0].oldEntry, nullptr);
  EXPECT_EQ(calls[0].newEntry, nullptr);

  // The same words are also in the user dictionary, so the lookup must be narrowed to the fresh
  // one to show the imported copies.
  std::vector<ComPtr<IDispatch>> back = LookUp(u"truck", FreshName());
  for (const auto& result : LookUp(u"scan", FreshName())) back.push_back(result);
  std::vector<IDispatch*> pointers;
  for (const auto& result : back) pointers.push_back(result.Get());
  std::u16string again;
  ASSERT_EQ(Export(pointers, &again), S_OK);
  // The count itself goes through the learning arithmetic; its line is there.
  std::vector<std::string> lines = Lines(again);
  std::vector<std::string> expected = WithLearningCountOf(pair[0]);
  // Has to hold before index 19 is used on the re-exported lines.
  ASSERT_EQ(lines.size(), expected.size());
  // The first 13 characters are three tabs and the ten of "<Singular>". The number after them is
  // left out because import squares the count, so it need not come back the same.
  EXPECT_EQ(lines[19].substr(0, 13), "\t\t\t<Singular>");
  // With the count line checked, the expected one takes its place so that all other lines can be
  // compared in one go.
  lines[19] = expected[19];
  EXPECT_EQ(lines, expected);
}

TEST_F(ExportImportTest, ImportReportsBadEntriesAndGoesOn) {
  const std::vector<IDispatch*> pair = StoredGoldenPair();
  std::u16string golden;
  ASSERT_EQ(Export(pair, &golden), S_OK);
  // Cuts both Entry elements out of the exported text, without the declaration and the root, so
  // they can be placed between other entries.
  const std::u16string entries = golden.substr(golden.find(u"\t<Entry>"),
                                               golden.rfind(u"</DictEntryExportData>") -
                                                   golden.find(u"\t<Entry>"));
  const std::u16string special =
      u"<Entry><Language Name=\"English\"><POS>Special</POS></Language></Entry>";
  // A complete noun apart from the missing Gender on the Spanish side.
  const std::u16string noGender =
      u"<Entry><Language Name=\"English\"><POS>Noun</POS><Inflections><Singular>cat</Singular>"
      u"</Inflections></Language><Language Name=\"Spanish\"><POS>Noun</POS><Inflections>"
      u"<Singular>gato</Singular></Inflections></Language></Entry>";
  // The faulty entries stand before and between good ones, so storing both golden entries proves
  // that the import went on. The closing comment and foreign element must cause neither a report
  // nor an entry.
  const std::u16string text = u"<DictEntryExportData>" + special + entries + noGender + entries +
                              u"<!-- note --><Other/></DictEntryExportData>";
  const ComPtr<RecordingTranslationError> sink = MakeComObject<RecordingTranslationError>();
  const ComPtr<RecordingProgress> progress = ComPtr<RecordingProgress>::Adopt(new RecordingProgress);
  ASSERT_EQ(Import(FreshName(), text, static_cast<ITranslationError*>(sink.Get()), progress.Get()), S_OK);
  // Only the first copy of truck and scan is stored. The three other kinds of outcome below add
  // reports, not entries.
  EXPECT_EQ(FreshCount(), 2);
  std::vector<int32_t> codes;
  for (const auto& report : sink->reports) codes.push_back(report->code);
  // "Special" is refused by the conversion (154), the noun without gender is reported by the
  // conversion (125) and then as not saved (153), the repeated pair is already stored (152).
  EXPECT_EQ(codes, (std::vector<int32_t>{154, 125, 153, 152, 152}));
  ASSERT_FALSE(progress->figures.empty());
  // Figures are positions in the imported text, so the last may not exceed its length. They may
  // repeat but never go back, and the end is signalled once even though entries were refused.
  EXPECT_LE(progress->figures.back(), static_cast<int32_t>(text.size()));
  for (std::size_t i = 1; i < progress->figures.size(); ++i) {
    EXPECT_GE(progress->figures[i], progress->figures[i - 1]);
  }
  EXPECT_EQ(progress->done, (std::vector<int32_t>{1}));
}

TEST_F(ExportImportTest, TheSameEntryTwiceIsStoredOnceAndNamesTheSecond) {
  const std::u16string entry =
      u"<Entry><Language Name=\"English\"><POS>Adverb</POS><Inflections>"
      u"<Adverb-Base-Form>soon</Adverb-Base-Form></Inflections></Language>"
      u"<Language Name=\"Spanish\"><POS>Adverb</POS><Inflections>"
      u"<Adverb-Base-Form>pronto</Adverb-Base-Form></Inflections></Language></Entry>";
  const ComPtr<RecordingTranslationError> sink = MakeComObject<RecordingTranslationError>();
  // The duplicate lies within a single import: the second entry meets the first one already stored
  // by the same call. That is a report and not a failure, so the result is still S_OK.
  ASSERT_EQ(Import(FreshName(), u"<DictEntryExportData>" + entry + entry + u"</DictEntryExportData>",
                   static_cast<ITranslationError*>(sink.Get())),
            S_OK);
  EXPECT_EQ(FreshCount(), 1);
  ASSERT_EQ(sink->reports.size(), 1u);
  EXPECT_EQ(sink->reports[0]->code, 152);
  EXPECT_EQ(sink->reports[0]->severity, 2);
  ComPtr<IDispatch> which;
  // The report carries the entry object itself, and the checks below make sure it offers the
  // interface for editable entries.
  Details(*sink->reports[0])->get_WhichEntry(which.Receive());
  const auto editable =
      As<IDictionaryLookupResultEntry_UDEntry>(which.Get(), IID_IDictionaryLookupResultEntry_UDEntry);
  ASSERT_TRUE(editable);
}

TEST_F(ExportImportTest, ARefusedPartOfSpeechStopsTheImportAndKeepsEarlierEntries) {
  const std::u16string good =
      u"<Entry><Language Name=\"English\"><POS>Adverb</POS><Inflections>"
      u"<Adverb-Base-Form>soon</Adverb-Base-Form></Inflections></Language>"
      u"<Language Name=\"Spanish\"><POS>Adverb</POS><Inflections>"
      u"<Adverb-Base-Form>pronto</Adverb-Base-Form></Inflections></Language></Entry>";
  // A learning count of 2 would be stored as 4, which the entry refuses.
  const std::u16string refused =
      u"<Entry><Language Name=\"English\"><POS>Adverb</POS></Language><LearningData>"
      u"<Adverb-Base-Form>2.0</Adverb-Base-Form></LearningData></Entry>";
  const std::u16string later =
      u"<Entry><Language Name=\"English\"><POS>Adverb</POS><Inflections>"
      u"<Adverb-Base-Form>late</Adverb-Base-Form></Inflections></Language>"
      u"<Language Name=\"Spanish\"><POS>Adverb</POS><Inflections>"
      u"<Adverb-Base-Form>tarde</Adverb-Base-Form></Inflections></Language></Entry>";
  // No error sink is passed, so the returned code is all that tells of the stop.
  const HRESULT result =
      Import(FreshName(), u"<DictEntryExportData>" + good + refused + later + u"</DictEntryExportData>");
  EXPECT_TRUE(FAILED(result));
  // Entries are stored one by one as they are read. The first stays after the failure, nothing is
  // rolled back, and the later one, good in itself, is never reached.
  EXPECT_EQ(FreshCount(), 1);
}

TEST_F(ExportImportTest, HostileOrForeignTextStoresNothing) {
  // The braces around the stream below close it at once, so the text is in the file before an
  // import could read it.
  const std::string secret = files_.File("secret.txt");
  { std::ofstream(secret) << "SECRET"; }
  const struct {
    const char* what;
    std::u16string text;
    HRESULT result;
  } cases[] = {
      {"malformed", u"<DictEntryExportData><Entry>", E_INVALIDARG},
      {"empty", u"", E_INVALIDARG},
      {"another root", u"<dictentryexportdata><Entry/></dictentryexportdata>", S_OK},
      {"local external entity",
       u"<!DOCTYPE d [<!ENTITY x SYSTEM \"file://" + Utf8ToUtf16(secret) +
           u"\">]><DictEntryExportData><Entry><Language Name=\"English\"><POS>&x;</POS>"
           u"</Language></Entry></DictEntryExportData>",
       S_OK},
      {"network DTD",
       u"<!DOCTYPE DictEntryExportData SYSTEM \"http://192.0.2.1/x.dtd\"><DictEntryExportData/>",
       S_OK},
      {"billion laughs",
       u"<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       u"<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
       u"<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
       u"<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">"
       u"<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]>"
       u"<DictEntryExportData><Entry><Language Name=\"English\"><POS>&i;</POS></Language>"
       u"</Entry></DictEntryExportData>",
       S_OK},
  };
  // Text that is not XML gives E_INVALIDARG, the empty string included. Well-formed XML with
  // another root or no entries succeeds and stores nothing. In the nested entity case each level
  // repeats the one before ten times: a has 10 characters, b has 100, and i would reach a thousand
  // million.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ComPtr<RecordingTranslationError> sink = MakeComObject<RecordingTranslationError>();
    const HRESULT result = Import(FreshName(), c.text, static_cast<ITranslationError*>(sink.Get()));
    // An entity with no expansion leaves the part of speech empty: that entry is refused by the
    // conversion and reported, never filled from the file or the expansion.
    // The parser may refuse an amplifying document outright: then it is no XML either.
    if (std::string(c.what) == "billion laughs") {
      EXPECT_TRUE(result == S_OK || result == E_INVALIDARG);
    } else {
      EXPECT_EQ(result, c.result);
    }
    // The cases share one dictionary, so this also shows that no earlier case left an entry
    // behind.
    EXPECT_EQ(FreshCount(), 0);
    // A case may report nothing at all; if there are reports, each must say that the entry was not
    // saved.
    for (const auto& report : sink->reports) EXPECT_EQ(report->code, 153);
  }
}

TEST_F(ExportImportTest, ArraysOfOtherElementTypesAreRefused) {
  ScopedVariant strings;
  const std::u16string items[] = {u"a"};
  // A real array with a wrong element type, which is told apart from a value that is no array at
  // all, as the last case shows.
  MakeBSTRArrayVariant(items, strings.Get());
  ScopedBstr text;
  EXPECT_EQ(Exchange()->Export(*strings.Get(), nullptr, text.Receive()), DISP_E_BADVARTYPE);

  ScopedVariant numbers;
  // An array of variants is refused as well, here with a number as its element.
  numbers->vt = VT_ARRAY | VT_VARIANT;
  numbers->parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  void* data = nullptr;
  // The element is written in place, and access must end before the variant is used and later
  // cleared.
  SafeArrayAccessData(numbers->parray, &data);
  static_cast<VARIANT*>(data)[0].vt = VT_I4;
  static_cast<VARIANT*>(data)[0].lVal = 7;
  SafeArrayUnaccessData(numbers->parray);
  EXPECT_EQ(Exchange()->Export(*numbers.Get(), nullptr, text.Receive()), DISP_E_BADVARTYPE);

  ScopedVariant notArray;
  notArray->vt = VT_I4;
  // Not being an array gives a different code, E_INVALIDARG, from the wrong element types above.
  EXPECT_EQ(Exchange()->Export(*notArray.Get(), nullptr, text.Receive()), E_INVALIDARG);

  ScopedBstr suffix;
  EXPECT_EQ(Exchange()->get_FileSuffix(suffix.Receive()), S_OK);
  // The suffix includes the dot, so a caller can append it to a file name directly.
  EXPECT_EQ(BstrToString(suffix.Get()), u".xml");
}

}  // namespace
