// The engine object: its interfaces, its preferences and error-interface fields, the default
// preferences and dictionary browsing.
#include "server/translation/engine/TranslationEngine.h"

#include "support/FakeDispatchObject.h"
#include "support/RecordingTranslationError.h"

#include "core/preferences/ITranslationPreferences.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/DispParams.h"
#include "platform/Variant.h"
#include "server/IDictionaryBrowsing.h"
#include "server/ServerModule.h"
#include "server/preferences/PreferenceTags.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// A client object whose references the tests count; it answers IDispatch unless told not to.
class ClientObject final : public FakeDispatchObject<ClientObject, IDispatch> {
public:
  // The flag decides only whether a query for IDispatch succeeds. The object can be passed as an
  // IDispatch pointer either way, so a test can tell a method that stores the pointer from one
  // that queries it first.
  explicit ClientObject(bool answersDispatch = true) : answersDispatch_(answersDispatch) {}
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || (answersDispatch_ && iid == IID_IDispatch)) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }

private:
  bool answersDispatch_;
};

// The returned pointer holds the engine's only reference, so the engine is destroyed when a test's
// scope closes. The lock count checks rely on that.
ComPtr<TranslationEngine> NewEngine() { return MakeComObject<TranslationEngine>(); }

// Reads one preference through ITranslationPreferences2. The function returns a value, so it
// cannot use ASSERT; when the query fails it returns a marker text instead of calling through a
// null pointer, and the caller's comparison then fails with a readable message.
std::u16string PreferenceOf(IDispatch* preferences, std::u16string_view tag) {
  ComPtr<ITranslationPreferences2> typed;
  EXPECT_EQ(QueryInterfaceInto(preferences, IID_ITranslationPreferences2, typed), S_OK);
  if (!typed) return u"<no preferences interface>";
  const ScopedBstr name(tag);
  ScopedBstr value;
  EXPECT_EQ(typed->get_Preference(name.Get(), value.Receive()), S_OK);
  return BstrToString(value.Get());
}

// Writes one preference through ITranslationPreferences2. A failed ASSERT leaves only this helper,
// so the calling test carries on and fails later where it reads the value back.
void SetPreference(IDispatch* preferences, std::u16string_view tag, std::u16string_view value) {
  ComPtr<ITranslationPreferences2> typed;
  ASSERT_EQ(QueryInterfaceInto(preferences, IID_ITranslationPreferences2, typed), S_OK);
  const ScopedBstr name(tag);
  const ScopedBstr text(value);
  ASSERT_EQ(typed->put_Preference(name.Get(), text.Get()), S_OK);
}

// Pointers to two interfaces of one COM object may differ, but a query for IUnknown must give the
// same pointer for both, so that is what is compared. If the first query gives nothing the answer
// is false, so two nulls do not count as the same object.
bool SameObject(IUnknown* a, IUnknown* b) {
  ComPtr<IUnknown> first;
  ComPtr<IUnknown> second;
  QueryInterfaceInto(a, IID_IUnknown, first);
  QueryInterfaceInto(b, IID_IUnknown, second);
  return first && first.Get() == second.Get();
}

}  // namespace

TEST(TranslationEngine, NewEngineHasNoErrorInterfaceAndMakesItsDefaultsOnceOnFirstRead) {
  // The lock count belongs to the whole module, so it is compared with its value at the start of
  // the test and not with zero.
  const int32_t before = ServerModule::Instance().LockCount();
  {
    const ComPtr<TranslationEngine> engine = NewEngine();
    EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1);
    // Preferences() only reads the field, while get_Preferences below fills it when it is empty.
    // Swapping the two calls would hide whether a new engine starts without preferences.
    EXPECT_FALSE(engine->Preferences());

    // Starting from a non-null pointer proves that the getter writes null itself and does not
    // leave the caller's variable as it was.
    IDispatch* errors = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(engine->get_errorInterface(&errors), S_OK);
    EXPECT_EQ(errors, nullptr);

    ComPtr<IDispatch> first;
    ComPtr<IDispatch> second;
    ASSERT_EQ(engine->get_Preferences(first.Receive()), S_OK);
    // The same request through the older interface has to reach the object already made, not make
    // a second one.
    ASSERT_EQ(static_cast<ITranslationEngine2*>(engine.Get())->get_Preferences(second.Receive()),
              S_OK);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first.Get(), engine->Preferences().Get());
    for (const PreferencePair& pair : DefaultPreferencePairs()) {
      EXPECT_EQ(PreferenceOf(first.Get(), pair.tag), pair.value);
    }
    // The client's changes are the engine's: it is the engine's own object.
    SetPreference(first.Get(), kHTMLTag, u"1");
    EXPECT_EQ(PreferenceOf(engine->Preferences().Get(), kHTMLTag), u"1");

    ComPtr<IUnknown> older;
    ASSERT_EQ(engine->GetPreferences(older.Receive()), S_OK);
    // The older method hands out the very pointer that get_Preferences gave, so a plain pointer
    // comparison is enough here and no identity query is needed.
    EXPECT_EQ(static_cast<IUnknown*>(first.Get()), older.Get());
  }
  // The engine, its preferences and the pointers to them have left the inner block, so a reference
  // leaked by one of the getters would keep the count above its starting value.
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

