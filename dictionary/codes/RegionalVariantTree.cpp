// The tree of regional Spanish variants and the distance between two of them.
#include "dictionary/codes/RegionalVariantTree.h"

namespace {

// Builds one fixed tree of dialect nodes on first use and measures distance by climbing parent
// links. RegionalVariantDistance climbs from the wanted code first, then from the candidate, so
// the sign of the result tells which of the two is higher.
RegionalVariantTree::Node* AddChild(RegionalVariantTree::Node& parent, uint32_t code) {
  // Children are held by pointer, so a node keeps its address when this vector grows; parent links
  // and index_ rely on that.
  parent.children.push_back(
      std::make_unique<RegionalVariantTree::Node>(RegionalVariantTree::Node{code, &parent, {}}));
  return parent.children.back().get();
}

}  // namespace

RegionalVariantTree::RegionalVariantTree()
    : root_(std::make_unique<Node>(Node{kDialectCommon, nullptr, {}})), index_(6, nullptr) {
  index_[kDialectCommon] = root_.get();
  index_[kDialectSpain] = AddChild(*root_, kDialectSpain);
  Node* latin = AddChild(*root_, kDialectLatin);
  index_[kDialectLatin] = latin;
  for (uint32_t code : {kDialectMexico, kDialectPeru, kDialectArgentina}) {
    index_[code] = AddChild(*latin, code);
  }
}

const RegionalVariantTree& RegionalVariantTree::Instance() {
  static const RegionalVariantTree tree;
  return tree;
}

const RegionalVariantTree::Node* RegionalVariantTree::NodeOf(uint32_t code) const {
  return code < index_.size() ? index_[code] : nullptr;
}

std::optional<int32_t> RegionalVariantStepsUp(uint32_t from, uint32_t to) {
  const RegionalVariantTree& tree = RegionalVariantTree::Instance();
  const RegionalVariantTree::Node* target = tree.NodeOf(to);
  int32_t steps = 0;
  for (const RegionalVariantTree::Node* node = tree.NodeOf(from); node != nullptr;
       node = node->parent, ++steps) {
    // An unknown `to` leaves target null, which never matches because the loop ends before node is
    // null.
    if (node == target) return steps;
  }
  return std::nullopt;
}

RegionalVariantRelation RegionalVariantDistance(uint32_t wanted, uint32_t candidate) {
  if (const auto up = RegionalVariantStepsUp(wanted, candidate)) return {true, *up};
  // Wanted 1, candidate 4: the first climb fails, this one takes one step, giving -1. Siblings
  // such as 3 and 4 fail both.
  if (const auto down = RegionalVariantStepsUp(candidate, wanted)) return {true, -*down};
  return {};
}
