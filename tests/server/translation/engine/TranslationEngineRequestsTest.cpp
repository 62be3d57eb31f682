// The engine hands each request to the code that serves it: one check per connected request,
// through the engine's own interfaces.
#include "server/translation/engine/TranslationEngine.h"

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/SafeArray.h"
#include "platform/Variant.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TranslationEngineRequests, PartOfSpeechRequestsReachTheirSettings) {
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  ComPtr<IPOSSettingRegistry> registry;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_IPOSSettingRegistry, registry), S_OK);
  ScopedVariant names;
  ASSERT_EQ(registry->GetSettablePOSNames(names.Get()), S_OK);
  ASSERT_EQ(names->vt, VT_ARRAY | VT_BSTR);
  int32_t upper = -1;
  ASSERT_EQ(SafeArrayGetUBound(names->parray, 1, &upper), S_OK);
  EXPECT_EQ(upper, 12);

  ComPtr<IFinePOSInfo> fine;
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
  IDispatch* info = reinterpret_cast<IDispatch*>(1);
  // A word that starts past the sentence is refused once the preferences are there.
  EXPECT_EQ(words->GenerateAlternateWords(sentence.Get(), 40, 50, 0, target.Get(), 0, 1, &info),
            E_INVALIDARG);
  EXPECT_TRUE(engine->Preferences());
}
