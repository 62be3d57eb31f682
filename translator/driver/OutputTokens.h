// Turning a sentence's Spanish text and its alignment records into output tokens and alternates
// records, and the offset conversions between narrow and 16-bit text that this needs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/AlternateRecord.h"
#include "core/pipeline/TokenId.h"
#include "translator/output/AlignmentRecord.h"

class TokenIdAllocator;
class TokenTextStore;

// The number of 16-bit characters that the first n bytes of narrow give when converted from
// code page 1252 (the system code page when that fails), counted up to the first 0.
uint32_t WideLengthOfNarrowPrefix(std::string_view narrow, uint32_t n);

// The 16-bit offset in the joined texts of tokens (those that have one) of the narrow offset n
// in the same texts narrowed to code page 1252, where a surrogate pair became one character.
// An offset beyond the texts gives their length.
uint32_t WideOffsetOfNarrowSourceOffset(const std::vector<TokenId>& tokens,
                                        const TokenTextStore& store, uint32_t n);

// The tokens among tokens (those with text, at running 16-bit offsets) that lie in the span:
// the first whose offset is at least start, and every one after it whose offset is below
// start + length.
std::vector<TokenId> SourceTokensOfSpan(const std::vector<TokenId>& tokens,
                                        const TokenTextStore& store, uint32_t start,
                                        uint32_t length);

// A sentence's token with its text as the store had it (has: whether it had one), so that the
// offset conversions of many records read the store once.
struct SourceTokenText {
  TokenId token = 0;
  std::u16string_view text;
  bool has = false;
};
std::vector<SourceTokenText> ReadSourceTokenTexts(const std::vector<TokenId>& tokens,
                                                  const TokenTextStore& store);

// WideOffsetOfNarrowSourceOffset for every n up to the narrowed length, at index n; larger
// offsets give the last entry.
std::vector<uint32_t> WideOffsetsOfNarrowSourceOffsets(std::span<const SourceTokenText> texts);

// SourceTokensOfSpan over texts read beforehand.
std::vector<TokenId> SourceTokensOfSpan(std::span<const SourceTokenText> texts, uint32_t start,
                                        uint32_t length);

// Where the pieces go and what they are made with.
struct OutputTokenSink {
  TokenIdAllocator* allocator;
  TokenTextStore* store;
  std::vector<TokenId>* outputTokens;
  std::vector<AlternateRecord>* alternates;  // null: no alternates are recorded
};

// Replaces the output tokens by "Word" tokens whose texts, joined, are exactly target: one per
// record with target text, in order of target start, one per stretch that no record covers.
// A piece never starts before the end of the one before it nor ends beyond target. With
// alternates, appends one record per alignment record, pairing its source tokens (by
// SourceTokensOfSpan over tokens) with the token emitted for it. Record offsets are 16-bit.
void EmitOutputTokens(const OutputTokenSink& sink, std::u16string_view target,
                      const std::vector<AlignmentRecord>& records,
                      const std::vector<TokenId>& tokens);
// The same with the source tokens' texts read beforehand.
void EmitOutputTokens(const OutputTokenSink& sink, std::u16string_view target,
                      const std::vector<AlignmentRecord>& records,
                      std::span<const SourceTokenText> sourceTexts);
