/*
 * Starts translation jobs on worker threads and checks how they run, fail, get cancelled and let
 * go of their client's objects. A typical test makes the source, sink and progress objects, calls
 * Start, waits for the progress object's Done, then releases the translation before it reads what
 * the sink and the error object recorded. That release returns after the worker thread has ended,
 * which settles the recorded data and the reference counts. Where a job must be seen in the
 * middle, a client object holds the worker at a numbered call: `reached` tells the test that the
 * worker is there, and `go` lets it continue. Reports from the worker land in the error object
 * given to Start or, for the older Start, in the one set on the translation beforehand.
 */
#include "server/translation/background/BackgroundTranslation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BackgroundTestObjects.h"
#include "CoreLexiconEngine.h"
#include "platform/CodePage.h"
#include "platform/ComPtr.h"
#include "server/engine/LocalPreferences.h"
#include "platform/Variant.h"
#include "server/EngineHResults.h"
#include "server/ServerModule.h"
#include "server/translation/jobs/FakeClientSink.h"
#include "server/translation/jobs/FakeClientSource.h"
#include "server/translation/jobs/JobTestSupport.h"
#include "support/DictionarySetFiles.h"

using namespace platform;

namespace {

// How long a test waits for a job that a fault could hold up for ever.
constexpr uint32_t kPatienceMs = 60000;

// Report codes the worker's failures arrive with.
constexpr int32_t kCancelledCode = 7;
// A report with this code carries the failing HRESULT as its first argument, which ReportedResult
// reads.
constexpr int32_t kHResultCode = 13;
constexpr int32_t kNoSystemDictionaryCode = 11;

// Joins the pieces a sink received, so that a test need not depend on how the job divides its
// output into writes.
std::u16string Joined(const std::vector<std::u16string>& texts) {
  std::u16string all;
  for (const std::u16string& text : texts) all += text;
  return all;
}

// The reported HRESULT of a report with code 13.
HRESULT ReportedResult(const RecordingTranslationError::Report& report) {
  // Takes the first argument without checking that there is one, so it fits reports of
  // kHResultCode and not the others.
  return report.arguments[0].Get()->scode;
}

// A background translation over a preferences object whose system dictionary is a small fixture;
// the client objects are made by each test before the translation, so that the translation (and
// with it the worker) is gone before they are.
class BackgroundTranslationTest : public ::testing::Test {
protected:
  // Every test of the fixture that starts a job on engine_ needs this entry, since a job without a
  // system dictionary ends with a report of code 11. The failure test builds its own engine
  // context to be able to leave it out.
  BackgroundTranslationTest() { engine_.Put(u"Dictionary_0", u"x.sdes"); }

  // Adopt takes over the reference the new object starts with and adds none, so the test holds
  // exactly one. The checks that References() is back at 1 rest on this.
  static ComPtr<FakeClientSink> NewSink() {
    return ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
  }
  // A source with a single answer: the whole text arrives in one read.
  static ComPtr<FakeClientSource> NewSource(std::u16string text) {
    return ComPtr<FakeClientSource>::Adopt(new FakeClientSource(
        FakeClientSource::Answers::Characters, {{.text = std::move(text)}}));
  }
  // A borrowed pointer: no reference is added, so the caller must not release it. Some tests also
  // use it as a non-null starting value for an out parameter.
  IDispatch* Errors() { return static_cast<ITranslationError*>(engine_.errors.Get()); }

  // Starts a job through IBackgroundTranslation2 with the engine's error object.
  HRESULT Start(BackgroundTranslation& translation, IUnknown* source, IUnknown* sink,
                IDispatch* progress) {
    // The object has a Start in both of its interfaces, with different parameters; the reference
    // picks the one that takes an error object.
    IBackgroundTranslation2& start = translation;
    // The casts go down from IUnknown without a QueryInterface, so the pointers passed in must be
    // the IUnknown base of an IDispatch, as those of AsUnknown and of the client interfaces here
    // are.
    return start.Start(engine_.preferences.Get(), static_cast<IDispatch*>(source),
                       static_cast<IDispatch*>(sink), progress, Errors(), nullptr);
  }

