// Registration of the engine's interfaces with the proxy machinery.
#include "server/translation/process/EngineRemoting.h"

#include "browsing/IDictionaryBrowsingLookupResultCallback.h"
#include "browsing/IDictionaryChangeWatcher.h"
#include "platform/remoting/RemoteInterfaces.h"
#include "server/typelib/EngineTypeLibrary.h"
#include "server/typelib/ITranslationSink.h"
#include "server/typelib/TypeLibraryDescription.h"

#include <type_traits>

using namespace platform;

// The first caller runs the whole registration while others wait on the static's initialisation,
// and later calls do nothing. If a registration throws, the static stays unset and the next call
// starts again from the beginning.
void InstallEngineRemoting() {
  static const bool installed = [] {
    for (const LibraryInterface& entry : TypeLibraryInterfaces()) {
      // Both pointers are dereferenced below, so an entry lacking either one is skipped.
      if (entry.dispatch != nullptr && entry.type != nullptr) {
        remoting::RegisterRemoteInterface(*entry.dispatch, *entry.type);
      }
    }
    // The type_identity argument only selects the overload for the interface, so no object of it
    // is needed.
    remoting::RegisterRemoteInterface<IFancyTranslationSink>(
        RemotingTableOf(std::type_identity<IFancyTranslationSink>()));
    remoting::RegisterRemoteInterface<IDictionaryBrowsingLookupResultCallback>(
        RemotingTableOf(std::type_identity<IDictionaryBrowsingLookupResultCallback>()));
    remoting::RegisterRemoteInterface<IDictionaryChangeWatcher>(
        RemotingTableOf(std::type_identity<IDictionaryChangeWatcher>()));
    // The type information that proxies hand out names the engine's library.
    EngineTypeLibrary();
    return true;
  }();
  (void)installed;
}
