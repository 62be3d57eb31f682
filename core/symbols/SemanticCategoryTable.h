// The semantic categories: their names by code and the categories each one falls under.
#pragma once

#include <cstdint>
#include <span>

// Number of category codes (0 to kSemanticCategoryCount - 1). Code 0, "<<BAD>>", is no category;
// it ends a list of codes.
inline constexpr int kSemanticCategoryCount = 481;

// The category names in code order, followed by a null pointer. Codes 1 to 459 are in byte order;
// 460 to 480 were added later and are not.
extern const char* const SemanticCategoryNames[kSemanticCategoryCount + 1];

// One relation entry: a category that the owning category falls under, with a weight.
struct SemanticRelation {
  uint32_t code;
  float weight;
};

// Codes at or above this flag are relations of another kind, not categories.
inline constexpr uint32_t kSemanticRelationFlag = 0x10000;

// The relation entries of a category (itself included). Empty for a code that is outside the
// table, and for a category the table says nothing about.
std::span<const SemanticRelation> SemanticCategoryRelations(uint32_t code);
