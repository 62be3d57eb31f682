// The installed dictionary openers, copied out under a lock so that a call never races an
// installation.
#include "server/preferences/DictionaryOpeners.h"

#include "platform/HResult.h"

#include <mutex>
#include <utility>

namespace {

// Like the two openers below, the lock is a function-local static, built on first use, so it is
// ready even for a call made while other files' statics are being initialized.
std::mutex& OpenersLock() {
  static std::mutex lock;
  return lock;
}

DictionaryOpeners& Installed() {
  static DictionaryOpeners openers;
  return openers;
}

DictionaryOpeners& Defaults() {
  static DictionaryOpeners openers;
  return openers;
}

// Each opener falls back on its own: installing only openSet leaves openOne to the default.
// Returning a copy lets the lock go before the opener runs, so a slow opener blocks nobody and one
// that installs openers itself does not deadlock.
DictionaryOpeners Current() {
  const std::lock_guard<std::mutex> hold(OpenersLock());
  DictionaryOpeners current = Installed();
  if (!current.openSet) current.openSet = Defaults().openSet;
  if (!current.openOne) current.openOne = Defaults().openOne;
  return current;
}

}  // namespace

DictionaryOpeners InstallDictionaryOpeners(DictionaryOpeners openers) {
  const std::lock_guard<std::mutex> hold(OpenersLock());
  return std::exchange(Installed(), std::move(openers));
}

void SetDefaultDictionaryOpeners(DictionaryOpeners openers) {
  const std::lock_guard<std::mutex> hold(OpenersLock());
  Defaults() = std::move(openers);
}

void OpenDictionarySet(DecorePrefsCache& cache, platform::IUnknown* preferences,
                       platform::IDispatch* errorInterface) {
  const DictionaryOpeners openers = Current();
  // Calling an empty std::function would throw std::bad_function_call; this check turns that case
  // into an HRESULT.
  if (!openers.openSet) throw platform::E_NOTIMPL;
  openers.openSet(cache, preferences, errorInterface);
}

void OpenOneDictionary(const std::string& path, platform::IDispatch* errorInterface) {
  const DictionaryOpeners openers = Current();
  if (!openers.openOne) throw platform::E_NOTIMPL;
  openers.openOne(path, errorInterface);
}
