// Every exception class through the report ladder and then the result ladder: one report to the
// client's error object and the HRESULT of the method.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/files/FileException.h"
#include "core/pipeline/UserCanceledException.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/ErrorInfo.h"
#include "server/DictionarySetExceptions.h"
#include "server/EngineHResults.h"
#include "server/ErrorSeverity.h"
#include "server/engine/ReportLadder.h"
#include "server/engine/ResultLadder.h"
#include "support/RecordingTranslationError.h"
#include "support/ThreadErrorDescription.h"
#include "userdict/MultiStreamFile.h"

using namespace platform;

namespace {

// The first argument a report carries.
struct Argument {
  // Tells which of the two fields below is compared; with VT_EMPTY neither is looked at.
  VARTYPE type = VT_EMPTY;
  HRESULT result = S_OK;  // for VT_ERROR
  std::u16string_view text;  // for VT_BSTR
};

// One row of the table that most tests walk through: a function that throws, the report expected
// at the error object, and the HRESULT expected from the method.
struct Case {
  const char* name;
  // Called several times in the course of the tests, so it has to throw anew on each call and keep
  // no state.
  std::function<void()> fail;
  int32_t severity;
  int32_t code;
  Argument arg1;
  std::u16string message;
  // Holds for the Standard ladder only; the other two variants replace it with one fixed value
  // each.
  HRESULT result;
};

// A thrown HRESULT is the row whose result comes from the thrown value itself: 0x80030002 is both
// the report's argument and the method's result. The other rows get a result fixed by their class,
// mostly E_FAIL.
const Case kCases[] = {
    {"cancel",
     [] { throw UserCanceledException(); },
     ErrorSeverity::Warning,
     7,
     {},
     u"Translation canceled (by user).",
     E_ABORT},
    {"thrown HRESULT",
     [] { throw static_cast<int32_t>(MakeHResult(0x80030002u)); },
     ErrorSeverity::Error,
     13,
     {VT_ERROR, MakeHResult(0x80030002u), {}},
     u"Unknown error message (HRESULT = STG_E_FILENOTFOUND).",
     MakeHResult(0x80030002u)},
    {"corrupt dictionary",
     [] {
       // The text given to the constructor appears in neither the expected argument nor the
       // expected message.
       CorruptDictionary corrupt("header checksum");
       throw corrupt;
     },
     ErrorSeverity::Error,
     6,
     {VT_BSTR, S_OK, u""},
     u"The dictionary '' is in an unrecognized format (wrong type?).",
     E_FAIL},
    {"container not found",
     [] { throw MultiStreamFile::FileNotFoundException("/datos/mío.qbues"); },
     ErrorSeverity::Error,
     1,
     {VT_BSTR, S_OK, u"/datos/mío.qbues"},
     u"Cannot find the dictionary '/datos/mío.qbues'",
     E_FAIL},
    {"file exception",
     [] { throw FileAccessDenied("/datos/Sys.sdes"); },
     ErrorSeverity::Error,
     2,
     {VT_BSTR, S_OK, u"/datos/Sys.sdes"},
     u"Cannot open the dictionary '/datos/Sys.sdes'",
     E_FAIL},
    {"no system dictionary",
     [] { throw NoSystemDictionarySpecified(); },
     ErrorSeverity::Error,
     11,
     {},
     u"No System Dictionary specified.",
     E_FAIL},
    {"two system dictionaries",
     [] { throw TooManySystemDictionariesSpecified(); },
     ErrorSeverity::Error,
     12,
     {},
     u"More than one System Dictionary specified.",
     E_FAIL},
    {"duplicate technical dictionary",
     [] { throw MoreThanOneTDWithSameIDSpecified(); },
     ErrorSeverity::Error,
     18,
     {},
     u"More than one Technical Dictionary for a particular field specified (duplicate ID).",
     E_FAIL},
    {"no learning directory",
     [] { throw UseLearningButNoLearningDirectorySpecified(); },
     ErrorSeverity::Error,
     17,
     {},
     u"The defined Learning directory doesn't exist, or isn't accessible.",
     E_FAIL},
    {"relative learning directory",
     [] { throw LearningDirectoryNotFullPath("learn/../x"); },
     ErrorSeverity::Error,
     26,
     {VT_BSTR, S_OK, u"learn/../x"},
     u"The Learning Directory 'learn/../x' must be a full path name.",
     E_FAIL},
    {"out of memory",
     [] { throw std::bad_alloc(); },
     ErrorSeverity::Error,
     15,
     {},
     u"Out of memory (or some similar non-specific error).",
     E_OUTOFMEMORY},
    {"anything else",
     [] { throw std::runtime_error("boom"); },
     ErrorSeverity::Error,
     9999,
     {},
     u"Unknown translation engine error.",
     E_FAIL},
};

class LaddersTest : public ::testing::Test {
 protected:
  void SetUp() override { SetErrorInfo(0, nullptr); }
  void TearDown() override { SetErrorInfo(0, nullptr); }

  // A COM method: the result ladder around the report ladder around the body.
  HRESULT Method(IUnknown* errorObject, const std::function<void()>& body,
                 ResultLadder ladder = ResultLadder::Standard) {
    // The nesting matters: the inner ladder sees the exception first, reports it and passes it on,
    // and the outer one turns it into an HRESULT. The other way round, nothing would be left to
    // report.
    return RunForResult([&] { RunReported(errorObject, body); }, ladder);
  }

  IUnknown* ErrorObject() { return static_cast<ITranslationError*>(sink.Get()); }

