// The code-page check: installed pages pass silently, a missing one is a fatal report.
#include <gtest/gtest.h>

#include "platform/ComPtr.h"
#include "platform/ErrorInfo.h"
#include "server/CheckCodePage.h"
#include "server/ErrorSeverity.h"
#include "support/RecordingTranslationError.h"

using namespace platform;

namespace {

// Checks what the code-page check returns, what it reports to an error object and what it leaves
// as the thread's error information. This probe stands in for a system lacking page 1252 and
// accepts every other number, so the result does not depend on the machine.
bool Without1252(uint32_t codePage) { return codePage != 1252; }

class CheckCodePageTest : public ::testing::Test {
 protected:
  void SetUp() override { SetErrorInfo(0, nullptr); }
  void TearDown() override {
    // The probe is set through a free function and would outlast the fixture, so it is taken away
    // after each test.
    SetCodePageProbe(nullptr);
    SetErrorInfo(0, nullptr);
  }

  ComPtr<RecordingTranslationError> sink = MakeComObject<RecordingTranslationError>();
  IUnknown* ErrorObject() { return static_cast<ITranslationError*>(sink.Get()); }
};

}  // namespace

TEST_F(CheckCodePageTest, InstalledPagesPassWithoutAReport) {
  for (uint32_t page : {1252u, 932u, 0u}) EXPECT_TRUE(CheckCodePage(ErrorObject(), page)) << page;
  EXPECT_TRUE(sink->reports.empty());
  EXPECT_FALSE(CheckCodePage(nullptr, 737));  // a page this platform does not have
}

TEST_F(CheckCodePageTest, MissingPageIsAFatalReport) {
  SetCodePageProbe(&Without1252);
  EXPECT_FALSE(CheckCodePage(ErrorObject(), 1252));
  ASSERT_EQ(sink->reports.size(), 1u);
  const RecordingTranslationError::Report& report = *sink->reports[0];
  EXPECT_EQ(report.severity, ErrorSeverity::FatalError);
  EXPECT_EQ(report.code, 33);
  EXPECT_EQ(report.arguments[0]->vt, VT_I4);
  EXPECT_EQ(report.arguments[0]->lVal, 1252);
  EXPECT_EQ(report.arguments[1]->vt, VT_EMPTY);
  // The message gives the page in hexadecimal: 0x4e4 is 4 * 256 + 14 * 16 + 4 = 1252, the number
  // the first argument carries.
  EXPECT_EQ(report.summary, u"Missing required code page: '0x4e4'");
  ComPtr<IErrorInfo> info;
  // The failure is also left as this thread's error information, besides the report to the sink.
  ASSERT_EQ(GetErrorInfo(0, info.Receive()), S_OK);

  // Other pages are unaffected by the seam.
  EXPECT_TRUE(CheckCodePage(ErrorObject(), 932));
  EXPECT_EQ(sink->reports.size(), 1u);
}

TEST_F(CheckCodePageTest, MissingPageWithoutAnErrorObjectIsOnlyFalse) {
  SetCodePageProbe(&Without1252);
  EXPECT_FALSE(CheckCodePage(nullptr, 1252));
  ComPtr<IErrorInfo> info;
  // S_FALSE means that no error information is set; SetUp cleared it, so nothing older can be
  // found here.
  EXPECT_EQ(GetErrorInfo(0, info.Receive()), S_FALSE);
  EXPECT_TRUE(sink->reports.empty());
}
