// Header, node and area access of one archive operation.
#include "userdict/archive/internal/ArchiveStore.h"

#include "core/files/FileException.h"
#include "core/text/StringUtilities.h"
#include "userdict/archive/ArchiveKey.h"
#include "userdict/archive/ArchiveLayout.h"
#include "userdict/archive/TBE_Archive.h"

#include <algorithm>
#include <cstring>

namespace archive_internal {

using namespace archive_layout;

namespace {

// Offsets are 32-bit and the lock slots sit at the top of that range.
constexpr uint64_t kMaxFileLength = 0xFFFFFFF0u;

}  // namespace

// The bytes are parsed into a local record that is moved to the caller's at the end, so a false
// result leaves record as it was.
bool ParseRecordArea(const std::vector<uint8_t>& area, TMARecord& record) {
  const std::size_t size = area.size();
  // The shortest area holds the header and one NUL for each of the four texts.
  if (size < kAreaRecordHeader + 4) return false;
  uint32_t offsets[5];
  for (int i = 0; i < 4; ++i) offsets[i] = GetU16BigEndian(&area[kAreaTextOffsets + 2 * i]);
  if (offsets[0] != kAreaRecordHeader) return false;
  // The last text ends at its first NUL, which must lie in the area.
  if (offsets[3] >= size) return false;
  const void* lastEnd = std::memchr(&area[offsets[3]], 0, size - offsets[3]);
  if (lastEnd == nullptr) return false;
  // The fifth offset lies one past the last NUL, so the loop gets all four lengths by the same
  // formula. Bytes behind it are ignored: a reused area may be longer than its record.
  offsets[4] = static_cast<uint32_t>(static_cast<const uint8_t*>(lastEnd) - area.data()) + 1;
  TMARecord parsed;
  for (int i = 0; i < 4; ++i) {
    // Rising offsets that stay within size put each text inside the area before a byte of it is
    // read, and keep length from wrapping below zero.
    if (offsets[i + 1] <= offsets[i] || offsets[i + 1] > size) return false;
    const uint32_t length = offsets[i + 1] - offsets[i] - 1;
    const char* text = reinterpret_cast<const char*>(&area[offsets[i]]);
    // Each text ends with its NUL just before the next one starts.
    if (text[length] != '\0' || std::memchr(text, 0, length) != nullptr) return false;
    parsed.MutableText(i).assign(text, length);
  }
  if (parsed.Text(0).empty()) return false;
  if (parsed.Text(1).empty() && parsed.Text(2).empty() && parsed.Text(3).empty()) return false;
  parsed.SetForwardNode(GetU32BigEndian(&area[kAreaForwardNode]));
  parsed.SetBackwardNode(GetU32BigEndian(&area[kAreaBackwardNode]));
  record = std::move(parsed);
  return true;
}

ArchiveStore::ArchiveStore(TBE_Archive& archive) : archive_(archive) {
  length_ = archive_.Length();
  // A file that is still being created has no header yet.
  std::memset(header_, 0, sizeof header_);
  // A file shorter than the header is read as far as it goes and the rest stays zero, so an empty
  // file shows version 0 and no nodes.
  archive_.Read(0, header_, std::min<uint64_t>(length_, sizeof header_));
}

void ArchiveStore::RequireUsable() {
  if (Version() < kCurrentVersion) throw TBE_File::TBEOldArchiveFormatErrorException();
  if (GetU16BigEndian(&header_[kUpdateFlagOffset]) != 0 && archive_.UpdateDepth() == 0) {
    throw TBE_File::TBEBadFileErrorException();
  }
  const uint32_t tableEnd = TableEnd();
  if (Header(kNodeTableOffset) != kHeaderSize || tableEnd < kHeaderSize || tableEnd > length_ ||
      length_ > kMaxFileLength) {
    Bad();
  }
}

uint16_t ArchiveStore::Version() const { return GetU16BigEndian(&header_[kVersionOffset]); }

uint32_t ArchiveStore::Header(uint32_t offset) const { return GetU32BigEndian(&header_[offset]); }

void ArchiveStore::SetHeader(uint32_t offset, uint32_t value) {
  PutU32BigEndian(&header_[offset], value);
  archive_.Write(offset, &header_[offset], 4);
}

uint32_t ArchiveStore::TableEnd() const { return Header(kNodeTableEndOffset); }

uint32_t ArchiveStore::NodeCount() const {
  const uint32_t end = TableEnd();
  // An end inside the header gives 0 instead of wrapping around. The division drops a partial
  // node, which can occur because GrowNodeTable ends the table at an area border.
  return end > kHeaderSize ? (end - kHeaderSize) / kNodeSize : 0;
}

void ArchiveStore::Read(uint64_t offset, void* buffer, std::size_t n) {
  archive_.Read(offset, buffer, n);
}

void ArchiveStore::Write(uint64_t offset, const void* buffer, std::size_t n) {
  archive_.Write(offset, buffer, n);
  length_ = std::max<uint64_t>(length_, offset + n);
}

uint16_t ArchiveStore::ReadU16(uint64_t offset) {
  uint8_t bytes[2];
  Read(offset, bytes, 2);
  return GetU16BigEndian(bytes);
}

uint32_t ArchiveStore::ReadU32(uint64_t offset) {
  uint8_t bytes[4];
  Read(offset, bytes, 4);
  return GetU32BigEndian(bytes);
}

void ArchiveStore::WriteU16(uint64_t offset, uint16_t value) {
  uint8_t bytes[2];
  PutU16BigEndian(bytes, value);
  Write(offset, bytes, 2);
}

void ArchiveStore::WriteU32(uint64_t offset, uint32_t value) {
  uint8_t bytes[4];
  PutU32BigEndian(bytes, value);
  Write(offset, bytes, 4);
}

void ArchiveStore::Bad() {
  archive_.MarkUnclean();
  throw TBE_File::TBEBadFileErrorException();
}

// --- Nodes ---

bool ArchiveStore::IsNode(uint32_t offset) const {
  // The first test keeps the subtraction from wrapping, the second refuses offsets in the middle
  // of a node, and the 64-bit sum keeps an offset near the top of the 32-bit range from passing as
  // small.
  return offset >= kHeaderSize && (offset - kHeaderSize) % kNodeSize == 0 &&
         static_cast<uint64_t>(offset) + kNodeSize <= TableEnd();
}

ArchiveNode ArchiveStore::ReadNode(uint32_t offset) {
  if (!IsNode(offset)) Bad();
  uint8_t bytes[kNodeSize];
  Read(offset, bytes, kNodeSize);
  ArchiveNode node;
  node.record = GetU32BigEndian(bytes + kNodeRecord);
  node.parent = GetU32BigEndian(bytes + kNodeParent);
  node.child[0] = GetU32BigEndian(bytes + kNodeChild0);
  node.child[1] = GetU32BigEndian(bytes + kNodeChild1);
  node.bit = GetU32BigEndian(bytes + kNodeBit);
  if (node.bit > kLeafBit) Bad();
  return node;
}

void ArchiveStore::WriteNode(uint32_t offset, const ArchiveNode& node) {
  if (!IsNode(offset)) Bad();
  uint8_t bytes[kNodeSize];
  PutU32BigEndian(bytes + kNodeRecord, node.record);
  PutU32BigEndian(bytes + kNodeParent, node.parent);
  PutU32BigEndian(bytes + kNodeChild0, node.child[0]);
  PutU32BigEndian(bytes + kNodeChild1, node.child[1]);
  PutU32BigEndian(bytes + kNodeBit, node.bit);
  Write(offset, bytes, kNodeSize);
}

void ArchiveStore::SetNodeField(uint32_t offset, uint32_t field, uint32_t value) {
  if (!IsNode(offset)) Bad();
  WriteU32(static_cast<uint64_t>(offset) + field, value);
}

// Pops the head of the free list, whose links sit in the parent fields. The returned node still
// holds its old link, so the caller must write the node whole.
uint32_t ArchiveStore::AllocNode() {
  if (Header(kFreeNodeOffset) == 0) {
    if (archive_.IsChecking()) Bad();
    GrowNodeTable(kNodesPerGrowth);
  }
  const uint32_t node = Header(kFreeNodeOffset);
  const ArchiveNode free = ReadNode(node);
  if (free.parent != 0 && !IsNode(free.parent)) Bad();
  SetHeader(kFreeNodeOffset, free.parent);
  return node;
}

void ArchiveStore::FreeNode(uint32_t offset) {
  ArchiveNode node;
  node.parent = Header(kFreeNodeOffset);
  WriteNode(offset, node);
  SetHeader(kFreeNodeOffset, offset);
}

// Follows the list for up to count links and grows on reaching its end early: with two nodes free
// and count 3, the third step finds 0.
void ArchiveStore::EnsureFreeNodes(uint32_t count) {
  uint32_t node = Header(kFreeNodeOffset);
  for (uint32_t found = 0; found < count; ++found) {
    if (node == 0) {
      GrowNodeTable(kNodesPerGrowth);
      return;
    }
    node = ReadNode(node).parent;
  }
}

void ArchiveStore::WriteFreeNodeChain(uint32_t first, uint32_t end) {
  // Written in slices, so that a large table needs no large buffer.
  constexpr uint32_t kSlice = 1024;
  std::vector<uint8_t> bytes;
  for (uint32_t start = first; start < end; start += kSlice) {
    const uint32_t stop = std::min(end, start + kSlice);
    bytes.assign(static_cast<std::size_t>(stop - start) * kNodeSize, 0);
    for (uint32_t i = start; i < stop; ++i) {
      // The link is worked out from the index in the whole chain, so it crosses slices: for 0 to
      // 2000, node 1023 links to node 1024 at the start of the next slice, and node 1999 gets 0.
      const uint32_t next = i + 1 < end ? kHeaderSize + (i + 1) * kNodeSize : 0;
      PutU32BigEndian(&bytes[(i - start) * kNodeSize + kNodeParent], next);
    }
    Write(kHeaderSize + static_cast<uint64_t>(start) * kNodeSize, bytes.data(), bytes.size());
  }
}

// Walks the areas from the old table end by their sizes, empties each one up to target and then
// turns the cleared bytes into free nodes. Records move before the new nodes are written, and the
// free list takes these in last.
void ArchiveStore::GrowNodeTable(uint32_t count, bool rawCopy) {
  const uint32_t oldCount = NodeCount();
  uint64_t target = kHeaderSize + (static_cast<uint64_t>(oldCount) + count) * kNodeSize;
  if (target > kMaxFileLength) throw FileNoSpaceError(nullptr);
  // Room past the end of the data becomes free areas first, so that the region never has a gap
  // that a check after a crash would take for damage.
  if (target > length_) target = WriteFreeAreas(length_, target);
  uint64_t cursor = TableEnd();
  while (cursor < target) {
    const uint32_t area = static_cast<uint32_t>(cursor);
    const uint16_t size = ReadU16(area);
    if (size < 8 || !AreaInRegion(area, size)) Bad();
    const uint16_t state = ReadU16(area + kAreaState);
    if (rawCopy) {
      if (state != kStateFree) {
        std::vector<uint8_t> bytes(size);
        Read(area, bytes.data(), size);
        // The lower bound target keeps the copy out of the range being cleared, where nodes would
        // overwrite it.
        const uint32_t copy = AllocateArea(size, target);
        Write(copy, bytes.data(), size);
      }
    } else if (state == kStateFree) {
      // The area needs no copy, but left on the list it would later be handed out from inside the
      // table.
      UnlinkFreeArea(area);
    } else {
      TMARecord record;
      LoadRecord(area, record);
      const uint32_t moved = StoreRecord(record, target);
      // Both nodes must still name the old area before they are pointed at the new one; a mismatch
      // means that record and tries disagree.
      for (const uint32_t node : {record.GetForwardNode(), record.GetBackwardNode()}) {
        if (ReadNode(node).record != area) Bad();
        SetNodeField(node, kNodeRecord, moved);
      }
      // StoreRecord has counted the moved record a second time.
      SetHeader(kRecordCountOffset, Header(kRecordCountOffset) - 1);
    }
    cursor += size;
    // The end moves past an area only after its content has a new place, so the border between
    // table and region falls on an area border after each step.
    SetHeader(kNodeTableEndOffset, static_cast<uint32_t>(cursor));
  }
  // The last area may reach past target, so the table can gain more than count nodes.
  const uint32_t newCount = static_cast<uint32_t>((cursor - kHeaderSize) / kNodeSize);
  WriteFreeNodeChain(oldCount, newCount);
  SetHeader(kNodeTableEndOffset, static_cast<uint32_t>(cursor));
  if (newCount > oldCount) {
    const uint32_t first = kHeaderSize + oldCount * kNodeSize;
    uint32_t tail = Header(kFreeNodeOffset);
    if (tail == 0) {
      SetHeader(kFreeNodeOffset, first);
    } else {
      for (uint32_t steps = 0;; ++steps) {
        // The new nodes are not linked in yet, so a list of more than oldCount nodes must contain
        // a loop.
        if (steps > oldCount) Bad();
        const uint32_t next = ReadNode(tail).parent;
        if (next == 0) break;
        tail = next;
      }
      SetNodeField(tail, kNodeParent, first);
    }
  }
  // WriteFreeAreas lengthens the file without recording it, so the used end is brought up here.
  if (length_ > Header(kUsedEndOffset)) SetHeader(kUsedEndOffset, static_cast<uint32_t>(length_));
}

// --- Record areas ---

uint64_t ArchiveStore::WriteFreeAreas(uint64_t from, uint64_t to) {
  uint64_t left = to - from;
  while (left > 0) {
    uint64_t size = std::max<uint64_t>(left, kEmptyRecordSpace);
    // With 65,540 bytes left, a cut of 65,535 would leave 5, too few for an area; the cut is
    // 65,507 instead and leaves 33.
    if (left > kMaxAreaSize) {
      // The remainder must still make an area of its own.
      size = left - kMaxAreaSize < kEmptyRecordSpace ? kMaxAreaSize - kEmptyRecordSpace
                                                     : kMaxAreaSize;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size), 0);
    PutU16BigEndian(&bytes[kAreaSize], static_cast<uint16_t>(size));
    PutU16BigEndian(&bytes[kAreaState], kStateFree);
    for (uint32_t i = 0; i < 4; ++i) {
      PutU16BigEndian(&bytes[kAreaTextOffsets + 2 * i],
                      static_cast<uint16_t>(kAreaRecordHeader + i));
    }
    Write(from, bytes.data(), bytes.size());
    from += size;
    left -= std::min(size, left);
  }
  return from;
}

