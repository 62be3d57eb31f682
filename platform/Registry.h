// A small file-backed registry: keys below three roots, holding named string and number
// values, kept in one store file per root under the directory that ENGINE_REGISTRY_DIR names.
//
// Key and value names compare without regard to letter case and keep the spelling they were
// created with. Every call reads the store afresh, so other processes' changes are seen at once;
// a change is written as a new file renamed over the old one, under an exclusive lock, so the
// store is never half-written. Access rights asked for are not checked: every handle may read
// and write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using LSTATUS = int32_t;
using REGSAM = uint32_t;

struct RegistryKey;
using HKEY = RegistryKey*;

// The three roots; they need no closing.
extern HKEY const HKEY_CLASSES_ROOT;
extern HKEY const HKEY_CURRENT_USER;
extern HKEY const HKEY_LOCAL_MACHINE;

// The environment variable naming the store's directory. Without it the store lies in
// $HOME/.config/translation-engine/registry.
inline constexpr const char* kRegistryDirectoryVariable = "ENGINE_REGISTRY_DIR";

inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_PATH_NOT_FOUND = 3;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
inline constexpr LSTATUS ERROR_WRITE_FAULT = 29;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;
inline constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
inline constexpr LSTATUS ERROR_BADDB = 1009;
inline constexpr LSTATUS ERROR_KEY_DELETED = 1018;

// Value types the store holds.
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_DWORD = 4;

inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
inline constexpr uint32_t REG_OPTION_NON_VOLATILE = 0;
inline constexpr uint32_t REG_CREATED_NEW_KEY = 1;
inline constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;

// Sub-key paths are names joined by "\"; null or empty means the key itself. Every opened key
// is closed with RegCloseKey. ERROR_BADDB: the store file is damaged (it is then never
// rewritten); ERROR_KEY_DELETED: the handle's key was deleted since it was opened.
LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, uint32_t options, REGSAM access, HKEY* result);
// Opens the sub-key, creating it and any missing keys on its path.
LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, uint32_t options, REGSAM access,
                        HKEY* result, uint32_t* disposition);
LSTATUS RegCloseKey(HKEY key);

// A null or empty value name is the key's default value. With data null, reports the type and
// size only; with a buffer smaller than the value, reports the size and ERROR_MORE_DATA.
LSTATUS RegQueryValueExA(HKEY key, const char* valueName, uint32_t* type, uint8_t* data,
                         uint32_t* size);
// Stores the bytes as given (a string value normally includes its zero byte). REG_DWORD values
// are 4 bytes; other types are refused with ERROR_INVALID_PARAMETER.
LSTATUS RegSetValueExA(HKEY key, const char* valueName, uint32_t type, const uint8_t* data,
                       uint32_t size);
LSTATUS RegDeleteValueA(HKEY key, const char* valueName);
// Deletes a sub-key that has no sub-keys of its own (ERROR_ACCESS_DENIED otherwise).
LSTATUS RegDeleteKeyA(HKEY key, const char* subKey);
// The name of the key's index-th direct sub-key, in case-blind alphabetical order;
// ERROR_NO_MORE_ITEMS past the last.
LSTATUS RegEnumKeyExA(HKEY key, uint32_t index, std::string& name);

// One string value to store: the sub-key below the key given (created with its path when
// missing), the value name (empty: the default value) and the text (stored with its zero byte).
struct RegistryStringSetting {
  std::string subKey;
  std::string valueName;
  std::string text;
};
// Stores many string values in one change of the store: it is read once and, when anything
// differs from what it holds, written once. Registration scripts of hundreds of values use it.
LSTATUS RegSetStringValuesA(HKEY key, const std::vector<RegistryStringSetting>& settings);
// Deletes each sub-key with everything below it, in one change of the store. Keys already
// missing are no failure.
LSTATUS RegDeleteTreesA(HKEY key, const std::vector<std::string>& subKeys);

}  // namespace platform
