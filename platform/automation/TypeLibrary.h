// A type library built in code from a definition: its identity, and its interfaces and classes in
// the library's order. Dual interfaces are described by their dispatch tables (TypeInfo.h);
// interfaces that no table describes are listed by identity and name alone.
#pragma once

#include "platform/automation/TypeInfo.h"

#include <string>
#include <vector>

namespace platform {

struct TypeLibraryInterface {
  std::string name;
  IID iid;
  // Null for an interface listed by name alone.
  const DispatchTable* table = nullptr;
  bool hidden = false;
  std::string help;
};

struct TypeLibraryClass {
  std::string name;
  CLSID clsid;
  bool creatable = false;
  bool hidden = false;
  std::string help;
  // The interfaces the class lists, the default first; each must be an interface of the library.
  std::vector<IID> interfaces;
};

struct TypeLibraryDefinition {
  std::string name;
  GUID libid;
  uint16_t majorVersion = 0;
  uint16_t minorVersion = 0;
  LCID locale = 0;
  std::string help;
  std::vector<TypeLibraryInterface> interfaces;
  std::vector<TypeLibraryClass> classes;
  // Indexes into interfaces (0..) and classes (interfaces.size()..), in the library's order.
  std::vector<std::size_t> order;
};

// The library object. The type information of its dual interfaces is the process's one object
// per table, which from now on names this library as its container.
HRESULT CreateTypeLibrary(const TypeLibraryDefinition& definition, ITypeLib** library);

}  // namespace platform
