// Validation reports of user-dictionary entries: the details object, and what a client's error
// sink receives for each failed rule.
#include "userdict/UDValidationErrorReporting.h"

#include <gtest/gtest.h>

#include "RecordFixtures.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/ErrorInfo.h"
#include "support/FakeDispatchObject.h"
#include "support/RecordingTranslationError.h"
#include "userdict/COM_UDEntryGroup_EJ.h"
#include "userdict/MySimpleUDValidationErrorDetails.h"

using namespace platform;

namespace {

using namespace record_fixtures;

// A dispatch object whose references the tests count.
class CountedDispatch final : public FakeDispatchObject<CountedDispatch, IDispatch> {
public:
  // Answers for IUnknown and IDispatch alone. A request for ITranslationError therefore fails,
  // which the failing-sink test uses to pass an object that is no sink.
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
};

// What one report carried: the details read back from its first argument.
struct Seen {
  int32_t severity = 0;
  int32_t code = 0;
  // No test expects -7, so a report whose details could not be read fails the comparison instead
  // of passing as field 0.
  int32_t fieldCode = -7;
  std::u16string miscData;
  // Not owned: Read drops its reference before returning, so the pointer serves for comparing
  // addresses while the test keeps the object alive.
  IDispatch* entry = nullptr;
  std::u16string summary;
};

Seen Read(const RecordingTranslationError::Report& report) {
  Seen seen;
  seen.severity = report.severity;
  seen.code = report.code;
  // The marker keeps a report without a summary apart from one with an empty summary.
  seen.summary = report.summary.value_or(u"<none>");
  const VARIANT& argument = *report.arguments[0].Get();
  EXPECT_EQ(argument.vt, VT_DISPATCH);
  EXPECT_EQ(report.arguments[1]->vt, VT_EMPTY);
  ComPtr<IUDValidationErrorDetails> details;
  // EXPECT_EQ above records a mismatch but goes on, so the type is tested again before pdispVal is
  // read. On failure the defaults in Seen go back to the caller.
  if (argument.vt != VT_DISPATCH ||
      FAILED(QueryInterfaceInto(argument.pdispVal, IID_IUDValidationErrorDetails, details))) {
    return seen;
  }
  details->get_FieldCode(&seen.fieldCode);
  ScopedBstr misc;
  details->get_MiscData(misc.Receive());
  seen.miscData = BstrToString(misc.Get());
  ComPtr<IDispatch> entry;
  details->get_WhichEntry(entry.Receive());
  seen.entry = entry.Get();
  return seen;
}

class ValidationReportTest : public ::testing::Test {
protected:
  // Error information belongs to the thread and outlives a test. Clearing it on both sides means
  // that what a test finds there was set during that test.
  void SetUp() override { SetErrorInfo(0, nullptr); }
  void TearDown() override { SetErrorInfo(0, nullptr); }
  IDispatch* Sink() { return static_cast<ITranslationError*>(sink_.Get()); }

