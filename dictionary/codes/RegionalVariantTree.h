// The regional variants of Spanish (dialect codes) and how far apart two of them are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Dialect codes as dictionaries store them.
inline constexpr uint32_t kDialectCommon = 0;
inline constexpr uint32_t kDialectLatin = 1;
inline constexpr uint32_t kDialectSpain = 2;
inline constexpr uint32_t kDialectMexico = 3;
inline constexpr uint32_t kDialectPeru = 4;
inline constexpr uint32_t kDialectArgentina = 5;

// "common" is the root, with "spain" and "latin" below it; "mexico", "peru" and "argentina" are
// below "latin". Built once and read-only afterwards, so any thread may read it.
class RegionalVariantTree {
public:
  struct Node {
    uint32_t code;
    const Node* parent;
    std::vector<std::unique_ptr<Node>> children;  // a node owns its children
  };

  // The process's tree.
  static const RegionalVariantTree& Instance();

  // The node of a dialect code, or null for a code outside 0 to 5.
  const Node* NodeOf(uint32_t code) const;

  const Node& Root() const { return *root_; }

private:
  RegionalVariantTree();

  std::unique_ptr<Node> root_;
  std::vector<const Node*> index_;  // node by dialect code
};

// Steps up from one variant to another (0 for the same variant); nothing when `to` is not
// `from` or one of its ancestors, or when either code is outside 0 to 5.
std::optional<int32_t> RegionalVariantStepsUp(uint32_t from, uint32_t to);

struct RegionalVariantRelation {
  bool related = false;
  // 0 or positive: the candidate is the wanted variant or its ancestor that many levels up;
  // negative: the candidate lies that many levels below the wanted variant.
  int32_t distance = 0;
};

// How a candidate dialect stands to the wanted one; not related when neither lies above the
// other (or a code is unknown).
RegionalVariantRelation RegionalVariantDistance(uint32_t wanted, uint32_t candidate);
