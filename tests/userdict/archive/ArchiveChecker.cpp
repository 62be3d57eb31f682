// An independent reading of archive files for tests.
//
// Long tests run the checker after every step; optimised, it stays a small part of their time in
// the unoptimised sanitizer build.
#pragma GCC optimize("O2")
#include "userdict/archive/ArchiveChecker.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// Stands in a node's bit field to mark a leaf. It is larger than the bit index of a branching
// node, so the test "child bit greater than own bit" counts a leaf as lying below its parent.
constexpr uint32_t kLeaf = 0xFFFF;

// A space is written only when another character follows, and pending stays false while out is
// empty, so both ends are trimmed. "  ab \t c " becomes "AB C". Bytes outside a to z are copied
// unchanged.
std::string Upper(const std::string& key) {
  // Trim, one space per run, a to z upper-cased.
  std::string out;
  bool pending = false;
  for (const char c : key) {
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      pending = !out.empty();
      continue;
    }
    if (pending) out += ' ';
    pending = false;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

// Forward reads from the first character, highest bit first; backward reads from the last
// character, lowest bit first. For "AB" and n = 9, forward takes bit 6 of 'B' (0x42) and gives 1,
// backward takes bit 1 of 'A' (0x41) and gives 0.
int Bit(const std::string& key, uint32_t n, bool forward) {
  const std::size_t byte = n / 8;
  // Past its end a key reads as zero bits, so keys of different lengths can be compared at any
  // bit. The test must come first, since the backward index would wrap below zero.
  if (byte >= key.size()) return 0;
  const auto value = static_cast<uint8_t>(forward ? key[byte] : key[key.size() - 1 - byte]);
  return forward ? (value >> (7 - n % 8)) & 1 : (value >> (n % 8)) & 1;
}

}  // namespace

// Opens at the end so that tellg gives the length. A file that cannot be opened yields an empty
// vector, which CheckArchiveBytes then reports as shorter than the header.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Big-endian: bytes 00 00 01 2C give 300. The offset is not checked, so the caller must have made
// sure that offset + 3 lies inside the vector.
uint32_t HeaderU32(const std::vector<uint8_t>& bytes, uint32_t offset) {
  return (uint32_t{bytes[offset]} << 24) | (uint32_t{bytes[offset + 1]} << 16) |
         (uint32_t{bytes[offset + 2]} << 8) | bytes[offset + 3];
}

uint16_t HeaderU16(const std::vector<uint8_t>& bytes, uint32_t offset) {
  return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

void PutBigEndian16(std::vector<uint8_t>& bytes, uint64_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value >> 8);
  bytes[offset + 1] = static_cast<uint8_t>(value);
}

