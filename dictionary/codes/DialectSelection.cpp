// The choice of a paraphrase's regional rendering.
#include "dictionary/codes/DialectSelection.h"

#include "dictionary/codes/RegionalVariantTree.h"

// Walks the renderings once, keeping the nearest ancestor and the nearest descendant apart, and
// returns at once on an exact match, even after nearer relatives were kept. The sign of the
// distance tells the two kinds of relative apart.
std::size_t ChooseDialectRendering(std::span<const uint32_t> dialects, uint32_t wanted) {
  std::size_t ancestor = kNoDialectRendering;
  int32_t ancestorSteps = 0;
  std::size_t descendant = kNoDialectRendering;
  int32_t descendantSteps = 0;
  for (std::size_t i = 0; i < dialects.size(); ++i) {
    if (dialects[i] == wanted) return i;
    const RegionalVariantRelation relation = RegionalVariantDistance(wanted, dialects[i]);
    if (!relation.related) continue;
    // A later rendering replaces a kept one only when it is strictly nearer.
    if (relation.distance > 0) {
      if (ancestor == kNoDialectRendering || relation.distance < ancestorSteps) {
        ancestor = i;
        ancestorSteps = relation.distance;
      }
    } else if (relation.distance < 0) {
      if (descendant == kNoDialectRendering || -relation.distance < descendantSteps) {
        descendant = i;
        descendantSteps = -relation.distance;
      }
    }
  }
  // Kind outweighs nearness: an ancestor three steps away is preferred to a descendant one step
  // away.
  return ancestor != kNoDialectRendering ? ancestor : descendant;
}
