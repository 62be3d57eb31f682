// The archive's two PATRICIA tries over key bits: search, linking a new node, unlinking a
// record's node, and indexing a stored area in both tries.
//
// Every node holds one record. A link to a node of greater bit index is downward (and that
// node's parent is the linking node); any other link is upward and ends a search. A leaf (bit
// index 0xFFFF) links to itself and to 0. The search for a record's key ends at its node.
#pragma once

#include "userdict/archive/internal/ArchiveStore.h"

#include <cstdint>
#include <string_view>

namespace archive_internal {

struct TrieSearchResult {
  uint32_t end = 0;     // the node reached over an upward link; 0 for an empty trie
  uint32_t source = 0;  // the node whose upward link reached it
};

// Walks the trie along key (in lookup form).
TrieSearchResult SearchTrie(ArchiveStore& store, bool forward, std::string_view key);

// The lookup form of the key stored in node's record.
std::string NodeLookupKey(ArchiveStore& store, uint32_t node);

// Links the area (whose record has the lookup key) into both tries. When a record with the same
// key is found in the forward trie nothing is linked and its forward node is returned; else 0.
uint32_t IndexArea(ArchiveStore& store, uint32_t area, std::string_view key);

// Takes the record with the lookup key, whose node in this trie is node, out of the trie. Returns
// the node that is now free of the trie (the record's own node, or the one it was exchanged with)
// and has not been freed yet.
uint32_t UnlinkFromTrie(ArchiveStore& store, bool forward, uint32_t node, std::string_view key);

}  // namespace archive_internal