// Unlike get_Preferences, GetDefaultPreferences does not hand out the engine's own object. A
// client can change what it receives without affecting the engine or an object from another call.
TEST(TranslationEngine, DefaultPreferencesAreANewObjectOnEveryCallThroughEveryVersion) {
  const ComPtr<TranslationEngine> engine = NewEngine();
  ComPtr<IDispatch> own;
  ASSERT_EQ(engine->get_Preferences(own.Receive()), S_OK);

  ComPtr<IDispatch> first;
  ComPtr<IDispatch> second;
  ASSERT_EQ(engine->GetDefaultPreferences(first.Receive()), S_OK);
  ASSERT_EQ(engine->GetDefaultPreferences(second.Receive()), S_OK);
  EXPECT_NE(first.Get(), second.Get());
  EXPECT_NE(first.Get(), own.Get());
  // Only the first object is changed. The other two must still read "Polite", which shows that the
  // objects share no storage for their values.
  SetPreference(first.Get(), kPolitenessTag, u"Familiar");
  EXPECT_EQ(PreferenceOf(own.Get(), kPolitenessTag), u"Polite");
  EXPECT_EQ(PreferenceOf(second.Get(), kPolitenessTag), u"Polite");

  // The older versions hand the new object's IDispatch back through an IUnknown parameter.
  ComPtr<IUnknown> older;
  // The cast selects the older interface's method, whose out parameter is an IUnknown pointer, and
  // not the IDispatch form called above.
  ASSERT_EQ(static_cast<ITranslationEngine2*>(engine.Get())->GetDefaultPreferences(older.Receive()),
            S_OK);
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(QueryInterfaceInto(older.Get(), IID_IDispatch, dispatch), S_OK);
  // Equal raw pointers show more than equal identity: the IUnknown handed back is already the
  // object's IDispatch, so an old client may treat it as one.
  EXPECT_EQ(static_cast<IUnknown*>(dispatch.Get()), older.Get());
  EXPECT_FALSE(SameObject(older.Get(), own.Get()));
  EXPECT_EQ(PreferenceOf(dispatch.Get(), u"Dictionary_0"), kDefaultSystemDictionaryLocator);
  ComPtr<IUnknown> oldest;
  ASSERT_EQ(static_cast<ITranslationEngine*>(engine.Get())->GetDefaultPreferences(oldest.Receive()),
            S_OK);
  EXPECT_TRUE(oldest);
  EXPECT_FALSE(SameObject(oldest.Get(), older.Get()));

  // The null needs a type because the name is overloaded on IDispatch** and IUnknown**; a bare
  // nullptr would be ambiguous. Both forms refuse it with E_INVALIDARG, whereas get_Preferences
  // answers a null pointer with E_POINTER.
  EXPECT_EQ(engine->GetDefaultPreferences(static_cast<IDispatch**>(nullptr)), E_INVALIDARG);
  EXPECT_EQ(engine->GetDefaultPreferences(static_cast<IUnknown**>(nullptr)), E_INVALIDARG);
}

TEST(TranslationEngine, PutKeepsTheObjectAsGivenAndNullLetsTheNextRequestMakeTheDefaultsAgain) {
  const ComPtr<TranslationEngine> engine = NewEngine();
  // The client starts with one reference, which belongs to the test. It refuses IDispatch, so a
  // put that queried its argument could not keep it.
  auto* client = new ClientObject(/*answersDispatch=*/false);
  ASSERT_EQ(engine->put_Preferences(client), S_OK);
  EXPECT_EQ(client->References(), 2u);  // kept without being asked for anything
  EXPECT_EQ(engine->Preferences().Get(), client);
  engine->EnsurePreferences(nullptr);  // the engine holds preferences: nothing is made
  EXPECT_EQ(engine->Preferences().Get(), client);

  // Putting null drops the engine's reference, which leaves the test's own, and empties the field.
  // An empty field is what makes EnsurePreferences create the defaults again.
  ASSERT_EQ(engine->put_Preferences(nullptr), S_OK);
  EXPECT_EQ(client->References(), 1u);
  EXPECT_FALSE(engine->Preferences());
  engine->EnsurePreferences(nullptr);
  const ComPtr<IDispatch> remade = engine->Preferences();
  ASSERT_TRUE(remade);
  EXPECT_EQ(PreferenceOf(remade.Get(), u"Dictionary_0"), kDefaultSystemDictionaryLocator);

  // The default-error-interface form does the same.
  ASSERT_EQ(engine->put_Preferences(nullptr), S_OK);
  engine->EnsurePreferencesDefault();
  EXPECT_TRUE(engine->Preferences());
  // The engine let go of the client at the first null put, so this gives up the last reference and
  // destroys it.
  client->Release();
}

