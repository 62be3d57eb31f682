// Which rendering a dictionary reads for its user value.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "dictionary/codes/DialectSelection.h"
#include "dictionary/codes/RegionalVariantTree.h"

namespace {

constexpr uint32_t common = kDialectCommon, latin = kDialectLatin, spain = kDialectSpain,
                   mexico = kDialectMexico, peru = kDialectPeru, argentina = kDialectArgentina;
constexpr std::size_t none = kNoDialectRendering;

TEST(ChooseDialectRendering, ChoosesOwnThenNearestAncestorThenNearestDescendant) {
  struct Case {
    std::vector<uint32_t> renderings;
    uint32_t wanted;
    std::size_t chosen;
  };
  const std::vector<Case> cases = {
      {{}, common, none},
      // The dialect's own rendering wins wherever it stands.
      {{common, latin, mexico}, mexico, 2},
      {{spain, common}, spain, 0},
      // The common rendering stands in for every dialect.
      {{spain, common}, mexico, 1},
      {{common}, argentina, 0},
      // The nearer ancestor is preferred: latin is one step above peru, common two.
      {{common, latin}, peru, 1},
      {{latin, common}, peru, 0},
      // Without an ancestor, the nearest descendant: latin is one step below common.
      {{argentina, latin}, common, 1},
      {{mexico, peru}, latin, 0},  // equally near: the first
      {{mexico, argentina}, common, 0},
      // Ancestors go before descendants, however near.
      {{mexico, common}, latin, 1},
      // Dialects on other branches never answer.
      {{spain}, argentina, none},
      {{mexico}, peru, none},
      {{peru, argentina}, spain, none},
      // A code outside the tree matches only itself.
      {{common}, 7, none},
      {{7, common}, 7, 0},
      {{7}, common, none},
  };
  for (const Case& c : cases) {
    std::string listed;
    for (uint32_t code : c.renderings) listed += std::to_string(code) + " ";
    EXPECT_EQ(ChooseDialectRendering(c.renderings, c.wanted), c.chosen)
        << "renderings " << listed << "wanted " << c.wanted;
  }
}

}  // namespace
