// What the engine says about itself: its version strings and its specification object.
#include "server/translation/engine/TranslationEngineSpecification.h"

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "server/ServerModule.h"
#include "server/translation/engine/TranslationEngine.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace platform;

namespace {

using SpecGetter = HRESULT (ITranslationEngineSpecification::*)(BSTR*);

// Calls a string getter through a pointer to member, so one helper serves both the engine's and
// the specification's interfaces. The caller owns the returned BSTR, so the text is copied out
// before the string is freed.
template <class Object, class Getter>
std::u16string Read(Object* object, Getter getter) {
  BSTR text = reinterpret_cast<BSTR>(1);
  EXPECT_EQ((object->*getter)(&text), S_OK);
  EXPECT_NE(text, nullptr);  // a new string, also when it is empty
  std::u16string value = BstrToString(text);
  SysFreeString(text);
  return value;
}

// Returns the specification through its own interface and not as the IDispatch that the engine
// gives out. The checks in here do not stop the calling test, so callers have to check the pointer
// before they use it.
ComPtr<ITranslationEngineSpecification> SpecificationOf(TranslationEngine& engine) {
  ComPtr<IDispatch> object;
  EXPECT_EQ(engine.get_TranslationEngineSpecification(object.Receive()), S_OK);
  ComPtr<ITranslationEngineSpecification> spec;
  EXPECT_EQ(QueryInterfaceInto(object.Get(), IID_ITranslationEngineSpecification, spec), S_OK);
  return spec;
}

}  // namespace

TEST(EngineVersionStrings, TheEngineAndItsSpecificationAgree) {
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  // The version getters are called through this interface pointer because Read needs an object
  // that matches the class of the member pointer.
  ITranslationEngine2* version2 = engine.Get();
  const ComPtr<ITranslationEngineSpecification> spec = SpecificationOf(*engine.Get());
  ASSERT_TRUE(spec);

  EXPECT_EQ(Read(version2, &ITranslationEngine2::get_ShortVersionString), u"4.2");
  EXPECT_EQ(Read(version2, &ITranslationEngine2::get_LongVersionString),
            u"Quenbrook E to S Translation Engine [4.2]");
  EXPECT_EQ(Read(version2, &ITranslationEngine2::get_SourceLanguageName), u"English");
  EXPECT_EQ(Read(version2, &ITranslationEngine2::get_TargetLanguageName), u"Spanish");

  const struct {
    SpecGetter getter;
    std::u16string expected;
  } cases[] = {
      {&ITranslationEngineSpecification::get_FullName, u"Quenbrook E to S Translation Engine 4.2"},
      {&ITranslationEngineSpecification::get_VersionIndependentFullName,
       u"Quenbrook E to S Translation Engine"},
      {&ITranslationEngineSpecification::get_FamilyName, u"Quenbrook"},
      {&ITranslationEngineSpecification::get_MajorVersionName, u"4.2"},
      {&ITranslationEngineSpecification::get_LanguagePair, u"English to Spanish"},
      {&ITranslationEngineSpecification::get_SourceLanguage, u"English"},
      {&ITranslationEngineSpecification::get_TargetLanguage, u"Spanish"},
      {&ITranslationEngineSpecification::get_TranslationEngineProgID,
       u"ZEKESTranslationEngine.TranslationEngine.1"},
      {&ITranslationEngineSpecification::get_PreferencesEditorProgID, u""},
      {&ITranslationEngineSpecification::get_DictionaryBrowserProgID, u""},
      {&ITranslationEngineSpecification::get_UserDictionaryEditorProgID, u""},
      {&ITranslationEngineSpecification::get_TMAEditorProgID, u""},
      {&ITranslationEngineSpecification::get_FuzzyMatchEditorProgID, u""},
  };
  // The editor and browser names are expected to be empty, but Read still requires an allocated
  // string for each, never null.
  for (const auto& c : cases) EXPECT_EQ(Read(spec.Get(), c.getter), c.expected);

  // The long version string and the build date, as "Jul 16 2003".
  const std::u16string detailed =
      Read(spec.Get(), &ITranslationEngineSpecification::get_DetailedVersionInfo);
  // Copies unit by unit into a narrow string, since the standard library has no regular expression
  // traits for char16_t. This works because the expected text is plain ASCII.
  const std::string narrow(detailed.begin(), detailed.end());
  // The day is matched as "[ 0-9][0-9]" because a one-digit day is padded with a space: in "Jul  6
  // 2003" the second space takes the place of the first digit.
  EXPECT_TRUE(std::regex_match(
      narrow, std::regex(R"(Quenbrook E to S Translation Engine \[4\.2\] \[[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}\])")))
      << narrow;

  EXPECT_EQ(spec->get_FullName(nullptr), E_POINTER);
  EXPECT_EQ(version2->get_ShortVersionString(nullptr), E_POINTER);
}

