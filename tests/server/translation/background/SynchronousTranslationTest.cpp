/*
 * Drives the calls that translate a string and return, and the calls that start a translation of a
 * client's own source and sink. The first group runs real sentences through the core lexicon and
 * checks both the text and where errors are reported. The second needs no lexicon and covers
 * refused arguments, a missing code page and a failing sink. The last test takes the in-memory
 * source, sink and progress objects by themselves. Each fixture makes its apartment before its
 * engine, so the engine is destroyed first.
 */
#include "server/translation/background/SynchronousTranslation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BackgroundTestObjects.h"
#include "CoreLexiconEngine.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "server/CheckCodePage.h"
#include "server/EngineHResults.h"
#include "server/translation/background/InMemoryTranslationEnds.h"
#include "server/translation/jobs/FakeClientSink.h"
#include "server/translation/jobs/FakeClientSource.h"
#include "server/typelib/IBackgroundTranslation.h"

using namespace platform;
using namespace TranslationRequests;

namespace {

// Translates text (a BSTR with any embedded NULs) through the engine.
std::u16string TranslateText(EngineRequestContext& engine, std::u16string_view text,
                             HRESULT expected = S_OK) {
  // The string view carries its length, so characters after an embedded NUL reach the BSTR and it
  // is the translation that has to stop at the NUL.
  ScopedBstr source(text);
  ScopedBstr translated;
  EXPECT_EQ(Translate(engine, source.Get(), translated.Receive()), expected);
  return BstrToString(translated.Get());
}

class CoreLexiconTranslationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests can use lexicon_ without
    // checking that it has a value.
    if (!CoreLexiconEngine::Available()) GTEST_SKIP() << "the build has no core lexicon";
    lexicon_.emplace();
  }

  TestApartment apartment_;
  std::optional<CoreLexiconEngine> lexicon_;
};

TEST_F(CoreLexiconTranslationTest, AStringComesBackInSpanish) {
  FakeEngineContext& engine = lexicon_->engine;
  EXPECT_EQ(TranslateText(engine, u"The house is big."), u"La casa es grande.");
  EXPECT_EQ(TranslateText(engine, u"The house is big. The red car is new."),
            u"La casa es grande. El coche rojo es nuevo.")
      << "every sentence of the text";
  // The length 33 is 17 units for the first sentence, 1 for the NUL and 15 for the second; without
  // it the literal would already end at the NUL and the test would show nothing.
  EXPECT_EQ(TranslateText(engine, std::u16string(u"The house is big.\0The car is red.", 33)),
            u"La casa es grande.")
      << "only up to the first NUL";
  EXPECT_TRUE(engine.errors->reports.empty());
}

TEST_F(CoreLexiconTranslationTest, ReportsGoToTheGivenErrorInterfaceAndTheCallStillSucceeds) {
  FakeEngineContext& engine = lexicon_->engine;
  engine.Put(u"Dictionary_0", u"");  // no system dictionary: the job fails on its thread
  const ComPtr<RecordingTranslationError> errors = MakeComObject<RecordingTranslationError>();
  ScopedBstr source(u"The house is big.");
  ScopedBstr translated;
  EXPECT_EQ(Translate1(engine, source.Get(), static_cast<ITranslationError*>(errors.Get()),
                       translated.Receive()),
            S_OK);
  // A job that fails after it has started gives its caller S_OK and an empty string; the failure
  // is seen only in the report.
  EXPECT_EQ(BstrToString(translated.Get()), u"");
  ASSERT_NE(translated.Get(), nullptr) << "an empty string, not null";
  EXPECT_EQ(errors->reports.size(), 1u);
  EXPECT_TRUE(engine.errors->reports.empty()) << "the engine's own error interface is not used";
}

class SynchronousTranslationTest : public ::testing::Test {
protected:
  // Names a system dictionary for the jobs of these tests; with an empty value here a job would
  // fail, as in the test above.
  SynchronousTranslationTest() { engine_.Put(u"Dictionary_0", u"x.sdes"); }

  TestApartment apartment_;
  DictionarySetFiles files_;
  FakeEngineContext engine_;
};

TEST_F(SynchronousTranslationTest, NoTextGivesAnEmptyTranslation) {
  ScopedBstr translated;
  EXPECT_EQ(Translate(engine_, nullptr, translated.Receive()), S_OK);
  ASSERT_NE(translated.Get(), nullptr);
  EXPECT_EQ(BstrToString(translated.Get()), u"");
  EXPECT_EQ(TranslateText(engine_, u""), u"");
  // Missing text is accepted, but a missing place for the result is not.
  EXPECT_EQ(Translate(engine_, nullptr, nullptr), E_POINTER);
}

TEST_F(SynchronousTranslationTest, AMissingCodePageEndsTheRequestsAfterItsReport) {
  // The probe is shared by the whole process, so the old one is kept and put back at the end. The
  // checks in between are EXPECT, because a failing ASSERT would return early and leave later
  // tests without any code page.
  const CodePageProbe previous = SetCodePageProbe([](uint32_t) { return false; });
  const ComPtr<RecordingTranslationError> errors = MakeComObject<RecordingTranslationError>();
  ScopedBstr source(u"w0.");
  ScopedBstr translated;
  EXPECT_EQ(Translate1(engine_, source.Get(), static_cast<ITranslationError*>(errors.Get()),
                       translated.Receive()),
            E_ERROR_ALREADY_REPORTED);
  // The result stays null here, unlike the empty string of a job that fails while it runs.
  EXPECT_EQ(translated.Get(), nullptr);
  EXPECT_EQ(errors->reports.size(), 1u);

  const auto sink = ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
  const auto input = ComPtr<FakeClientSource>::Adopt(
      new FakeClientSource(FakeClientSource::Answers::Characters, {}));
  IDispatch* started = nullptr;
  // The argument types choose the overload: IUnknown pointers call the older version, and the
  // casts to IDispatch below call the newest. Both fail, but the single report counted afterwards
  // shows that just one of them told the engine's error interface.
  EXPECT_EQ(StartTranslation(engine_, input->AsUnknown(), sink->AsUnknown(), nullptr, nullptr,
                             &started),
            E_FAIL);
  EXPECT_EQ(StartTranslation(engine_, static_cast<IDispatch*>(input->AsUnknown()),
                             static_cast<IDispatch*>(sink->AsUnknown()), nullptr, nullptr,
                             &started),
            E_FAIL);
  EXPECT_EQ(engine_.errors->reports.size(), 1u) << "the newest version reports to the engine's";
  EXPECT_EQ(started, nullptr);
  SetCodePageProbe(previous);
}