bool ArchiveStore::AreaInRegion(uint64_t offset, uint64_t size) const {
  return offset >= TableEnd() && offset + size <= length_;
}

uint32_t ArchiveStore::FreeListStepLimit() const {
  // An area takes at least 8 bytes, so a list with more steps than the region has room for runs in
  // a circle.
  return static_cast<uint32_t>((length_ - std::min<uint64_t>(length_, TableEnd())) / 8 + 1);
}

// The list is sorted by size, so the first fit is the smallest: with free areas of 40, 64 and 200
// bytes, a request for 50 takes the 64, or the 200 when the 64 lies before minOffset. The area is
// not split.
uint32_t ArchiveStore::AllocateArea(uint32_t size, uint64_t minOffset) {
  uint32_t previous = 0;
  uint32_t area = Header(kFreeAreaOffset);
  for (uint32_t steps = 0; area != 0; ++steps) {
    if (steps > FreeListStepLimit() || !AreaInRegion(area, 8)) Bad();
    uint8_t head[8];
    Read(area, head, sizeof head);
    const uint16_t areaSize = GetU16BigEndian(head);
    const uint32_t next = GetU32BigEndian(head + kAreaNextFree);
    if (areaSize < 8 || !AreaInRegion(area, areaSize) ||
        GetU16BigEndian(head + kAreaState) != kStateFree) {
      Bad();
    }
    if (areaSize >= size && area >= minOffset) {
      if (previous == 0) {
        SetHeader(kFreeAreaOffset, next);
      } else {
        WriteU32(static_cast<uint64_t>(previous) + kAreaNextFree, next);
      }
      // The area keeps reading as free until StoreRecord writes the whole record at once: a
      // crash in between must not bring back the record that was freed there.
      return area;
    }
    previous = area;
    area = next;
  }
  const uint64_t end = std::max(length_, minOffset);
  if (end + size > kMaxFileLength) throw FileNoSpaceError(nullptr);
  // The whole area is written at once, so the file never ends inside an area; it reads as free
  // until its record is written.
  std::vector<uint8_t> bytes(size, 0);
  PutU16BigEndian(&bytes[kAreaSize], static_cast<uint16_t>(size));
  PutU16BigEndian(&bytes[kAreaState], kStateFree);
  Write(end, bytes.data(), bytes.size());
  SetHeader(kUsedEndOffset, static_cast<uint32_t>(length_));
  return static_cast<uint32_t>(end);
}

