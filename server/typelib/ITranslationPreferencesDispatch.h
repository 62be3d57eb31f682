// The identities and dispatch tables of the preferences object's two dual interfaces, which
// the core declares.
#pragma once

#include <type_traits>

#include "core/preferences/ITranslationPreferences.h"
#include "platform/DispatchTable.h"

inline const platform::IID& InterfaceIdOf(std::type_identity<ITranslationPreferences2>) {
  return IID_ITranslationPreferences2;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<ITranslationPreferences>) {
  return IID_ITranslationPreferences;
}

const platform::DispatchTable& DispatchTableOf(std::type_identity<ITranslationPreferences2>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<ITranslationPreferences>);
