// The browsing manager's identity and lifetime, its watchers and the change broadcast.
#include "browsing/DictionaryBrowsingManager.h"

#include "RecordingWatcher.h"
#include "support/FakePreferences.h"

#include "platform/Bstr.h"
#include "platform/HResult.h"
#include "server/IDictionaryBrowsingSchema.h"
#include "server/ServerModule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace platform;

namespace {

constexpr char16_t kUser[] = u"file:///dicts/User.qbues";

// Stores the values as Dictionary_0, Dictionary_1 and so on, in list order. The index is a single
// character counted up from '0', so a list may hold at most ten values.
ComPtr<FakePreferences> Preferences(std::initializer_list<std::u16string> dictionaries) {
  auto preferences =
      ComPtr<FakePreferences>::Adopt(new FakePreferences(FakePreferences::Answers::Both));
  int n = 0;
  for (const std::u16string& value : dictionaries) {
    preferences->values[u"Dictionary_" + std::u16string(1, char16_t(u'0' + n++))] = value;
  }
  return preferences;
}

// The cast goes through one named base so that each caller gets the same IDispatch address. Tests
// compare that address with what the manager hands back.
IDispatch* AsDispatch(FakePreferences* preferences) {
  return static_cast<ITranslationPreferences2*>(preferences);
}

ComPtr<IDispatch> Manager(FakePreferences* preferences) {
  ComPtr<IDispatch> manager;
  EXPECT_EQ(CreateDictionaryBrowsingManager(AsDispatch(preferences), manager.Receive()), S_OK);
  return manager;
}

// Adopt takes over the reference the new object starts with, so References() reads 1 until a
// manager takes one of its own. With answersWatcher false the object can still be added, but a
// broadcast records no call on it.
ComPtr<RecordingWatcher> Watcher(bool answersWatcher = true) {
  return ComPtr<RecordingWatcher>::Adopt(new RecordingWatcher(answersWatcher));
}

ComPtr<IDictionaryBrowsing_DictionaryWatcher> Watching(IDispatch* manager) {
  ComPtr<IDictionaryBrowsing_DictionaryWatcher> watching;
  EXPECT_EQ(QueryInterfaceInto(manager, IID_IDictionaryBrowsing_DictionaryWatcher, watching), S_OK);
  return watching;
}

// The interface pointer from Watching is a temporary that is released at the end of the statement.
// Adding a watcher therefore does not prolong the manager's life, which the tests that count locks
// and release managers depend on.
void Add(IDispatch* manager, IDispatch* watcher) {
  EXPECT_EQ(Watching(manager)->AddDictionaryWatcher(watcher), S_OK);
}

// COM identity rests on addresses: a query for IUnknown must give the same pointer whichever
// interface it starts from. The pointers are kept as void* so that no implicit base conversion can
// shift them before they are compared.
TEST(DictionaryBrowsingManagerTest, IdentityIsTheLookupInterface) {
  const ComPtr<FakePreferences> preferences = Preferences({kUser});
  const ComPtr<IDispatch> manager = Manager(preferences.Get());
  void* lookup = nullptr;
  ASSERT_EQ(manager->QueryInterface(IID_IDictionaryBrowsing_Lookup, &lookup), S_OK);
  // These three share the address of the lookup interface, so that interface is the object's
  // identity.
  for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &IID_IDictionaryBrowsing}) {
    void* same = nullptr;
    ASSERT_EQ(manager->QueryInterface(*iid, &same), S_OK);
    EXPECT_EQ(same, lookup);
    // A successful QueryInterface hands over a reference, and a raw pointer does not give it back
    // by itself. Without this call the manager would outlive the test.
    static_cast<IUnknown*>(same)->Release();
  }
  // The pointer that the factory returned is checked too, not just the ones obtained by query.
  EXPECT_EQ(static_cast<void*>(static_cast<IUnknown*>(manager.Get())), lookup);
  // Each of these interfaces sits at an address of its own, so casting the manager's pointer to
  // one of them would be wrong. They have to be reached through QueryInterface.
  for (const IID* iid :
       {&IID_IDictionaryBrowsing_EntryDetailsView, &IID_IDictionaryBrowsing_DictionaryInfo,
        &IID_IDictionaryBrowsing_UDEditing, &IID_IDictionaryBrowsing_ExportImport,
        &IID_IDictionaryBrowsing_Learning, &IID_IDictionaryBrowsing_InflectionHelper,
        &IID_IDictionaryBrowsing_DictionaryWatcher}) {
    void* other = nullptr;
    ASSERT_EQ(manager->QueryInterface(*iid, &other), S_OK);
    EXPECT_NE(other, lookup);
    // Every interface leads back to the same object.
    void* back = nullptr;
    ASSERT_EQ(static_cast<IUnknown*>(other)->QueryInterface(IID_IUnknown, &back), S_OK);
    EXPECT_EQ(back, lookup);
    static_cast<IUnknown*>(back)->Release();
    static_cast<IUnknown*>(other)->Release();
  }
  static_cast<IUnknown*>(lookup)->Release();
  void* none = nullptr;
  // The schema is a separate object that is fetched through a property, so the manager must not
  // answer for its interface.
  EXPECT_EQ(manager->QueryInterface(IID_IDictionaryBrowsingSchema, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  // A missing out pointer is refused even though the interface itself is supported.
  EXPECT_EQ(manager->QueryInterface(IID_IDispatch, nullptr), E_POINTER);
}

// Covers what creation demands and what a live manager holds: both arguments must be present, and
// each manager keeps one lock on the server for as long as it exists.
TEST(DictionaryBrowsingManagerTest, CreationPreferencesSchemaAndServerLock) {
  const ComPtr<FakePreferences> preferences = Preferences({kUser});
  IDispatch* result = nullptr;
  EXPECT_EQ(CreateDictionaryBrowsingManager(nullptr, &result), E_INVALIDARG);
  EXPECT_EQ(CreateDictionaryBrowsingManager(AsDispatch(preferences.Get()), nullptr), E_INVALIDARG);

  // The lock count belongs to the whole process, so the test compares it with its starting value
  // and not with a fixed number.
  const int32_t before = ServerModule::Instance().LockCount();
  ComPtr<IDispatch> manager = Manager(preferences.Get());
  EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1);

  ComPtr<IDictionaryBrowsing_Lookup> browsing;
  ASSERT_EQ(QueryInterfaceInto(manager.Get(), IID_IDictionaryBrowsing_Lookup, browsing), S_OK);
  ComPtr<IDispatch> given;
  EXPECT_EQ(browsing->get_TranslationPreferencesObject(given.Receive()), S_OK);
  EXPECT_EQ(given.Get(), AsDispatch(preferences.Get()));

  ComPtr<IDispatch> first;
  ComPtr<IDispatch> second;
  EXPECT_EQ(browsing->get_DictionaryBrowsingSchema(first.Receive()), S_OK);
  EXPECT_EQ(browsing->get_DictionaryBrowsingSchema(second.Receive()), S_OK);
  // Both schemas are still held here, so different addresses prove that each call to the property
  // makes a new object.
  EXPECT_NE(first.Get(), second.Get());
  ComPtr<IDictionaryBrowsingSchema> schema;
  EXPECT_EQ(QueryInterfaceInto(first.Get(), IID_IDictionaryBrowsingSchema, schema), S_OK);
  // A schema does not keep the server alive.
  EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1);

  // This interface pointer holds a reference to the manager as well. Both have to be dropped
  // before the manager goes and its lock is returned, while the schemas may stay alive.
  browsing.Reset();
  manager.Reset();
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

