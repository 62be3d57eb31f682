// Codes for feature value names, shared by the whole process.
#include "core/FeatureNameTable.h"

// Gives each distinct name a dense code, its index in names_, so names_ and codes_ must grow
// together under lock_. kBadValueName is registered first, ahead of the compiled names, and a
// repeated name keeps the code it first got.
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
