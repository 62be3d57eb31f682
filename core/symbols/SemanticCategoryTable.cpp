// The semantic category names and the relation table, indexed by category code.
#include "core/symbols/SemanticCategoryTable.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Answers which categories a category code falls under. The compiled relation rows are turned, on
// first use, into one flat list plus a start and a count per category. A lookup then only slices
// that list, so it copies nothing and its span stays valid until the process destroys its statics.
constinit const char* const SemanticCategoryNames[kSemanticCategoryCount + 1] = {
#include "core/symbols/SemanticCategoryNames.inc"
    nullptr,
};

namespace {

struct RelationRow {
  uint16_t category;
  uint32_t code;
  float weight;
};

constexpr RelationRow kRelationRows[] = {
#include "core/symbols/SemanticCategoryRelations.inc"
};

// Where each category's entries lie in the flat relation table.
struct CategoryRow {
  uint16_t first = 0;
  uint16_t count = 0;
};

struct RelationTable {
  std::vector<SemanticRelation> entries;
  std::array<CategoryRow, kSemanticCategoryCount> categories{};
};

const RelationTable& Relations() {
  static const RelationTable table = [] {
    RelationTable built;
    built.entries.reserve(std::size(kRelationRows));
    for (const RelationRow& row : kRelationRows) {
      // at() throws for a category of 481 or more, so bad data stops here instead of writing past
      // the array.
      CategoryRow& category = built.categories.at(row.category);
      if (category.count == 0) {
        category.first = static_cast<uint16_t>(built.entries.size());
      } else if (category.first + category.count != built.entries.size()) {
        // A category that starts at 10 and has 2 entries must continue at index 12; a gap would
        // put another category's entries into its span.
        throw std::logic_error("relation rows of one semantic category must stand together");
      }
      ++category.count;
      built.entries.push_back({row.code, row.weight});
    }
    return built;
  }();
  return table;
}

}  // namespace

std::span<const SemanticRelation> SemanticCategoryRelations(uint32_t code) {
  if (code >= static_cast<uint32_t>(kSemanticCategoryCount)) return {};
  const RelationTable& table = Relations();
  const CategoryRow& row = table.categories[code];
  return std::span<const SemanticRelation>(table.entries).subspan(row.first, row.count);
}