// SetPreferences stores the result of a query for IDispatch, where put_Preferences stores its
// argument unasked. An object that refuses the query therefore leaves the field empty, and the
// call still returns S_OK.
TEST(TranslationEngine, SetPreferencesKeepsWhatTheObjectAnswersForIDispatch) {
  const ComPtr<TranslationEngine> engine = NewEngine();
  auto* dispatching = new ClientObject(/*answersDispatch=*/true);
  auto* plain = new ClientObject(/*answersDispatch=*/false);

  EXPECT_EQ(engine->SetPreferences(dispatching), S_OK);
  EXPECT_EQ(engine->Preferences().Get(), dispatching);
  EXPECT_EQ(dispatching->References(), 2u);
  // The refused query also displaces the earlier object: the dispatching client falls from two
  // references to one, and the plain client stays at one because nothing was kept of it.
  EXPECT_EQ(engine->SetPreferences(plain), S_OK);
  EXPECT_FALSE(engine->Preferences());
  EXPECT_EQ(dispatching->References(), 1u);
  EXPECT_EQ(plain->References(), 1u);
  EXPECT_EQ(engine->SetPreferences(nullptr), S_OK);
  EXPECT_FALSE(engine->Preferences());
  dispatching->Release();
  plain->Release();
}

TEST(TranslationEngine, ErrorInterfaceIsKeptWithOneReferenceAndBothFieldsGoWithTheEngine) {
  auto* errors = new ClientObject;
  auto* preferences = new ClientObject;
  {
    const ComPtr<TranslationEngine> engine = NewEngine();
    ASSERT_EQ(engine->put_errorInterface(errors), S_OK);
    ASSERT_EQ(engine->put_Preferences(preferences), S_OK);
    EXPECT_EQ(errors->References(), 2u);
    ComPtr<IDispatch> read;
    ASSERT_EQ(engine->get_errorInterface(read.Receive()), S_OK);
    EXPECT_EQ(read.Get(), errors);
    // The three references are the test's, the engine's and the one the getter added for the
    // caller. Resetting the pointer brings the count back to two.
    EXPECT_EQ(errors->References(), 3u);
    read.Reset();
    // ErrorInterface() returns an owning pointer that lives only until the end of this statement,
    // so it does not disturb the count of one expected after the null put.
    EXPECT_EQ(engine->ErrorInterface().Get(), errors);

    ASSERT_EQ(engine->put_errorInterface(nullptr), S_OK);
    EXPECT_EQ(errors->References(), 1u);
    // The object is put back so that the engine holds both fields when it is destroyed. The counts
    // after the block then show that its destruction releases each of them.
    ASSERT_EQ(engine->put_errorInterface(errors), S_OK);
    EXPECT_EQ(engine->get_errorInterface(nullptr), E_POINTER);
    EXPECT_EQ(engine->get_Preferences(nullptr), E_POINTER);
  }
  EXPECT_EQ(errors->References(), 1u);
  EXPECT_EQ(preferences->References(), 1u);
  errors->Release();
  preferences->Release();
}

