// Installs dictionary openers for one test and puts the previous ones back afterwards.
#pragma once

#include "server/preferences/DictionaryOpeners.h"

#include <utility>

class ScopedDictionaryOpeners {
public:
  explicit ScopedDictionaryOpeners(DictionaryOpeners openers)
      : previous_(InstallDictionaryOpeners(std::move(openers))) {}
  ~ScopedDictionaryOpeners() { InstallDictionaryOpeners(std::move(previous_)); }
  ScopedDictionaryOpeners(const ScopedDictionaryOpeners&) = delete;
  ScopedDictionaryOpeners& operator=(const ScopedDictionaryOpeners&) = delete;

private:
  DictionaryOpeners previous_;
};
