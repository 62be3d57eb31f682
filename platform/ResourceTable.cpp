// The process-wide table of compiled-in resources.
#include "platform/ResourceTable.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace platform {

namespace {

// Maps a type and name pair to a span of bytes, under one mutex that registering and finding both
// take. The first registration of a pair wins; a repeat returns false and changes nothing. Only
// the span is stored, so the bytes must outlive every use of it.
struct ResourceTable {
  std::mutex lock;
  std::map<std::pair<std::string, std::string>, std::span<const uint8_t>, std::less<>> entries;
};

ResourceTable& Table() {
  // Built on the first call, so static initialisers in other source files can register in whatever
  // order they run.
  static ResourceTable table;
  return table;
}

}  // namespace

bool RegisterResource(std::string_view type, std::string_view name,
                      std::span<const uint8_t> bytes) {
  ResourceTable& table = Table();
  const std::lock_guard<std::mutex> hold(table.lock);
  return table.entries.emplace(std::pair(std::string(type), std::string(name)), bytes).second;
}

std::optional<std::span<const uint8_t>> FindResource(std::string_view type,
                                                     std::string_view name) {
  ResourceTable& table = Table();
  const std::lock_guard<std::mutex> hold(table.lock);
  const auto found = table.entries.find(std::pair(std::string(type), std::string(name)));
  if (found == table.entries.end()) return std::nullopt;
  return found->second;
}

}  // namespace platform
