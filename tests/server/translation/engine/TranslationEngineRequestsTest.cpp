// The engine hands each request to the code that serves it: one check per connected request,
// through the engine's own interfaces.
#include <gtest/gtest.h>

#include "server/translation/background/CoreLexiconEngine.h"
#include "support/CountedObject.h"

#include "core/preferences/ITranslationPreferences.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/SafeArray.h"
#include "platform/Variant.h"
#include "server/translation/engine/TranslationEngine.h"
#include "server/translation/jobs/FakeClientSink.h"
#include "server/translation/jobs/FakeClientSource.h"
#include "support/CountedObject.h"
#include "support/DictionarySetFiles.h"

using namespace platform;

TEST(TranslationEngineRequests, PartOfSpeechRequestsReachTheirSettings) {
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  ComPtr<IPOSSettingRegistry> registry;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_IPOSSettingRegistry, registry), S_OK);
  ScopedVariant names;
  ASSERT_EQ(registry->GetSettablePOSNames(names.Get()), S_OK);
  // The type is checked before parray is read, because that member of the variant is only valid
  // for an array.
  ASSERT_EQ(names->vt, VT_ARRAY | VT_BSTR);
  int32_t upper = -1;
  ASSERT_EQ(SafeArrayGetUBound(names->parray, 1, &upper), S_OK);
  // The upper bound is the last index, so 12 means thirteen names in an array that starts at 0.
  EXPECT_EQ(upper, 12);

  ComPtr<IFinePOSInfo> fine;
  // The second interface comes from the same engine object, so both part of speech requests are
  // answered without any preferences having been set.
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_IFinePOSInfo, fine), S_OK);
  ScopedBstr name;
  ASSERT_EQ(fine->GetHighLevelPOSName(0, name.Receive()), S_OK);
  EXPECT_EQ(BstrToString(name.Get()), u"MiscOther");
}

TEST(TranslationEngineRequests, AlternateWordRequestsReachTheirGenerator) {
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  ComPtr<IAlternateWord3> words;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_IAlternateWord3, words), S_OK);
  const ScopedBstr sentence(u"The bank.");
  const ScopedBstr target(u"banco");
  // A marker address that is never followed; the request is expected to fail before it has an
  // object to return.
  IDispatch* info = reinterpret_cast<IDispatch*>(1);
  // A word that starts past the sentence is refused once the preferences are there.
  EXPECT_EQ(words->GenerateAlternateWords(sentence.Get(), 40, 50, 0, target.Get(), 0, 1, &info),
            E_INVALIDARG);
  // Nobody gave this engine any preferences, so a non-null answer shows that the request made the
  // engine obtain them, even though the word was then refused.
  EXPECT_TRUE(engine->Preferences());
}

TEST(TranslationEngineRequests, FeatureContextAndFileRequestsReachTheirCode) {
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  const ScopedBstr feature(u"uds");
  // Starts at -1, which is neither of the answers 0 and 1, so the value must have been written by
  // the call.
  int32_t supported = -1;
  EXPECT_EQ(engine->FeatureSupported(feature.Get(), &supported), S_OK);
  EXPECT_EQ(supported, 1);

  ComPtr<IDispatch> preferences;
  ASSERT_EQ(engine->get_Preferences(preferences.Receive()), S_OK);
  int32_t hasContext = -1;
  EXPECT_EQ(engine->HasContext(&hasContext), S_OK);
  EXPECT_EQ(hasContext, 0);
  ComPtr<ITranslationPreferences2> typed;
  ASSERT_EQ(QueryInterfaceInto(preferences.Get(), IID_ITranslationPreferences2, typed), S_OK);
  const ScopedBstr html(u"HTML");
  const ScopedBstr on(u"1");
  // The change goes into the object that the engine handed out and is not put back with
  // put_Preferences. HasContext must go from 0 to 1 all the same, so the engine and its client
  // share one preferences object.
  ASSERT_EQ(typed->put_Preference(html.Get(), on.Get()), S_OK);
  EXPECT_EQ(engine->HasContext(&hasContext), S_OK);
  EXPECT_EQ(hasContext, 1);

  ComPtr<IQuenbrookFileAnalyzer> analyzer;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_IQuenbrookFileAnalyzer, analyzer), S_OK);
  // The test creates neither file, so the names have to be enough for the answer. The extension is
  // in capitals to show that its case does not matter.
  const ScopedBstr sgml(u"C:\\docs\\manual.SGML");
  const ScopedBstr text(u"notes.txt");
  ComPtr<IDispatch> document;
  EXPECT_EQ(analyzer->AnalyzeFile(sgml.Get(), nullptr, document.Receive()), S_OK);
  EXPECT_TRUE(document);
  // A plain text file is no error: the call succeeds without an object. The pointer held the SGML
  // document before, so this also shows that the old result does not stay behind.
  EXPECT_EQ(analyzer->AnalyzeFile(text.Get(), nullptr, document.Receive()), S_OK);
  EXPECT_FALSE(document);
}

