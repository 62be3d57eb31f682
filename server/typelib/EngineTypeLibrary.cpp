// The library definition read off the description: interfaces in the library's order, each class
// placed before the first of the interfaces it lists.
#include "server/typelib/EngineTypeLibrary.h"

#include "platform/ComPtr.h"
#include "platform/automation/TypeLibRegistration.h"
#include "platform/automation/TypeLibrary.h"
#include "server/TypeLibrary.h"
#include "server/typelib/TypeLibraryDescription.h"

#include <algorithm>

using namespace platform;

namespace {

// Builds the engine's type library from constant description tables, creates one ITypeLib from it
// on first use, and registers or unregisters it. The definition keeps interfaces and classes in
// two lists and adds an order, a list of numbers that interleaves them. Registration goes through
// the shared library object, so it creates the library if nothing has asked for it yet. Removal
// works from the library's identity alone and creates nothing.
TypeLibraryDefinition EngineDefinition() {
  TypeLibraryDefinition definition;
  definition.name = kTypeLibraryName;
  definition.libid = LIBID_QBESTranslationEngineLib;
  definition.majorVersion = kTypeLibraryMajorVersion;
  definition.minorVersion = kTypeLibraryMinorVersion;
  definition.locale = kTypeLibraryLocale;
  definition.help = kTypeLibraryHelpString;
  for (const LibraryInterface& entry : TypeLibraryInterfaces()) {
    TypeLibraryInterface described;
    described.name = std::string(entry.name);
    described.iid = *entry.iid;
    described.table = entry.dispatch;
    described.hidden = entry.hidden;
    definition.interfaces.push_back(std::move(described));
  }
  const std::span<const LibraryCoclass> coclasses = TypeLibraryCoclasses();
  for (const LibraryCoclass& coclass : coclasses) {
    TypeLibraryClass described;
    described.name = std::string(coclass.name);
    described.clsid = *coclass.clsid;
    described.creatable = coclass.creatable;
    described.hidden = coclass.hidden;
    described.help = std::string(coclass.help);
    for (const std::string_view listed : coclass.interfaces) {
      // A listed name that the lookup does not find is left out, so a class may end up with fewer
      // interfaces than its table row names.
      if (const LibraryInterface* found = FindLibraryInterface(listed)) {
        described.interfaces.push_back(*found->iid);
      }
    }
    // Classes stay in table order, so definition.classes[c] and coclasses[c] are the same class;
    // the placement loop below relies on this.
    definition.classes.push_back(std::move(described));
  }
  // Each class comes just before the first interface it lists.
  std::vector<bool> placed(coclasses.size(), false);
  // The order uses one number range for both lists: i below this count is an interface, and count
  // + c is class c. With 3 interfaces, class 1 is number 4.
  const std::size_t interfaces = definition.interfaces.size();
  for (std::size_t i = 0; i < interfaces; ++i) {
    for (std::size_t c = 0; c < coclasses.size(); ++c) {
      // A class that lists several interfaces would otherwise be added again at each later match.
      if (placed[c]) continue;
      const std::vector<IID>& listed = definition.classes[c].interfaces;
      if (std::find(listed.begin(), listed.end(), definition.interfaces[i].iid) != listed.end()) {
        // With interfaces 0, 1, 2 and one class listing 2 and 1, the order becomes 0, 3, 1, 2: the
        // library's order decides which interface comes first, not the order in the class's list.
        definition.order.push_back(interfaces + c);
        placed[c] = true;
      }
    }
    definition.order.push_back(i);
  }
  // A class whose list is empty or matches no interface of the library goes last, so that each
  // class appears exactly once.
  for (std::size_t c = 0; c < coclasses.size(); ++c) {
    if (!placed[c]) definition.order.push_back(interfaces + c);
  }
  return definition;
}

}  // namespace

ITypeLib* EngineTypeLibrary() {
  // The initialiser of a local static runs once, even when several threads arrive together. A
  // failed creation is kept as well: later calls return the same null and do not try again.
  static ITypeLib* const library = [] {
    ITypeLib* made = nullptr;
    // The definition is built from constant tables; only running out of memory fails here.
    if (FAILED(CreateTypeLibrary(EngineDefinition(), &made))) made = nullptr;
    return made;
  }();
  return library;
}

HRESULT RegisterEngineTypeLibrary(const std::string& modulePath) {
  ITypeLib* library = EngineTypeLibrary();
  if (library == nullptr) return E_OUTOFMEMORY;
  // "/opt/app/engine.so" gives "/opt/app"; a bare "engine.so" has no slash and gives ".".
  const std::size_t slash = modulePath.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "." : modulePath.substr(0, slash);
  return RegisterTypeLib(library, modulePath, directory);
}

HRESULT UnregisterEngineTypeLibrary() {
  // These four values must stay the same as the ones EngineDefinition puts into the library, or
  // the keys written at registration are not the ones looked for here.
  return UnRegisterTypeLib(LIBID_QBESTranslationEngineLib, kTypeLibraryMajorVersion,
                           kTypeLibraryMinorVersion, kTypeLibraryLocale, SYS_WIN32);
}