TEST(TranslationEngine, ShallowCloneIsNotOfferedAndMakesNothing) {
  const ComPtr<TranslationEngine> engine = NewEngine();
  const int32_t before = ServerModule::Instance().LockCount();
  // The out pointer starts non-null to show that the method clears it even though it fails. A
  // caller that releases whatever it got back is then not left with a stray pointer.
  IDispatch* copy = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(engine->ShallowClone(&copy), E_NOTIMPL);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

TEST(TranslationEngine, AnswersItsEighteenInterfacesButNotTheOldestAlternateWord) {
  const ComPtr<TranslationEngine> engine = NewEngine();
  IUnknown* identity = nullptr;
  ASSERT_EQ(engine->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  // The engine inherits IUnknown through several interfaces, so a direct cast would be ambiguous.
  // Going through ITranslationEngine3 names the one that must serve as the object's identity.
  EXPECT_EQ(identity, static_cast<IUnknown*>(static_cast<ITranslationEngine3*>(engine.Get())));
  identity->Release();

  // The list has the eighteen interfaces and, at its end, IDispatch, which several of them derive
  // from.
  const IID* answered[] = {
      &IID_ITranslationEngine3,     &IID_ITranslationEngine2,        &IID_ITranslationEngine,
      &IID_IAlternateWord2,         &IID_IAlternateWord3,            &IID_IAlternateTranslation,
      &IID_IAlternateTranslation2,  &IID_IScanForUndefinedWords,     &IID_IPOSSettingRegistry,
      &IID_IFinePOSInfo,            &IID_ISentenceEndFinder,         &IID_ISentenceEndFinder2,
      &IID_ISentenceEndFinder3,     &IID_IFeaturesSupported,         &IID_ITranslationContextProducer,
      &IID_IQuenbrookFileAnalyzer,  &IID_IDictionaryBrowsingFinder,  &IID_ISupportErrorInfo,
      &IID_IDispatch};
  for (const IID* iid : answered) {
    ComPtr<IUnknown> part;
    ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), *iid, part), S_OK);
    // COM requires a query for IUnknown to give the same pointer from whichever interface it
    // starts, so this comparison catches a part that answers with an identity of its own.
    EXPECT_TRUE(SameObject(part.Get(), engine->AsDispatch()));
  }
  // IDispatch is the primary interface's.
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_IDispatch, dispatch), S_OK);
  EXPECT_EQ(dispatch.Get(), static_cast<IDispatch*>(static_cast<ITranslationEngine3*>(engine.Get())));

  void* none = reinterpret_cast<void*>(1);
  // A refused query must also null the out pointer. The oldest alternate-word interface is refused
  // although its second and third versions are answered.
  EXPECT_EQ(engine->QueryInterface(IID_IAlternateWord, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(engine->QueryInterface(IID_IQuenbrookSGMLDocument, &none), E_NOINTERFACE);
  EXPECT_EQ(engine->QueryInterface(IID_ITranslationEngine3, nullptr), E_POINTER);
}

// S_FALSE is the regular "no" of InterfaceSupportsErrorInfo and is itself a success code, so the
// exact values are compared rather than mere success.
TEST(TranslationEngine, OnlyTheOldestEngineInterfaceSupportsErrorInfo) {
  const ComPtr<TranslationEngine> engine = NewEngine();
  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_ISupportErrorInfo, support), S_OK);
  const struct {
    const IID* iid;
    HRESULT expected;
  } cases[] = {{&IID_ITranslationEngine, S_OK},
               {&IID_ITranslationEngine3, S_FALSE},
               {&IID_ITranslationEngine2, S_FALSE},
               {&IID_ISentenceEndFinder3, S_FALSE},
               {&IID_IUnknown, S_FALSE}};
  for (const auto& c : cases) EXPECT_EQ(support->InterfaceSupportsErrorInfo(*c.iid), c.expected);
}

