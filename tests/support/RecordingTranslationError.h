// An error sink for tests that keeps a copy of every report it receives and answers LogError
// with a chosen HRESULT.
#pragma once

#include "server/ITranslationError.h"
#include "server/My_IDispatchImpl.h"

#include "platform/ComObject.h"
#include "platform/Variant.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RecordingTranslationError final
    : public platform::ComObject<RecordingTranslationError, My_IDispatchImpl<ITranslationError>> {
 public:
  static std::span<const platform::InterfaceMapEntry<RecordingTranslationError>> InterfaceMap() {
    using Self = RecordingTranslationError;
    static constexpr platform::InterfaceMapEntry<Self> map[] = {
        platform::MapInterface<Self, ITranslationError>(IID_ITranslationError),
        platform::MapInterface<Self, ITranslationError>(platform::IID_IDispatch),
    };
    return map;
  }

  struct Report {
    int32_t severity = 0;
    int32_t code = 0;
    // Copies of the four arguments, cleared with the report.
    std::array<platform::ScopedVariant, 4> arguments;
    // Nothing for a null summary.
    std::optional<std::u16string> summary;
  };

  std::vector<std::unique_ptr<Report>> reports;
  platform::HRESULT answer = platform::S_OK;

  platform::HRESULT LogError(int32_t severityCode, int32_t errorCode, platform::VARIANT arg1,
                             platform::VARIANT arg2, platform::VARIANT arg3,
                             platform::VARIANT arg4, platform::BSTR messageSummary) override {
    auto report = std::make_unique<Report>();
    report->severity = severityCode;
    report->code = errorCode;
    const platform::VARIANT* given[] = {&arg1, &arg2, &arg3, &arg4};
    for (std::size_t i = 0; i < 4; ++i) platform::VariantCopy(report->arguments[i].Get(), given[i]);
    if (messageSummary != nullptr) report->summary = platform::BstrToString(messageSummary);
    reports.push_back(std::move(report));
    return answer;
  }
};
