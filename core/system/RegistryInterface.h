// Base of the engine's readers of text values kept under one registry key.
#pragma once

#include "platform/Registry.h"

#include <string>

// A derived class says how its key is opened and closed; every read opens the key, reads one
// value and closes it again, so no key stays open between reads.
class RegistryInterface {
public:
  virtual ~RegistryInterface();

  // A plain string value (REG_SZ) up to its first zero byte. False, leaving out alone, when
  // the key cannot be opened, the value is missing, or it has another type (expandable strings
  // and numbers included).
  bool ReadString(const char* valueName, std::string& out);
  // ReadString, widened from the system code page.
  bool ReadWideString(const char* valueName, std::u16string& out);

protected:
  // Null when the key cannot be opened.
  virtual platform::HKEY OpenKey() = 0;
  // Releases a key that OpenKey gave.
  virtual void CloseKey(platform::HKEY key) = 0;
};