TEST(TranslationEngineRequests, EveryVersionOfTheTextRequestsReachesItsCode) {
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  uint32_t end = 7;
  ComPtr<ISentenceEndFinder> finder1;
  ComPtr<ISentenceEndFinder2> finder2;
  ComPtr<ISentenceEndFinder3> finder3;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_ISentenceEndFinder, finder1), S_OK);
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_ISentenceEndFinder2, finder2), S_OK);
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_ISentenceEndFinder3, finder3), S_OK);
  // A source is needed by every version.
  EXPECT_EQ(finder1->FindNextEnd(nullptr, 0, &end), E_INVALIDARG);
  EXPECT_EQ(finder2->FindNextEnd(nullptr, 0, nullptr, &end), E_INVALIDARG);
  EXPECT_EQ(finder3->FindNextEnd(nullptr, 0, nullptr, &end), E_INVALIDARG);
  ScopedVariant ends;
  EXPECT_EQ(finder3->FindNextEndsTimed(nullptr, 0, nullptr, 10, ends.Get()), E_INVALIDARG);

  uint32_t offset = 0;
  uint32_t length = 0;
  EXPECT_EQ(engine->GetNextUndefinedWord(nullptr, &offset, &length, nullptr), E_INVALIDARG);
  ScopedVariant suggestions;
  // A type set beforehand acts as a marker: if it is still there after the call, the variant was
  // left alone although the call succeeded.
  suggestions->vt = VT_I4;
  const ScopedBstr word(u"teh");
  EXPECT_EQ(engine->GuessPossibleMisspellings(word.Get(), suggestions.Get()), S_OK);
  EXPECT_EQ(suggestions->vt, VT_I4);  // no suggestions are made
}

TEST(TranslationEngineRequests, BothVersionsOfAlternateTranslationsReachTheirCode) {
  // Declared before the engine so that the files outlast it; nothing else in the test refers to
  // them.
  const DictionarySetFiles files;  // the default preferences' system dictionary
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  ComPtr<IAlternateTranslation> older;
  ComPtr<IAlternateTranslation2> newer;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_IAlternateTranslation, older), S_OK);
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_IAlternateTranslation2, newer), S_OK);
  // Makes a new source for a further run, so that the older version reads the same text from its
  // start and not what an earlier run left.
  const auto newSource = [] {
    return ComPtr<FakeClientSource>::Adopt(
        new FakeClientSource(FakeClientSource::Answers::Characters, {{.text = u"w0 w1."}}));
  };
  const auto source = newSource();
  const auto sink = ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
  constexpr uint32_t kNone = 0xFFFFFFFFu;

  // A sink is needed; the older version takes an object without IDispatch for none.
  EXPECT_EQ(newer->GenerateAlternates(static_cast<ITranslationSource*>(source.Get()), nullptr,
                                      nullptr, 0, kNone, kNone, nullptr),
            E_INVALIDARG);
  // An object without IDispatch, so the older version cannot get a sink from it and refuses the
  // call as if none had been given.
  const auto plain = ComPtr<CountedObject>::Adopt(new CountedObject());
  EXPECT_EQ(older->GenerateAlternates(source->AsUnknown(), plain.Get(), 0, kNone, kNone, nullptr),
            E_INVALIDARG);
  // Both refused calls must leave the source unread, because the next call uses this same source
  // and needs its whole text.
  EXPECT_EQ(source->reads, 0);

  ASSERT_EQ(newer->GenerateAlternates(static_cast<ITranslationSource*>(source.Get()),
                                      static_cast<ITranslationSink*>(sink.Get()), nullptr, 0,
                                      kNone, kNone, nullptr),
            S_OK);
  const std::vector<std::u16string> fromNewer = sink->plainTexts;
  EXPECT_FALSE(fromNewer.empty());
  // Emptied after the copy, so that the comparison at the end sees only what the older version
  // writes.
  sink->plainTexts.clear();
  ASSERT_EQ(older->GenerateAlternates(newSource()->AsUnknown(), sink->AsUnknown(), 0, kNone, kNone,
                                      nullptr),
            S_OK);
  // The two versions may differ in the interfaces they take, but not in the text that they write.
  EXPECT_EQ(sink->plainTexts, fromNewer);
}

TEST(TranslationEngineRequests, BothAlternateTranslationVersionsReachTheirRequest) {
  if (!CoreLexiconEngine::Available()) GTEST_SKIP() << "the build has no core lexicon";
  CoreLexiconEngine lexicon;
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  ASSERT_EQ(engine->put_Preferences(lexicon.engine.preferences.Get()), S_OK);
  ComPtr<IAlternateTranslation> older;
  ComPtr<IAlternateTranslation2> newer;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_IAlternateTranslation, older), S_OK);
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_IAlternateTranslation2, newer), S_OK);
  // Both need a source and a sink; the older one asks its objects for IDispatch.
  auto* noDispatch = new CountedObject;
  // Here both objects are missing for the newer version, while the older one is given two that are
  // present but lack IDispatch; the result is the same.
  EXPECT_EQ(newer->GenerateAlternates(nullptr, nullptr, nullptr, 1, 0xFFFFFFFF, 0, nullptr),
            E_INVALIDARG);
  EXPECT_EQ(older->GenerateAlternates(noDispatch, noDispatch, 1, 0xFFFFFFFF, 0, nullptr),
            E_INVALIDARG);
  // Back to the one reference from its creation: the refused request kept none, although the
  // object was passed twice. The Release below then gives up that last one.
  EXPECT_EQ(noDispatch->References(), 1u);
  noDispatch->Release();
}