TEST(DictionaryBrowsingManagerTest, WatchersAreKeptOnceAndRemoved) {
  const ComPtr<FakePreferences> preferences = Preferences({kUser});
  const ComPtr<IDispatch> manager = Manager(preferences.Get());
  const ComPtr<RecordingWatcher> watcher = Watcher();
  Add(manager.Get(), watcher.Get());
  Add(manager.Get(), watcher.Get());
  Add(manager.Get(), nullptr);
  // One reference belongs to the test and one to the manager. The second Add took no further
  // reference, and adding null succeeded without effect.
  EXPECT_EQ(watcher->References(), 2u);

  BroadcastDictionaryChanged(kUser, nullptr, nullptr);
  // A watcher that was added twice still hears a change once.
  EXPECT_EQ(watcher->Calls().size(), 1u);

  EXPECT_EQ(Watching(manager.Get())->RemoveDictionaryWatcher(watcher.Get()), S_OK);
  EXPECT_EQ(watcher->References(), 1u);
  // Removing a watcher that was never added succeeds and changes nothing.
  const ComPtr<RecordingWatcher> stranger = Watcher();
  EXPECT_EQ(Watching(manager.Get())->RemoveDictionaryWatcher(stranger.Get()), S_OK);
  BroadcastDictionaryChanged(kUser, nullptr, nullptr);
  // The count is still the 1 from the first broadcast, because the second came after the removal.
  EXPECT_EQ(watcher->Calls().size(), 1u);
}