TEST(TranslationEngineSpecification, EachCallMakesANewObjectThatKeepsItsEngineAlive) {
  // Counts are compared with this starting value, so locks held from elsewhere in the process do
  // not matter.
  const int32_t before = ServerModule::Instance().LockCount();
  ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  ComPtr<ITranslationEngineSpecification> first = SpecificationOf(*engine.Get());
  ComPtr<ITranslationEngineSpecification> second = SpecificationOf(*engine.Get());
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.Get(), second.Get());
  // Three objects hold the module: the engine and its two specifications.
  EXPECT_EQ(ServerModule::Instance().LockCount(), before + 3);

  ComPtr<IDispatch> remote;
  ComPtr<IDispatch> remoteAgain;
  ASSERT_EQ(first->GetRemoteTranslationEngine(remote.Receive()), S_OK);
  ASSERT_EQ(second->GetRemoteTranslationEngine(remoteAgain.Receive()), S_OK);
  EXPECT_EQ(remote.Get(), engine->AsDispatch());
  EXPECT_EQ(remoteAgain.Get(), engine->AsDispatch());
  // These references have to go before the engine's own is reset; otherwise they would keep the
  // engine alive and the test would prove nothing about the specifications.
  remote.Reset();
  remoteAgain.Reset();

  // The client lets the engine go; the specifications still hold it.
  engine.Reset();
  EXPECT_EQ(ServerModule::Instance().LockCount(), before + 3);
  first.Reset();
  // One specification is gone, but the other still holds the engine, so two locks remain.
  EXPECT_EQ(ServerModule::Instance().LockCount(), before + 2);
  second.Reset();
  // The last specification takes the engine with it, so the count drops by two at once.
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

TEST(TranslationEngineSpecification, AnswersOnlyItsOwnInterface) {
  // Detach hands the engine's reference to the raw pointer, so the test has to release it itself.
  // It does so right after Create, which leaves the specification with the reference it took.
  IDispatch* engine = MakeComObject<TranslationEngine>().Detach()->AsDispatch();
  ComPtr<IDispatch> object;
  ASSERT_EQ(TranslationEngineSpecification::Create(engine, object.Receive()), S_OK);
  engine->Release();
  ComPtr<IUnknown> identity;
  ComPtr<IUnknown> spec;
  ASSERT_EQ(QueryInterfaceInto(object.Get(), IID_IUnknown, identity), S_OK);
  ASSERT_EQ(QueryInterfaceInto(object.Get(), IID_ITranslationEngineSpecification, spec), S_OK);
  // Both queries must lead back to the same object: under COM's rules the IUnknown pointer is what
  // identifies it.
  EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(object.Get()));
  EXPECT_EQ(spec.Get(), static_cast<IUnknown*>(object.Get()));
  // Preset to a non-null marker, so that the null check shows the refused query cleared it, as COM
  // requires.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(IID_ITranslationEngine3, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

  IDispatch* result = reinterpret_cast<IDispatch*>(1);
  // A specification cannot exist without an engine: a null one is refused and the result is
  // cleared from its marker value.
  EXPECT_EQ(TranslationEngineSpecification::Create(nullptr, &result), E_INVALIDARG);
  EXPECT_EQ(result, nullptr);
}