// The record count is left to the caller, and neighbouring free areas are not joined.
void ArchiveStore::FreeArea(uint32_t offset) {
  if (!AreaInRegion(offset, 8)) Bad();
  const uint16_t size = ReadU16(offset);
  if (size < 8 || !AreaInRegion(offset, size)) Bad();
  uint32_t previous = 0;
  uint32_t area = Header(kFreeAreaOffset);
  for (uint32_t steps = 0; area != 0; ++steps) {
    if (steps > FreeListStepLimit() || !AreaInRegion(area, 8) || area == offset) Bad();
    uint8_t head[8];
    Read(area, head, sizeof head);
    // Stopping at the first area that is at least as large puts the new one before it, which keeps
    // the order AllocateArea relies on.
    if (GetU16BigEndian(head) >= size) break;
    previous = area;
    area = GetU32BigEndian(head + kAreaNextFree);
  }
  // State and link in one write: the area reads as free from then on.
  uint8_t stateAndNext[6];
  PutU16BigEndian(stateAndNext, kStateFree);
  PutU32BigEndian(stateAndNext + 2, area);
  Write(static_cast<uint64_t>(offset) + kAreaState, stateAndNext, sizeof stateAndNext);
  // The new area already points to its successor when the predecessor or the header is turned to
  // it, so the list is whole at each step.
  if (previous == 0) {
    SetHeader(kFreeAreaOffset, offset);
  } else {
    WriteU32(static_cast<uint64_t>(previous) + kAreaNextFree, offset);
  }
}

