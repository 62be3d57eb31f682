// How a failed record rule of a user-dictionary entry becomes an engine error report: its engine
// error code, severity and field code.
#pragma once

#include <cstdint>

struct EngineReportCode {
  int32_t code;
  int32_t severity;
};

// Record codes 1 to 27 map to engine codes 101 to 154; record codes 24 and 25 are warnings
// (severity 2), the rest errors (3). Any other record code is 9999, "Unknown translation engine
// error.".
EngineReportCode EngineCodeForRecordCode(uint32_t recordCode);

// The field number when it is 1 to 12, else 0.
int32_t FieldCodeForRecordField(uint32_t field);
