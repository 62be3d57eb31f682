// Reports to a client's error sink: the composed message, the copied arguments, the thread's
// error information, and the sinks that get nothing.
#include "server/ErrorSeverity.h"
#include "server/ITranslationErrorHelper.h"

#include "platform/ComPtr.h"
#include "platform/ErrorInfo.h"

#include "support/CountedObject.h"
#include "support/FakeValidationErrorDetails.h"
#include "support/RecordingTranslationError.h"
#include "support/ThreadErrorDescription.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// Drives ITranslationErrorHelper against a recording sink and checks both what the sink received
// and what was left as the thread's error information. Each test builds arguments, often around a
// fake details object, calls ReportError and reads the recorded reports back. The order inside a
// report is what the failure tests pin down: the message is composed first, then the sink is
// called, and error information is set only once the sink has accepted. Error information belongs
// to the thread and would outlast a test, so the fixture clears it on both sides.
class ReportErrorTest : public ::testing::Test {
 protected:
  void SetUp() override { SetErrorInfo(0, nullptr); }
  void TearDown() override { SetErrorInfo(0, nullptr); }

  // arg1 holding the details object.
  VARIANT DetailsArgument() {
    // The variant borrows the fixture's object without adding a reference, so it must not be
    // cleared and leaves the object's count as it was.
    VARIANT argument;
    argument.vt = VT_DISPATCH;
    argument.pdispVal = static_cast<IUDValidationErrorDetails*>(details.Get());
    return argument;
  }

  // The summary of the only report.
  std::u16string ReportedSummary() {
    EXPECT_EQ(sink->reports.size(), 1u);
    if (sink->reports.empty() || !sink->reports.back()->summary) return u"<none>";
    return *sink->reports.back()->summary;
  }

  ComPtr<RecordingTranslationError> sink = MakeComObject<RecordingTranslationError>();
  ComPtr<FakeValidationErrorDetails> details = MakeComObject<FakeValidationErrorDetails>();
};

}  // namespace

