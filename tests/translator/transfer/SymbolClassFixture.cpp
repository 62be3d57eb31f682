/*
 * Fills a symbol class table, then puts it in force through a scope object held by the returned
 * guard.
 */
#include "tests/translator/transfer/SymbolClassFixture.h"

#include "support/FixtureSymbolClassTable.h"

namespace {

struct InstalledClasses {
  FixtureSymbolClassTable table;
  // Declared after the table, so it is destroyed first, while the table it points to still exists.
  std::unique_ptr<ScopedSymbolClassTable> scope;
};

}  // namespace

std::shared_ptr<void> InstallSymbolClasses(
    std::initializer_list<std::pair<int, std::initializer_list<std::string_view>>> classes) {
  auto installed = std::make_shared<InstalledClasses>();
  for (const auto& [number, names] : classes) installed->table.Add(number, names);
  installed->scope = std::make_unique<ScopedSymbolClassTable>(&installed->table);
  return installed;
}
