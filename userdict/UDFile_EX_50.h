// One open user-dictionary file: the container with its header and one record per stream, the
// record cache, and the group-leader and inflection indexes rebuilt at every opening.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/handles/ForwardIterator.h"
#include "userdict/MultiStreamFile.h"
#include "userdict/RandomAccessIterator.h"
#include "userdict/SetWithSmartIterators.h"
#include "userdict/UDEntryInOSS_EX.h"
#include "userdict/ReplacementMark.h"

// Crash rules beyond the container's own. A record stream counts only when its chain reaches its
// last block, so a half-written stream is never an entry. Every write reaches the disk before the
// call returns. A changed entry is written anew before the old stream is freed; two streams that
// order equal keep only the first one indexed (a record without a replacement mark first). A
// record that replaces a different one carries, after its last text, a mark naming the old
// stream and its bytes; at opening a stream that still holds exactly those bytes is dropped, and
// once the old stream is gone the record is written again without the mark. Streams dropped at
// opening are freed, and marked records rewritten, at the next change.
//
// Not thread-safe: the owner serialises every call, the iterators' included. Iterators must not
// outlive the file.
class UDFile_EX_50 {
public:
  static constexpr uint32_t kFileType = 0x2FAD1820;

  struct GroupLeaderIndexKey;
  struct InflectionIndexKey;

  struct GroupLeaderIndexKey {
    // Stored keys name their stream and have no record; probe keys carry a caller's record and
    // stream 0. The stream id may change when an entry is rewritten in place (same order).
    mutable uint32_t streamId = 0;
    const UDEntryInOSS_EX* record = nullptr;

    struct Pred {
      UDFile_EX_50* owner = nullptr;
      bool operator()(const GroupLeaderIndexKey& a, const GroupLeaderIndexKey& b) const;
    };
  };

  struct InflectionIndexKey {
    std::u16string text;  // upper-cased indexed text
    uint32_t streamId = 0;
    uint8_t inflection = 0;

    struct Pred {
      bool operator()(const InflectionIndexKey& a, const InflectionIndexKey& b) const;
    };
  };

  using GroupLeaderIndex = SetWithSmartIterators<GroupLeaderIndexKey, GroupLeaderIndexKey::Pred>;
  using InflectionIndex = SetWithSmartIterators<InflectionIndexKey, InflectionIndexKey::Pred>;
  using EntryIterator = RandomAccessIterator<UDEntryInOSS_EX>;

  // Mode 0 opens an existing file and rebuilds the indexes from it (unreadable streams are left
  // out); mode 1 creates a new file, whose header is on disk when this returns. Errors of the
  // container and the header go to the caller.
  UDFile_EX_50(const char* path, int mode);
  ~UDFile_EX_50();
  UDFile_EX_50(const UDFile_EX_50&) = delete;
  UDFile_EX_50& operator=(const UDFile_EX_50&) = delete;

  // Stores a tidied copy of the entry. InvalidEntry when the copy fails validation,
  // NonUniqueEntry when an entry of the same place in the group order is stored; the file is
  // unchanged then. Returns an iterator on the new entry.
  EntryIterator AddEntry(const UDEntryInOSS_EX& entry);
  // Removes the entry stored at the entry's place; the HRESULT E_INVALIDARG (thrown as an
  // int32_t) when none is. Returns an iterator on the entry that followed it.
  EntryIterator DeleteEntry(const UDEntryInOSS_EX& entry);
  // Replaces the stored entry `old` by a tidied copy of `replacement`: InvalidEntry,
  // E_INVALIDARG when old is not stored, NonUniqueEntry when the copy's place is taken by
  // another entry; nothing is written then. Returns an iterator on the new entry.
  EntryIterator ReplaceEntry(const UDEntryInOSS_EX& old, const UDEntryInOSS_EX& replacement);

  // An entry of the same place in the group order is stored and equals the entry.
  bool Contains(const UDEntryInOSS_EX& entry);
  // Copies of the valid entries with an indexed text equal to the word ignoring case, once per
  // matching form. *longer (when given) tells whether longer indexed texts begin with the word.
  std::vector<UDEntryInOSS_EX> LookupExact(const std::u16string& word, bool* longer);

  // All entries in group order from the first whose headword is not before the word.
  EntryIterator EntriesFrom(const std::u16string& word);
  // One step per indexed form, from the first indexed text not below the upper-cased word.
  EntryIterator InflectionsFrom(const std::u16string& word, bool* longer);
  // The entries whose indexed text is the word (ignoring case), each once per run of adjacent
  // matching forms.
  ForwardIterator<UDEntryInOSS_EX> FindInflectionPrefix(const std::u16string& word, bool* longer);
  EntryIterator MakeGroupIterator(const GroupLeaderIndex::SmartIterator& position);

  void Commit() { container_.Commit(); }
  bool IsModified() const { return container_.IsModified(); }
  bool IsOpen() const { return true; }
  uint32_t FileSize() const;
  uint32_t EntryCount() const { return static_cast<uint32_t>(groups_.size()); }

  // Form i without its trailing particle words, upper-cased (a-z only).
  static std::u16string IndexText(const UDEntryInOSS_EX& record, uint32_t i);
  static void CheckOrWriteHeader(MultiStreamFile& file, bool newFile);

  // The cached record of a stream, read into the cache when missing. Errors of an unreadable
  // stream go to the caller.
  const UDEntryInOSS_EX& RecordOf(uint32_t streamId);
  // Skips keys whose text is the word and tells whether the next key's text begins with it.
  bool HasLongerMatch(InflectionIndex::SmartIterator position, const std::u16string& upperWord);

  GroupLeaderIndex& GroupIndex() { return groups_; }
  InflectionIndex& Inflections() { return inflections_; }

private:
  struct StreamContent;

  void BuildIndexes();
  // Inserts the keys of a cached record; false (and no keys) when its place is taken.
  bool IndexStream(uint32_t id);
  void InsertInflectionKeys(const UDEntryInOSS_EX& record, uint32_t id);
  void EraseInflectionKeys(const UDEntryInOSS_EX& record, uint32_t id);
  StreamContent ReadStream(uint32_t id);
  std::unique_ptr<UDEntryInOSS_EX>& CacheSlot(uint32_t id);
  // Writes the record (and the mark, when given) as a new stream and commits; a failed write
  // leaves no stream behind.
  uint32_t WriteNewRecord(const UDEntryInOSS_EX& record, const std::string& trailer);
  // Gives the entry under `position` the new stream `newId` in both indexes and the cache, then
  // frees the old stream.
  void MoveEntryToStream(const GroupLeaderIndex::SmartIterator& position, uint32_t newId,
                         std::unique_ptr<UDEntryInOSS_EX> record);
  void RunPendingRepairs();
  // Removes the replaced entry when its stream still holds the marked bytes, then writes the
  // marked record again without the mark.
  void SettleReplacement(uint32_t markedId, const ReplacementMark& mark);
  std::string RawStreamBytes(uint32_t id);
  UDEntryInOSS_EX TidiedValidCopy(const UDEntryInOSS_EX& entry);

  MultiStreamFile container_;
  // The mode given at construction (0 opened, 1 created); part of the file's record, read by
  // nothing yet.
  [[maybe_unused]] uint8_t mode_;
  std::vector<std::unique_ptr<UDEntryInOSS_EX>> cache_;
  GroupLeaderIndex groups_;
  InflectionIndex inflections_;
  // Found at opening: streams to free and marked records to rewrite at the next change.
  std::vector<uint32_t> pendingFrees_;
  std::vector<std::pair<uint32_t, ReplacementMark>> pendingMarks_;
};
