// The record-code table of validation reports.
#include "userdict/UDValidationReportCodes.h"

#include <array>

namespace {

constexpr int32_t kError = 3;
constexpr int32_t kWarning = 2;
constexpr int32_t kUnknownEngineError = 9999;

// Engine code of record codes 1 to 27.
constexpr std::array<int32_t, 27> kEngineCodes = {
    101, 102, 103, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115,
    116, 117, 118, 119, 120, 121, 104, 122, 123, 151, 152, 154, 153,
};

}  // namespace

EngineReportCode EngineCodeForRecordCode(uint32_t recordCode) {
  // Zero must be turned away here, since recordCode - 1 would wrap and index far outside the
  // table.
  if (recordCode < 1 || recordCode > kEngineCodes.size()) return {kUnknownEngineError, kError};
  const bool warning = recordCode == 24 || recordCode == 25;
  // The table is not in ascending order, so codes cannot be computed: record code 21 reads element
  // 20 and gives 104, and 26 gives 154.
  return {kEngineCodes[recordCode - 1], warning ? kWarning : kError};
}

int32_t FieldCodeForRecordField(uint32_t field) {
  return field >= 1 && field <= 12 ? static_cast<int32_t>(field) : 0;
}
