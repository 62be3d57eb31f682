// Registering a type library in the registry, as clients look libraries and their interfaces up:
//
//   HKEY_CLASSES_ROOT\TypeLib\{LIBID}\<major>.<minor>         default: the library's help text
//                                                  (its name when it has none)
//     FLAGS                                        default: "0"
//     HELPDIR                                      default: the help directory
//     <locale in hexadecimal>\win32                default: the file that holds the library
//   HKEY_CLASSES_ROOT\Interface\{IID}              default: the interface's name, for every
//                                                  interface of the library
//     ProxyStubClsid32, ProxyStubClsid             default: the class of the universal marshaller
//     TypeLib                                      default: {LIBID}; "Version": "<major>.<minor>"
//
// Calls between processes find the interfaces in the process's own tables; these entries are for
// clients that read the registry.
#pragma once

#include "platform/automation/TypeInfo.h"

#include <string>

namespace platform {

// The marshaller that automation-compatible interfaces are registered with.
inline constexpr CLSID CLSID_PSOAInterface = MakeGuid("00020424-0000-0000-C000-000000000046");

// Writes the entries above. The first failure is answered (a registry status s as
// 0x80070000 | s); what can still be written after it is written.
HRESULT RegisterTypeLib(ITypeLib* library, const std::string& fullPath, const std::string& helpDirectory);

// Removes the library's version key (the library's key too when no other version is left) and
// every Interface key whose TypeLib entry names this library and version.
HRESULT UnRegisterTypeLib(const GUID& libid, uint16_t majorVersion, uint16_t minorVersion,
                          LCID locale, SYSKIND kind);

}  // namespace platform
