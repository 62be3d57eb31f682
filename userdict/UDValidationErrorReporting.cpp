// From a failed record rule to a report on the client's error sink.
#include "userdict/UDValidationErrorReporting.h"

#include <string>

#include "platform/CodePage.h"
#include "userdict/IUDTranslationErrorHelper.h"
#include "userdict/MySimpleUDValidationErrorDetails.h"
#include "userdict/UDValidationReportCodes.h"

namespace {

using Helper = IUDTranslationErrorHelper<MySimpleUDValidationErrorDetails>;

// An empty helper ends the call before the code mapping and the text conversion, so callers may
// pass any sink.
void ReportRecordRule(platform::IDispatch* errorSink, platform::IDispatch* entry, uint32_t field,
                      uint32_t code, const char* text) {
  Helper helper(errorSink);
  if (helper.Empty()) return;
  const EngineReportCode engine = EngineCodeForRecordCode(code);
  std::u16string miscData;
  // A null text, or one that the ANSI code page conversion rejects, goes out as empty
  // miscellaneous data, so the report itself is still made.
  if (text != nullptr) {
    miscData = platform::MultiByteToWide(platform::CP_ACP, text).value_or(std::u16string());
  }
  helper.ReportUDValidationError(engine.severity, engine.code, FieldCodeForRecordField(field),
                                 miscData, entry, /*message=*/nullptr);
}

}  // namespace

// Exceptions from the report pass through to the validating caller, unlike in ReportUDEntryError,
// which swallows them.
void ErrorCallback::Report(uint32_t field, uint32_t code, uint32_t /*index*/, const char* text) {
  ReportRecordRule(errorInterface_.Get(), entry_.Get(), field, code, text);
}

void ReportUDEntryError(platform::IDispatch* errorSink, platform::IDispatch* entry, uint32_t field,
                        uint32_t code, uint32_t /*index*/, const char* text) {
  try {
    // The counted references keep both objects alive until the report ends, even if the sink drops
    // its own references meanwhile.
    const platform::ComPtr<platform::IDispatch> heldSink(errorSink);
    const platform::ComPtr<platform::IDispatch> heldEntry(entry);
    ReportRecordRule(heldSink.Get(), heldEntry.Get(), field, code, text);
  } catch (...) {
    // The caller goes on as if the report had been delivered.
  }
}
