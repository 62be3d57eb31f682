// The registry entries of the server: its AppID, the engine directory entry that tells clients
// which translation engines are installed, and the engine class with its ProgIDs and local
// server path.
#pragma once

#include "platform/HResult.h"

#include <string_view>

inline constexpr std::string_view kServerAppId = "{96B5D48C-FE04-4622-ADE5-A065EC7B457A}";
inline constexpr std::string_view kServerAppName = "ZEKESTranslationEngine";
// Below HKEY_LOCAL_MACHINE; only its last key belongs to this engine.
inline constexpr std::string_view kEngineDirectoryParentKey = "Software\\ZEK\\TranslationEngines";
inline constexpr std::string_view kEngineDirectoryName = "Quenbrook E to S Translation Engine 4.2";
inline constexpr std::string_view kEngineClassName = "Quenbrook E to S TranslationEngine Class";
inline constexpr std::string_view kEngineVersionIndependentProgID =
    "ZEKESTranslationEngine.TranslationEngine";
inline constexpr std::string_view kEngineClassIdText = "{335EACE0-D63C-47a9-8BA9-9C689988B994}";

// Each writes the server's entries (its AppID and the engine directory entry) and then the engine
// class's, with modulePath as the local server. The engine directory entry and the class's CLSID
// key are deleted first and made afresh. Answers the first failure as an HRESULT (a registry
// status s becomes 0x80070000 | s); what can still be written after a failure is written.
platform::HRESULT RegisterServer(std::string_view modulePath);
// Deletes the entries that RegisterServer makes, never the shared keys above them (AppID,
// Software, ZEK, TranslationEngines, CLSID). Entries already missing are no failure.
platform::HRESULT UnregisterServer();