TEST(DictionaryBrowsingManagerTest, EveryManagerListingTheDictionaryHearsTheChange) {
  // The dictionary stands second in the list, so a match must not depend on its being the first
  // value. Two managers share these preferences and both have to hear the change.
  const ComPtr<FakePreferences> shared = Preferences({u"x.sdes", kUser});
  const ComPtr<FakePreferences> others = Preferences({u"x.sdes", u"file:///dicts/Other.qbues"});
  const ComPtr<IDispatch> first = Manager(shared.Get());
  const ComPtr<IDispatch> second = Manager(shared.Get());
  const ComPtr<IDispatch> unrelated = Manager(others.Get());
  const ComPtr<RecordingWatcher> a = Watcher();
  const ComPtr<RecordingWatcher> b = Watcher();
  const ComPtr<RecordingWatcher> c = Watcher();
  Add(first.Get(), a.Get());
  Add(second.Get(), b.Get());
  Add(unrelated.Get(), c.Get());

  // The entry pointers are passed through to the watcher untouched, so any IDispatch will do here.
  // The preferences object merely supplies a recognisable address.
  IDispatch* oldEntry = AsDispatch(others.Get());
  BroadcastDictionaryChanged(kUser, oldEntry, nullptr);
  ASSERT_EQ(a->Calls().size(), 1u);
  EXPECT_EQ(a->Calls()[0].name, kUser);
  EXPECT_EQ(a->Calls()[0].oldEntry, oldEntry);
  EXPECT_EQ(a->Calls()[0].newEntry, nullptr);
  EXPECT_EQ(b->Calls().size(), 1u);
  EXPECT_TRUE(c->Calls().empty());
}

TEST(DictionaryBrowsingManagerTest, NamesMatchAsTheyAreRecorded) {
  // Dictionary_1 is empty, so Dictionary_2 is not listed.
  const ComPtr<FakePreferences> preferences =
      Preferences({u"/dicts/Plain.qbues", u"", u"file:///dicts/Late.qbues"});
  preferences->values[u"Dictionary_3"] = u"C:\\program\\Any.SDES";
  const ComPtr<IDispatch> manager = Manager(preferences.Get());
  const ComPtr<RecordingWatcher> watcher = Watcher();
  Add(manager.Get(), watcher.Get());

  const struct {
    const char16_t* name;
    bool heard;
  } cases[] = {
      {u"file:////dicts/Plain.qbues", true},  // the recorded name of a value without the prefix
      {u"/dicts/Plain.qbues", true},
      {u"file:////dicts/plain.qbues", false},  // letter case counts
      {u"file:///dicts/Late.qbues", false},
      {u"", false},
  };
  for (const auto& c : cases) {
    // The watcher collects calls across all the cases, so each case measures only how far the list
    // has grown.
    const std::size_t before = watcher->Calls().size();
    BroadcastDictionaryChanged(c.name, nullptr, nullptr);
    EXPECT_EQ(watcher->Calls().size() - before, c.heard ? 1u : 0u);
  }
}

