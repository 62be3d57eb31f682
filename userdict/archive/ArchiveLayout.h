// Byte layout of translation-memory archive files (".tma"). Every number is big-endian; texts are
// narrow bytes, each ending in a NUL.
//
// Header, 48 bytes at offset 0:
//   offset size  field
//   0      4     signature "0.4 "
//   4      2     format version (4; older versions are converted, newer ones refused)
//   6      2     constant 1
//   8      2     update flag: 1 while an update is unfinished, 0 when the file is consistent
//   10     2     constant 0
//   12     4     offset of the node table (48)
//   16     4     end of the node table = start of the record areas
//   20     4     top node of the forward trie (0: empty)
//   24     4     top node of the backward trie (0: empty)
//   28     4     reserved, 0
//   32     4     first free node (0: none)
//   36     4     first free area (0: none); the list is sorted by ascending area size
//   40     4     end of the used file
//   44     4     number of records
//
// Node, 20 bytes, addressed by its file offset ([12] + 20 * i):
//   0 record area, 4 parent (in the free-node list: next free node), 8 child for bit 0,
//   12 child for bit 1, 16 bit index (0xFFFF: a leaf that tests no bit).
//
// Record area, from [16] to the end of the file, back to back:
//   0 area size (u16, never 0), 2 state (u16: 1 record, 0 free; a free area keeps the next free
//   area at 4), 4 forward node, 8 backward node, 12 zero, 16..22 area offsets of the key (24) and
//   of texts 1 to 3 (u16 each), 24 the four texts with their NULs.
//
// Older versions (below 4) keep at area offset 4 the forward node, at 12 the four text lengths
// (u16, NUL included) and from 20 the texts; their free areas form a list from header offset 32.
#pragma once

#include <cstdint>

namespace archive_layout {

inline constexpr char kSignature[4] = {'0', '.', '4', ' '};
inline constexpr uint16_t kCurrentVersion = 4;

inline constexpr uint32_t kHeaderSize = 48;
inline constexpr uint32_t kVersionOffset = 4;
inline constexpr uint32_t kConstantOneOffset = 6;
inline constexpr uint32_t kUpdateFlagOffset = 8;
inline constexpr uint32_t kNodeTableOffset = 12;
inline constexpr uint32_t kNodeTableEndOffset = 16;
inline constexpr uint32_t kForwardTopOffset = 20;
inline constexpr uint32_t kBackwardTopOffset = 24;
inline constexpr uint32_t kFreeNodeOffset = 32;
inline constexpr uint32_t kFreeAreaOffset = 36;
inline constexpr uint32_t kUsedEndOffset = 40;
inline constexpr uint32_t kRecordCountOffset = 44;

inline constexpr uint32_t kNodeSize = 20;
inline constexpr uint32_t kNodeRecord = 0;
inline constexpr uint32_t kNodeParent = 4;  // the next free node while the node is free
inline constexpr uint32_t kNodeChild0 = 8;
inline constexpr uint32_t kNodeChild1 = 12;
inline constexpr uint32_t kNodeBit = 16;
inline constexpr uint32_t kLeafBit = 0xFFFF;
inline constexpr uint32_t kNodesPerGrowth = 2000;

inline constexpr uint32_t kAreaSize = 0;
inline constexpr uint32_t kAreaState = 2;
inline constexpr uint32_t kAreaNextFree = 4;
inline constexpr uint32_t kAreaForwardNode = 4;
inline constexpr uint32_t kAreaBackwardNode = 8;
inline constexpr uint32_t kAreaTextOffsets = 16;
inline constexpr uint32_t kAreaRecordHeader = 24;
inline constexpr uint16_t kStateFree = 0;
inline constexpr uint16_t kStateRecord = 1;
// The area size field is 16 bits.
inline constexpr uint32_t kMaxAreaSize = 0xFFFF;
// The smallest area ever made: a record with four empty texts.
inline constexpr uint32_t kEmptyRecordSpace = kAreaRecordHeader + 4;
// Bit indexes must stay below kLeafBit: keys of up to this many bytes first differ at most at
// bit 8 * 8190 + 7.
inline constexpr uint32_t kMaxKeyLength = 8191;

inline constexpr uint32_t kOldAreaTextLengths = 12;
inline constexpr uint32_t kOldAreaTexts = 20;
inline constexpr uint32_t kOldFreeAreaOffset = 32;

// A new archive: the header and one growth of free nodes.
inline constexpr uint32_t kNewArchiveSize = kHeaderSize + kNodesPerGrowth * kNodeSize;

}  // namespace archive_layout
