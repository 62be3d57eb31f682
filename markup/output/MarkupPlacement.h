// Where the markup of a source sentence goes among the tokens of its translation.
#pragma once

#include <cstdint>
#include <vector>

// The markup tokens of a sentence cut its source into segments: segment k is what stands after
// k of them. Each token of the translation may name the segment of the source word it came from.
// The markup is written exactly once and in its source order, so the segments that the
// translated tokens get may never decrease along the translation.
namespace markup_placement {

// A translated token that came from no source word: it gets no segment of its own.
inline constexpr int32_t kFree = -1;

// Whether the segments that are given (kFree ones aside) already never decrease: the translation
// kept its words in the order of the markup, and every token can keep its own segment.
bool KeepsOrder(const std::vector<int32_t>& wanted);

// The segment of each translated token (kFree ones stay kFree), never decreasing along the
// translation. segmentStates has one entry per segment: an id of the elements open there, equal
// for segments that lie inside the same elements. Where the translation moved words across
// markup, the choice keeps as many tokens as it can inside the elements of their source words,
// and among those as many as it can in their own segment. Short sentences are placed exactly;
// beyond a bounded amount of work the tokens of a longest non-decreasing run keep their segments
// and the others take the nearest segment their neighbours allow.
std::vector<int32_t> PlaceInSegments(const std::vector<int32_t>& wanted,
                                     const std::vector<int32_t>& segmentStates);

// The largest number of (token, segment) pairs that the exact placement weighs.
inline constexpr std::size_t kExactPlacementCells = std::size_t{1} << 22;

}  // namespace markup_placement