// The failing and the foreign watcher are added ahead of the last one. The last one's call
// therefore shows that the broadcast went on past both.
TEST(DictionaryBrowsingManagerTest, FailingAndForeignWatchersDoNotStopTheOthers) {
  const ComPtr<FakePreferences> preferences = Preferences({kUser});
  const ComPtr<IDispatch> manager = Manager(preferences.Get());
  const ComPtr<RecordingWatcher> failing = Watcher();
  // The watcher records its call and then reports failure. The broadcast must neither stop nor
  // throw because of that result.
  failing->answer = E_FAIL;
  const ComPtr<RecordingWatcher> foreign = Watcher(/*answersWatcher=*/false);
  const ComPtr<RecordingWatcher> last = Watcher();
  Add(manager.Get(), failing.Get());
  Add(manager.Get(), foreign.Get());
  Add(manager.Get(), last.Get());
  EXPECT_NO_THROW(BroadcastDictionaryChanged(kUser, nullptr, nullptr));
  EXPECT_EQ(failing->Calls().size(), 1u);
  EXPECT_TRUE(foreign->Calls().empty());
  EXPECT_EQ(last->Calls().size(), 1u);
}

TEST(DictionaryBrowsingManagerTest, PreferencesThatCannotBeReadEndTheBroadcast) {
  const ComPtr<FakePreferences> preferences = Preferences({kUser});
  preferences->failures[u"Dictionary_0"] = E_ACCESSDENIED;
  const ComPtr<IDispatch> manager = Manager(preferences.Get());
  // An error while reading the preferences leaves the broadcast as a thrown int32_t, unlike an
  // error from a watcher, which is dropped. No watcher has been added, so the list is read even
  // when nobody is listening.
  EXPECT_THROW(BroadcastDictionaryChanged(kUser, nullptr, nullptr), int32_t);
}

TEST(DictionaryBrowsingManagerTest, WatchersMayBroadcastAndReleaseManagers) {
  const ComPtr<FakePreferences> preferences = Preferences({kUser, u"file:///dicts/Other.qbues"});
  const ComPtr<FakePreferences> userOnly = Preferences({kUser});
  // This pointer is not const because a callback resets it in the middle of the broadcast. Its
  // preferences list just the one dictionary, so the nested broadcast for the other name does not
  // reach its watcher.
  ComPtr<IDispatch> doomed = Manager(userOnly.Get());
  const ComPtr<IDispatch> keeper = Manager(preferences.Get());
  const ComPtr<RecordingWatcher> releasing = Watcher();
  const ComPtr<RecordingWatcher> echoing = Watcher();
  const ComPtr<RecordingWatcher> listening = Watcher();
  Add(doomed.Get(), releasing.Get());
  Add(keeper.Get(), echoing.Get());
  Add(keeper.Get(), listening.Get());

  const int32_t locks = ServerModule::Instance().LockCount();
  // Drops the test's reference to the manager while that manager's own watcher is being called.
  // The broadcast may not rely on anybody outside to keep the manager alive.
  releasing->during = [&] { doomed.Reset(); };
  echoing->during = [&] {
    // The nested broadcast reaches this same watcher again, since its manager lists both names.
    // Without the check on the first call the broadcasts would nest without end.
    if (echoing->Calls().size() == 1) {
      BroadcastDictionaryChanged(u"file:///dicts/Other.qbues", nullptr, nullptr);
    }
  };
  BroadcastDictionaryChanged(kUser, nullptr, nullptr);

  EXPECT_EQ(releasing->Calls().size(), 1u);
  EXPECT_EQ(ServerModule::Instance().LockCount(), locks - 1);  // the released manager is gone
  ASSERT_EQ(listening->Calls().size(), 2u);
  // The nested broadcast runs to its end inside the first watcher's call. The listener comes later
  // in the same manager, so it hears the inner change before the outer one.
  EXPECT_EQ(listening->Calls()[0].name, u"file:///dicts/Other.qbues");
  EXPECT_EQ(listening->Calls()[1].name, kUser);
  // The released manager's watcher was let go with it.
  EXPECT_EQ(releasing->References(), 1u);
}

