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

  // text is cut at 255 characters; callers never hand longer ones.
  RuleApplicationResult(std::string_view word, EntryAcceptor<E> accept) : acceptor(accept) {
    SetText(word);
  }

  // Copies the text up to its NUL only.
  RuleApplicationResult(const RuleApplicationResult& other) : acceptor(other.acceptor) {
    std::memcpy(text, other.text, std::strlen(other.text) + 1);
  }

  RuleApplicationResult& operator=(const RuleApplicationResult& other) {
    if (this != &other) {
      std::memcpy(text, other.text, std::strlen(other.text) + 1);
      acceptor = other.acceptor;
    }
    return *this;
  }

  void SetText(std::string_view word) {
    const std::size_t length = word.size() < kTextSize ? word.size() : kTextSize - 1;
    std::memcpy(text, word.data(), length);
    text[length] = '\0';
  }

  char text[kTextSize];
  EntryAcceptor<E> acceptor;
};

// Level 0 of a lookup: the word (fewer than 256 characters) with the trivial acceptor.
RuleApplicationResult<Entry_EX> MakeInitialResult(const std::string& word);

// An iterator over exactly one candidate, a copy of result.
ForwardIterator<RuleApplicationResult<Entry_EX>> MakeSingleResultIterator(
    const RuleApplicationResult<Entry_EX>& result);
