// Codes for feature value names, shared by the whole process.
#include "core/features/FeatureNameTable.h"

#include <stdexcept>

// Turns feature value names into numbers by keeping a vector, where a name's index is its code,
// beside a map that leads from the name back to the code. The bad-value name goes in first and so
// takes code 0. Later names are appended, so a code keeps its meaning once given.
FeatureNameTable::FeatureNameTable(std::span<const char* const> compiledNames) {
  CodeOf(kBadValueName);
  for (const char* name : compiledNames) CodeOf(name);
}

FeatureNameTable& FeatureNameTable::Instance() {
  static FeatureNameTable table;
  return table;
}

uint32_t FeatureNameTable::CodeOf(std::string_view name) {
  platform::CriticalSectionHolder hold(lock_);
  const auto found = codes_.find(name);
  if (found != codes_.end()) return found->second;
  const auto code = static_cast<uint32_t>(names_.size());
  names_.emplace_back(name);
  codes_.emplace(std::string(name), code);
  return code;
}

std::string FeatureNameTable::NameOf(uint32_t code) const {
  platform::CriticalSectionHolder hold(lock_);
  if (code >= names_.size()) return std::string();
  return names_[code];
}

void FeatureNameTable::SupplyCompiledNames(std::span<const std::string> compiledNames) {
  platform::CriticalSectionHolder hold(lock_);
  // The whole list is checked before anything is added, so a throw leaves the table as it was.
  for (size_t i = 0; i < compiledNames.size(); ++i) {
    const std::string& name = compiledNames[i];
    const uint32_t code = static_cast<uint32_t>(i + 1);
    const auto found = codes_.find(name);
    const bool held = code < names_.size();
    if ((held && names_[code] != name) || (!held && found != codes_.end())) {
      throw std::logic_error("feature value name \"" + name + "\" cannot take code " +
                             std::to_string(code) + ": other names were given codes first");
    }
  }
  // Code 0 fills one entry, so names_.size() - 1 compiled names are already in. With three entries
  // held, the loop starts at i = 2, which gets code 3.
  for (size_t i = names_.size() - 1; i < compiledNames.size(); ++i) {
    names_.push_back(compiledNames[i]);
    codes_.emplace(compiledNames[i], static_cast<uint32_t>(names_.size() - 1));
  }
}
