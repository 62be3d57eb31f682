/*
 * Runs one job from a fake source to a fake sink with the built-in translation steps, then checks
 * the shared core itself. BuiltInCoreSteps() gives every caller the same object, so once it has
 * been called the core is in use for the whole process and a grammar can no longer be installed.
 */
#include "server/translation/background/BuiltInCoreSteps.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "CoreLexiconEngine.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "platform/ComPtr.h"
#include "server/engine/LocalPreferences.h"
#include "server/translation/jobs/FakeClientSink.h"
#include "server/translation/jobs/FakeClientSource.h"
#include "server/translation/jobs/QBEJBTranslator.h"

using namespace platform;

namespace {

TEST(BuiltInCoreSteps, APlainJobTranslatesWithTheBuiltInGrammarAsBuilt) {
  if (!CoreLexiconEngine::Available()) GTEST_SKIP() << "the build has no core lexicon";
  CoreLexiconEngine lexicon;
  LocalPreferences preferences(lexicon.engine.preferences.Get(), nullptr, false);
  const auto source = ComPtr<FakeClientSource>::Adopt(new FakeClientSource(
      FakeClientSource::Answers::Characters, {{.text = u"The house is big."}}));
  const auto sink = ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));

  QBEJBTranslator job(&preferences, source->AsUnknown(), sink->AsUnknown(), nullptr,
                      preferences.CopyDecorePrefs());
  job.Run();

  // The sink keeps each piece of text it receives, so the pieces are joined and the test does not
  // depend on how the job splits its output.
  std::u16string written;
  for (const std::u16string& text : sink->plainTexts) written += text;
  EXPECT_EQ(written, u"La casa es grande.");
}

TEST(BuiltInCoreSteps, EveryThreadSharesTheOneLoadedCore) {
  SentenceCoreSteps* seen[2] = {};
  std::thread other([&] { seen[0] = &BuiltInCoreSteps(); });
  seen[1] = &BuiltInCoreSteps();
  // The join comes before the comparison, because seen[0] is written on the other thread.
  other.join();
  EXPECT_EQ(seen[0], seen[1]);
}

TEST(BuiltInCoreSteps, AGrammarComesTooLateOnceTheCoreIsInUse) {
  // Uses the core here as well, so the test holds when it runs alone or first.
  BuiltInCoreSteps();
  EXPECT_THROW(InstallJobGrammar(LoadBuiltInGrammar()), std::logic_error);
  EXPECT_THROW(InstallJobGrammar(nullptr), std::logic_error);
}

}  // namespace