  ComPtr<RecordingTranslationError> sink = MakeComObject<RecordingTranslationError>();
};

}  // namespace

TEST_F(LaddersTest, EachExceptionClassGivesOneReportAndItsResult) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // All rows share one sink, so it is emptied each time and the count below speaks for a single
    // call.
    sink->reports.clear();
    EXPECT_EQ(Method(ErrorObject(), c.fail), c.result);
    ASSERT_EQ(sink->reports.size(), 1u);
    const RecordingTranslationError::Report& report = *sink->reports[0];
    EXPECT_EQ(report.severity, c.severity);
    EXPECT_EQ(report.code, c.code);
    EXPECT_EQ(report.arguments[0]->vt, c.arg1.type);
    // The argument is a VARIANT, so only the union member that its type names may be read.
    if (c.arg1.type == VT_ERROR) {
      EXPECT_EQ(report.arguments[0]->scode, c.arg1.result);
    } else if (c.arg1.type == VT_BSTR) {
      EXPECT_EQ(BstrToString(report.arguments[0]->bstrVal), c.arg1.text);
    }
    // A report has four arguments; only the first is ever filled, and the other three have to stay
    // empty.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(report.arguments[i]->vt, VT_EMPTY);
    EXPECT_EQ(report.summary, c.message);
    // The same message goes to two places: the client's error object and the thread's error info.
    EXPECT_EQ(ThreadErrorDescription(), c.message);
  }
}

// Validate turns even a cancellation or an exhausted memory into E_FAIL. CachedPreferences answers
// with the code that tells an outer caller not to report the failure a second time.
TEST_F(LaddersTest, VariantsMapEveryClassToOneResult) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    sink->reports.clear();
    EXPECT_EQ(Method(ErrorObject(), c.fail, ResultLadder::Validate), E_FAIL);
    EXPECT_EQ(Method(ErrorObject(), c.fail, ResultLadder::CachedPreferences),
              E_ERROR_ALREADY_REPORTED);
    ASSERT_EQ(sink->reports.size(), 2u);  // the report ladder is the same for both
    EXPECT_EQ(sink->reports[0]->code, c.code);
    EXPECT_EQ(sink->reports[1]->code, c.code);
  }
}

// The marker code suppresses the report and the thread description. The Standard ladder then
// replaces it with E_FAIL, while CachedPreferences hands it on so that the next ladder can
// recognise it.
TEST_F(LaddersTest, AlreadyReportedFailuresAreNotReportedAgain) {
  const auto alreadyReported = [] { throw static_cast<int32_t>(E_ERROR_ALREADY_REPORTED); };
  EXPECT_EQ(Method(ErrorObject(), alreadyReported), E_FAIL);
  EXPECT_EQ(Method(ErrorObject(), alreadyReported, ResultLadder::CachedPreferences),
            E_ERROR_ALREADY_REPORTED);
  EXPECT_TRUE(sink->reports.empty());
  EXPECT_EQ(ThreadErrorDescription(), u"<none>");
}

TEST_F(LaddersTest, AFailingSinkLeavesTheResultUnchanged) {
  // The sink now answers each report with a failure. The reports are deliberately not cleared in
  // the loop, so their number has to equal the number of rows at the end.
  sink->answer = E_ACCESSDENIED;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Method(ErrorObject(), c.fail), c.result);
  }
  EXPECT_EQ(sink->reports.size(), std::size(kCases));  // each was still tried once
  // A report that the sink refused leaves no description on the thread either.
  EXPECT_EQ(ThreadErrorDescription(), u"<none>");
}

TEST_F(LaddersTest, WithoutAnErrorObjectOnlyTheResult) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // With a null error object the report is skipped, but the result has to be the same as with
    // one.
    EXPECT_EQ(Method(nullptr, c.fail), c.result);
  }
  EXPECT_EQ(ThreadErrorDescription(), u"<none>");
}

// S_OK and S_FALSE are success codes. Handed on unchanged, they would make a method that threw
// look as if it had succeeded.
TEST_F(LaddersTest, ThrownValuesThatAreNotFailuresStillFail) {
  EXPECT_EQ(Method(nullptr, [] { throw static_cast<int32_t>(S_OK); }), E_FAIL);
  EXPECT_EQ(Method(nullptr, [] { throw static_cast<int32_t>(S_FALSE); }), E_FAIL);
}

TEST_F(LaddersTest, BodiesThatEndNormally) {
  // A body without a return value counts as S_OK, while a returned HRESULT, even S_FALSE, is kept
  // as it is.
  EXPECT_EQ(RunForResult([] {}), S_OK);
  EXPECT_EQ(RunForResult([] { return S_FALSE; }), S_FALSE);
  // The report ladder gives back the body's own value of whatever type; it is not turned into an
  // HRESULT.
  EXPECT_EQ(RunReported(ErrorObject(), [] { return 5; }), 5);
  EXPECT_TRUE(sink->reports.empty());

  // The report ladder alone passes the exception on unchanged.
  try {
    // Catching the exact class and reading its file name shows that the original exception came
    // through, not a more general replacement.
    RunReported(ErrorObject(), [] { throw MultiStreamFile::FileNotFoundException("/x.qbues"); });
    FAIL() << "no throw";
  } catch (const MultiStreamFile::FileNotFoundException& e) {
    EXPECT_STREQ(e.FileName(), "/x.qbues");
  }
  ASSERT_EQ(sink->reports.size(), 1u);
  EXPECT_EQ(sink->reports[0]->code, 1);
}
