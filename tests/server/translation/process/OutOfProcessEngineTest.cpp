// The engine served by the translation server program to this test process: translation in
// both forms with this process's own callback objects, browsing lookups delivered to its
// callback, preferences made here, and either process dying. Each test has its own registry and
// runtime directory, so it starts its own server.
#include "server/translation/background/CoreLexiconEngine.h"
#include "server/translation/process/ClientObjects.h"
#include "support/DictionarySetFiles.h"
#include "support/ProcessWatch.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDirectory.h"

#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "platform/DispParams.h"
#include "platform/ErrorInfo.h"
#include "platform/Registry.h"
#include "platform/SafeArray.h"
#include "platform/activation/ClassTable.h"
#include "platform/automation/TypeInfo.h"
#include "platform/remoting/Activation.h"
#include "platform/remoting/RuntimeDirectory.h"
#include "platform/remoting/ServerLauncher.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/PersistStream.h"
#include "server/IDictionaryBrowsing.h"
#include "server/IDictionaryLookupResultEntry.h"
#include "server/TypeLibrary.h"
#include "server/engine/TranslationPreferences.h"
#include "server/preferences/PreferenceTags.h"
#include "server/translation/engine/TranslationEngine.h"
#include "server/translation/process/EngineRemoting.h"
#include "server/translation/process/TranslationServer.h"
#include "server/typelib/IBackgroundTranslation.h"
#include "server/typelib/IDictionaryBrowsingFinder.h"
#include "server/typelib/ITranslationEngine.h"
#include "server/typelib/ITranslationPreferencesDispatch.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;

namespace {

// Engines are reached through class activation as proxies; the tests call them, compare the
// results with an engine built directly in the test process, then drop their proxies and wait for
// the server to end. That last wait works because the server lives only as long as clients hold
// its objects, so a forgotten reference shows up as a timeout. Background jobs and lookups reverse
// the direction: the server calls the client objects, and the test thread blocks on their
// condition variables. Two tests use a separate client program that prints its server's process
// id, so that a client can be killed without killing the test.
const std::u16string kText = u"The house is red. The cat is big. I have a small dog.";
// The markup makes the result depend on the HTML preference; UsesPreferencesMadeInTheClient checks
// that the two translations of this text really differ.
const std::u16string kDocument = u"<html><body><p>The house is <b>red</b>.</p></body></html>";

class OutOfProcessEngine : public ::testing::Test {
protected:
  // The order matters: the environment comes first, registration writes into the store it names,
  // and activation in the tests then looks the class up there. A skip or a fatal failure here
  // keeps GoogleTest from running the test body, but TearDown still runs.
  void SetUp() override {
    if (!CoreLexiconEngine::Available()) GTEST_SKIP() << "the build has no core lexicon";
#ifdef ENGINE_CORE_DICTIONARY
    std::filesystem::copy_file(ENGINE_CORE_DICTIONARY,
                               files_.File("Quenbrook E to S Dictionary.sdes"),
                               std::filesystem::copy_options::overwrite_existing);
#endif
    // Set before any registry call or server start, so that the registration below and the server
    // processes started later use the same store as this process.
    registry_ = std::make_unique<ScopedEnvironment>(kRegistryDirectoryVariable, registryDirectory_.Path());
    runtime_ = std::make_unique<ScopedEnvironment>(remoting::kRuntimeDirectoryVariable,
                                                   runtimeDirectory_.Path());
    // What the servers write on standard error (a sanitizer's reports among it) is kept.
    errors_ = std::make_unique<ScopedEnvironment>(remoting::kServerErrorsVariable,
                                                  runtimeDirectory_.File("server-errors.txt"));
    ASSERT_EQ(RunTranslationServer("-RegServer", TRANSLATION_SERVER), 0);
    InstallEngineRemoting();
    // Multithreaded, so that calls from the server can be taken on other threads while the test's
    // own thread blocks in WaitForDone or WaitForTheEnd.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  }
  void TearDown() override {
    // GoogleTest calls TearDown after a skipped SetUp too. The condition is repeated because in
    // that case COM was not initialised and there is no error file to check.
    if (!CoreLexiconEngine::Available()) return;
    CoUninitialize();
    // Every test waits for its servers to end: they must have ended without a word.
    EXPECT_EQ(ReadFileContents(runtimeDirectory_.File("server-errors.txt")), "");
  }

  // CLSCTX_LOCAL_SERVER rules out an engine loaded into this process. The checks are EXPECT
  // because ASSERT needs a function returning void; callers therefore test the returned pointer
  // themselves before using it.
  static ComPtr<ITranslationEngine3> CreateEngine() {
    ComPtr<ITranslationEngine3> engine;
    EXPECT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                               IID_ITranslationEngine3, reinterpret_cast<void**>(engine.Receive())),
              S_OK);
    return engine;
  }

