// How much of a sentence the translation core takes at once, and how a sentence past that is cut
// into pieces that are translated one by one.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/pipeline/TokenId.h"

class TokenTextStore;

// The chart holds a cell for every span of the prepared words, and the parse and the fragment
// segmentation do work for every pair of cells, so the cost of a sentence grows with the cube of
// the tokens it places: punctuation costs as much as a word. Each bound below is checked over the
// tokens the sentence driver collected (before its end token).
struct SentenceLimits {
  // Words: "Word", "Number", "NumberSequence", "PhoneNumber", "InternetName" and "Separator"
  // tokens (so "," counts, as a "Word").
  std::size_t maxWords = 120;
  // Every token the core places: word and punctuation tokens and tabs (not spaces and line
  // breaks).
  std::size_t maxPlacedTokens = 160;
  // The text of one word or punctuation token, in 16-bit characters; a longer one is passed on
  // as it is.
  std::size_t maxTokenLength = 80;
  // The whole text in 16-bit characters (word offsets are 16-bit).
  std::size_t maxTextLength = 0xFFFF;
  // The pieces of a sentence past these limits are shorter: a piece ends at the first comma,
  // semicolon, colon, dash or sentence mark after preferredPiecePlacedTokens placed tokens, and
  // holds at most maxPiecePlacedTokens. Short clauses parse far faster than long ones (a
  // 120-word piece costs as much as twenty of ten words) and translate no worse.
  std::size_t preferredPiecePlacedTokens = 24;
  std::size_t maxPiecePlacedTokens = 60;
};

// The counts of tokens that SentenceLimits bounds.
struct SentenceSize {
  std::size_t words = 0;
  std::size_t placedTokens = 0;
  std::size_t textLength = 0;  // 16-bit characters
};
SentenceSize MeasureSentence(std::span<const TokenId> tokens, const TokenTextStore* store);

// What makes a sentence too much for the core in one go.
enum class SentenceExcess {
  None,
  TooManyWords,
  TooManyPlacedTokens,
  TokenTooLong,
  TextTooLong,
};

// The first bound of limits that the tokens exceed (None when they are within all of them).
SentenceExcess FindSentenceExcess(std::span<const TokenId> tokens, const TokenTextStore* store,
                                  const SentenceLimits& limits);

// A stretch of a sentence's tokens, [begin, end). Pieces after the first begin with the blanks
// that came after the one before, so the pieces joined are the sentence again.
struct SentencePiece {
  std::size_t begin = 0;
  std::size_t end = 0;
  // A word or punctuation token longer than maxTokenLength (with the blanks before it), which
  // goes on as it is.
  bool tooLongToken = false;

  friend bool operator==(const SentencePiece&, const SentencePiece&) = default;
};

// Cuts tokens (a sentence without its end token) into consecutive pieces, each within limits
// and within maxPiecePlacedTokens (a single token past maxTextLength, and each too-long token,
// make pieces of their own). The
// places a piece may end, by strength:
//   4  after ";", ":", ".", "?" or "!"
//   3  after "," or a dash
//   2  after a closing bracket or quote, before an opening one, at a line break, before a word
//      that opens a clause ("and", "but", "which", ...)
//   1  between any two tokens (a fixed span, the last resort)
// A piece ends at the first place of strength 3 or 4 once it holds preferredPiecePlacedTokens;
// without one within the limits, at the last of the strongest places the limits leave room for.
// A piece never ends with a blank: blanks open the piece after them. Time and space are linear in
// the number of tokens for bounded limits.
std::vector<SentencePiece> CutSentenceIntoPieces(std::span<const TokenId> tokens,
                                                 const TokenTextStore* store,
                                                 const SentenceLimits& limits);