TEST_F(SynchronousTranslationTest, StartTranslationNeedsASourceAndASink) {
  const auto sink = ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
  const auto input = ComPtr<FakeClientSource>::Adopt(
      new FakeClientSource(FakeClientSource::Answers::Characters, {}));
  // Preset to a real pointer, so each null check below proves that the refused call cleared the
  // result.
  IDispatch* started = static_cast<IDispatch*>(sink->AsUnknown());
  EXPECT_EQ(StartTranslation(engine_, nullptr, sink->AsUnknown(), nullptr, nullptr, &started),
            E_INVALIDARG);
  EXPECT_EQ(started, nullptr);
  EXPECT_EQ(StartTranslation(engine_, static_cast<IDispatch*>(input->AsUnknown()), nullptr,
                             nullptr, nullptr, &started),
            E_INVALIDARG);
  EXPECT_EQ(started, nullptr);
  EXPECT_EQ(StartTranslation(engine_, input->AsUnknown(), sink->AsUnknown(), nullptr, nullptr,
                             nullptr),
            E_POINTER);
}

TEST_F(SynchronousTranslationTest, StartTranslationRunsAClientsOwnObjects) {
  const auto sink = ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
  // The sink refuses what it is given, which makes its use visible: the same code must turn up in
  // the engine's error report.
  sink->answer = E_ACCESSDENIED;
  const auto input = ComPtr<FakeClientSource>::Adopt(
      new FakeClientSource(FakeClientSource::Answers::Characters, {{.text = u"w0 w1."}}));
  const ComPtr<SignallingProgress> progress = MakeComObject<SignallingProgress>();
  ComPtr<IDispatch> translation;
  ASSERT_EQ(StartTranslation(engine_, static_cast<IDispatch*>(input->AsUnknown()),
                             static_cast<IDispatch*>(sink->AsUnknown()), progress.Get(), nullptr,
                             translation.Receive()),
            S_OK);
  ComPtr<IBackgroundTranslation2> running;
  EXPECT_EQ(QueryInterfaceInto(translation.Get(), IID_IBackgroundTranslation2, running), S_OK);
  // The translation goes on after StartTranslation has returned, so the reports are read only
  // after the progress object has signalled the end and both references to the translation are
  // gone.
  progress->done.Wait();
  running.Reset();
  translation.Reset();
  // Must be an ASSERT, since the next line reads the first report.
  ASSERT_EQ(engine_.errors->reports.size(), 1u) << "the engine's error interface hears of it";
  EXPECT_EQ(engine_.errors->reports[0]->arguments[0].Get()->scode, E_ACCESSDENIED);
}

TEST(InMemoryTranslationEnds, TheObjectsOfASynchronousCall) {
  // Four units: "ab", a NUL and "c". The "c" must never come out, neither from the source nor from
  // the sink.
  ScopedBstr text(std::u16string(u"ab\0c", 4));
  const ComPtr<MemoryTranslationSource> source = MakeComObject<MemoryTranslationSource>(text.Get());
  // A refused read uses nothing up: the next one still gets the whole text.
  EXPECT_EQ(source->ReadCharacters(nullptr), STG_E_INVALIDPOINTER);
  ScopedBstr read;
  EXPECT_EQ(source->ReadCharacters(read.Receive()), S_OK);
  EXPECT_EQ(BstrToString(read.Get()), u"ab");
  EXPECT_EQ(source->ReadCharacters(read.Receive()), S_OK);
  ASSERT_NE(read.Get(), nullptr);
  EXPECT_EQ(BstrToString(read.Get()), u"") << "then the end of input";

  const ComPtr<MemoryTranslationSink> sink = MakeComObject<MemoryTranslationSink>();
  EXPECT_EQ(sink->WriteCharacters(text.Get()), S_OK);
  EXPECT_EQ(sink->WriteCharacters(nullptr), S_OK);
  EXPECT_EQ(sink->WriteCharacters(text.Get()), S_OK);
  // Each write adds its text up to the NUL and the null write adds nothing, so the two real writes
  // give "ab" twice.
  EXPECT_EQ(sink->Text(), u"abab");

  // Made without an event, the progress object still answers its frequency and accepts byte
  // counts, but Done is refused. The frequency starts at 0 so that the -1 must come from the call.
  const ComPtr<TranslationEngineProgress> noEvent = MakeComObject<TranslationEngineProgress>(nullptr);
  float frequency = 0.0f;
  EXPECT_EQ(noEvent->get_NotificationFrequency(&frequency), S_OK);
  EXPECT_EQ(frequency, -1.0f);
  EXPECT_EQ(noEvent->NoteBytesProcessed(12), S_OK);
  EXPECT_EQ(noEvent->Done(1), E_INVALIDARG);
}

}  // namespace