  // Ask while the proxy is still held: the tests need the id after they have released the engine,
  // to wait for that process to end.
  static pid_t ServerOf(IUnknown* proxy) {
    uint32_t process = 0;
    EXPECT_TRUE(remoting::ServingProcessOf(proxy, &process));
    return static_cast<pid_t>(process);
  }

  // Works alike on a proxy and on an object of this process, since it reaches the preference
  // through QueryInterface. A failed ASSERT leaves only this helper; the calling test goes on.
  static void SetPreference(IDispatch* preferences, std::u16string_view tag,
                            std::u16string_view value) {
    ComPtr<ITranslationPreferences2> object;
    ASSERT_EQ(QueryInterfaceInto(preferences, IID_ITranslationPreferences2, object), S_OK);
    EXPECT_EQ(object->put_Preference(ScopedBstr(tag).Get(), ScopedBstr(value).Get()), S_OK);
  }

  // The same text through an engine of this process, for comparison.
  static std::u16string TranslatedHere(const std::u16string& text, bool html = false) {
    // Made directly, without activation, so no server takes part. A new engine for each call keeps
    // a preference set for one comparison out of the next.
    const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
    ComPtr<IDispatch> preferences;
    EXPECT_EQ(engine->get_Preferences(preferences.Receive()), S_OK);
    // Changed on the object get_Preferences returned, with no put_Preferences after it: the engine
    // is expected to translate with that same object.
    if (html) SetPreference(preferences.Get(), kHTMLTag, u"1");
    ScopedBstr translated;
    EXPECT_EQ(engine->Translate(ScopedBstr(text).Get(), translated.Receive()), S_OK);
    return BstrToString(translated.Get());
  }

  DictionarySetFiles files_;
  TempDirectory registryDirectory_;
  TempDirectory runtimeDirectory_;
  // Members are destroyed in reverse order, so these three go before the temporary directories
  // whose paths they were given. TearDown runs earlier still, with the variables in place.
  std::unique_ptr<ScopedEnvironment> registry_;
  std::unique_ptr<ScopedEnvironment> runtime_;
  std::unique_ptr<ScopedEnvironment> errors_;
};

}  // namespace

