// Sentence ends in a client's text through the engine's requests: plain and HTML text, line ends
// counted in the client's form, the timed search over a fake clock, and the argument and failure
// paths with what they report.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "RequestFakes.h"
#include "support/RecordingTranslationError.h"

#include "platform/ComObject.h"
#include "platform/ErrorInfo.h"
#include "platform/HResult.h"
#include "platform/SafeArray.h"
#include "platform/Variant.h"
#include "server/CheckCodePage.h"
#include "server/TranslationCoreLock.h"
#include "server/translation/requests/SentenceEndRequests.h"

using namespace platform;
using namespace SentenceEndRequests;

namespace {

class SentenceEndRequestsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetCodePageProbe(nullptr);
    SetErrorInfo(0, nullptr);
  }

  // FindNextEnd over the chunks; the end, or ~0u when the request failed.
  uint32_t End(const std::vector<std::u16string>& chunks, uint32_t startFrom) {
    const auto source = MakeSource(chunks);
    uint32_t end = ~0u;
    const HRESULT result = FindNextEnd(engine, source->AsDispatch(), startFrom, Errors(), &end);
    EXPECT_EQ(result, S_OK);
    return result == S_OK ? end : ~0u;
  }

  // Every end from startFrom by repeated FindNextEnd, up to the end of the text.
  std::vector<uint32_t> EndsOneByOne(const std::vector<std::u16string>& chunks,
                                     uint32_t startFrom) {
    std::vector<uint32_t> ends;
    uint32_t from = startFrom;
    for (int guard = 0; guard < 100; ++guard) {
      const uint32_t end = End(chunks, from);
      if (end == from || end == ~0u) return ends;
      ends.push_back(end);
      from = end;
    }
    ADD_FAILURE() << "the ends did not stop";
    return ends;
  }

  // FindNextEndsTimed over the chunks with the test's clock.
  std::vector<uint32_t> Timed(const std::vector<std::u16string>& chunks, uint32_t startFrom,
                              uint32_t millisec) {
    const auto source = MakeSource(chunks);
    ScopedVariant result;
    EXPECT_EQ(FindNextEndsTimed(engine, source->AsDispatch(), startFrom, Errors(), millisec,
                                result.Get(), &TestClock),
              S_OK);
    std::vector<uint32_t> ends;
    EXPECT_EQ(result->vt, VT_ARRAY | VT_UI4);
    if (result->vt != (VT_ARRAY | VT_UI4)) return ends;
    EXPECT_EQ(SafeArrayGetDim(result->parray), 1u);
    int32_t lower = -1;
    int32_t upper = -2;
    SafeArrayGetLBound(result->parray, 1, &lower);
    SafeArrayGetUBound(result->parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    for (int32_t i = lower; i <= upper; ++i) {
      uint32_t end = 0;
      SafeArrayGetElement(result->parray, &i, VT_UI4, &end);
      ends.push_back(end);
    }
    return ends;
  }

  IDispatch* Errors() { return static_cast<ITranslationError*>(errors.Get()); }

  // Moves on by the test's step each time it is read.
  static uint32_t TestClock() {
    clockNow += clockStep;
    return clockNow;
  }
  static inline uint32_t clockNow = 0;
  static inline uint32_t clockStep = 0;

  FakeEngine engine;
  ComPtr<RecordingTranslationError> errors = MakeComObject<RecordingTranslationError>();
};

TEST_F(SentenceEndRequestsTest, PlainTextEndsFollowOneAnother) {
  const std::vector<std::u16string> text = {u"The cat sat on the mat. ", u"The dog slept."};
  EXPECT_EQ(End(text, 0), 23u);
  EXPECT_EQ(End(text, 23), 38u);
  EXPECT_EQ(End(text, 38), 38u) << "at the end of the text";
  EXPECT_EQ(End(text, 100), 100u) << "beyond the end";
  EXPECT_EQ(End({}, 0), 0u) << "an empty source";
  EXPECT_TRUE(errors->reports.empty());
  EXPECT_EQ(engine.ensures, 5);
}

TEST_F(SentenceEndRequestsTest, LineEndsCountAsTheClientWroteThem) {
  // The end counts the found sentence's line end as CR LF; the start skips it as one character,
  // so a start after a CR LF comes out one short (the timed search, which goes on from its
  // buffer, has no such shift).
  const std::vector<std::u16string> whole = {u"The cat sat\r\non the mat. The dog slept."};
  const std::vector<std::u16string> split = {u"The cat sat\r", u"\non the mat. The dog slept."};
  for (const auto& text : {whole, split}) {
    EXPECT_EQ(EndsOneByOne(text, 0), (std::vector<uint32_t>{24, 38}));
    EXPECT_EQ(Timed(text, 0, 1000), (std::vector<uint32_t>{24, 39}));
  }
}

