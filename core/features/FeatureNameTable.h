// The process-wide table of names that feature value codes stand for.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CriticalSection.h"

// Code 0 is "<<FreeFeaturesBadValue>>"; the compiled names follow from code 1 in their order, and
// every new name gets the next free code. The table only grows. Every operation takes the
// table's own lock, so translations on several threads share it.
class FeatureNameTable {
public:
  static constexpr std::string_view kBadValueName = "<<FreeFeaturesBadValue>>";

  // A table holding code 0 and then the compiled names, each added only when not yet present.
  explicit FeatureNameTable(std::span<const char* const> compiledNames = {});
  FeatureNameTable(const FeatureNameTable&) = delete;
  FeatureNameTable& operator=(const FeatureNameTable&) = delete;

  // The process's table. The grammar supplies its compiled names; until it does, the table
  // starts with code 0 only.
  static FeatureNameTable& Instance();

  // Gives the names codes 1 to N in their order, as a loaded grammar does for its compiled names.
  // Names already at those codes must be the same names; a name that already has another code,
  // or a different name at one of those codes, throws std::logic_error and changes nothing.
  void SupplyCompiledNames(std::span<const std::string> compiledNames);

  // The code of a name; a name not yet in the table is added with the next free code.
  uint32_t CodeOf(std::string_view name);

  // The name of a code; empty when the code lies beyond the table or its name is empty.
  std::string NameOf(uint32_t code) const;

private:
  mutable platform::CriticalSection lock_;
  std::map<std::string, uint32_t, std::less<>> codes_;
  std::vector<std::string> names_;
};
