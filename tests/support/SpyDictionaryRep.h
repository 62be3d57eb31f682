// Stand-in dictionary and entry representations for tests of the handle forwarding rules.
//
// The dictionary model's abstract representation classes live in the dictionary library, which
// this layer does not see, so these spies do not derive from them: they have only the members
// that core/model/DictionaryHandleForwarding.h calls, with the model's names and signatures. Tests
// of the real Dictionary_EX operations need a representation derived from DictionaryRep_<Entry_EX>.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/handles/DESharedRep.h"
#include "core/model/DictionaryInterface_.h"
#include "core/handles/EmptyForwardIteratorRep_.h"
#include "core/model/Entry_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/model/MaybeAnyLongerCallback.h"

// Records every lookup and capability request; finds nothing; answers capabilities from a table
// of owned objects, comparing names exactly as every dictionary does.
class SpyDictionaryRep : public DESharedRep {
public:
  struct LookupCall {
    std::string text;
    uint32_t length;
    MaybeAnyLongerCallback* callback;
  };

  ForwardIterator<Entry_EX> Lookup(const char* text, uint32_t length,
                                   MaybeAnyLongerCallback* callback) {
    lookups.push_back({std::string(text, length), length, callback});
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }

  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) {
    prefixLookups.push_back(prefix);
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }

  DictionaryInterface_* GetInterface(const std::string& name) {
    askedNames.push_back(name);
    auto found = capabilities_.find(name);
    return found == capabilities_.end() ? nullptr : found->second.get();
  }

  // Answers name with capability (owned from now on) and returns it.
  template <class Capability>
  Capability* Offer(const std::string& name, std::unique_ptr<Capability> capability) {
    Capability* raw = capability.get();
    capabilities_[name] = std::move(capability);
    return raw;
  }

  std::vector<LookupCall> lookups;
  std::vector<std::string> prefixLookups;
  std::vector<std::string> askedNames;

private:
  std::map<std::string, std::unique_ptr<DictionaryInterface_>> capabilities_;
};

// An entry that either hands out its headword text or, like a user-dictionary entry, only copies
// it (CopyHeadword: at most size characters, the rest of size filled with 0).
class SpyEntryRep : public DESharedRep {
public:
  SpyEntryRep(std::string headword, bool exposesText)
      : headword_(std::move(headword)), exposesText_(exposesText) {}

  const char* GetHeadword() { return exposesText_ ? headword_.c_str() : nullptr; }

  void CopyHeadword(char* buffer, uint32_t size) {
    ++copyCalls;
    lastCopySize = size;
    std::size_t n = headword_.size() < size ? headword_.size() : size;
    std::memcpy(buffer, headword_.data(), n);
    std::memset(buffer + n, 0, size - n);
  }

  int copyCalls = 0;
  uint32_t lastCopySize = 0;

private:
  std::string headword_;
  bool exposesText_;
};