TEST_F(SentenceEndRequestsTest, ANulEndsTheText) {
  EXPECT_EQ(EndsOneByOne({std::u16string(u"One cat sat. Two\0 dogs slept.", 29), u" More."}, 0),
            (std::vector<uint32_t>{12, 16}));
}

TEST_F(SentenceEndRequestsTest, HTMLTextEndsAtBreakingMarkup) {
  engine.Put(u"HTML", u"1");
  const std::vector<std::u16string> text = {u"<p>The cat sat</p><p>The ", u"dog &amp; bird slept.</p>"};
  // Markup between sentences forms pieces of its own; references are counted as written.
  const std::vector<uint32_t> ends = {3, 14, 18, 21, 46, 50};
  EXPECT_EQ(EndsOneByOne(text, 0), ends);
  EXPECT_EQ(Timed(text, 0, 1000), ends);
  EXPECT_EQ(Timed(text, 21, 1000), (std::vector<uint32_t>{46, 50}));
}

TEST_F(SentenceEndRequestsTest, TheSearchFollowsTheKindOfInput) {
  // Markup input has no paragraph rules: a short line does not end a sentence there. The end
  // counts both line ends as CR LF.
  const std::vector<std::u16string> text = {u"Title\n\nBody text here.\n"};
  EXPECT_EQ(End(text, 0), 5u) << "plain text";
  engine.Put(u"SGML", u"1");
  EXPECT_EQ(End(text, 0), 24u) << "SGML";
  engine.Put(u"SGML", u"0");
  engine.Put(u"HTML", u"1");
  EXPECT_EQ(End(text, 0), 24u) << "HTML";
}

TEST_F(SentenceEndRequestsTest, TheTimedSearchGoesOnWhileTheTimeLasts) {
  const std::vector<std::u16string> text = {u"One cat. Two cats. ", u"Three cats. Four cats."};
  const std::vector<uint32_t> all = {8, 18, 30, 41};
  EXPECT_EQ(EndsOneByOne(text, 0), all);
  struct Case {
    uint32_t step;
    uint32_t millisec;
    uint32_t startFrom;
    std::vector<uint32_t> ends;
  };
  const Case cases[] = {
      {0, 0, 0, all},             // a clock that has not moved
      {1, 0, 0, {8}},             // no time: the first sentence only
      {10, 25, 0, {8, 18, 30}},   // checked after each sentence
      {0, 0, 8, {18, 30, 41}},    // from a later start
      {1, 0, 18, {30}},
      {0, 0, 41, {}},             // at the end of the text
      {0, 0, 500, {}},            // beyond it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << " millisec " << c.millisec
                                      << " from " << c.startFrom);
    clockNow = 0xFFFFFFF0u;  // the count wraps during the search
    clockStep = c.step;
    EXPECT_EQ(Timed(text, c.startFrom, c.millisec), c.ends);
  }
  EXPECT_EQ(Timed({}, 0, 1000), std::vector<uint32_t>{}) << "an empty source";
}

TEST_F(SentenceEndRequestsTest, TheTimedSearchKeepsItsEndsOverALongText) {
  // Far more than the buffer keeps, in chunks that cut sentences.
  std::u16string text;
  std::vector<uint32_t> expected;
  for (int i = 0; i < 200; ++i) {
    text += u"The cat sat on the mat. ";
    expected.push_back(static_cast<uint32_t>(text.size() - 1));
  }
  // The blank after the last sentence is no sentence: it is stepped over as one.
  expected.push_back(static_cast<uint32_t>(text.size()));
  std::vector<std::u16string> chunks;
  for (size_t at = 0; at < text.size(); at += 1000) chunks.push_back(text.substr(at, 1000));
  clockStep = 0;
  const std::vector<uint32_t> ends = Timed(chunks, 0, 0);
  ASSERT_EQ(ends.size(), expected.size());
  for (size_t i = 0; i < ends.size(); ++i) ASSERT_EQ(ends[i], expected[i]) << "end " << i;
}

// The search runs under the core lock, but the client's source is read with the lock set aside:
// a client slow to answer holds up no job meanwhile.
TEST_F(SentenceEndRequestsTest, TheSearchReadsTheClientWithoutTheCoreLockAndReleasesIt) {
  const auto source = MakeSource({u"The cat sat. ", u"The dog slept."});
  int heldAtRead = 0;
  source->onRead = [&] {
    std::thread other([&] {
      if (TranslationCoreLock().TryEnter()) {
        TranslationCoreLock().Leave();
      } else {
        ++heldAtRead;
      }
    });
    other.join();
  };
  uint32_t end = 0;
  EXPECT_EQ(FindNextEnd(engine, source->AsDispatch(), 0, nullptr, &end), S_OK);
  EXPECT_EQ(end, 12u);
  EXPECT_GT(source->reads, 0);
  EXPECT_EQ(heldAtRead, 0);

  source->failAfter = source->reads;
  source->failure = E_ACCESSDENIED;
  EXPECT_EQ(FindNextEnd(engine, source->AsDispatch(), 0, Errors(), &end), E_ACCESSDENIED);
  std::thread other([] {
    EXPECT_TRUE(TranslationCoreLock().TryEnter());
    TranslationCoreLock().Leave();
  });
  other.join();
}

