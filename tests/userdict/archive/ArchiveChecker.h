// Test support: reads an archive file straight from its bytes and checks every rule of its
// layout and tries, independently of the archive code (tests/userdict/archive/*Test.cpp).
#pragma once

#include "userdict/archive/TMARecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One stored record as the checker found it.
struct CheckedRecord {
  uint32_t area = 0;
  TMARecord record;  // with its node numbers
};

struct ArchiveCheck {
  std::string fault;  // empty when the file is sound
  // By lookup key (spaces normalised, a to z upper-cased).
  std::map<std::string, CheckedRecord> records;
  uint32_t nodeCount = 0;
  uint32_t freeNodes = 0;
  uint32_t freeAreas = 0;
};

// Checks the header, the tiling of the record areas, the record count, the free-area list
// (sorted by size), the free-node list, both tries' shape (parents, rising bit indexes, leaves,
// every record in each trie exactly once, nodes and areas naming each other) and, with
// checkSearches, that a search for every record's key ends at its node.
ArchiveCheck CheckArchiveBytes(const std::vector<uint8_t>& bytes, bool checkSearches = true);
ArchiveCheck CheckArchiveFile(const std::string& path, bool checkSearches = true);

// The trie rules alone, quickly enough to run after every step of a long test: the update flag,
// both tries' shape, nodes and record areas naming each other, and each trie holding as many
// nodes as the header counts records. Empty when they hold.
std::string CheckTrieRules(const std::vector<uint8_t>& bytes);

// Header fields and raw file access for tests.
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
uint32_t HeaderU32(const std::vector<uint8_t>& bytes, uint32_t offset);
uint16_t HeaderU16(const std::vector<uint8_t>& bytes, uint32_t offset);
void PutBigEndian16(std::vector<uint8_t>& bytes, uint64_t offset, uint16_t value);
void PutBigEndian32(std::vector<uint8_t>& bytes, uint64_t offset, uint32_t value);

// Node fields as the file holds them.
struct NodeFields {
  uint32_t record = 0, parent = 0, child0 = 0, child1 = 0, bit = 0;
  friend bool operator==(const NodeFields&, const NodeFields&) = default;
};
NodeFields ReadNodeFields(const std::vector<uint8_t>& bytes, uint32_t node);

// A file of format version 3 holding the records in the old layout, with the free areas given
// (by index into records, which then stay as free areas) on the old free list.
std::vector<uint8_t> BuildVersion3File(const std::vector<TMARecord>& records,
                                       const std::vector<std::size_t>& freeIndexes = {});