TEST_F(OutOfProcessEngine, TranslatesSynchronouslyInItsOwnProcess) {
  ComPtr<ITranslationEngine3> engine = CreateEngine();
  ASSERT_TRUE(engine);
  const pid_t server = ServerOf(engine.Get());
  // Without this check an engine running inside the test process would pass the translation
  // comparisons just as well.
  EXPECT_NE(server, ::getpid());
  ScopedBstr translated;
  ASSERT_EQ(engine->Translate(ScopedBstr(kText).Get(), translated.Receive()), S_OK);
  EXPECT_EQ(BstrToString(translated.Get()), TranslatedHere(kText));
  ASSERT_EQ(engine->TranslateOneSentence(ScopedBstr(u"The house is big.").Get(),
                                         translated.Receive()),
            S_OK);
  EXPECT_EQ(BstrToString(translated.Get()), u"La casa es grande.");

  // Late binding and type information, as a script client would use them.
  std::u16string name = u"Translate";
  // GetIDsOfNames takes an array of pointers to writable characters, which is why the name is a
  // string variable and not a literal.
  char16_t* names[] = {name.data()};
  DISPID id = 0;
  ASSERT_EQ(engine->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  // Late-bound callers may keep a dispatch id, so the number itself is part of the interface and
  // is compared literally.
  EXPECT_EQ(id, 141);
  uint32_t count = 0;
  ASSERT_EQ(engine->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* raw = nullptr;
  ASSERT_EQ(engine->GetTypeInfo(0, 0, &raw), S_OK);
  // GetTypeInfo returns a reference that the caller owns, and Adopt takes it over. The object is
  // still held during the wait at the end of the test, which therefore counts on type information
  // not keeping the server alive.
  const ComPtr<ITypeInfo> info = ComPtr<ITypeInfo>::Adopt(raw);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, IID_ITranslationEngine3);
  // The attributes belong to the type information and go back through it, so the guid is compared
  // before this call.
  info->ReleaseTypeAttr(attributes);

  // The engine's own E_NOTIMPL must come back through the proxy, even with a null out-pointer, and
  // not be replaced by an error of the connection.
  EXPECT_EQ(engine->ShallowClone(nullptr), E_NOTIMPL);
  // This is the client's last reference to the server. Waiting before releasing it would time out.
  engine.Reset();
  EXPECT_TRUE(WaitForProcessEnd(server));
}

TEST_F(OutOfProcessEngine, TranslatesInTheBackgroundWithTheClientsObjects) {
  ComPtr<ITranslationEngine3> engine = CreateEngine();
  ASSERT_TRUE(engine);
  const pid_t server = ServerOf(engine.Get());
  // The cut falls inside the second sentence, so the engine has to join "The cat " and "is big."
  // across two reads. Together the pieces equal kText, and the reads after them return empty
  // strings, which end the text.
  const ComPtr<ClientSource> source = MakeComObject<ClientSource>(
      std::vector<std::u16string>{u"The house is red. The cat ", u"is big. I have a small dog."});
  const ComPtr<ClientSink> sink = MakeComObject<ClientSink>();
  const ComPtr<ClientProgress> progress = MakeComObject<ClientProgress>();
  const ComPtr<ClientErrors> errors = MakeComObject<ClientErrors>();
  // Set before the job starts, so that an error early in the translation would be recorded too.
  ASSERT_EQ(engine->put_errorInterface(static_cast<ITranslationError*>(errors.Get())), S_OK);
  ComPtr<IDispatch> job;
  ASSERT_EQ(engine->StartTranslation(static_cast<ITranslationSource*>(source.Get()),
                                     static_cast<ITranslationSink*>(sink.Get()),
                                     static_cast<ISimpleTranslationProgress*>(progress.Get()),
                                     nullptr, job.Receive()),
            S_OK);
  // The job runs on while StartTranslation returns, so the sink, the notes and the errors are
  // looked at only after Done.
  ASSERT_TRUE(progress->WaitForDone());
  EXPECT_EQ(sink->Text(), TranslatedHere(kText));
  EXPECT_FALSE(progress->Notes().empty());
  EXPECT_TRUE(errors->Reports().empty());
  ComPtr<IBackgroundTranslation2> background;
  ASSERT_EQ(QueryInterfaceInto(job.Get(), IID_IBackgroundTranslation2, background), S_OK);
  // Done may arrive shortly before the job stops counting as running, so the state is polled: at
  // most 2000 rounds of 5 ms, about 10 seconds of sleeping. Starting at 1 lets the loop begin.
  int32_t running = 1;
  for (int i = 0; i < 2000 && running != 0; ++i) {
    ASSERT_EQ(background->get_Running(&running), S_OK);
    if (running != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(running, 0);
  // Both pointers refer to the job in the server and would keep it alive, just as the engine does.
  background.Reset();
  job.Reset();
  engine.Reset();
  EXPECT_TRUE(WaitForProcessEnd(server));
}

TEST_F(OutOfProcessEngine, UsesPreferencesMadeInTheClient) {
  ComPtr<ITranslationEngine3> engine = CreateEngine();
  ASSERT_TRUE(engine);
  const pid_t server = ServerOf(engine.Get());
  // A copy of the defaults, made by the server and changed from here, put back on the engine:
  // the server receives its own object.
  ComPtr<IDispatch> defaults;
  ASSERT_EQ(engine->GetDefaultPreferences(defaults.Receive()), S_OK);
  SetPreference(defaults.Get(), kHTMLTag, u"1");
  ASSERT_EQ(engine->put_Preferences(defaults.Get()), S_OK);
  ScopedBstr translated;
  ASSERT_EQ(engine->Translate(ScopedBstr(kDocument).Get(), translated.Receive()), S_OK);
  const std::u16string asDocument = TranslatedHere(kDocument, /*html=*/true);
  EXPECT_EQ(BstrToString(translated.Get()), asDocument);
  // Shows that the preference matters for this text; if both results were equal, the comparisons
  // around it would pass with the preference ignored.
  EXPECT_NE(asDocument, TranslatedHere(kDocument));

  // A preferences object of this process: the server reads its pairs across the connection.
  const ComPtr<TranslationPreferences> local = TranslationPreferences::CreateObject();
  ComPtr<IDispatch> localDispatch;
  // The cast picks one base: the object implements several COM interfaces, so a plain conversion
  // to their common base would be ambiguous.
  ASSERT_EQ(QueryInterfaceInto(static_cast<ITranslationPreferences2*>(local.Get()), IID_IDispatch,
                               localDispatch),
            S_OK);
  ComPtr<ITranslationPreferences2> serverDefaults;
  ASSERT_EQ(QueryInterfaceInto(defaults.Get(), IID_ITranslationPreferences2, serverDefaults), S_OK);
  // Run by the local object, which reads the server's set through the proxy. It thereby takes over
  // the HTML value 1 set above, and so the next translation must equal asDocument.
  ASSERT_EQ(static_cast<ITranslationPreferences2*>(local.Get())->MergeInPreferences(defaults.Get()),
            S_OK);
  ASSERT_EQ(engine->put_Preferences(localDispatch.Get()), S_OK);
  ASSERT_EQ(engine->Translate(ScopedBstr(kDocument).Get(), translated.Receive()), S_OK);
  EXPECT_EQ(BstrToString(translated.Get()), asDocument);
  // Changed after put_Preferences and not put again. The next translation must already follow the
  // 0, so the server may not go on using values it read earlier.
  SetPreference(localDispatch.Get(), kHTMLTag, u"0");
  ASSERT_EQ(engine->Translate(ScopedBstr(kDocument).Get(), translated.Receive()), S_OK);
  EXPECT_EQ(BstrToString(translated.Get()), TranslatedHere(kDocument));

  // Only proxies are released here; local and localDispatch belong to this process and do not hold
  // the server.
  serverDefaults.Reset();
  defaults.Reset();
  engine.Reset();
  EXPECT_TRUE(WaitForProcessEnd(server));
}

TEST_F(OutOfProcessEngine, ServerPreferencesPersistToTheClientsStream) {
  ComPtr<ITranslationEngine3> engine = CreateEngine();
  ASSERT_TRUE(engine);
  const pid_t server = ServerOf(engine.Get());
  ComPtr<IDispatch> preferences;
  ASSERT_EQ(engine->get_Preferences(preferences.Receive()), S_OK);
  SetPreference(preferences.Get(), kHTMLTag, u"1");
  ComPtr<IPersistStream> persist;
  ASSERT_EQ(QueryInterfaceInto(preferences.Get(), IID_IPersistStream, persist), S_OK);
  CLSID classId;
  ASSERT_EQ(persist->GetClassID(&classId), S_OK);
  EXPECT_EQ(classId, CLSID_TranslationPreferences);

  // Saved into this process's stream, and read by a preferences object of this process.
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.Receive()), S_OK);
  // One byte in front puts the stream at position 1 when Save begins. Load from position 1 then
  // succeeds only if the server wrote at the current position and not at the start.
  const uint8_t before[] = {'x'};
  ASSERT_EQ(stream->Write(before, 1, nullptr), S_OK);
  ASSERT_EQ(persist->Save(stream.Get(), /*clearDirty=*/1), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  const ComPtr<TranslationPreferences> local = TranslationPreferences::CreateObject();
  ASSERT_EQ(stream->Seek(1, STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(static_cast<IPersistStream*>(local.Get())->Load(stream.Get()), S_OK);
  ScopedBstr html;
  ASSERT_EQ(static_cast<ITranslationPreferences2*>(local.Get())
                ->get_Preference(ScopedBstr(kHTMLTag).Get(), html.Receive()),
            S_OK);
  EXPECT_EQ(BstrToString(html.Get()), u"1");

  // And the other way: the server's object loads from this process's stream and leaves it just
  // after what it read.
  ASSERT_EQ(static_cast<ITranslationPreferences2*>(local.Get())
                ->put_Preference(ScopedBstr(kHTMLTag).Get(), ScopedBstr(u"0").Get()),
            S_OK);
  ComPtr<IStream> second;
  ASSERT_EQ(CreateMemoryStream(second.Receive()), S_OK);
  ASSERT_EQ(static_cast<IPersistStream*>(local.Get())->Save(second.Get(), 1), S_OK);
  uint64_t saved = 0;
  // Notes where the saved preferences end, before the extra byte is written behind them.
  ASSERT_EQ(second->Seek(0, STREAM_SEEK_CUR, &saved), S_OK);
  ASSERT_EQ(second->Write(before, 1, nullptr), S_OK);  // something after the preferences
  ASSERT_EQ(second->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(persist->Load(second.Get()), S_OK);
  uint64_t position = 0;
  ASSERT_EQ(second->Seek(0, STREAM_SEEK_CUR, &position), S_OK);
  // A reader that ran to the end of the stream would stop at saved + 1, because of the extra byte.
  EXPECT_EQ(position, saved);
  ComPtr<ITranslationPreferences2> remote;
  ASSERT_EQ(QueryInterfaceInto(preferences.Get(), IID_ITranslationPreferences2, remote), S_OK);
  ASSERT_EQ(remote->get_Preference(ScopedBstr(kHTMLTag).Get(), html.Receive()), S_OK);
  EXPECT_EQ(BstrToString(html.Get()), u"0");

  remote.Reset();
  persist.Reset();
  preferences.Reset();
  engine.Reset();
  EXPECT_TRUE(WaitForProcessEnd(server));
}

TEST_F(OutOfProcessEngine, DeliversLookupResultsToTheClientsCallback) {
  ComPtr<ITranslationEngine3> engine = CreateEngine();
  ASSERT_TRUE(engine);
  const pid_t server = ServerOf(engine.Get());
  ComPtr<IDispatch> preferences;
  ASSERT_EQ(engine->get_Preferences(preferences.Receive()), S_OK);
  ComPtr<IDictionaryBrowsingFinder> finder;
  ASSERT_EQ(QueryInterfaceInto(engine.Get(), IID_IDictionaryBrowsingFinder, finder), S_OK);
  ComPtr<IDispatch> browsing;
  // The preferences handed in are themselves a proxy, so the server gets back its own object.
  ASSERT_EQ(finder->GetDictionaryBrowsingInterface(preferences.Get(), browsing.Receive()), S_OK);
  ComPtr<IDictionaryBrowsing_Lookup> lookup;
  ASSERT_EQ(QueryInterfaceInto(browsing.Get(), IID_IDictionaryBrowsing_Lookup, lookup), S_OK);

  // The lookup-on names come as an array of strings.
  ScopedVariant lookupOns;
  ASSERT_EQ(lookup->get_SupportedLookupOns(lookupOns.Get()), S_OK);
  ASSERT_EQ(lookupOns->vt, VT_ARRAY | VT_BSTR);
  EXPECT_GE(lookupOns->parray->bounds.at(0).cElements, 1u);

  const ComPtr<ClientLookupResults> results = MakeComObject<ClientLookupResults>();
  ASSERT_EQ(lookup->Lookup(ScopedBstr(u"house").Get(), ScopedBstr(u"SourceText").Get(),
                           ScopedBstr(u"ExactMatch").Get(), ScopedBstr(u"AnyPOS").Get(),
                           static_cast<IDictionaryBrowsingLookupResultCallback*>(results.Get())),
            S_OK);
  // Results come through the callback, and a null entry marks the end of the pass. Taking the
  // entries sooner could miss some.
  ASSERT_TRUE(results->WaitForTheEnd());
  // Moves the references out of the callback object. It lives until the test returns, and entries
  // left in it would keep the server running past the wait below.
  std::vector<ComPtr<IDispatch>> entries = results->TakeEntries();
  ASSERT_FALSE(entries.empty());
  // The entries are the server's objects, read from here.
  ComPtr<IDictionaryLookupResultEntry> entry;
  ASSERT_EQ(QueryInterfaceInto(entries.front().Get(), IID_IDictionaryLookupResultEntry, entry), S_OK);
  ScopedBstr partOfSpeech;
  ASSERT_EQ(entry->get_SourcePartOfSpeech(partOfSpeech.Receive()), S_OK);
  EXPECT_FALSE(BstrToString(partOfSpeech.Get()).empty());

  // Each of these refers to an object in the server, the remaining entries included, so they all
  // go before the wait.
  entry.Reset();
  entries.clear();
  lookup.Reset();
  browsing.Reset();
  finder.Reset();
  preferences.Reset();
  engine.Reset();
  EXPECT_TRUE(WaitForProcessEnd(server));
}

TEST_F(OutOfProcessEngine, AKilledClientsObjectsAreFreedAndTheServerEnds) {
  SpawnedProgram client({ENGINE_TEST_CLIENT, "--hold"});
  // Reading the line also synchronises: the client has its server by the time it prints.
  const std::optional<std::string> line = client.ReadLine();
  ASSERT_TRUE(line.has_value());
  ASSERT_EQ(line->rfind("pid ", 0), 0u) << *line;
  // Skips the four characters of the prefix: "pid 1234" gives 1234.
  const pid_t server = static_cast<pid_t>(std::stol(line->substr(4)));
  // The server is reading the client's source in a background translation when the client dies.
  client.Kill();
  // Death by a signal is reported as 128 plus its number, here 128 + 9 = 137.
  EXPECT_EQ(client.Wait(), 128 + SIGKILL);
  // The killed client released nothing, so the server can end only by dropping the references of a
  // lost connection itself.
  EXPECT_TRUE(WaitForProcessEnd(server));
}

TEST_F(OutOfProcessEngine, AClientThatStopsAnsweringHoldsUpNoOtherClient) {
  // Another client's job waits for its source to answer, in the middle of a sentence.
  SpawnedProgram stuck({ENGINE_TEST_CLIENT, "--stuck"});
  const std::optional<std::string> line = stuck.ReadLine();
  ASSERT_TRUE(line.has_value());
  ASSERT_EQ(line->rfind("pid ", 0), 0u) << *line;
  const pid_t server = static_cast<pid_t>(std::stol(line->substr(4)));

  // This process's job on the same server runs to its end meanwhile.
  ComPtr<ITranslationEngine3> engine = CreateEngine();
  ASSERT_TRUE(engine);
  // The test means something only if both clients share one server; with a server each, neither
  // could hold up the other.
  EXPECT_EQ(ServerOf(engine.Get()), server);
  const ComPtr<ClientSource> source = MakeComObject<ClientSource>(std::vector<std::u16string>{kText});
  const ComPtr<ClientSink> sink = MakeComObject<ClientSink>();
  const ComPtr<ClientProgress> progress = MakeComObject<ClientProgress>();
  ComPtr<IDispatch> job;
  ASSERT_EQ(engine->StartTranslation(static_cast<ITranslationSource*>(source.Get()),
                                     static_cast<ITranslationSink*>(sink.Get()),
                                     static_cast<ISimpleTranslationProgress*>(progress.Get()),
                                     nullptr, job.Receive()),
            S_OK);
  // EXPECT and not ASSERT, so that a failure still reaches the lines that kill the stuck client.
  // The second wait below returns at once if Done has come, and otherwise shows whether the job
  // finishes once the other client is gone.
  EXPECT_TRUE(progress->WaitForDone(std::chrono::seconds(60))) << "held up by the other client";
  // The stuck client holds references to the same server, which could not end while it lives.
  stuck.Kill();
  EXPECT_EQ(stuck.Wait(), 128 + SIGKILL);
  ASSERT_TRUE(progress->WaitForDone());
  EXPECT_EQ(sink->Text(), TranslatedHere(kText));

  job.Reset();
  engine.Reset();
  EXPECT_TRUE(WaitForProcessEnd(server));
}

TEST_F(OutOfProcessEngine, AKilledServerFailsCallsAtOnceAndANewOneIsStarted) {
  ComPtr<ITranslationEngine3> engine = CreateEngine();
  ASSERT_TRUE(engine);
  const pid_t server = ServerOf(engine.Get());
  ASSERT_EQ(::kill(server, SIGKILL), 0);
  // Waits until the process is really gone, so that the timing below measures calls to a dead
  // server.
  ASSERT_TRUE(WaitForProcessEnd(server));
  const auto started = std::chrono::steady_clock::now();
  ScopedBstr translated;
  const HRESULT failed = engine->Translate(ScopedBstr(kText).Get(), translated.Receive());
  // The first call may be the one that discovers the break, or the connection may have noticed it
  // already, hence two accepted codes. By the second call the loss is known and only
  // RPC_E_DISCONNECTED will do.
  EXPECT_TRUE(failed == RPC_E_DISCONNECTED || failed == RPC_S_CALL_FAILED) << std::hex << failed;
  EXPECT_EQ(engine->Translate(ScopedBstr(kText).Get(), translated.Receive()), RPC_E_DISCONNECTED);
  // At once: far from the half minute that waiting for a new server could take, with room for a
  // loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

  // Only a new activation starts a server; the old proxy stays disconnected and is merely released
  // at the end.
  ComPtr<ITranslationEngine3> again = CreateEngine();
  ASSERT_TRUE(again);
  const pid_t next = ServerOf(again.Get());
  EXPECT_NE(next, server);
  ASSERT_EQ(again->Translate(ScopedBstr(u"The house is big.").Get(), translated.Receive()), S_OK);
  EXPECT_EQ(BstrToString(translated.Get()), u"La casa es grande.");
  engine.Reset();
  again.Reset();
  EXPECT_TRUE(WaitForProcessEnd(next));
}