TEST(TranslationEngine, DictionaryBrowsingIsANewManagerOverTheGivenPreferences) {
  const ComPtr<TranslationEngine> engine = NewEngine();
  ComPtr<IDispatch> given;
  ASSERT_EQ(engine->GetDefaultPreferences(given.Receive()), S_OK);

  IDispatch* result = reinterpret_cast<IDispatch*>(1);
  // Either missing argument is refused with E_INVALIDARG. When the preferences are the missing
  // one, the result is still cleared first.
  EXPECT_EQ(engine->GetDictionaryBrowsingInterface(nullptr, &result), E_INVALIDARG);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(engine->GetDictionaryBrowsingInterface(given.Get(), nullptr), E_INVALIDARG);

  // The count is taken after the preferences object exists, so the rise of two expected below
  // comes from the two managers alone.
  const int32_t before = ServerModule::Instance().LockCount();
  ComPtr<IDispatch> first;
  ComPtr<IDispatch> second;
  ASSERT_EQ(engine->GetDictionaryBrowsingInterface(given.Get(), first.Receive()), S_OK);
  ASSERT_EQ(engine->GetDictionaryBrowsingInterface(given.Get(), second.Receive()), S_OK);
  EXPECT_FALSE(SameObject(first.Get(), second.Get()));
  EXPECT_EQ(ServerModule::Instance().LockCount(), before + 2);

  ComPtr<IDictionaryBrowsing> browsing;
  ASSERT_EQ(QueryInterfaceInto(first.Get(), IID_IDictionaryBrowsing, browsing), S_OK);
  ComPtr<IDispatch> held;
  ASSERT_EQ(browsing->get_TranslationPreferencesObject(held.Receive()), S_OK);
  // The manager holds the caller's object itself and not a copy, so later changes to those
  // preferences reach it.
  EXPECT_EQ(held.Get(), given.Get());
  // The engine's own preferences were neither used nor made.
  EXPECT_FALSE(engine->Preferences());

  // This pointer is a further reference to the first manager, so it has to go along with the other
  // two before the count can fall back.
  browsing.Reset();
  first.Reset();
  second.Reset();
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

// Two threads replace both fields while two others read them. The reads check that no foreign
// pointer appears, and the counts at the end check that no reference was lost or added.
TEST(TranslationEngine, ConcurrentReadsAndPutsOfBothFieldsStaySound) {
  const ComPtr<TranslationEngine> engine = NewEngine();
  // Objects with an atomic count, as the engine's clients may be used from several threads.
  const ComPtr<RecordingTranslationError> a = MakeComObject<RecordingTranslationError>();
  const ComPtr<RecordingTranslationError> b = MakeComObject<RecordingTranslationError>();
  IDispatch* const objects[] = {nullptr, a.Get(), b.Get()};
  std::atomic<bool> sawForeign{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        // The thread number shifts the sequence so that the two writers are out of step: at i = 0,
        // thread 0 puts null and thread 2 puts the second object. The null also makes the fields
        // go empty again and again.
        IDispatch* next = objects[(i + t) % 3];
        if (t % 2 == 0) {
          engine->put_errorInterface(next);
          engine->put_Preferences(next);
        } else {
          // The accessors return owning pointers, so a writer that replaces the field meanwhile
          // cannot take away the reference this thread is using.
          const ComPtr<IDispatch> errors = engine->ErrorInterface();
          const ComPtr<IDispatch> preferences = engine->Preferences();
          for (IDispatch* read : {errors.Get(), preferences.Get()}) {
            if (read != nullptr && read != objects[1] && read != objects[2]) sawForeign = true;
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(sawForeign.load());
  // The fields may hold either object when the threads finish, so both are emptied before the
  // remaining references are counted.
  ASSERT_EQ(engine->put_errorInterface(nullptr), S_OK);
  ASSERT_EQ(engine->put_Preferences(nullptr), S_OK);
  // Only the test's own references are left.
  for (IDispatch* object : {objects[1], objects[2]}) {
    // Release returns the number of references left, so an added reference that is released at
    // once reads the count without changing it.
    object->AddRef();
    EXPECT_EQ(object->Release(), 1u);
  }
}

TEST(TranslationEngine, RequestsThatRaceForTheDefaultsKeepOneObject) {
  const ComPtr<TranslationEngine> engine = NewEngine();
  // The vector has its full size before the threads start and each thread writes only its own
  // slot, so the results need no lock. They are read after the joins.
  std::vector<ComPtr<IDispatch>> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] { engine->get_Preferences(seen[t].Receive()); });
  }
  for (std::thread& thread : threads) thread.join();
  // Threads that found the field empty together may not each keep an object of their own: the
  // getter must hand out the one that stayed in the engine.
  for (const ComPtr<IDispatch>& object : seen) EXPECT_EQ(object.Get(), seen.front().Get());
  EXPECT_TRUE(seen.front());
}

TEST(TranslationEngine, EachDualInterfaceAnswersItsOwnNamesThroughIDispatch) {
  const ComPtr<TranslationEngine> engine = NewEngine();
  ComPtr<IDispatch> newest;
  ComPtr<IDispatch> oldest;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_ITranslationEngine3, newest), S_OK);
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_ITranslationEngine, oldest), S_OK);
  // GetIDsOfNames takes pointers to writable characters, so the names are arrays and not string
  // literals.
  char16_t setPreferences[] = u"SetPreferences";
  char16_t* names[] = {setPreferences};
  DISPID id = 0;
  EXPECT_EQ(oldest->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  // Name lookup follows the interface the IDispatch came from. SetPreferences is known to the
  // oldest interface and unknown to the newest, although one object implements both.
  EXPECT_EQ(newest->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);

  char16_t shallowClone[] = u"ShallowClone";
  names[0] = shallowClone;
  ASSERT_EQ(newest->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  DISPPARAMS none;
  ScopedVariant result;
  // Invoke passes the method's own failure code through: ShallowClone called by its id gives the
  // same E_NOTIMPL as the direct call.
  EXPECT_EQ(newest->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, result.Get(), nullptr, nullptr),
            E_NOTIMPL);
}
