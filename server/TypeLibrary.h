// The identity of the engine's type library, which every dual interface of the engine belongs to,
// and of its three classes.
#pragma once

#include "platform/Guid.h"

#include <cstdint>

inline constexpr platform::GUID LIBID_QBESTranslationEngineLib =
    platform::MakeGuid("31EE9578-9424-48B5-8BDC-2205C72088E2");
inline constexpr char kTypeLibraryName[] = "QBESTranslationEngineLib";
inline constexpr uint16_t kTypeLibraryMajorVersion = 4;
inline constexpr uint16_t kTypeLibraryMinorVersion = 2;
inline constexpr uint32_t kTypeLibraryLocale = 1033;
inline constexpr char kTypeLibraryHelpString[] =
    "Quenbrook E to S Translation Engine Type Library";

// The engine object, the only class clients create.
inline constexpr platform::CLSID CLSID_TranslationEngine =
    platform::MakeGuid("335EACE0-D63C-47A9-8BA9-9C689988B994");
// Preferences objects are made by the engine.
inline constexpr platform::CLSID CLSID_TranslationPreferences =
    platform::MakeGuid("335EACE1-D63C-47A9-8BA9-9C689988B994");
// No object of this class exists: it lists the interfaces of the engine's result and callback
// objects so that they are part of the library.
inline constexpr platform::CLSID CLSID_BogusHackToAssureInterfacesInTypeLib =
    platform::MakeGuid("335EACE2-D63C-47A9-8BA9-9C689988B994");
