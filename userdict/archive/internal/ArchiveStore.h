// Storage of one archive operation: the header as read when the operation began, nodes and
// record areas with every offset checked against the file, and the allocation of both.
#pragma once

#include "userdict/archive/TMARecord.h"

#include <cstdint>
#include <string>
#include <vector>

class TBE_Archive;

namespace archive_internal {

struct ArchiveNode {
  uint32_t record = 0;
  uint32_t parent = 0;  // the next free node while the node is free
  uint32_t child[2] = {0, 0};
  uint32_t bit = 0;
};

// Parses the bytes of a current-format record area into record; false when they do not hold a
// sound record (see LoadRecord). Used by loading and by the checker's scan alike.
bool ParseRecordArea(const std::vector<uint8_t>& area, TMARecord& record);

// Lives for one operation, while the operation holds the archive's locks, so the header it read
// at the start stays true except for the changes made through it. It takes no lock of its own.
// Any offset read from the file that lies outside its table or region marks the file unclean
// and throws TBE_File::TBEBadFileErrorException (Bad).
class ArchiveStore {
public:
  explicit ArchiveStore(TBE_Archive& archive);

  TBE_Archive& Archive() { return archive_; }

  // The operations other than the check need a consistent current-format file: an older
  // version throws TBEOldArchiveFormatErrorException, a set update flag (outside this object's
  // own update) throws TBEBadFileErrorException, a header whose table lies outside the file is
  // damage (Bad).
  void RequireUsable();

  uint16_t Version() const;
  uint32_t Header(uint32_t offset) const;
  // Inside an update only.
  void SetHeader(uint32_t offset, uint32_t value);
  uint64_t Length() const { return length_; }
  uint32_t TableEnd() const;
  uint32_t NodeCount() const;

  void Read(uint64_t offset, void* buffer, std::size_t n);
  void Write(uint64_t offset, const void* buffer, std::size_t n);
  uint16_t ReadU16(uint64_t offset);
  uint32_t ReadU32(uint64_t offset);
  void WriteU16(uint64_t offset, uint16_t value);
  void WriteU32(uint64_t offset, uint32_t value);

  // Marks the file unclean and throws TBE_File::TBEBadFileErrorException.
  [[noreturn]] void Bad();

  // --- Nodes ---
  bool IsNode(uint32_t offset) const;
  ArchiveNode ReadNode(uint32_t offset);
  void WriteNode(uint32_t offset, const ArchiveNode& node);
  void SetNodeField(uint32_t offset, uint32_t field, uint32_t value);
  // Takes the first free node, growing the table by 2000 nodes when none is free (never while
  // the archive is checking: the check sizes the table before it indexes).
  uint32_t AllocNode();
  void FreeNode(uint32_t offset);
  // Grows the table when fewer than count nodes are free, so that an operation never moves
  // record areas while it holds one's offset.
  void EnsureFreeNodes(uint32_t count);
  // Makes room for count more nodes by moving the areas at the start of the record region out
  // of the way. A record is stored anew and its nodes follow it; with rawCopy (the check, before
  // the tries exist) the area's bytes are copied as they are and no node is touched. Free areas
  // are taken off the free list (with rawCopy there is none yet).
  void GrowNodeTable(uint32_t count, bool rawCopy = false);
  // Writes free nodes first .. end - 1 of the table, each linked to the next, the last to 0.
  void WriteFreeNodeChain(uint32_t first, uint32_t end);

  // --- Record areas ---
  // Writes free areas (not on the free list) from from to to, each of 28 to 65,535 bytes; the
  // last may reach past to. Returns where they end.
  uint64_t WriteFreeAreas(uint64_t from, uint64_t to);
  // The area [offset, offset + size) lies in the record region.
  bool AreaInRegion(uint64_t offset, uint64_t size) const;
  // The smallest free area of at least size bytes at or after minOffset, taken off the free
  // list; else a new area of exactly size bytes appended at the end (at minOffset at least).
  // Either still reads as free: the caller writes the area whole, state included.
  uint32_t AllocateArea(uint32_t size, uint64_t minOffset = 0);
  // Frees the area and puts it on the free list, which stays sorted by size.
  void FreeArea(uint32_t offset);
  // Takes a free area off the free list; one not on the list is left alone.
  void UnlinkFreeArea(uint32_t offset);
  // Stores the record (with its node numbers) in a new area and counts it; the area's offset.
  uint32_t StoreRecord(const TMARecord& record, uint64_t minOffset = 0);
  // Loads the record of the area: Bad when the area does not lie in the region or its texts
  // are unsound, FileException (code 0) when the area is free.
  void LoadRecord(uint32_t offset, TMARecord& record);
  void SetAreaNode(uint32_t area, bool forward, uint32_t node);

  // --- Whole files ---
  // Writes a new, empty archive into an empty file: the header, then 2000 free nodes in one
  // update.
  void CreateEmpty();
  // The header of an empty archive whose table ends at tableEnd, with the update flag set and
  // the free-node list starting at the first node (when there is one).
  void WriteFreshHeader(uint32_t tableEnd, uint32_t recordCount);

private:
  void WriteHeaderBytes();
  uint32_t FreeListStepLimit() const;

  TBE_Archive& archive_;
  uint8_t header_[48];
  uint64_t length_;
};

}  // namespace archive_internal