  ComPtr<RecordingTranslationError> sink_ = MakeComObject<RecordingTranslationError>();
};

TEST_F(ValidationReportTest, EachFailedRuleReachesTheSinkWithItsDetails) {
  UDEntryInOSS_EX record = Noun(u"cat", u"cats", u"gato");
  // The misspelt label is the one fault in this record, so exactly one report is expected. Its
  // text comes back in MiscData and again at the end of the summary, joined without a space.
  record.SemanticSlot[0] = u"vehicl";
  const ComPtr<COM_UDEntryGroup_EJ> badLabel = MakeComObject<COM_UDEntryGroup_EJ>(record);
  ComPtr<CountedDispatch> entry(new CountedDispatch);
  entry->Release();  // the ComPtr holds the only reference

  EXPECT_EQ(badLabel->Validate(Sink(), entry.Get()), S_FALSE);
  // ASSERT rather than EXPECT: the test must stop here if the list is empty, because the next line
  // indexes it.
  ASSERT_EQ(sink_->reports.size(), 1u);
  const Seen label = Read(*sink_->reports[0]);
  EXPECT_EQ(label.code, 121);
  EXPECT_EQ(label.severity, 3);
  EXPECT_EQ(label.fieldCode, 9);
  EXPECT_EQ(label.miscData, u"vehicl");
  EXPECT_EQ(label.entry, entry.Get());
  EXPECT_EQ(label.summary, u"One or more semantic strings in this slot is invalid. Semanticsvehicl");

  // Rule 1 through the callback: a part of speech out of range cannot be set on an entry group.
  UDEntryInOSS_EX noPos = Noun(u"cat", u"", u"gato");
  noPos.POS = 0;
  noPos.SourceInflection[0].clear();
  noPos.FieldsChanged(true);
  sink_->reports.clear();
  ErrorCallback callback(Sink(), nullptr);
  EXPECT_FALSE(noPos.Validate(&callback));
  // One or more, since a record this bare may break further rules; the checks below look at the
  // first report alone.
  ASSERT_GE(sink_->reports.size(), 1u);
  const Seen pos = Read(*sink_->reports[0]);
  EXPECT_EQ(pos.code, 112);
  EXPECT_EQ(pos.severity, 3);
  EXPECT_EQ(pos.fieldCode, 1);
  EXPECT_EQ(pos.miscData, u"");
  EXPECT_EQ(pos.summary, u"Value for field out of range. Gross POS. ");
  ComPtr<IErrorInfo> info;
  // GetErrorInfo answers S_FALSE when nothing is set, and SetUp cleared the slot, so S_OK shows
  // that reporting filled it.
  EXPECT_EQ(GetErrorInfo(0, info.Receive()), S_OK) << "the thread's error information is set";
}

// Calls ReportUDEntryError directly, without an entry group. Record code 40 is outside the table
// and gives 9999 with the generic text, and field 13 is outside 1 to 12 and gives field code 0.
TEST_F(ValidationReportTest, StoringFailuresAndUnknownCodes) {
  struct Case {
    uint32_t field, record;
    int32_t code, severity, fieldCode;
    std::u16string summary;
  } cases[] = {
      {0, 25, 152, 2, 0, u"Entry already exists within the dictionary."},
      {0, 26, 154, 3, 0, u"This part of speech is not allowed in user dictionaries."},
      {13, 40, 9999, 3, 0, u"Unknown translation engine error."},
  };
  for (const Case& c : cases) {
    // Without this, reports[0] would still be the report of the first case in later rounds.
    sink_->reports.clear();
    ReportUDEntryError(Sink(), nullptr, c.field, c.record, 0, nullptr);
    ASSERT_EQ(sink_->reports.size(), 1u) << c.record;
    const Seen seen = Read(*sink_->reports[0]);
    EXPECT_EQ(seen.code, c.code);
    EXPECT_EQ(seen.severity, c.severity);
    EXPECT_EQ(seen.fieldCode, c.fieldCode);
    EXPECT_EQ(seen.summary, c.summary);
  }
}

// The empty target text is the fault. The call without a sink adds no report and the next two add
// one each, giving 2; once the text is set, the count must stay at 2.
TEST_F(ValidationReportTest, ValidateReportsAgainUntilTheEntryIsValid) {
  const ComPtr<COM_UDEntryGroup_EJ> group =
      MakeComObject<COM_UDEntryGroup_EJ>(Noun(u"cat", u"cats", u""));
  EXPECT_EQ(group->Validate(nullptr, nullptr), S_FALSE) << "no sink: nothing reported";
  EXPECT_EQ(group->Validate(Sink(), nullptr), S_FALSE);
  EXPECT_EQ(group->Validate(Sink(), nullptr), S_FALSE);
  EXPECT_EQ(sink_->reports.size(), 2u);
  EXPECT_EQ(group->put_TextA(ScopedBstr(u"gato").Get()), S_OK);
  EXPECT_EQ(group->Validate(Sink(), nullptr), S_OK);
  EXPECT_EQ(group->Validate(Sink(), nullptr), S_OK);
  EXPECT_EQ(sink_->reports.size(), 2u);
}

// The sink records a report before answering with its failure code, so the count reaches 2: one
// from Validate and one from the direct call.
TEST_F(ValidationReportTest, AFailingSinkFailsValidateButNotReportUDEntryError) {
  sink_->answer = E_ACCESSDENIED;
  const ComPtr<COM_UDEntryGroup_EJ> group =
      MakeComObject<COM_UDEntryGroup_EJ>(Noun(u"cat", u"cats", u""));
  // Validate does not pass on the sink's E_ACCESSDENIED; the caller sees E_FAIL, distinct from the
  // S_FALSE of an invalid entry.
  EXPECT_EQ(group->Validate(Sink(), nullptr), E_FAIL);
  ReportUDEntryError(Sink(), nullptr, 0, 25, 0, nullptr);  // must not throw
  EXPECT_EQ(sink_->reports.size(), 2u);
  // A sink without ITranslationError gets nothing.
  ComPtr<CountedDispatch> other(new CountedDispatch);
  other->Release();
  // The entry is still invalid, so the result is S_FALSE as with a null sink, not the E_FAIL of a
  // sink that refuses a report.
  EXPECT_EQ(group->Validate(other.Get(), nullptr), S_FALSE);
}

TEST(ValidationErrorDetails, PropertiesAndIdentity) {
  const ComPtr<MySimpleUDValidationErrorDetails> details =
      MakeComObject<MySimpleUDValidationErrorDetails>();
  // Starts at -1 so that the 0 expected below must have been written by the getter.
  int32_t field = -1;
  ScopedBstr inflection;
  ScopedBstr misc;
  ComPtr<IDispatch> entry;
  EXPECT_EQ(details->get_FieldCode(&field), S_OK);
  EXPECT_EQ(field, 0);
  EXPECT_EQ(details->get_WhichInflection(inflection.Receive()), S_OK);
  EXPECT_NE(inflection.Get(), nullptr);
  // A null string is accepted and reads back as an allocated string of length 0, so readers of
  // MiscData get a non-null pointer.
  EXPECT_EQ(details->put_MiscData(nullptr), S_OK);
  EXPECT_EQ(details->get_MiscData(misc.Receive()), S_OK);
  ASSERT_NE(misc.Get(), nullptr);
  EXPECT_EQ(SysStringLen(misc.Get()), 0u);
  EXPECT_EQ(details->get_WhichEntry(entry.Receive()), S_OK);
  EXPECT_EQ(entry.Get(), nullptr);
  EXPECT_EQ(details->get_FieldCode(nullptr), E_POINTER);

  // Raw pointers keep the counts plain: each object starts with the test's own reference. The
  // setter takes first from 1 to 2, and replacing it brings first back to 1.
  auto* first = new CountedDispatch;
  auto* second = new CountedDispatch;
  details->put_WhichEntry(first);
  EXPECT_EQ(first->References(), 2u);
  details->put_WhichEntry(second);
  EXPECT_EQ(first->References(), 1u) << "the first entry released exactly once";
  // Setting null lets go of the held entry, taking second from 2 back to 1; the Release calls
  // below then drop the test's own references.
  details->put_WhichEntry(nullptr);
  EXPECT_EQ(second->References(), 1u);
  first->Release();
  second->Release();

  void* asDetails = nullptr;
  void* asDispatch = nullptr;
  // Starts non-null, so the null check below proves that a refused QueryInterface clears the
  // output.
  void* asSink = reinterpret_cast<void*>(1);
  EXPECT_EQ(details->QueryInterface(IID_IUDValidationErrorDetails, &asDetails), S_OK);
  EXPECT_EQ(details->QueryInterface(IID_IDispatch, &asDispatch), S_OK);
  EXPECT_EQ(asDetails, asDispatch);
  EXPECT_EQ(details->QueryInterface(IID_ITranslationError, &asSink), E_NOINTERFACE);
  EXPECT_EQ(asSink, nullptr);
  static_cast<IUnknown*>(asDetails)->Release();
  static_cast<IUnknown*>(asDispatch)->Release();
}

}  // namespace
