// The identity of the engine's type library, which every dual interface of the engine belongs to.
#pragma once

#include "platform/Guid.h"

#include <cstdint>

inline constexpr platform::GUID LIBID_QBESTranslationEngineLib =
    platform::MakeGuid("31EE9578-9424-48B5-8BDC-2205C72088E2");
inline constexpr char kTypeLibraryName[] = "QBESTranslationEngineLib";
inline constexpr uint16_t kTypeLibraryMajorVersion = 4;
inline constexpr uint16_t kTypeLibraryMinorVersion = 2;
inline constexpr uint32_t kTypeLibraryLocale = 1033;
