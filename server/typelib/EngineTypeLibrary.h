// The engine's type library as an ITypeLib, built once from the library description
// (TypeLibraryDescription.h), and its registration.
#pragma once

#include "platform/HResult.h"
#include "platform/automation/TypeInfo.h"

#include <string>

// The process's one library object; it lives as long as the process. From its first use on, the
// type information of every dual interface of the engine names it as its library.
platform::ITypeLib* EngineTypeLibrary();

// The TypeLib and Interface keys of the library, with modulePath as the file that holds it and
// its directory as the help directory.
platform::HRESULT RegisterEngineTypeLibrary(const std::string& modulePath);
platform::HRESULT UnregisterEngineTypeLibrary();
