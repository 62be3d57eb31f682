// One candidate spelling of a rewriting lookup, with the acceptor that judges the entries found
// for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/model/Entry_EX.h"
#include "core/handles/ForwardIterator.h"
#include "dictionary/rulesets/EntryAcceptor.h"

// Candidates are passed by value; a copy shares the acceptor (its use count rises by one).
template <class E>
struct RuleApplicationResult {
  // The candidate in the dictionaries' narrow character set; at most 255 characters and a NUL.
  static constexpr std::size_t kTextSize = 256;

  // A word of 256 characters or more keeps only its first 255 and is marked tooLong.
  RuleApplicationResult(std::string_view word, EntryAcceptor<E> accept) : acceptor(accept) {
    SetText(word);
  }

  // Copies the text up to its NUL only.
  RuleApplicationResult(const RuleApplicationResult& other)
      : acceptor(other.acceptor), length(other.length), tooLong(other.tooLong) {
    std::memcpy(text, other.text, other.length + 1u);
  }

  RuleApplicationResult& operator=(const RuleApplicationResult& other) {
    if (this != &other) {
      std::memcpy(text, other.text, other.length + 1u);
      acceptor = other.acceptor;
      length = other.length;
      tooLong = other.tooLong;
    }
    return *this;
  }

  void SetText(std::string_view word) {
    tooLong = word.size() >= kTextSize;
    const std::size_t copied = tooLong ? kTextSize - 1 : word.size();
    // The text ends at its first NUL; words are short, so they are measured in place.
    std::size_t measured = 0;
    while (measured < copied && word[measured] != '\0') ++measured;
    std::memcpy(text, word.data(), measured);
    text[measured] = '\0';
    length = static_cast<uint16_t>(measured);
  }

  // The text as its NUL ends it.
  std::string_view View() const { return std::string_view(text, length); }

  // Set through SetText only, so that length stays the text's.
  char text[kTextSize];
  EntryAcceptor<E> acceptor;
  uint16_t length = 0;  // of text, up to its NUL
  // The word did not fit: text holds only its beginning, which is another word, so a lookup
  // finds nothing for this candidate (as no dictionary finds a word that long).
  bool tooLong = false;
};

// Level 0 of a lookup: the word (fewer than 256 characters) with the trivial acceptor.
RuleApplicationResult<Entry_EX> MakeInitialResult(const std::string& word);

// An iterator over exactly one candidate, a copy of result.
ForwardIterator<RuleApplicationResult<Entry_EX>> MakeSingleResultIterator(
    const RuleApplicationResult<Entry_EX>& result);
