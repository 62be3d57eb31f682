// The translation context object's interfaces: its identity, which has no members, and its
// list of strings (the open start tags of a markup document).
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"

// Not described in the type library.
inline constexpr platform::IID IID_ITranslationContext =
    platform::MakeGuid("D415E768-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IStringArrayTranslationContext =
    platform::MakeGuid("D415E762-7AFF-474B-B1AE-6E385B40B1F3");

struct ITranslationContext : platform::IDispatch {
 protected:
  ~ITranslationContext() = default;
};

struct IStringArrayTranslationContext : platform::IDispatch {
  virtual platform::HRESULT GetStringCount(uint32_t* count) = 0;
  virtual platform::HRESULT GetString(uint32_t idx, platform::BSTR* value) = 0;

 protected:
  ~IStringArrayTranslationContext() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<ITranslationContext>) {
  return IID_ITranslationContext;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IStringArrayTranslationContext>) {
  return IID_IStringArrayTranslationContext;
}

// ITranslationContext's table has no rows.
const platform::DispatchTable& DispatchTableOf(std::type_identity<ITranslationContext>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IStringArrayTranslationContext>);
