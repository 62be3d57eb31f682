// What lookups of the lookup dictionary found, kept from one sentence and one job to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"

class DictionaryRep_EX_50Compiled;
class LookupOutcomes;

// Most texts looked up are phrases that no dictionary has, and a text comes back again and
// again. What such a lookup does is only a function of the dictionaries and the dictionary
// variant, as long as no dictionary can be edited: the memo is kept for one list of dictionaries
// and one variant, and holds nothing while any of them is editable. Besides its entries, a lookup
// tells its callback whether a longer text may exist; the memo keeps that as well.
//
// A text that found entries is kept only when they are all entries of compiled dictionaries and
// the lookup rebuilt nothing: such a lookup finds the same entries and changes nothing whatever
// the rewriting dictionaries of a sentence hold. A lookup that built entries in a sentence's
// temporary dictionary is made again, as later lookups of that sentence read them.
//
// The memos of every translator whose dictionaries are all compiled share what they keep for the
// same dictionaries and variant, so that each job of a long text does not find it all again; a
// few such lists are kept at once. The memo object itself is used by one thread at a time.
class LookupMemo {
 public:
  LookupMemo();
  ~LookupMemo();

  // Empties the memo unless it was kept for these very dictionaries and this variant. The memo
  // holds the dictionaries' handles, so none of them is replaced by another at its address.
  void KeepFor(const std::vector<Dictionary_EX>& dictionaries, uint32_t variant);

  // False while the memo holds nothing and takes nothing in.
  bool Usable() const { return outcomes_ != nullptr; }

  // An entry of a compiled dictionary, by its entry record.
  struct FoundEntry {
    DictionaryRep_EX_50Compiled* dictionary;
    uint32_t record;
  };
  struct Outcome {
    std::vector<FoundEntry> entries;  // empty when the text found nothing
    bool toldLonger = false;          // the callback was told that a longer text may exist
  };

  // The outcome kept for the text.
  std::optional<Outcome> Find(std::string_view text) const;
  // Whether the text was answered with nothing, and if so, whether the callback was told that a
  // longer text may exist.
  std::optional<bool> FindNothing(std::string_view text) const;

  void RememberNothing(std::string_view text, bool toldLonger);
  // Kept only when every entry is an entry of a compiled dictionary of the memo's list; the
  // caller has seen that the lookup rebuilt nothing.
  void Remember(std::string_view text, const std::vector<Entry_EX>& entries, bool toldLonger);

 private:
  std::vector<Dictionary_EX> dictionaries_;
  uint32_t variant_ = 0;
  bool kept_ = false;  // KeepFor has been called
  // Null while any dictionary is editable.
  std::shared_ptr<LookupOutcomes> outcomes_;
};
