// Which regional rendering of a paraphrase a dictionary reads for its wanted dialect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Returned when no rendering applies.
inline constexpr std::size_t kNoDialectRendering = static_cast<std::size_t>(-1);

// dialects lists the dialect code of each rendering in the paraphrase's order; wanted is the
// dictionary's user value. Chooses, in this order: the first rendering of exactly the wanted
// dialect; else the nearest ancestor of the wanted dialect in the regional-variant tree; else its
// nearest descendant; among equally near ones the first. Unrelated dialects (spain for a wanted
// argentina) are never chosen. Returns the position in dialects or kNoDialectRendering.
std::size_t ChooseDialectRendering(std::span<const uint32_t> dialects, uint32_t wanted);
