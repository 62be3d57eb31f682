// The scanner that cuts HTML and SGML text into markup and single text characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MarkupTags;

// A hand-written longest-match scanner over UTF-16 text, with three start conditions: INITIAL,
// COMMENT (INITIAL's rules plus "-->") and RAW (the content of an atomic element, read one
// character at a time until the end tag that closes it). Among matches of equal length the
// earlier rule wins, and the two raw rules fall back to a single character as a rejected match
// would.
//
// Markup may be of any length: the scanner keeps every character from the start of the current
// match to the end of its look-ahead, so a start tag holding a long data URL is one match. A tag
// body's look-ahead is remembered (where the body can end, or that it cannot), so no position is
// scanned as a body twice and hostile input such as many unclosed tags costs linear time. The
// answers are kept in blocks that are made only where a body is worked out: at the characters
// that branch (quotes, brackets, dashes, ">") and every so often along a run of plain
// characters, so a long quoted value costs no memory beyond its characters.
class SGMLMarkupScanner {
 public:
  // The most characters one read asks for.
  static constexpr int kReadSize = 8192;

  explicit SGMLMarkupScanner(const MarkupTags* tags);
  virtual ~SGMLMarkupScanner();
  SGMLMarkupScanner(const SGMLMarkupScanner&) = delete;
  SGMLMarkupScanner& operator=(const SGMLMarkupScanner&) = delete;

  // Scans one match, stores its kind (Word or a markup token kind) and returns 1; returns 0 at
  // the end of the input, and again on every later call. MatchText and MatchLength then give the
  // matched characters. Throws MarkupScanError when LexerInput reports a failure or a tag body
  // runs past 2^31 characters; the scanner
  // must not be used after that.
  int yylex(int& kind);

  // The characters of the last match; valid until the next yylex.
  const char16_t* MatchText() const { return matchText_; }
  uint32_t MatchLength() const { return matchLength_; }

 protected:
  // Fills buffer with up to capacity characters and returns their number; 0 at the end of the
  // input, a negative number on a failure of the input.
  virtual int LexerInput(char16_t* buffer, int capacity) = 0;

  void SetScannerTags(const MarkupTags* tags) { tags_ = tags; }

 private:
  enum class Condition { Initial, Comment, Raw };
  static constexpr int64_t kUnknown = -2;
  static constexpr int64_t kNoEnd = -1;

  // Whether the character at absolute position at has been read; reads on until it is or the
  // input ends.
  bool Have(uint64_t at);
  char16_t At(uint64_t at) const { return buffer_[at - base_]; }
  // The position of the ">" that ends the longest tag body starting at at, or kNoEnd.
  int64_t BodyEnd(uint64_t at);
  // The position after a quoted string opened at at by quote, or kNoEnd when no closing quote
  // comes before a line end or the end of the input.
  int64_t QuotedEnd(uint64_t at, char16_t quote);
  // The position after a bracketed part opened at at, or kNoEnd.
  int64_t BracketEnd(uint64_t at);
  // The length of a start tag (rule 1's pattern) at at, or 0.
  uint64_t StartTagLength(uint64_t at);
  // The length of an end tag at at (with its optional leading line end), or 0.
  uint64_t EndTagLength(uint64_t at);
  // The length of a reference at at and whether a blank follows it that is given back.
  uint64_t CharRefLength(uint64_t at);
  // Applies the rules at the current position; the kind and length of the match.
  void MatchInitial(int& kind, uint64_t& length);
  void MatchRaw(int& kind, uint64_t& length);
  void StartRawIfAtomic(const char16_t* text, uint32_t length);
  // The remembered BodyEnd of a position, or kUnknown.
  int64_t Memo(uint64_t at) const;
  void SetMemo(uint64_t at, int64_t end);
  // Remembers the end of the run of plain characters from at to before next at its start and at
  // the checkpoints inside it.
  void SetRunMemo(uint64_t at, uint64_t next, int64_t end);
  // Drops characters before the current match once enough have gathered.
  void Compact();

  const MarkupTags* tags_;
  Condition condition_ = Condition::Initial;
  std::u16string buffer_;         // characters from base_ on
  // BodyEnd answers in blocks of 2^kMemoBlockBits positions, each stored as the distance to the
  // body's end (kNoEnd and kUnknown as themselves); memoBlocks_[0] holds block firstMemoBlock_,
  // and blocks where nothing was worked out are null.
  static constexpr unsigned kMemoBlockBits = 12;
  std::vector<std::unique_ptr<int32_t[]>> memoBlocks_;
  uint64_t firstMemoBlock_ = 0;
  uint64_t base_ = 0;             // absolute position of buffer_[0]
  uint64_t position_ = 0;         // absolute position of the next match
  bool inputEnded_ = false;
  bool ended_ = false;
  std::u16string rawStartTag_;  // the atomic start tag whose end tag closes RAW
  uint32_t rawDepth_ = 0;
  uint64_t rawEndCountedAt_ = UINT64_MAX;  // an end tag already counted through its line end
  std::vector<uint64_t> pending_;          // BodyEnd's work stack, kept to reuse its memory
  std::u16string readBuffer_;
  const char16_t* matchText_ = nullptr;
  uint32_t matchLength_ = 0;
};
