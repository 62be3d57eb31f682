// The record-code table of validation reports.
#include "userdict/UDValidationReportCodes.h"

#include <gtest/gtest.h>

namespace {

// The numbers follow no arithmetic rule, so pairs are listed: 20 gives 121 but 21 gives 104. Codes
// 24 and 25 carry severity 2; 0 and 28 pin both edges of the fallback to 9999.
TEST(UDValidationReportCodes, RecordCodesMapToEngineCodes) {
  struct Case {
    uint32_t record;
    int32_t engine, severity;
  } cases[] = {
      {1, 101, 3},  {3, 103, 3},  {4, 105, 3},  {11, 112, 3}, {20, 121, 3}, {21, 104, 3},
      {22, 122, 3}, {23, 123, 3}, {24, 151, 2}, {25, 152, 2}, {26, 154, 3}, {27, 153, 3},
      {0, 9999, 3}, {28, 9999, 3}, {40, 9999, 3},
  };
  for (const Case& c : cases) {
    const EngineReportCode code = EngineCodeForRecordCode(c.record);
    EXPECT_EQ(code.code, c.engine) << c.record;
    EXPECT_EQ(code.severity, c.severity) << c.record;
  }
}

// 12 and 13 pin the upper edge: 12 passes through unchanged, 13 becomes 0.
TEST(UDValidationReportCodes, FieldCodesOutsideOneToTwelveAreZero) {
  EXPECT_EQ(FieldCodeForRecordField(1), 1);
  EXPECT_EQ(FieldCodeForRecordField(12), 12);
  EXPECT_EQ(FieldCodeForRecordField(13), 0);
  EXPECT_EQ(FieldCodeForRecordField(0), 0);
}

}  // namespace
