// The stem of a word made of a prefix and a word of the dictionary ("merged" in "unmerged",
// "applied" in "reapplied"), for readings made from the stem's entry.
#pragma once

#include <optional>
#include <string_view>

// The letters after the lower-case prefix, or none when the word does not begin with it or the
// rest is not all lower-case ASCII letters. A capital first letter counts as its small one, as a
// word that opens a sentence has it ("Unmerged", "Reapplied").
inline std::optional<std::string_view> LowerCaseStemAfter(std::string_view prefix,
                                                          std::string_view word) {
  if (prefix.empty() || word.size() <= prefix.size()) return std::nullopt;
  const char first = word.front() >= 'A' && word.front() <= 'Z' ? word.front() - 'A' + 'a'
                                                                 : word.front();
  if (first != prefix.front() || word.substr(1, prefix.size() - 1) != prefix.substr(1)) {
    return std::nullopt;
  }
  const std::string_view stem = word.substr(prefix.size());
  for (const char c : stem) {
    if (c < 'a' || c > 'z') return std::nullopt;
  }
  return stem;
}