// The links run one way, so the walk starts at the head to find the predecessor whose link must
// skip the area. Running off the end is no error: GrowNodeTable also passes areas that
// WriteFreeAreas has just made and that are on no list.
void ArchiveStore::UnlinkFreeArea(uint32_t offset) {
  uint32_t previous = 0;
  uint32_t area = Header(kFreeAreaOffset);
  for (uint32_t steps = 0; area != 0; ++steps) {
    if (steps > FreeListStepLimit() || !AreaInRegion(area, 8)) Bad();
    const uint32_t next = ReadU32(static_cast<uint64_t>(area) + kAreaNextFree);
    if (area == offset) {
      if (previous == 0) {
        SetHeader(kFreeAreaOffset, next);
      } else {
        WriteU32(static_cast<uint64_t>(previous) + kAreaNextFree, next);
      }
      return;
    }
    previous = area;
    area = next;
  }
}

uint32_t ArchiveStore::StoreRecord(const TMARecord& record, uint64_t minOffset) {
  const uint64_t space = ArchiveRecordSpace(record);
  if (space > kMaxAreaSize) Bad();  // callers refuse such records before they change anything
  const uint32_t area = AllocateArea(static_cast<uint32_t>(space), minOffset);
  // A reused area may be larger than asked for. Its own size must be written back, since
  // GrowNodeTable steps from area to area by it.
  const uint16_t areaSize = ReadU16(area);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(space), 0);
  PutU16BigEndian(&bytes[kAreaSize], areaSize);
  PutU16BigEndian(&bytes[kAreaState], kStateRecord);
  PutU32BigEndian(&bytes[kAreaForwardNode], record.GetForwardNode());
  PutU32BigEndian(&bytes[kAreaBackwardNode], record.GetBackwardNode());
  uint32_t position = kAreaRecordHeader;
  for (int i = 0; i < 4; ++i) {
    PutU16BigEndian(&bytes[kAreaTextOffsets + 2 * i], static_cast<uint16_t>(position));
    const std::string& text = record.Text(i);
    std::memcpy(&bytes[position], text.data(), text.size());
    // The extra byte stays zero and ends the text. With H for the header length, the texts "cat",
    // "chat" and two empty ones start at H, H + 4, H + 9 and H + 10.
    position += static_cast<uint32_t>(text.size()) + 1;
  }
  Write(area, bytes.data(), bytes.size());
  SetHeader(kRecordCountOffset, Header(kRecordCountOffset) + 1);
  return area;
}

