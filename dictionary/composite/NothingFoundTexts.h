// The texts that a lookup dictionary answered with nothing, kept from one sentence to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/Dictionary_EX.h"

// Most texts looked up are phrases that no dictionary has, and a text comes back again and
// again. What such a lookup does is only a function of the dictionaries and the dictionary
// variant, as long as no dictionary can be edited: the memo is kept for one list of dictionaries
// and one variant, and holds nothing while any of them is editable. Besides "nothing", a lookup
// tells its callback whether a longer text may exist; the memo keeps that as well.
//
// No locks: one translator, and so one thread, uses a memo.
class NothingFoundTexts {
 public:
  // Empties the memo unless it was kept for these very dictionaries and this variant. The memo
  // holds the dictionaries' handles, so none of them is replaced by another at its address.
  void KeepFor(const std::vector<Dictionary_EX>& dictionaries, uint32_t variant);

  // False while the memo holds nothing and takes nothing in.
  bool Usable() const { return usable_; }

  // Whether the text was answered with nothing, and if so, whether the callback was told that a
  // longer text may exist.
  std::optional<bool> Find(std::string_view text) const;
  void Remember(std::string_view text, bool toldLonger);

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };

  // A long text run keeps the memo to this size by starting it again.
  static constexpr std::size_t kMostTexts = 1 << 16;

  std::vector<Dictionary_EX> dictionaries_;
  uint32_t variant_ = 0;
  bool usable_ = false;
  std::unordered_map<std::string, bool, TextHash, std::equal_to<>> texts_;
};