TEST_F(ReportErrorTest, ComposesTheEntryCheckMessages) {
  struct Case {
    int32_t code;
    int32_t fieldCode;
    std::u16string inflection;
    std::u16string miscData;
    std::u16string summary;
  };
  // Rows differ in how much of the details they use. Code 119 joins the field name and the
  // inflection clause, 121 joins the field name and the misc data, and 129 places the misc data in
  // quotes. Codes 125, 152 and 101 must ignore details that are filled in, and field code 99 has
  // no name and adds nothing.
  const Case cases[] = {
      {112, 1, u"", u"", u"Value for field out of range. Gross POS. "},
      {121, 9, u"", u"vehicl", u"One or more semantic strings in this slot is invalid. Semanticsvehicl"},
      {119, 1, u"P", u"", u"Inflection not valid for this part of speech. Gross POS. Inflection = 'P'. "},
      {125, 1, u"P", u"x", u"Gender must be specified for this POS."},
      {152, 1, u"P", u"x", u"Entry already exists within the dictionary."},
      {101, 1, u"P", u"x", u"This adjective type requires a preposition"},
      {129, 10, u"P", u"ar", u"The end of Translation must be 'ar'"},
      {105, 99, u"", u"", u"Invalid characters in field. "},
      {151, 12, u"", u"",
       u"This part of speech requires a postposition that was not specified. A valid postposition "
       u"has been set."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The recorder keeps earlier reports, and ReportedSummary expects exactly one.
    sink->reports.clear();
    details->fieldCode = c.fieldCode;
    details->whichInflection = c.inflection;
    details->miscData = c.miscData;
    const VARIANT arg1 = DetailsArgument();
    ITranslationErrorHelper(static_cast<ITranslationError*>(sink.Get()))
        .ReportError(ErrorSeverity::Error, c.code, &arg1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(ReportedSummary(), c.summary);
    EXPECT_EQ(ThreadErrorDescription(), c.summary);
  }
}

// At 256 characters the whole inflection clause disappears instead of being shortened; 255 is
// still shown in full.
TEST_F(ReportErrorTest, InflectionNamesOf256CharactersAreLeftOut) {
  details->fieldCode = 8;
  const VARIANT arg1 = DetailsArgument();
  ITranslationErrorHelper helper(static_cast<ITranslationError*>(sink.Get()));
  details->whichInflection = std::u16string(255, u'i');
  helper.ReportError(ErrorSeverity::Error, 119, &arg1, nullptr, nullptr, nullptr, nullptr);
  details->whichInflection = std::u16string(256, u'i');
  helper.ReportError(ErrorSeverity::Error, 119, &arg1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(sink->reports.size(), 2u);
  EXPECT_EQ(*sink->reports[0]->summary,
            u"Inflection not valid for this part of speech. InflectionsInflection = '" +
                std::u16string(255, u'i') + u"'. ");
  EXPECT_EQ(*sink->reports[1]->summary,
            u"Inflection not valid for this part of speech. Inflections");
}

TEST_F(ReportErrorTest, SendsCopiesOfTheArguments) {
  ScopedBstr text(u"file.qbues");
  VARIANT arg2;
  arg2.vt = VT_BSTR;
  arg2.bstrVal = text.Get();
  const VARIANT arg1 = DetailsArgument();
  ITranslationErrorHelper(static_cast<ITranslationError*>(sink.Get()))
      .ReportError(ErrorSeverity::Warning, 140, &arg1, &arg2, nullptr, nullptr, nullptr);
  ASSERT_EQ(sink->reports.size(), 1u);
  // Refers into the first recorded report, so it may not be used after the list is cleared below.
  const RecordingTranslationError::Report& report = *sink->reports[0];
  EXPECT_EQ(report.severity, ErrorSeverity::Warning);
  EXPECT_EQ(report.code, 140);
  EXPECT_EQ(report.arguments[0]->vt, VT_DISPATCH);
  // Copying an object argument keeps the same pointer, whereas the string argument checked below
  // gets new storage.
  EXPECT_EQ(report.arguments[0]->pdispVal, arg1.pdispVal);
  EXPECT_EQ(report.arguments[1]->vt, VT_BSTR);
  EXPECT_NE(report.arguments[1]->bstrVal, text.Get());  // the sink saw the helper's own copy
  // Arguments passed as null pointers reach the sink as empty variants.
  EXPECT_EQ(report.arguments[2]->vt, VT_EMPTY);
  EXPECT_EQ(report.arguments[3]->vt, VT_EMPTY);
  // The fallback text, the object's argument text being empty.
  EXPECT_EQ(*report.summary, u"Unknown error message (#140,,file.qbues,,)- []");
  // Drops the references held by the recorded arguments, so that the count below shows only what
  // the helper might have kept.
  sink->reports.clear();
  // The helper's copies are gone: the test and the sink hold the only references.
  EXPECT_EQ(details->AddRef(), 2u);
  details->Release();
}

TEST_F(ReportErrorTest, GivenSummaryIsSentAsItIs) {
  VARIANT code;
  code.vt = VT_I4;
  code.lVal = 9;
  // Code 33 with the number 9 would compose a text about a code page; a given summary replaces it
  // for the sink and for the error information.
  ITranslationErrorHelper(static_cast<ITranslationError*>(sink.Get()))
      .ReportError(ErrorSeverity::FatalError, 33, &code, nullptr, nullptr, nullptr, u"said so");
  EXPECT_EQ(ReportedSummary(), u"said so");
  EXPECT_EQ(ThreadErrorDescription(), u"said so");
}

TEST_F(ReportErrorTest, FailingSinkThrowsItsResultAndSetsNoErrorInfo) {
  sink->answer = E_ACCESSDENIED;
  ITranslationErrorHelper helper(static_cast<ITranslationError*>(sink.Get()));
  // The helper throws the sink's result as a plain int32_t, so that is the type to catch. FAIL is
  // reached only if nothing was thrown.
  try {
    helper.ReportError(ErrorSeverity::Error, 9999, nullptr, nullptr, nullptr, nullptr, nullptr);
    FAIL() << "no throw";
  } catch (int32_t thrown) {
    EXPECT_EQ(thrown, E_ACCESSDENIED);
  }
  // The sink did record the report before refusing it; only the error information was skipped.
  EXPECT_EQ(ReportedSummary(), u"Unknown translation engine error.");
  EXPECT_EQ(ThreadErrorDescription(), u"<none>");
}

TEST_F(ReportErrorTest, UnreadableDetailsStopTheReport) {
  // Makes one getter of the details fail, which breaks the composing of the message for code 112.
  details->failures["get_MiscData"] = E_OUTOFMEMORY;
  const VARIANT arg1 = DetailsArgument();
  ITranslationErrorHelper helper(static_cast<ITranslationError*>(sink.Get()));
  EXPECT_THROW(
      helper.ReportError(ErrorSeverity::Error, 112, &arg1, nullptr, nullptr, nullptr, nullptr),
      int32_t);
  // The failure comes before the sink is called, so no partial report arrives.
  EXPECT_TRUE(sink->reports.empty());
}

TEST_F(ReportErrorTest, SinksWithoutTheInterfaceGetNothing) {
  ITranslationErrorHelper none(nullptr);
  EXPECT_TRUE(none.Empty());
  // With no sink the call returns quietly: it neither throws nor sets error information.
  none.ReportError(ErrorSeverity::Error, 112, nullptr, nullptr, nullptr, nullptr, nullptr);
  auto* plain = new CountedObject();
  {
    // The inner scope destroys the helper before the count is read, so a reference it had kept
    // would show up below.
    ITranslationErrorHelper helper(plain);
    EXPECT_TRUE(helper.Empty());
    helper.ReportError(ErrorSeverity::Error, 112, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  // The one remaining reference is the creator's, which the next line releases.
  EXPECT_EQ(plain->References(), 1u);
  plain->Release();
  EXPECT_EQ(ThreadErrorDescription(), u"<none>");

  // A helper built from another interface of the sink finds it.
  IDispatch* dispatch = static_cast<ITranslationError*>(sink.Get());
  ITranslationErrorHelper found(dispatch);
  ITranslationErrorHelper copy = found;
  EXPECT_EQ(copy.Get(), found.Get());
  EXPECT_FALSE(copy.Empty());
}

namespace {

// A helper that neither composes messages nor sets error information.
class QuietHelper final : public ITranslationErrorHelper {
 public:
  using ITranslationErrorHelper::ITranslationErrorHelper;
  // ReportError asks this before composing; false makes the sink receive a null summary, not an
  // empty one.
  bool WantsMessageText() override { return false; }
  // Asked separately from the message text, so a derived helper can turn off either one alone.
  bool WantsErrorInfo() override { return false; }
};

}  // namespace

TEST_F(ReportErrorTest, DerivedHelperDecidesMessageAndErrorInfo) {
  // Code 152 has a fixed text that needs no arguments, so the missing summary can come only from
  // the override.
  QuietHelper(static_cast<ITranslationError*>(sink.Get()))
      .ReportError(ErrorSeverity::Error, 152, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(ReportedSummary(), u"<none>");  // a null summary
  EXPECT_EQ(ThreadErrorDescription(), u"<none>");
}