// A watcher is called with no lock held that another broadcast would need. If one were held, the
// second thread could not finish while this callback waits for it.
TEST(DictionaryBrowsingManagerTest, AWatcherMayWaitForABroadcastOnAnotherThread) {
  const ComPtr<FakePreferences> preferences = Preferences({kUser, u"file:///dicts/Other.qbues"});
  const ComPtr<IDispatch> manager = Manager(preferences.Get());
  const ComPtr<RecordingWatcher> waiting = Watcher();
  Add(manager.Get(), waiting.Get());
  // A future from std::launch::async never reports deferred, so this starting value would reveal
  // that the callback did not run.
  std::future_status status = std::future_status::deferred;
  waiting->during = [&] {
    // The broadcast on the other thread calls this watcher a second time. That call has to return
    // at once, or it would start a further thread and wait in turn.
    if (waiting->Calls().size() != 1) return;
    std::future<void> other = std::async(std::launch::async, [] {
      BroadcastDictionaryChanged(u"file:///dicts/Other.qbues", nullptr, nullptr);
    });
    // The time limit turns a deadlock into a status that can be tested. When the future goes out
    // of scope it joins its thread, so the second call is recorded before the outer broadcast
    // returns.
    status = other.wait_for(std::chrono::seconds(20));
  };
  BroadcastDictionaryChanged(kUser, nullptr, nullptr);
  EXPECT_EQ(status, std::future_status::ready);
  EXPECT_EQ(waiting->Calls().size(), 2u);
}

TEST(DictionaryBrowsingManagerTest, EditingAndExchangeRefuseMissingArguments) {
  const ComPtr<FakePreferences> preferences = Preferences({kUser});
  const ComPtr<IDispatch> manager = Manager(preferences.Get());
  ComPtr<IDictionaryBrowsing_UDEditing> editing;
  ComPtr<IDictionaryBrowsing_ExportImport> exchange;
  ASSERT_EQ(QueryInterfaceInto(manager.Get(), IID_IDictionaryBrowsing_UDEditing, editing), S_OK);
  ASSERT_EQ(QueryInterfaceInto(manager.Get(), IID_IDictionaryBrowsing_ExportImport, exchange), S_OK);
  EXPECT_EQ(editing->CreateNewUserDictionary(nullptr), E_INVALIDARG);
  // Only failure is required here, not a particular code, unlike the call above.
  EXPECT_TRUE(FAILED(editing->UpdateEntry(nullptr, nullptr, nullptr, nullptr)));
  EXPECT_TRUE(FAILED(exchange->Import(nullptr, nullptr, nullptr, nullptr)));
  ScopedBstr suffix;
  EXPECT_EQ(exchange->get_FileSuffix(suffix.Receive()), S_OK);
  EXPECT_EQ(BstrToString(suffix.Get()), u".xml");
}

}  // namespace

namespace {

TEST(DictionaryBrowsingManagerTest, LateBindingReachesTheLookupInterface) {
  const ComPtr<FakePreferences> preferences = Preferences({kUser});
  const ComPtr<IDispatch> manager = Manager(preferences.Get());
  // GetIDsOfNames takes pointers to writable characters, so the name is copied into an array
  // instead of being passed as a literal.
  char16_t name[] = u"TranslationPreferencesObject";
  char16_t* names[] = {name};
  DISPID id = 0;
  ASSERT_EQ(manager->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  // Late-bound clients may keep the number once they have looked it up, so it has to stay the
  // same.
  EXPECT_EQ(id, 0x65);
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none{};
  // The property takes no arguments, which is why the empty DISPPARAMS is enough.
  ASSERT_EQ(manager->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.vt, VT_DISPATCH);
  EXPECT_EQ(result.pdispVal, AsDispatch(preferences.Get()));
  // The VARIANT owns a reference to the preferences. Clearing it gives that back, so the address
  // is compared first.
  VariantClear(&result);
}

}  // namespace
