// What the engine's type library declares: its classes with the interfaces each lists, and every
// interface it describes, as a client reading the library finds them.
#pragma once

#include <span>
#include <string_view>
#include <typeinfo>

#include "platform/DispatchTable.h"
#include "platform/Guid.h"

struct LibraryInterface {
  std::string_view name;
  const platform::IID* iid;
  // Null for an interface that derives from IUnknown alone, and for the platform's storage
  // interfaces, whose declarations the library repeats.
  const platform::DispatchTable* dispatch;
  bool hidden;
  // The interface's C++ type (for the proxies that stand for it in another process); null for
  // the platform's storage interfaces.
  const std::type_info* type = nullptr;
};

struct LibraryCoclass {
  std::string_view name;
  const platform::CLSID* clsid;
  bool creatable;
  bool hidden;
  // Empty when the class has none.
  std::string_view help;
  // In the library's order; the first is the default interface.
  std::span<const std::string_view> interfaces;
};

// The three classes, in the library's order.
std::span<const LibraryCoclass> TypeLibraryCoclasses();
// Every interface a class lists or the library otherwise declares, once each, in the library's
// order.
std::span<const LibraryInterface> TypeLibraryInterfaces();
// By exact name; null when the library has none of that name.
const LibraryInterface* FindLibraryInterface(std::string_view name);
const LibraryCoclass* FindLibraryCoclass(std::string_view name);
