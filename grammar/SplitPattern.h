// Split patterns that cut long sentences into islands, prepared once when the grammar loads.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One pattern record as stored (64 bytes): a zero-terminated text of up to 6 blank-separated
// pattern words in 32 bytes, u16 flags, u16 result value, u16 split offset, then 26 bytes that
// the stored form leaves zero (the prepared form below replaces them).
struct SplitPatternRecord {
  static constexpr size_t kSize = 64;
  static constexpr size_t kTextSize = 32;

  std::string text;
  uint16_t flags = 0;
  uint16_t result = 0;
  uint16_t splitOffset = 0;
};

// A pattern ready for matching: its own copy of the words, so the tables stay read-only.
class SplitPattern {
 public:
  static constexpr size_t kMaxWords = 6;
  static constexpr uint16_t kAtClauseStart = 1;      // only at position 0 or after an opener
  static constexpr uint16_t kLooksBefore = 2;        // exception over the words before the match
  static constexpr uint16_t kLooksAfter = 4;         // exception over the words after the match
  static constexpr uint16_t kReports = 8;            // sets the optional report flag
  static constexpr uint16_t kNotAfterDashPair = 16;  // ignored once a dash pair closed

  // Splits the text at runs of white space; an empty text gives one empty word. Throws
  // GrammarLoadError for more than 6 words.
  explicit SplitPattern(const SplitPatternRecord& record);

  size_t WordCount() const { return wordCount_; }
  std::string_view Word(size_t i) const;
  uint16_t Flags() const { return record_.flags; }
  uint16_t Result() const { return record_.result; }
  uint16_t SplitOffset() const { return record_.splitOffset; }
  bool IsException() const { return (record_.flags & (kLooksBefore | kLooksAfter)) != 0; }
  const SplitPatternRecord& Record() const { return record_; }

 private:
  SplitPatternRecord record_;
  std::array<uint8_t, kMaxWords> start_{};
  std::array<uint8_t, kMaxWords> length_{};
  size_t wordCount_ = 0;
};

// One table of patterns, in stored order: every primary is followed by its exceptions.
using SplitPatternTable = std::vector<SplitPattern>;
