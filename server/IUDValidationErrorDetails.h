// The details of one failed user-dictionary entry check, passed as the first argument of an
// error report.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"

#include <cstdint>
#include <type_traits>

// Bundles the facts about one failed check into a single object of paired getters and setters:
// whoever reports the failure fills it in, and whoever words the message reads it back.
inline constexpr platform::IID IID_IUDValidationErrorDetails =
    platform::MakeGuid("D415E77C-7AFF-474B-B1AE-6E385B40B1F3");

struct IUDValidationErrorDetails : platform::IDispatch {
  // Which field failed (see DescribeEntryField).
  virtual platform::HRESULT get_FieldCode(int32_t* fieldCode) = 0;
  virtual platform::HRESULT put_FieldCode(int32_t value) = 0;
  virtual platform::HRESULT get_WhichInflection(platform::BSTR* inflectionName) = 0;
  virtual platform::HRESULT put_WhichInflection(platform::BSTR value) = 0;
  virtual platform::HRESULT get_MiscData(platform::BSTR* miscData) = 0;
  virtual platform::HRESULT put_MiscData(platform::BSTR value) = 0;
  // Hands out the entry as a plain IDispatch, which has to be queried for a more specific
  // interface. By COM's rules the caller releases it.
  virtual platform::HRESULT get_WhichEntry(platform::IDispatch** theUDEntry) = 0;
  virtual platform::HRESULT put_WhichEntry(platform::IDispatch* value) = 0;

protected:
  // Protected, so the object ends through Release and not through delete.
  ~IUDValidationErrorDetails() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IUDValidationErrorDetails>) {
  return IID_IUDValidationErrorDetails;
}
const platform::DispatchTable& DispatchTableOf(std::type_identity<IUDValidationErrorDetails>);