void ArchiveStore::LoadRecord(uint32_t offset, TMARecord& record) {
  if (!AreaInRegion(offset, 4)) Bad();
  uint8_t head[4];
  Read(offset, head, sizeof head);
  const uint16_t size = GetU16BigEndian(head);
  if (size == 0 || !AreaInRegion(offset, size)) Bad();
  // A free area is no damage, so this throws without marking the file unclean, unlike Bad.
  if (GetU16BigEndian(head + kAreaState) != kStateRecord) throw FileException(nullptr, 0);
  std::vector<uint8_t> bytes(size);
  Read(offset, bytes.data(), size);
  if (!ParseRecordArea(bytes, record)) Bad();
}

void ArchiveStore::SetAreaNode(uint32_t area, bool forward, uint32_t node) {
  if (!AreaInRegion(area, kAreaRecordHeader)) Bad();
  WriteU32(static_cast<uint64_t>(area) + (forward ? kAreaForwardNode : kAreaBackwardNode), node);
}

// --- Whole files ---

void ArchiveStore::WriteHeaderBytes() { Write(0, header_, sizeof header_); }

void ArchiveStore::WriteFreshHeader(uint32_t tableEnd, uint32_t recordCount) {
  std::memset(header_, 0, sizeof header_);
  std::memcpy(header_, kSignature, sizeof kSignature);
  PutU16BigEndian(&header_[kVersionOffset], kCurrentVersion);
  PutU16BigEndian(&header_[kConstantOneOffset], 1);
  PutU16BigEndian(&header_[kUpdateFlagOffset], 1);
  PutU32BigEndian(&header_[kNodeTableOffset], kHeaderSize);
  PutU32BigEndian(&header_[kNodeTableEndOffset], tableEnd);
  // NodeCount reads the table end from header_, so that field must be set first.
  PutU32BigEndian(&header_[kFreeNodeOffset], NodeCount() > 0 ? kHeaderSize : 0);
  PutU32BigEndian(&header_[kUsedEndOffset], static_cast<uint32_t>(length_));
  PutU32BigEndian(&header_[kRecordCountOffset], recordCount);
  WriteHeaderBytes();
}

// The first header goes out with the update flag set and an empty table, and the nodes are written
// before the header takes them in. If creation stops halfway, the flag makes RequireUsable refuse
// the file.
void ArchiveStore::CreateEmpty() {
  std::memset(header_, 0, sizeof header_);
  std::memcpy(header_, kSignature, sizeof kSignature);
  PutU16BigEndian(&header_[kVersionOffset], kCurrentVersion);
  PutU16BigEndian(&header_[kConstantOneOffset], 1);
  PutU16BigEndian(&header_[kUpdateFlagOffset], 1);
  PutU32BigEndian(&header_[kNodeTableOffset], kHeaderSize);
  PutU32BigEndian(&header_[kNodeTableEndOffset], kHeaderSize);
  WriteHeaderBytes();
  archive_.BeginUpdate();
  WriteFreeNodeChain(0, kNodesPerGrowth);
  SetHeader(kFreeNodeOffset, kHeaderSize);
  // Table end and used end are equal: a new archive has no record region yet.
  SetHeader(kNodeTableEndOffset, kNewArchiveSize);
  SetHeader(kUsedEndOffset, kNewArchiveSize);
  archive_.EndUpdate();
}

}  // namespace archive_internal
