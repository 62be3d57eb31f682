// The engine object's translation methods reach the translation requests.
#include <gtest/gtest.h>

#include <string>

#include "BackgroundTestObjects.h"
#include "CoreLexiconEngine.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "server/translation/engine/TranslationEngine.h"
#include "server/translation/jobs/FakeClientSink.h"

using namespace platform;

namespace {

TEST(EngineTranslation, EveryVersionOfTranslateGivesSpanish) {
  if (!CoreLexiconEngine::Available()) GTEST_SKIP() << "the build has no core lexicon";
  const TestApartment apartment;
  CoreLexiconEngine lexicon;
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  ASSERT_EQ(engine->put_Preferences(lexicon.engine.preferences.Get()), S_OK);

  const ScopedBstr text(u"The house is big.");
  ComPtr<ITranslationEngine> oldest;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_ITranslationEngine, oldest), S_OK);
  ScopedBstr newest, oneSentence, older;
  EXPECT_EQ(engine->Translate(text.Get(), newest.Receive()), S_OK);
  EXPECT_EQ(engine->TranslateOneSentence(text.Get(), oneSentence.Receive()), S_OK);
  EXPECT_EQ(oldest->Translate1(text.Get(), nullptr, older.Receive()), S_OK);
  for (const ScopedBstr* translated : {&newest, &oneSentence, &older}) {
    EXPECT_EQ(BstrToString(translated->Get()), u"La casa es grande.");
  }
}

TEST(EngineTranslation, StartTranslationNeedsASink) {
  const TestApartment apartment;
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  const auto sink = ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
  IDispatch* started = static_cast<IDispatch*>(sink->AsUnknown());
  EXPECT_EQ(engine->StartTranslation(static_cast<IDispatch*>(sink->AsUnknown()), nullptr, nullptr,
                                     nullptr, &started),
            E_INVALIDARG);
  EXPECT_EQ(started, nullptr);
}

}  // namespace