  // Declared first and so destroyed last: the thread leaves the apartment after the engine's
  // objects are gone. Without an apartment Start fails with CO_E_NOTINITIALIZED.
  TestApartment apartment_;
  // A job whose source holds the worker at one read; the translation goes before the objects.
  struct HeldJob {
    ComPtr<HoldingSource> source;
    ComPtr<FakeClientSink> sink = NewSink();
    ComPtr<SignallingProgress> progress = MakeComObject<SignallingProgress>();
    // Must stay the last member: members are destroyed in reverse order, and releasing the
    // translation waits for the worker, which may still be using the objects above.
    ComPtr<BackgroundTranslation> translation = BackgroundTranslation::Create();
  };
  // Returns as soon as Start does, so the caller waits for `reached` itself. With the chunks "w0
  // w1." and " w2." and holdAt 1, read 0 delivers the first chunk and read 1 stops the worker
  // before it gets the second. The caller must set `go` before the job is destroyed, because the
  // translation's release waits for the held worker.
  std::unique_ptr<HeldJob> StartHeld(std::vector<std::u16string> chunks, int holdAt) {
    auto job = std::make_unique<HeldJob>();
    job->source = MakeComObject<HoldingSource>(std::move(chunks), holdAt);
    // EXPECT and not ASSERT, since gtest's fatal assertions work only in functions that return
    // void.
    EXPECT_EQ(Start(*job->translation.Get(), static_cast<ITranslationSource*>(job->source.Get()),
                    job->sink->AsUnknown(), job->progress.Get()),
              S_OK);
    return job;
  }

  DictionarySetFiles files_;
  FakeEngineContext engine_;
};

TEST_F(BackgroundTranslationTest, ANewObjectHasNoJobAndKeepsTheServerRunning) {
  // The module is shared by the whole process, so the test compares with the count it finds
  // instead of with zero.
  const int32_t before = ServerModule::Instance().LockCount();
  ComPtr<BackgroundTranslation> translation = BackgroundTranslation::Create();
  EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1);

  // 7 is neither of the expected answers, so the checks show that the getters wrote their results:
  // -1 for no job and 0 for not running.
  int32_t value = 7;
  EXPECT_EQ(translation->get_Progress(&value), S_OK);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(translation->get_Running(&value), S_OK);
  EXPECT_EQ(value, 0);
  // Terminate without a job succeeds and does nothing the caller must handle.
  EXPECT_EQ(translation->Terminate(), S_OK);
  // Starts as a valid pointer so that the null below is seen to be written by the call.
  IDispatch* context = Errors();
  EXPECT_EQ(translation->get_TranslationContextResult(&context), S_OK);
  EXPECT_EQ(context, nullptr);
  EXPECT_EQ(translation->InterfaceSupportsErrorInfo(IID_IBackgroundTranslation), S_OK);
  // Error information is announced for the older interface alone; for the newer one the answer is
  // S_FALSE, which still counts as a success code.
  EXPECT_EQ(translation->InterfaceSupportsErrorInfo(IID_IBackgroundTranslation2), S_FALSE);

  for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &IID_IBackgroundTranslation2,
                         &IID_IBackgroundTranslation, &IID_ISupportErrorInfo}) {
    // Lives for one round of the loop, so no reference is left over to keep the object alive past
    // the Reset at the end.
    ComPtr<IUnknown> answer;
    EXPECT_EQ(QueryInterfaceInto(static_cast<IBackgroundTranslation2*>(translation.Get()), *iid,
                                 answer),
              S_OK);
  }
  ComPtr<IUnknown> none;
  EXPECT_EQ(QueryInterfaceInto(static_cast<IBackgroundTranslation2*>(translation.Get()),
                               IID_ITranslationSource, none),
            E_NOINTERFACE);

  // This drops the last reference; the object gives back its module lock as it is destroyed.
  translation.Reset();
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

