// The details object of one failed user-dictionary entry check: which field, which entry, and
// any further text, handed to the client's error sink as the first argument of the report.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/ComObject.h"
#include "platform/ComPtr.h"
#include "server/IUDValidationErrorDetails.h"
#include "server/My_IDispatchImpl.h"

// Accepts any value; texts read back as new BSTRs (empty, never null). Made with
// platform::MakeComObject; the sink may keep it past the report.
class MySimpleUDValidationErrorDetails final
    : public platform::ComObject<MySimpleUDValidationErrorDetails,
                                 My_IDispatchImpl<IUDValidationErrorDetails>> {
public:
  static std::span<const platform::InterfaceMapEntry<MySimpleUDValidationErrorDetails>>
  InterfaceMap();

  platform::HRESULT get_FieldCode(int32_t* fieldCode) override;
  platform::HRESULT put_FieldCode(int32_t value) override;
  platform::HRESULT get_WhichInflection(platform::BSTR* inflectionName) override;
  platform::HRESULT put_WhichInflection(platform::BSTR value) override;
  platform::HRESULT get_MiscData(platform::BSTR* miscData) override;
  platform::HRESULT put_MiscData(platform::BSTR value) override;
  platform::HRESULT get_WhichEntry(platform::IDispatch** theUDEntry) override;
  platform::HRESULT put_WhichEntry(platform::IDispatch* value) override;

private:
  int32_t fieldCode_ = 0;
  std::u16string whichInflection_;
  std::u16string miscData_;
  platform::ComPtr<platform::IDispatch> whichEntry_;
};