TEST_F(SentenceEndRequestsTest, NullArgumentsAreRefusedBeforeAnyWork) {
  const auto source = MakeSource({u"Text."});
  uint32_t end = 7;
  ScopedVariant ends;
  EXPECT_EQ(FindNextEnd(engine, nullptr, 0, Errors(), &end), E_INVALIDARG);
  EXPECT_EQ(FindNextEnd(engine, source->AsDispatch(), 0, Errors(), nullptr), E_INVALIDARG);
  EXPECT_EQ(FindNextEnd2(engine, nullptr, 0, Errors(), &end), E_INVALIDARG);
  EXPECT_EQ(FindNextEnd1(engine, nullptr, 0, &end), E_INVALIDARG);
  EXPECT_EQ(FindNextEndsTimed(engine, nullptr, 0, Errors(), 10, ends.Get()), E_INVALIDARG);
  EXPECT_EQ(FindNextEndsTimed(engine, source->AsDispatch(), 0, Errors(), 10, nullptr),
            E_INVALIDARG);
  EXPECT_EQ(end, 7u);
  EXPECT_EQ(ends->vt, VT_EMPTY);
  EXPECT_EQ(engine.ensures, 0);
  EXPECT_EQ(source->reads, 0);
  EXPECT_TRUE(errors->reports.empty());
}

TEST_F(SentenceEndRequestsTest, TheOlderFormsForwardToTheCurrentOne) {
  const auto source = MakeSource({u"The cat sat. The dog slept."});
  uint32_t end = 0;
  EXPECT_EQ(FindNextEnd2(engine, static_cast<IUnknown*>(source->AsDispatch()), 12,
                         static_cast<IUnknown*>(Errors()), &end),
            S_OK);
  EXPECT_EQ(end, 27u);
  const auto secondSource = MakeSource({u"The cat sat. The dog slept."});
  EXPECT_EQ(FindNextEnd1(engine, secondSource->AsDispatch(), 0, &end), S_OK);
  EXPECT_EQ(end, 12u);
}

TEST_F(SentenceEndRequestsTest, FailuresAreReportedAndEndInTheirResult) {
  struct Case {
    const char* what;
    bool isSource;
    HRESULT result;
  };
  const Case cases[] = {
      {"an object that is no source", false, E_FAIL},
      {"a failing read", true, E_ACCESSDENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors->reports.clear();
    auto source = [&] {
      auto made = MakeSource({u"The cat", u" sat."}, c.isSource);
      made->failAfter = 1;
      made->failure = E_ACCESSDENIED;
      return made;
    };
    uint32_t end = 7;
    EXPECT_EQ(FindNextEnd(engine, source()->AsDispatch(), 0, Errors(), &end), c.result);
    EXPECT_EQ(end, 7u);
    ScopedVariant ends;
    EXPECT_EQ(FindNextEndsTimed(engine, source()->AsDispatch(), 0, Errors(), 10, ends.Get(),
                                &TestClock),
              c.result);
    EXPECT_EQ(ends->vt, VT_EMPTY);
    ASSERT_EQ(errors->reports.size(), 2u);
    for (const auto& report : errors->reports) {
      EXPECT_EQ(report->severity, 3);
      EXPECT_EQ(report->code, 13);
      EXPECT_EQ(report->arguments[0]->vt, VT_ERROR);
      EXPECT_EQ(report->arguments[0]->scode, c.result);
    }
  }
}

bool Without1252(uint32_t codePage) { return codePage != 1252; }

TEST_F(SentenceEndRequestsTest, AMissingCodePageIsReportedOnceAndEndsTheRequest) {
  SetCodePageProbe(&Without1252);
  const auto source = MakeSource({u"Text."});
  uint32_t end = 7;
  EXPECT_EQ(FindNextEnd(engine, source->AsDispatch(), 0, Errors(), &end), E_FAIL);
  ScopedVariant ends;
  EXPECT_EQ(FindNextEndsTimed(engine, source->AsDispatch(), 0, Errors(), 10, ends.Get()), E_FAIL);
  ASSERT_EQ(errors->reports.size(), 2u);
  for (const auto& report : errors->reports) {
    EXPECT_EQ(report->severity, 4);
    EXPECT_EQ(report->code, 33);
  }
  EXPECT_EQ(end, 7u);
  EXPECT_EQ(source->reads, 0);
  EXPECT_EQ(engine.ensures, 0);
}

}  // namespace