TEST_F(BackgroundTranslationTest, StartNeedsPreferencesSourceAndSink) {
  const ComPtr<FakeClientSource> source = NewSource(u"w0.");
  const ComPtr<FakeClientSink> sink = NewSink();
  IDispatch* preferences = engine_.preferences.Get();
  IDispatch* given = static_cast<ITranslationSource*>(source.Get());
  IDispatch* taken = static_cast<ITranslationSink*>(sink.Get());
  struct Case {
    IDispatch *preferences, *source, *sink;
  };
  // Each case leaves out one of the three required objects and gives the other two, so a refusal
  // can be traced to the missing one.
  for (const Case& c : {Case{nullptr, given, taken}, Case{preferences, nullptr, taken},
                        Case{preferences, given, nullptr}}) {
    const ComPtr<BackgroundTranslation> translation = BackgroundTranslation::Create();
    IBackgroundTranslation2& start = *translation.Get();
    EXPECT_EQ(start.Start(c.preferences, c.source, c.sink, nullptr, nullptr, nullptr),
              E_INVALIDARG);
    int32_t value = 7;
    translation->get_Running(&value);
    EXPECT_EQ(value, 0) << "no thread";
    translation->get_Progress(&value);
    EXPECT_EQ(value, -1) << "no job";
  }
  // The translations of the loop are gone here; a count of 1 shows that the refused starts kept no
  // reference to what they were given.
  EXPECT_EQ(source->References(), 1u);
  EXPECT_EQ(sink->References(), 1u);
}

