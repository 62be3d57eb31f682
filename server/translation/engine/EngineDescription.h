// The names and version of the engine that clients show, held as narrow text in the system code
// page and handed out as new strings.
#pragma once

#include "platform/Bstr.h"
#include "platform/HResult.h"

#include <string>
#include <string_view>

namespace EngineDescription {

// The program's version, as its resources give it.
inline constexpr std::string_view kVersion = "4.2";
inline constexpr std::string_view kFullName = "Quenbrook E to S Translation Engine 4.2";
inline constexpr std::string_view kVersionIndependentFullName =
    "Quenbrook E to S Translation Engine";
inline constexpr std::string_view kFamilyName = "Quenbrook";
inline constexpr std::string_view kMajorVersionName = "4.2";
inline constexpr std::string_view kLanguagePair = "English to Spanish";
inline constexpr std::string_view kSourceLanguage = "English";
inline constexpr std::string_view kTargetLanguage = "Spanish";
// The ProgID under which the server registers the engine.
inline constexpr std::string_view kEngineProgID = "ZEKESTranslationEngine.TranslationEngine.1";

// The day the program was built, as "Jul 16 2003".
std::string_view BuildDate();
// "<version-independent full name> [<version>]".
std::string LongVersionString();
// The long version string followed by " [<build date>]".
std::string DetailedVersionInfo();

// Stores a new string with the text, widened with the system code page, in *result: S_OK, also
// when no string could be made (then *result is null). E_POINTER for a null result.
platform::HRESULT ReturnString(std::string_view text, platform::BSTR* result);
// The same for a text composed on the spot; running out of memory while composing it also gives
// a null string and S_OK.
platform::HRESULT ReturnString(std::string (*compose)(), platform::BSTR* result);

}  // namespace EngineDescription
