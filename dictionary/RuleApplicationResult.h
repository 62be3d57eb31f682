// One candidate spelling of a rewriting lookup, with the acceptor that judges the entries found
// for it.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Entry_EX.h"
#include "core/ForwardIterator.h"
#include "dictionary/EntryAcceptor.h"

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
      : acceptor(other.acceptor), tooLong(other.tooLong) {
    std::memcpy(text, other.text, std::strlen(other.text) + 1);
  }

  RuleApplicationResult& operator=(const RuleApplicationResult& other) {
    if (this != &other) {
      std::memcpy(text, other.text, std::strlen(other.text) + 1);
      acceptor = other.acceptor;
      tooLong = other.tooLong;
    }
    return *this;
  }

  void SetText(std::string_view word) {
    tooLong = word.size() >= kTextSize;
    const std::size_t length = tooLong ? kTextSize - 1 : word.size();
    std::memcpy(text, word.data(), length);
    text[length] = '\0';
  }

  char text[kTextSize];
  EntryAcceptor<E> acceptor;
  // The word did not fit: text holds only its beginning, which is another word, so a lookup
  // finds nothing for this candidate (as no dictionary finds a word that long).
  bool tooLong = false;
};

// Level 0 of a lookup: the word (fewer than 256 characters) with the trivial acceptor.
RuleApplicationResult<Entry_EX> MakeInitialResult(const std::string& word);

// An iterator over exactly one candidate, a copy of result.
ForwardIterator<RuleApplicationResult<Entry_EX>> MakeSingleResultIterator(
    const RuleApplicationResult<Entry_EX>& result);