TEST_F(BackgroundTranslationTest, AJobRunsOnItsThreadUntilItIsDone) {
  // The hold at read 1 freezes the job between its chunks, which makes the state checked next
  // certain and not a matter of timing.
  const std::unique_ptr<HeldJob> job = StartHeld({u"w0 w1.", u" w2."}, 1);
  job->source->hold.reached.Wait();  // the job translator runs and waits for its second chunk
  int32_t value = -1;
  EXPECT_EQ(job->translation->get_Running(&value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(job->translation->get_Progress(&value), S_OK);
  // Just a lower bound: how far a job has come at this moment is not fixed, but -1 would mean that
  // there is no job.
  EXPECT_GE(value, 0);
  job->source->hold.go.Set();

  job->progress->done.Wait();
  EXPECT_EQ(job->progress->Dones(), std::vector<int32_t>{1});
  // After a job has ended the call fails, unlike on an object that never had one, which answers
  // S_OK with -1.
  EXPECT_EQ(job->translation->get_Progress(&value), E_INVALIDARG) << "the translator is gone";
  // "w1." ends the first chunk and "w2." is the second, so this ending also shows that they were
  // translated in order.
  EXPECT_TRUE(Joined(job->sink->plainTexts).ends_with(u"w1. w2.")) << "both chunks arrived";
  EXPECT_TRUE(engine_.errors->reports.empty());

  // Done is called from the worker, which may still hold its references at that moment. The
  // release waits for the thread's end, so the counts are checked after it.
  job->translation.Reset();
  EXPECT_EQ(job->sink->References(), 1u) << "the worker has let go of every client object";
  // The release of an ended job must not bring a second Done.
  EXPECT_EQ(job->progress->Dones().size(), 1u);
}

TEST_F(BackgroundTranslationTest, AJobWithAUserDictionaryRunsWithNoFileLockToHold) {
  engine_.Put(u"Dictionary_1",
              platform::Utf8ToUtf16(files_.CreateUserDictionary("Mine.qbues")));
  // Reads the same preferences object that the job is given, to show the precondition of the test:
  // entry 1 is the user dictionary just added, after the fixture's system dictionary at 0.
  LocalPreferences preferences(engine_.preferences.Get(), nullptr, false);
  const DecorePrefs settings = preferences.CopyDecorePrefs();
  ASSERT_EQ(settings.dictionaries.size(), 2u);
  EXPECT_EQ(settings.dictionaries[1].GetLockingInterface(), nullptr)
      << "a user dictionary answers no locking interface";

  // A hold at read 0 shows that the job got past opening its dictionaries to asking for text; it
  // is let go at once.
  const std::unique_ptr<HeldJob> job = StartHeld({u"w0 w1."}, 0);
  job->source->hold.reached.Wait();
  job->source->hold.go.Set();
  job->progress->done.Wait();
  EXPECT_EQ(job->progress->Dones(), std::vector<int32_t>{1});
  EXPECT_TRUE(Joined(job->sink->plainTexts).ends_with(u"w1."));
  EXPECT_TRUE(engine_.errors->reports.empty());
}

TEST_F(BackgroundTranslationTest, TerminateCancelsTheRunningJob) {
  const std::unique_ptr<HeldJob> job = StartHeld({u"w0 w1.", u" w2."}, 1);
  job->source->hold.reached.Wait();
  // Called while the worker is still held, so Terminate must return without waiting for it; a wait
  // here would block for ever, as `go` is set afterwards.
  EXPECT_EQ(job->translation->Terminate(), S_OK);
  job->source->hold.go.Set();
  job->progress->done.Wait();

  EXPECT_EQ(job->progress->Dones(), std::vector<int32_t>{1}) << "Done follows a cancel too";
  ASSERT_EQ(engine_.errors->reports.size(), 1u);
  EXPECT_EQ(engine_.errors->reports[0]->code, kCancelledCode);
  // " w2." is the chunk whose read was under way at the cancel: the worker still receives it, but
  // nothing of it may reach the sink.
  EXPECT_EQ(Joined(job->sink->plainTexts).find(u"w2"), std::u16string::npos);

  job->translation.Reset();  // returns once the worker thread has ended
  EXPECT_EQ(job->sink->References(), 1u);
}

TEST_F(BackgroundTranslationTest, FailuresOfTheJobAreReportedAndEndItWithDone) {
  struct Case {
    const char* what;
    bool systemDictionary;
    HRESULT sinkAnswer;
    int32_t code;
    HRESULT reported;
  };
  // The `reported` value counts for the sink's case alone; the missing dictionary has a code of
  // its own, and its HRESULT is not compared.
  const Case cases[] = {
      {"a failing sink", true, STG_E_MEDIUMFULL, kHResultCode, STG_E_MEDIUMFULL},
      {"no system dictionary", false, S_OK, kNoSystemDictionaryCode, S_OK},
  };
  for (const Case& c : cases) {
    // A fresh context for each case, because the fixture's engine_ already has a system dictionary
    // and would carry reports over from one case to the next.
    FakeEngineContext engine;
    if (c.systemDictionary) engine.Put(u"Dictionary_0", u"x.sdes");
    // Asked for explicitly, since the case without a dictionary puts no entry and Start refuses
    // null preferences.
    engine.EnsurePreferences(nullptr);
    const ComPtr<FakeClientSource> source = NewSource(u"w0 w1.");
    const ComPtr<FakeClientSink> sink = NewSink();
    // Set before Start, because the worker reads it from its own thread once the job runs.
    sink->answer = c.sinkAnswer;
    const ComPtr<SignallingProgress> progress = MakeComObject<SignallingProgress>();
    ComPtr<BackgroundTranslation> translation = BackgroundTranslation::Create();
    IBackgroundTranslation2& start = *translation.Get();
    ASSERT_EQ(start.Start(engine.preferences.Get(), static_cast<ITranslationSource*>(source.Get()),
                          static_cast<ITranslationSink*>(sink.Get()), progress.Get(),
                          static_cast<ITranslationError*>(engine.errors.Get()), nullptr),
              S_OK)
        << c.what;
    progress->done.Wait();
    translation.Reset();

    EXPECT_EQ(progress->Dones(), std::vector<int32_t>{1}) << c.what;
    ASSERT_EQ(engine.errors->reports.size(), 1u) << c.what;
    const RecordingTranslationError::Report& report = *engine.errors->reports[0];
    EXPECT_EQ(report.code, c.code) << c.what;
    if (c.code == kHResultCode) {
      EXPECT_EQ(ReportedResult(report), c.reported) << c.what;
    }
    if (!c.systemDictionary) {
      // Without a system dictionary the job ends before it writes anything, even the source text
      // unchanged.
      EXPECT_TRUE(sink->plainTexts.empty()) << c.what;
    }
  }
}

// With HTML set to 1 the tags and the entity &amp; come through as they were, and the base URL is
// added as a BASE line right after the html tag.
TEST_F(BackgroundTranslationTest, AMarkupJobKeepsTheDocumentsMarkup) {
  engine_.Put(u"HTML", u"1");
  engine_.Put(u"HTMLBaseURL", u"http://example.org/");
  const ComPtr<FakeClientSource> source =
      NewSource(u"<html><body><p>w0 &amp; w1.</p></body></html>");
  const ComPtr<FakeClientSink> sink = NewSink();
  const ComPtr<SignallingProgress> progress = MakeComObject<SignallingProgress>();
  ComPtr<BackgroundTranslation> translation = BackgroundTranslation::Create();
  ASSERT_EQ(Start(*translation.Get(), source->AsUnknown(), sink->AsUnknown(), progress.Get()),
            S_OK);
  progress->done.Wait();
  translation.Reset();

  EXPECT_TRUE(engine_.errors->reports.empty());
  // "w0" has a digit: written as code, it keeps its small letter at the start of a sentence.
  EXPECT_EQ(Joined(sink->plainTexts),
            u"<html>\n<BASE href=\"http://example.org/\">\n<body><p>w0 &amp; w1.</p></body></html>");
}

TEST_F(BackgroundTranslationTest, TheOlderStartReportsToTheObjectsErrorInterface) {
  ComPtr<BackgroundTranslation> translation = BackgroundTranslation::Create();
  IBackgroundTranslation& older = *translation.Get();
  // Begins as a non-null pointer, so the first GetErrorInterface is seen to write null.
  IUnknown* held = Errors();
  EXPECT_EQ(older.GetErrorInterface(&held), S_OK);
  EXPECT_EQ(held, nullptr);
  // Must come before Start: the older Start has no parameter for an error object and takes the one
  // set here.
  EXPECT_EQ(older.SetErrorInterface(Errors()), S_OK);
  EXPECT_EQ(older.GetErrorInterface(&held), S_OK);
  EXPECT_EQ(held, static_cast<IUnknown*>(Errors()));
  // GetErrorInterface hands out a reference of the caller's own; without this release the error
  // object would outlive the test.
  held->Release();

  const ComPtr<FakeClientSource> source = NewSource(u"w0 w1.");
  const ComPtr<FakeClientSink> sink = NewSink();
  sink->answer = E_ACCESSDENIED;
  const ComPtr<SignallingProgress> progress = MakeComObject<SignallingProgress>();
  ASSERT_EQ(older.Start(engine_.preferences.Get(), source->AsUnknown(), sink->AsUnknown(),
                        static_cast<ISimpleTranslationProgress*>(progress.Get())),
            S_OK);
  progress->done.Wait();
  translation.Reset();

  ASSERT_EQ(engine_.errors->reports.size(), 1u);
  // The sink's own answer comes back in the report, which shows that it travelled from the worker
  // to the object given to SetErrorInterface.
  EXPECT_EQ(ReportedResult(*engine_.errors->reports[0]), E_ACCESSDENIED);
}

TEST_F(BackgroundTranslationTest, ReleasingTheObjectWaitsForEveryJobItStarted) {
  // Two jobs, the first no longer the object's current one, each with an error object of its
  // own and no progress object: nothing tells the test that the jobs are done but the release
  // itself. The release may find either job still running and cancel it, or find it ended;
  // either way it returns only once both workers have let go of every client object.
  struct Job {
    ComPtr<FakeClientSource> source;
    ComPtr<FakeClientSink> sink = NewSink();
    ComPtr<RecordingTranslationError> errors = MakeComObject<RecordingTranslationError>();
  };
  // Declared before the translation, so that the client objects are still there while its release
  // waits for the workers.
  Job jobs[] = {{NewSource(u"w0.")}, {NewSource(u"w1.")}};
  ComPtr<BackgroundTranslation> translation = BackgroundTranslation::Create();
  for (Job& job : jobs) {
    IBackgroundTranslation2& start = *translation.Get();
    // The second round starts a job without waiting for the first; the object must keep track of
    // both to wait for them later.
    ASSERT_EQ(start.Start(engine_.preferences.Get(),
                          static_cast<ITranslationSource*>(job.source.Get()),
                          static_cast<ITranslationSink*>(job.sink.Get()), nullptr,
                          static_cast<ITranslationError*>(job.errors.Get()), nullptr),
              S_OK);
  }
  translation.Reset();

  const std::u16string whole[] = {u"w0.", u"w1."};
  for (std::size_t i = 0; i < 2; ++i) {
    const Job& job = jobs[i];
    EXPECT_EQ(job.source->References(), 1u) << "job " << i;
    EXPECT_EQ(job.sink->References(), 1u) << "job " << i;
    // Exactly two outcomes are accepted: one report, with code 7, or no report and the whole text,
    // such as "w0." for job 0. A shortened text without a report fails the test.
    const bool cancelled =
        job.errors->reports.size() == 1 && job.errors->reports[0]->code == kCancelledCode;
    const bool ended = job.errors->reports.empty() && Joined(job.sink->plainTexts) == whole[i];
    EXPECT_TRUE(cancelled || ended) << "job " << i << ": ran to its end or reported its cancel";
  }
}

// A job that waits on one of its client's objects (a source that does not answer a read in the
// middle of a pull, a sink that does not take a sentence, a progress object that does not take
// a note) holds up no other job: the other runs to its end meanwhile, and the waiting one ends
// when its client answers.
TEST_F(BackgroundTranslationTest, AJobWaitingOnItsClientHoldsUpNoOtherJob) {
  enum class Held { SourceRead, SinkWrite, ProgressNote };
  const struct {
    const char* what;
    Held held;
  } cases[] = {
      {"a source", Held::SourceRead},
      {"a sink", Held::SinkWrite},
      {"a progress object", Held::ProgressNote},
  };
  constexpr int kNoHold = CallHold::kNoHold;
  for (const auto& c : cases) {
    // The chain asks for the second chunk while it looks for the end of the first sentence.
    const ComPtr<HoldingSource> heldSource = MakeComObject<HoldingSource>(
        std::vector<std::u16string>{u"w0 w1.", u" w2."}, c.held == Held::SourceRead ? 1 : kNoHold);
    // Write 0 is the first sentence, so the job stops with its first output in hand.
    const ComPtr<HoldingSink> heldSink =
        MakeComObject<HoldingSink>(c.held == Held::SinkWrite ? 0 : kNoHold);
    const ComPtr<SignallingProgress> heldProgress =
        MakeComObject<SignallingProgress>(c.held == Held::ProgressNote ? 0 : kNoHold);
    // Refers to the one hold that was given a number; the other two have kNoHold, which is -1 and
    // matches no call, as calls count up from 0.
    CallHold& hold = c.held == Held::SourceRead  ? heldSource->hold
                     : c.held == Held::SinkWrite ? heldSink->hold
                                                 : heldProgress->hold;
    ComPtr<BackgroundTranslation> waiting = BackgroundTranslation::Create();
    ASSERT_EQ(Start(*waiting.Get(), static_cast<ITranslationSource*>(heldSource.Get()),
                    static_cast<ITranslationSink*>(heldSink.Get()), heldProgress.Get()),
              S_OK);
    // However the test ends, the client answers before the job's object is released.
    const struct Answer {
      CallHold& hold;
      // `go` is also set further down on the normal path. The event is manual-reset and stays set,
      // so setting it twice does no harm.
      ~Answer() { hold.go.Set(); }
    } answer{hold};
    ASSERT_TRUE(hold.reached.WaitFor(kPatienceMs)) << c.what;

    const ComPtr<FakeClientSource> source = NewSource(u"w3 w4.");
    const ComPtr<FakeClientSink> sink = NewSink();
    const ComPtr<SignallingProgress> progress = MakeComObject<SignallingProgress>();
    ComPtr<BackgroundTranslation> other = BackgroundTranslation::Create();
    EXPECT_EQ(Start(*other.Get(), source->AsUnknown(), sink->AsUnknown(), progress.Get()), S_OK);
    // The result is kept and checked later: `running` has to be read while the first job is still
    // held, and `go` set before any check reports.
    const bool otherEnded = progress->done.WaitFor(kPatienceMs);
    int32_t running = 0;
    EXPECT_EQ(waiting->get_Running(&running), S_OK);
    hold.go.Set();
    EXPECT_TRUE(otherEnded) << c.what << " held up another job";
    EXPECT_EQ(running, 1) << c.what << ": the job waited for its client meanwhile";
    // Waits for the other worker, after which its sink can be read without a lock.
    other.Reset();
    EXPECT_EQ(Joined(sink->plainTexts), u"w3 w4.") << c.what;

    heldProgress->done.Wait();
    waiting.Reset();
    // The held job loses nothing by its wait: both sentences arrive once the client has answered.
    EXPECT_TRUE(heldSink->Text().ends_with(u"w1. w2.")) << c.what;
    EXPECT_TRUE(engine_.errors->reports.empty()) << c.what;
  }
}

// Outside an apartment nothing can be handed to the worker: Start fails with the marshalling
// result, and the thread it made never runs.
TEST(BackgroundTranslation, AStartThatCannotHandOverItsObjectsLeavesNothingBehind) {
  const auto source = ComPtr<FakeClientSource>::Adopt(
      new FakeClientSource(FakeClientSource::Answers::Characters, {}));
  const auto sink = ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
  IDispatch* given = static_cast<ITranslationSource*>(source.Get());
  const ComPtr<BackgroundTranslation> translation = BackgroundTranslation::Create();
  IBackgroundTranslation2& start = *translation.Get();
  // The source is passed as the preferences too: it has to be non-null to get past the argument
  // check, and the start fails before the job could use it.
  EXPECT_EQ(start.Start(given, given, static_cast<ITranslationSink*>(sink.Get()), nullptr,
                        nullptr, nullptr),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(source->References(), 1u);
  EXPECT_EQ(sink->References(), 1u);
  int32_t value = 7;
  translation->get_Running(&value);
  EXPECT_EQ(value, 0);
  // No read was made, so the worker never got to run the job.
  EXPECT_EQ(source->reads, 0);
}

// The Spanish of a job over the core lexicon, with the progress notes of its sentence ends.
TEST(BackgroundTranslation, TranslatesIntoSpanishWithProgressNotes) {
  if (!CoreLexiconEngine::Available()) GTEST_SKIP() << "the build has no core lexicon";
  // Comes before the lexicon and the translation, so that the thread leaves the apartment after
  // both are gone.
  const TestApartment apartment;
  CoreLexiconEngine lexicon;
  const std::u16string text = u"The house is big. The red car is new.";
  // The text comes in one chunk, so the two notes below follow the sentences and not the reads.
  const ComPtr<HoldingSource> source =
      MakeComObject<HoldingSource>(std::vector<std::u16string>{text}, HoldingSource::kNoHold);
  const ComPtr<FakeClientSink> sink = ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
  const ComPtr<SignallingProgress> progress = MakeComObject<SignallingProgress>();
  ComPtr<BackgroundTranslation> translation = BackgroundTranslation::Create();
  IBackgroundTranslation2& start = *translation.Get();
  ASSERT_EQ(start.Start(lexicon.engine.preferences.Get(),
                        static_cast<ITranslationSource*>(source.Get()),
                        static_cast<ITranslationSink*>(sink.Get()), progress.Get(),
                        static_cast<ITranslationError*>(lexicon.engine.errors.Get()), nullptr),
            S_OK);
  progress->done.Wait();
  translation.Reset();

  EXPECT_EQ(Joined(sink->plainTexts), u"La casa es grande. El coche rojo es nuevo.");
  const std::vector<int32_t> notes = progress->Notes();
  ASSERT_EQ(notes.size(), 2u) << "a note at each sentence end";
  EXPECT_LT(notes[0], notes[1]);
  // Notes count characters of the source from its start: the last one is 37, the length of the
  // English text, whatever the length of the Spanish.
  EXPECT_EQ(notes[1], static_cast<int32_t>(text.size()));
  EXPECT_TRUE(lexicon.engine.errors->reports.empty());
}

}  // namespace
