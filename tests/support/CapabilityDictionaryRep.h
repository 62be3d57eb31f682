// A temporary dictionary that also hands out capability objects given by the test, for tests of
// how composite and rewriting dictionaries pass capabilities on. Used by the dictionary tests.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/model/DictionaryInterface_.h"
#include "core/model/Dictionary_EX.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"

// A capability object with no operation of its own; tests compare only its address.
class PlainCapability : public DictionaryInterface_ {};

class CapabilityDictionaryRep : public DictionaryRep_EX_Temporary {
 public:
  // Answers name with capability from now on (owned) and returns it.
  template <class Capability = PlainCapability>
  Capability* Offer(const std::string& name,
                    std::unique_ptr<Capability> capability = std::make_unique<Capability>()) {
    Capability* raw = capability.get();
    offered_[name] = std::move(capability);
    return raw;
  }

  // The offered capabilities first, then what a temporary dictionary answers.
  DictionaryInterface_* GetInterface(const std::string& name) override {
    ++requests[name];
    const auto found = offered_.find(name);
    if (found != offered_.end()) return found->second.get();
    return DictionaryRep_EX_Temporary::GetInterface(name);
  }

  // How often each name was asked for.
  std::map<std::string, int> requests;

 private:
  std::map<std::string, std::unique_ptr<DictionaryInterface_>> offered_;
};

// A new capability dictionary with the given number and a handle to it.
inline Dictionary_EX MakeCapabilityDictionary(CapabilityDictionaryRep*& rep, uint16_t number) {
  rep = new CapabilityDictionaryRep;
  Dictionary_EX dictionary(rep);
  rep->SetDictionaryNumber(number);
  return dictionary;
}
