// The process-wide table that binds token kind names to kind numbers.
#pragma once

#include <map>
#include <string>

#include "platform/CriticalSection.h"

// Names are never removed. An id keeps the first name bound to it, and a name keeps the first id
// it was bound to, but one id may carry several names.
class TokenKindRegistry {
public:
  // An empty registry. The process-wide one comes from Instance.
  TokenKindRegistry() = default;
  TokenKindRegistry(const TokenKindRegistry&) = delete;
  TokenKindRegistry& operator=(const TokenKindRegistry&) = delete;

  // The process-wide registry, made on first use (thread-safe) with "Bad" 0, "EOF" 1 and every
  // standard name up to "EndSelectionRegion" 42 already bound. Modules that name kinds of their
  // own register them before their first translation.
  static TokenKindRegistry* Instance();

  // Binds "Bad" 0 and "EOF" 1, then the kinds 2 to 42 in their fixed order ("Number" twice).
  void RegisterStandardNames();

  // Binds name to id and returns the id in effect: a name already bound to a non-zero id keeps
  // it; id 0 asks for the smallest id without a name.
  int Register(const char* name, int id);

  // The id bound to name, or 0 when it has none (indistinguishable from "Bad").
  int FindId(const std::string& name) const;
  // The smallest id 0..255 without a name; 0 when every one has one.
  int FindFreeId() const;
  // The first name bound to id, or the empty string; for diagnostics and tests.
  std::string NameOf(int id) const;

private:
  mutable platform::CriticalSection lock_;
  std::map<int, std::string> namesById_;
  std::map<std::string, int> idsByName_;
};
