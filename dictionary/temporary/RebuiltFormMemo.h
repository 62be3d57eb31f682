// Notes, kept with a temporary entry, of the fine parts of speech that a rewriting acceptor
// rebuilt into it from readings of a compiled dictionary or of another temporary entry, so that
// the same word looked up again is answered from the copy kept there instead of a rebuild that
// would be thrown away.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/Dictionary_EX.h"

// Whether acceptors answer from the copies their entries keep (on unless switched off). Off, every
// lookup rebuilds; the switch is there so that tests and benchmarks compare the two.
void SetRebuiltFormReuse(bool on);
bool RebuiltFormReuse();

// What decides a rebuilt copy's content: the reading it was made from (a record of a compiled
// dictionary, which never changes, or a reading of a temporary entry, named by the entry's serial
// and revision), the recipe that made it (an affix template, constant data) and the user values
// of both dictionaries, which choose the renderings copied.
struct RebuiltFormKey {
  const void* sourceDictionary = nullptr;
  uint32_t sourceIndex = 0;
  const void* recipe = nullptr;
  uint32_t sourceUserValue = 0;
  uint32_t targetUserValue = 0;
  // A reading of a temporary entry: the entry's serial and revision (0 for a compiled reading).
  uint64_t sourceSerial = 0;
  uint64_t sourceRevision = 0;

  friend bool operator==(const RebuiltFormKey&, const RebuiltFormKey&) = default;
};

// A note holds only while the entry stays at the revision it was taken at: any change of the
// entry makes every note of it stale. Used on the entry's thread, like the entry.
class RebuiltFormMemo {
 public:
  // The index of the fine POS kept for key, when a note was taken at this revision.
  std::optional<uint32_t> Find(const RebuiltFormKey& key, uint64_t revision) const;

  // Notes that key's copy is the fine POS kept at this revision. source is the dictionary of the
  // key's reading: the note holds it, so that its address names no other dictionary meanwhile.
  void Remember(const Dictionary_EX& source, const RebuiltFormKey& key, uint32_t kept,
                uint64_t revision);
  // The same for a key that names a reading of a temporary entry by the entry's serial, which no
  // other entry ever has: nothing needs to be held.
  void Remember(const RebuiltFormKey& key, uint32_t kept, uint64_t revision);

 private:
  struct Note {
    std::optional<Dictionary_EX> source;
    RebuiltFormKey key;
    uint32_t kept;
    uint64_t revision;
  };
  void Keep(std::optional<Dictionary_EX> source, const RebuiltFormKey& key, uint32_t kept,
            uint64_t revision);

  static constexpr std::size_t kMaxNotes = 8;  // a word has few readings; the oldest goes

  std::vector<Note> notes_;
};
