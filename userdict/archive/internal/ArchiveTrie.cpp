// Trie walks and changes; every link read from the file is checked before it is followed.
#include "userdict/archive/internal/ArchiveTrie.h"

#include "userdict/archive/ArchiveKey.h"
#include "userdict/archive/ArchiveLayout.h"

#include <string>

namespace archive_internal {

using namespace archive_layout;

namespace {

uint32_t TopOffset(bool forward) { return forward ? kForwardTopOffset : kBackwardTopOffset; }

uint32_t ChildField(int index) { return index == 0 ? kNodeChild0 : kNodeChild1; }

// Which child a walk along key leaves node by: a leaf by its non-zero child, any other node by
// key's bit at its index.
int PathChild(const ArchiveNode& node, std::string_view key, bool forward) {
  if (node.bit == kLeafBit) return node.child[0] != 0 ? 0 : 1;
  return ArchiveKeyBit(key, node.bit, forward);
}

// Replaces node's place under its parent (or at the top) by replacement.
void ReplaceInParent(ArchiveStore& store, bool forward, uint32_t node, const ArchiveNode& value,
                     uint32_t replacement) {
  if (value.parent == 0) {
    if (store.Header(TopOffset(forward)) != node) store.Bad();
    store.SetHeader(TopOffset(forward), replacement);
    return;
  }
  const ArchiveNode parent = store.ReadNode(value.parent);
  int side = -1;
  if (parent.child[0] == node && parent.bit < value.bit) side = 0;
  if (parent.child[1] == node && parent.bit < value.bit) side = 1;
  if (side < 0) store.Bad();
  store.SetNodeField(value.parent, ChildField(side), replacement);
}

// Takes node out of its place, putting its child replacement there: a downward child moves up
// into the place, an upward one becomes the parent's link.
void RemoveWithChild(ArchiveStore& store, bool forward, uint32_t node, const ArchiveNode& value,
                     uint32_t replacement) {
  const ArchiveNode child = store.ReadNode(replacement);
  if (child.bit > value.bit) {
    store.SetNodeField(replacement, kNodeParent, value.parent);
  } else if (value.parent == 0) {
    store.Bad();  // the top has no upward link other than to itself
  }
  ReplaceInParent(store, forward, node, value, replacement);
}

void Link(ArchiveStore& store, bool forward, uint32_t newNode, uint32_t area,
          std::string_view key, uint32_t difference) {
  const uint32_t top = store.Header(TopOffset(forward));
  const ArchiveNode topNode = store.ReadNode(top);
  const int side = ArchiveKeyBit(key, difference, forward);
  ArchiveNode created;
  created.record = area;
  if (difference < topNode.bit) {
    created.bit = difference;
    created.child[side] = newNode;
    created.child[1 - side] = top;
    store.WriteNode(newNode, created);
    store.SetNodeField(top, kNodeParent, newNode);
    store.SetHeader(TopOffset(forward), newNode);
    return;
  }
  uint32_t parent = top;
  ArchiveNode parentNode = topNode;
  uint32_t next = 0;
  ArchiveNode nextNode;
  for (;;) {
    next = parentNode.child[PathChild(parentNode, key, forward)];
    if (next == 0) store.Bad();
    nextNode = store.ReadNode(next);
    if (nextNode.bit <= parentNode.bit) break;
    if (nextNode.bit > difference && nextNode.bit != kLeafBit) break;
    parent = next;
    parentNode = nextNode;
  }
  if (parentNode.bit != kLeafBit) {
    created.parent = parent;
    created.bit = difference;
    created.child[side] = newNode;
    created.child[1 - side] = next;
    store.WriteNode(newNode, created);
    store.SetNodeField(parent, ChildField(ArchiveKeyBit(key, parentNode.bit, forward)), newNode);
    if (nextNode.bit > difference) store.SetNodeField(next, kNodeParent, newNode);
    return;
  }
  // A leaf starts testing the critical bit; its own key keeps leading back to it.
  parentNode.bit = difference;
  parentNode.child[0] = parent;
  parentNode.child[1] = parent;
  created.parent = parent;
  created.bit = kLeafBit;
  created.child[0] = newNode;
  store.WriteNode(newNode, created);
  parentNode.child[side] = newNode;
  store.WriteNode(parent, parentNode);
}

}  // namespace

TrieSearchResult SearchTrie(ArchiveStore& store, bool forward, std::string_view key) {
  TrieSearchResult result;
  uint32_t current = store.Header(TopOffset(forward));
  if (current == 0) return result;
  ArchiveNode node = store.ReadNode(current);
  // Bit indexes rise on every step that does not end the walk, so it ends within 0x10000 steps.
  for (;;) {
    const uint32_t next = node.child[PathChild(node, key, forward)];
    if (next == 0) store.Bad();
    const ArchiveNode nextNode = store.ReadNode(next);
    if (nextNode.bit <= node.bit) {
      result.end = next;
      result.source = current;
      return result;
    }
    current = next;
    node = nextNode;
  }
}

std::string NodeLookupKey(ArchiveStore& store, uint32_t node) {
  TMARecord record;
  store.LoadRecord(store.ReadNode(node).record, record);
  return ArchiveLookupKey(record.Text(0));
}

uint32_t IndexArea(ArchiveStore& store, uint32_t area, std::string_view key) {
  for (const bool forward : {true, false}) {
    const uint32_t top = store.Header(TopOffset(forward));
    uint32_t node = 0;
    if (top == 0) {
      node = store.AllocNode();
      ArchiveNode created;
      created.record = area;
      created.bit = kLeafBit;
      created.child[ArchiveKeyBit(key, 0, forward)] = node;
      store.WriteNode(node, created);
      store.SetHeader(TopOffset(forward), node);
    } else {
      const TrieSearchResult found = SearchTrie(store, forward, key);
      const int64_t difference =
          ArchiveFirstDifference(key, NodeLookupKey(store, found.end), forward);
      if (difference < 0) {
        if (!forward) store.Bad();  // the two tries disagree on the keys they hold
        return found.end;
      }
      if (difference >= kLeafBit) store.Bad();
      node = store.AllocNode();
      Link(store, forward, node, area, key, static_cast<uint32_t>(difference));
    }
    store.SetAreaNode(area, forward, node);
  }
  return 0;
}

uint32_t UnlinkFromTrie(ArchiveStore& store, bool forward, uint32_t node, std::string_view key) {
  const TrieSearchResult found = SearchTrie(store, forward, key);
  if (found.end != node) store.Bad();
  uint32_t removed = node;
  const uint32_t source = found.source;
  if (source != node) {
    // The record moves into the source of its upward link, which can then leave the trie.
    const ArchiveNode sourceNode = store.ReadNode(source);
    const ArchiveNode ownNode = store.ReadNode(node);
    const std::string sourceKey = NodeLookupKey(store, source);
    const TrieSearchResult sourceFound = SearchTrie(store, forward, sourceKey);
    if (sourceFound.end != source) store.Bad();
    const uint32_t linker = sourceFound.source;
    store.SetNodeField(node, kNodeRecord, sourceNode.record);
    store.SetNodeField(source, kNodeRecord, ownNode.record);
    store.SetAreaNode(sourceNode.record, forward, node);
    store.SetAreaNode(ownNode.record, forward, source);
    const int toOwn = PathChild(sourceNode, key, forward);
    if (linker == source) {
      const int toSelf = PathChild(sourceNode, sourceKey, forward);
      if (toSelf == toOwn) store.Bad();
      store.SetNodeField(source, ChildField(toOwn), source);
      store.SetNodeField(source, ChildField(toSelf), node);
    } else {
      store.SetNodeField(source, ChildField(toOwn), source);
      const ArchiveNode linkerNode = store.ReadNode(linker);
      const int toSource = PathChild(linkerNode, sourceKey, forward);
      if (linkerNode.child[toSource] != source) store.Bad();
      store.SetNodeField(linker, ChildField(toSource), node);
    }
    removed = source;
  }

  const ArchiveNode value = store.ReadNode(removed);
  const bool child0Other = value.child[0] != 0 && value.child[0] != removed;
  const bool child1Other = value.child[1] != 0 && value.child[1] != removed;
  if (child0Other || child1Other) {
    const uint32_t child = child0Other ? value.child[0] : value.child[1];
    RemoveWithChild(store, forward, removed, value, child);
    return removed;
  }
  if (value.parent == 0) {
    if (store.Header(TopOffset(forward)) != removed) store.Bad();
    store.SetHeader(TopOffset(forward), 0);
    return removed;
  }
  const uint32_t parent = value.parent;
  const ArchiveNode parentNode = store.ReadNode(parent);
  int side = -1;
  if (parentNode.child[0] == removed) side = 0;
  if (parentNode.child[1] == removed) side = 1;
  if (side < 0) store.Bad();
  const uint32_t sibling = parentNode.child[1 - side];
  if (sibling == 0) store.Bad();
  if (sibling == parent) {
    ArchiveNode leaf = parentNode;
    leaf.bit = kLeafBit;
    leaf.child[0] = parent;
    leaf.child[1] = 0;
    store.WriteNode(parent, leaf);
    return removed;
  }
  // The parent leaves its place to the sibling and hangs as a leaf where its own upward link was.
  const std::string parentKey = NodeLookupKey(store, parent);
  const TrieSearchResult parentFound = SearchTrie(store, forward, parentKey);
  if (parentFound.end != parent || parentFound.source == parent ||
      parentFound.source == removed) {
    store.Bad();
  }
  const uint32_t linker = parentFound.source;
  const int linkSide = PathChild(store.ReadNode(linker), parentKey, forward);
  RemoveWithChild(store, forward, parent, parentNode, sibling);
  if (store.ReadNode(linker).child[linkSide] != parent) store.Bad();
  ArchiveNode leaf;
  leaf.record = parentNode.record;
  leaf.parent = linker;
  leaf.bit = kLeafBit;
  leaf.child[0] = parent;
  store.WriteNode(parent, leaf);
  store.SetNodeField(linker, ChildField(linkSide), parent);
  return removed;
}

}  // namespace archive_internal
