// Reporting failed user-dictionary record rules to a client's error sink.
#pragma once

#include <cstdint>

#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "userdict/UDEntryInOSS_EX.h"

// The validation sink that an entry group builds around the client's error sink and the entry
// object to name. Each failed rule becomes one report (engine code, severity, field code, the
// text as miscellaneous data); without a sink that answers ITranslationError nothing is
// reported. A failing LogError is thrown as its HRESULT (int32_t).
class ErrorCallback : public UDEntryInOSS_EX::ErrorCallback {
public:
  // Takes counted references to both (either may be null).
  ErrorCallback(platform::IDispatch* errorInterface, platform::IDispatch* entry)
      : errorInterface_(errorInterface), entry_(entry) {}

  void Report(uint32_t field, uint32_t code, uint32_t index, const char* text) override;

private:
  platform::ComPtr<platform::IDispatch> errorInterface_;
  platform::ComPtr<platform::IDispatch> entry_;
};

// The same report for callers without a callback object (record codes 25 to 27 of storing
// entries among them). Never throws: a report that cannot be delivered is dropped.
void ReportUDEntryError(platform::IDispatch* errorSink, platform::IDispatch* entry, uint32_t field,
                        uint32_t code, uint32_t index, const char* text);