void PutBigEndian32(std::vector<uint8_t>& bytes, uint64_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Five 32-bit fields make the 20 bytes by which node offsets advance throughout the checks. The
// caller must know that the whole node lies in the file.
NodeFields ReadNodeFields(const std::vector<uint8_t>& bytes, uint32_t node) {
  return NodeFields{HeaderU32(bytes, node), HeaderU32(bytes, node + 4), HeaderU32(bytes, node + 8),
                    HeaderU32(bytes, node + 12), HeaderU32(bytes, node + 16)};
}

ArchiveCheck CheckArchiveFile(const std::string& path, bool checkSearches) {
  return CheckArchiveBytes(ReadBytes(path), checkSearches);
}

// Works in stages that lean on one another: header, areas, free lists, the two tries, then key
// searches. Later stages follow offsets that earlier ones have proved to lie in range, so their
// order matters. An empty fault in the result means that no check failed.
ArchiveCheck CheckArchiveBytes(const std::vector<uint8_t>& bytes, bool checkSearches) {
  ArchiveCheck check;
  // Keeps the first fault and returns a copy of check, so each caller can leave at once with
  // "return fail(...)".
  const auto fail = [&](const std::string& fault) {
    if (check.fault.empty()) check.fault = fault;
    return check;
  };
  if (bytes.size() < 48) return fail("shorter than the header");
  if (std::memcmp(bytes.data(), "0.4 ", 4) != 0) return fail("signature");
  if (HeaderU16(bytes, 4) != 4) return fail("version");
  if (HeaderU16(bytes, 8) != 0) return fail("update flag set");
  if (HeaderU32(bytes, 12) != 48) return fail("node table offset");
  const uint32_t tableEnd = HeaderU32(bytes, 16);
  if (tableEnd < 48 || tableEnd > bytes.size()) return fail("table end outside the file");
  if (HeaderU32(bytes, 40) != bytes.size()) return fail("[40] is not the file length");
  check.nodeCount = (tableEnd - 48) / 20;
  // Nodes start at 48, 68, 88 and so on, and must end within the table; 58 is refused because it
  // falls inside a node.
  const auto isNode = [&](uint32_t node) {
    return node >= 48 && (node - 48) % 20 == 0 && node + 20 <= tableEnd;
  };

  // The areas tile the region.
  // Both in ascending order of offset, as the tiling finds them.
  std::vector<CheckedRecord> byArea;
  std::vector<std::pair<uint32_t, uint16_t>> freeSizes;
  // The binary search relies on the tiling below adding areas in rising order. The returned
  // pointer goes into byArea, which must not grow once lookups have begun.
  const auto recordAt = [&](uint32_t area) -> CheckedRecord* {
    auto it = std::lower_bound(byArea.begin(), byArea.end(), area,
                               [](const CheckedRecord& r, uint32_t a) { return r.area < a; });
    return it != byArea.end() && it->area == area ? &*it : nullptr;
  };
  const auto freeAt = [&](uint32_t area) -> int {
    // A size of 0 sorts before any stored size for the same area, so lower_bound lands on that
    // area's entry if there is one.
    auto it = std::lower_bound(freeSizes.begin(), freeSizes.end(), std::make_pair(area, uint16_t{0}));
    return it != freeSizes.end() && it->first == area ? static_cast<int>(it - freeSizes.begin()) : -1;
  };
  // Areas must follow one another from the end of the node table to the end of the file, without
  // gaps or overlaps, since each size leads to the next head.
  uint64_t position = tableEnd;
  while (position < bytes.size()) {
    if (position + 4 > bytes.size()) return fail("area head past the end");
    const uint16_t size = HeaderU16(bytes, static_cast<uint32_t>(position));
    const uint16_t state = HeaderU16(bytes, static_cast<uint32_t>(position) + 2);
    // The minimum of 8 keeps the loop moving, as a size of 0 would stay on the same area forever.
    // It also leaves room for the link that a free area holds at offset 4.
    if (size < 8 || position + size > bytes.size()) return fail("area size");
    const auto area = static_cast<uint32_t>(position);
    if (state == 0) {
      freeSizes.emplace_back(area, size);
    } else if (state == 1) {
      // 28 is the 24-byte head plus one terminating zero for each of the four texts, which may all
      // be empty.
      if (size < 28) return fail("record area too small");
      uint32_t offsets[5];
      for (int i = 0; i < 4; ++i) offsets[i] = HeaderU16(bytes, area + 16 + 2 * i);
      offsets[4] = 0;
      CheckedRecord checked;
      checked.area = area;
      if (offsets[0] != 24) return fail("key offset");
      for (int i = 0; i < 4; ++i) {
        const uint32_t start = offsets[i];
        uint32_t end = start;
        while (end < size && bytes[area + end] != 0) ++end;
        if (end >= size) return fail("text past its area");
        // Texts are packed without gaps: "cat" at 24 has its zero at 27, so the next text must
        // start at 28. The last text has no successor to compare with and may leave unused room
        // behind it.
        if (i < 3 && end + 1 != offsets[i + 1]) return fail("text offsets");
        checked.record.MutableText(i).assign(reinterpret_cast<const char*>(&bytes[area + start]),
                                             end - start);
      }
      checked.record.SetForwardNode(HeaderU32(bytes, area + 4));
      checked.record.SetBackwardNode(HeaderU32(bytes, area + 8));
      byArea.push_back(std::move(checked));
    } else {
      return fail("area state");
    }
    position += size;
  }
  if (HeaderU32(bytes, 44) != byArea.size()) return fail("record count");

  // Free areas: each exactly once, ascending sizes.
  std::vector<bool> listed(freeSizes.size(), false);
  uint32_t previousSize = 0;
  std::size_t listedCount = 0;
  // The list starts at header offset 36 and continues through offset 4 of each area until 0. The
  // lookup comes before the next link is read, so a stray offset is never followed, and an area
  // met twice ends a loop in the list.
  for (uint32_t area = HeaderU32(bytes, 36); area != 0; area = HeaderU32(bytes, area + 4)) {
    const int index = freeAt(area);
    if (index < 0 || listed[index]) return fail("free-area list");
    listed[index] = true;
    ++listedCount;
    // Equal sizes may follow each other; only a drop in size is a fault.
    if (freeSizes[index].second < previousSize) return fail("free-area list not sorted by size");
    previousSize = freeSizes[index].second;
  }
  if (listedCount != freeSizes.size()) return fail("free area missing from the list");
  check.freeAreas = static_cast<uint32_t>(listedCount);

  // Free nodes.
  std::vector<bool> used(check.nodeCount, false);
  std::size_t usedCount = 0;
  // The node must have passed isNode first, because the index into used is not checked here.
  const auto use = [&](uint32_t node) {
    const std::size_t index = (node - 48) / 20;
    if (used[index]) return false;
    used[index] = true;
    ++usedCount;
    return true;
  };
  for (uint32_t node = HeaderU32(bytes, 32); node != 0; node = HeaderU32(bytes, node + 4)) {
    if (!isNode(node) || !use(node)) return fail("free-node list");
    if (HeaderU32(bytes, node) != 0) return fail("free node holds a record");
  }
  // No trie has been walked yet, so the count so far is that of the free nodes alone.
  check.freeNodes = static_cast<uint32_t>(usedCount);

  // Both tries hold every record once, so each record owns two nodes: offset 4 of its area names
  // the forward one and offset 8 the backward one.
  for (const bool forward : {true, false}) {
    const uint32_t top = HeaderU32(bytes, forward ? 20 : 24);
    const uint32_t nodeField = forward ? 4 : 8;
    std::vector<bool> seenAreas(byArea.size(), false);
    std::size_t seenCount = 0;
    if (top == 0) {
      if (!byArea.empty()) return fail("empty trie with records");
      continue;
    }
    if (!isNode(top) || ReadNodeFields(bytes, top).parent != 0) return fail("top node");
    std::vector<uint32_t> stack{top};
    while (!stack.empty()) {
      const uint32_t node = stack.back();
      stack.pop_back();
      if (!use(node)) return fail("node reached twice or also free");
      const NodeFields fields = ReadNodeFields(bytes, node);
      const CheckedRecord* record = recordAt(fields.record);
      if (record == nullptr) return fail("node names no record");
      const std::size_t recordIndex = static_cast<std::size_t>(record - byArea.data());
      if (seenAreas[recordIndex]) return fail("record in two nodes of a trie");
      seenAreas[recordIndex] = true;
      ++seenCount;
      // The link must hold in both directions: the node names the area, and the area names this
      // same node for this trie.
      if (HeaderU32(bytes, fields.record + nodeField) != node) return fail("area names another node");
      if (fields.bit > kLeaf) return fail("bit index");
      if (fields.bit == kLeaf) {
        // A leaf points to itself through one child link and has 0 in the other; either side may
        // be the one in use.
        const bool selfFirst = fields.child0 == node && fields.child1 == 0;
        const bool selfSecond = fields.child1 == node && fields.child0 == 0;
        if (!selfFirst && !selfSecond) return fail("leaf links");
        continue;
      }
      for (const uint32_t child : {fields.child0, fields.child1}) {
        if (!isNode(child)) return fail("child is no node");
        const NodeFields childFields = ReadNodeFields(bytes, child);
        // A greater bit index means the child lies below. Otherwise the link leads back up or to
        // the node itself and marks where a search ends. From a node with bit 5, a child with bit
        // 9 is walked and one with bit 3 is not, so the walk does not circle.
        if (childFields.bit > fields.bit) {
          if (childFields.parent != node) return fail("parent of a downward child");
          stack.push_back(child);
        }
      }
    }
    if (seenCount != byArea.size()) return fail("record missing from a trie");
  }
  // Together with the checks in use, equality means that each node is in exactly one place: the
  // free list, the forward trie or the backward trie.
  if (usedCount != check.nodeCount) return fail("node neither free nor in a trie");

  for (CheckedRecord& checked : byArea) {
    // Keys are compared in folded form, so "cat" and " CAT " count as the same key and may not
    // both be stored.
    const std::string key = Upper(checked.record.Text(0));
    if (key.empty()) return fail("empty key");
    // Taken out now because the record is moved into the map two lines below and must not be read
    // from here afterwards.
    const uint32_t forwardNode = checked.record.GetForwardNode();
    const uint32_t backwardNode = checked.record.GetBackwardNode();
    if (!check.records.emplace(key, std::move(checked)).second) return fail("key stored twice");
    if (!checkSearches) continue;
    for (const bool forward : {true, false}) {
      // Nonzero here: a trie without a top was refused above unless there were no records, and
      // then this loop does not run.
      uint32_t current = HeaderU32(bytes, forward ? 20 : 24);
      NodeFields fields = ReadNodeFields(bytes, current);
      for (;;) {
        // A leaf follows its link to itself, so the bit index does not rise and the loop ends
        // there. A branching node picks its child by the key's bit at its own index.
        const uint32_t next = fields.bit == kLeaf
                                  ? (fields.child0 != 0 ? fields.child0 : fields.child1)
                                  : (Bit(key, fields.bit, forward) ? fields.child1 : fields.child0);
        const NodeFields nextFields = ReadNodeFields(bytes, next);
        // The first link that does not lead to a greater bit index ends the search. That node must
        // be the one the record's area names, or the key could not be found through this trie.
        if (nextFields.bit <= fields.bit) {
          current = next;
          break;
        }
        current = next;
        fields = nextFields;
      }
      const uint32_t own = forward ? forwardNode : backwardNode;
      if (current != own) return fail("search for '" + key + "' ends elsewhere");
    }
  }
  return check;
}

// Lays out a 48-byte header, ten zeroed nodes and one area per record, with no tries built.
// freeIndexes picks the records to chain as free and must hold valid positions in records.
std::vector<uint8_t> BuildVersion3File(const std::vector<TMARecord>& records,
                                       const std::vector<std::size_t>& freeIndexes) {
  std::vector<uint8_t> bytes(48 + 20 * 10, 0);
  std::memcpy(bytes.data(), "0.3 ", 4);
  PutBigEndian16(bytes, 4, 3);
  PutBigEndian16(bytes, 6, 1);
  PutBigEndian32(bytes, 12, 48);
  PutBigEndian32(bytes, 16, static_cast<uint32_t>(bytes.size()));
  std::vector<uint32_t> areas;
  for (const TMARecord& record : records) {
    const auto area = static_cast<uint32_t>(bytes.size());
    areas.push_back(area);
    std::vector<uint8_t> body(20, 0);
    for (int i = 0; i < 4; ++i) {
      const std::string& text = record.Text(i);
      // Areas here store text lengths with the terminating zero counted, not offsets: "cat" gives
      // 4.
      PutBigEndian16(body, 12 + 2 * i, static_cast<uint16_t>(text.size() + 1));
      body.insert(body.end(), text.begin(), text.end());
      body.push_back(0);
    }
    body.resize(body.size() + 3, 0xEE);  // unused room at the end of the area
    // Written last, when the full length is known. Texts "cat", "gato" and two empty ones give 20
    // + 4 + 5 + 1 + 1 + 3 = 34. The field has 16 bits, so an area must stay below 65536 bytes.
    PutBigEndian16(body, 0, static_cast<uint16_t>(body.size()));
    PutBigEndian16(body, 2, 1);
    bytes.insert(bytes.end(), body.begin(), body.end());
  }
  uint32_t next = 0;
  // Going backwards lets each area point to the one after it. For {2, 0}, area 0 gets link 0, area
  // 2 gets the offset of area 0, and the header names area 2, so the list reads in the order
  // given.
  for (auto it = freeIndexes.rbegin(); it != freeIndexes.rend(); ++it) {
    PutBigEndian32(bytes, areas[*it] + 4, next);  // the state stays 1: the list alone says free
    next = areas[*it];
  }
  PutBigEndian32(bytes, 32, next);
  PutBigEndian32(bytes, 40, static_cast<uint32_t>(bytes.size()));
  PutBigEndian32(bytes, 44, static_cast<uint32_t>(records.size() - freeIndexes.size()));
  return bytes;
}

// A lighter check than CheckArchiveBytes: it walks the tries but leaves out the area tiling, both
// free lists, the texts and the searches. An empty string means that no rule was broken.
std::string CheckTrieRules(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 48 || HeaderU16(bytes, 8) != 0) return "header";
  const uint32_t tableEnd = HeaderU32(bytes, 16);
  if (tableEnd < 48 || tableEnd > bytes.size()) return "table end";
  const uint32_t count = HeaderU32(bytes, 44);
  // Called after every step of long tests: raw reads keep it cheap in unoptimised builds.
  const uint8_t* data = bytes.data();
  // No bounds check, so node and record offsets must be tested before they are read. The pointer
  // holds as long as bytes is not resized.
  const auto u32 = [data](uint32_t offset) {
    const uint8_t* p = data + offset;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  };
  const auto read = [&](uint32_t node) {
    return NodeFields{u32(node), u32(node + 4), u32(node + 8), u32(node + 12), u32(node + 16)};
  };
  std::vector<bool> used((tableEnd - 48) / 20, false);
  for (const bool forward : {true, false}) {
    const uint32_t top = HeaderU32(bytes, forward ? 20 : 24);
    if (top == 0) {
      if (count != 0) return "empty trie with records";
      continue;
    }
    uint32_t reached = 0;
    std::vector<uint32_t> stack{top};
    while (!stack.empty()) {
      const uint32_t node = stack.back();
      stack.pop_back();
      if (node < 48 || (node - 48) % 20 != 0 || node + 20 > tableEnd) return "no node";
      if (used[(node - 48) / 20]) return "node reached twice";
      used[(node - 48) / 20] = true;
      ++reached;
      const NodeFields fields = read(node);
      if (node == top && fields.parent != 0) return "top has a parent";
      // The order matters: the range tests stop the expression before the area is read. The low
      // half of the first word is the area's state, which must be 1 for a record in use.
      if (fields.record < tableEnd || fields.record + 28 > bytes.size() ||
          (u32(fields.record) & 0xFFFF) != 1 || u32(fields.record + (forward ? 4 : 8)) != node) {
        return "node and record area do not name each other";
      }
      if (fields.bit == kLeaf) {
        if (!((fields.child0 == node && fields.child1 == 0) ||
              (fields.child1 == node && fields.child0 == 0))) {
          return "leaf links";
        }
        continue;
      }
      if (fields.bit > kLeaf) return "bit index";
      for (const uint32_t child : {fields.child0, fields.child1}) {
        // Tested for both links, including those that lead back up, because the child's bit index
        // is read next to tell the two kinds apart.
        if (child < 48 || (child - 48) % 20 != 0 || child + 20 > tableEnd) return "child";
        const NodeFields childFields = read(child);
        if (childFields.bit > fields.bit) {
          if (childFields.parent != node) return "parent of a downward child";
          stack.push_back(child);
        }
      }
    }
    // An area names one node per trie, so no two reached nodes share a record. Equal counts
    // therefore mean that none of the records counted in the header is left out.
    if (reached != count) return "trie does not hold every record";
  }
  return "";
}
