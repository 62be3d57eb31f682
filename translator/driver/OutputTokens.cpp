/*
 * Cuts a finished target text into Word tokens along its alignment records and pairs each record
 * with the source tokens its source span covers. The source texts are read from the store once,
 * laid end to end as running 16-bit offsets, and searched by offset for each record. The same
 * texts also give the table that turns narrow source offsets into 16-bit ones. The overloads that
 * take tokens read the store themselves and pass on to those that take texts read beforehand.
 */
#include "translator/driver/OutputTokens.h"

#include <algorithm>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The view borrows the store's characters. An empty view can mean no text or an empty one, so has
// tells the two apart.
std::u16string_view TextOf(TokenId token, const TokenTextStore& store, bool* has) {
  const char16_t* text = nullptr;
  int length = 0;
  *has = store.GetTextAndLength(token, &text, &length);
  return *has ? std::u16string_view(text, static_cast<size_t>(length)) : std::u16string_view();
}

// The source tokens with text and the offset each starts at, for finding the tokens of many spans
// of one sentence by binary search instead of a walk from its start for each (which made the
// alternates of a long sentence cost the square of its length).
class SourceSpanIndex {
 public:
  explicit SourceSpanIndex(std::span<const SourceTokenText> texts) {
    uint64_t offset = 0;
    for (const SourceTokenText& entry : texts) {
      // A token without text takes no place in the joined texts. One with an empty text does get
      // an entry, at the same offset as the token after it.
      if (!entry.has) continue;
      starts_.push_back({offset, entry.token});
      offset += entry.text.size();
    }
  }

  // As SourceTokensOfSpan: the tokens that start within [start, start + length).
  std::vector<TokenId> Tokens(uint32_t start, uint32_t length) const {
    // Summed in 64 bits, so a span near the top of the 32-bit range does not wrap to a small end.
    const uint64_t end = static_cast<uint64_t>(start) + length;
    // Texts "The", " " and "cat" start at 0, 3 and 4. Start 3 with length 4 gives " " and "cat";
    // start 1 with length 3 gives only " ", as "The" begins before the span. Length 0 gives
    // nothing.
    auto at = std::lower_bound(
        starts_.begin(), starts_.end(), uint64_t{start},
        [](const Start& entry, uint64_t offset) { return entry.offset < offset; });
    std::vector<TokenId> span;
    for (; at != starts_.end() && at->offset < end; ++at) span.push_back(at->token);
    return span;
  }

 private:
  struct Start {
    uint64_t offset;
    TokenId token;
  };
  std::vector<Start> starts_;  // offsets never decrease
};

}  // namespace

uint32_t WideLengthOfNarrowPrefix(std::string_view narrow, uint32_t n) {
  narrow = narrow.substr(0, std::min<size_t>(n, narrow.size()));
  // Without a 0 byte, find returns npos and the whole prefix stays. "ab", a 0 byte, then "cd" with
  // n = 4 gives 2.
  narrow = narrow.substr(0, narrow.find('\0'));
  // Code page 1252 is single-byte and converts every byte, each to one 16-bit unit.
  return static_cast<uint32_t>(narrow.size());
}

uint32_t WideOffsetOfNarrowSourceOffset(const std::vector<TokenId>& tokens,
                                        const TokenTextStore& store, uint32_t n) {
  const std::vector<uint32_t> offsets =
      WideOffsetsOfNarrowSourceOffsets(ReadSourceTokenTexts(tokens, store));
  // The table holds at least the entry for offset 0, so size() - 1 cannot wrap even without
  // tokens.
  return offsets[std::min<size_t>(n, offsets.size() - 1)];
}

std::vector<TokenId> SourceTokensOfSpan(const std::vector<TokenId>& tokens,
                                        const TokenTextStore& store, uint32_t start,
                                        uint32_t length) {
  return SourceTokensOfSpan(ReadSourceTokenTexts(tokens, store), start, length);
}

std::vector<SourceTokenText> ReadSourceTokenTexts(const std::vector<TokenId>& tokens,
                                                  const TokenTextStore& store) {
  std::vector<SourceTokenText> texts;
  texts.reserve(tokens.size());
  for (TokenId token : tokens) {
    SourceTokenText& entry = texts.emplace_back();
    entry.token = token;
    entry.text = TextOf(token, store, &entry.has);
  }
  return texts;
}

// Each narrow character appends the 16-bit offset right after it, so the index is the narrow
// offset. The units a, high surrogate, low surrogate, b give {0, 1, 3, 4}. A lone surrogate counts
// as one unit, and so does each half of a pair split between two tokens, since each text is
// scanned by itself.
std::vector<uint32_t> WideOffsetsOfNarrowSourceOffsets(std::span<const SourceTokenText> texts) {
  std::vector<uint32_t> offsets{0};
  uint32_t wide = 0;
  for (const SourceTokenText& entry : texts) {
    const std::u16string_view text = entry.text;
    for (size_t i = 0; i < text.size(); ++i) {
      // Narrowing turns a surrogate pair into one "?".
      const bool pair =
          IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
      wide += pair ? 2 : 1;
      i += pair ? 1 : 0;
      offsets.push_back(wide);
    }
  }
  return offsets;
}

std::vector<TokenId> SourceTokensOfSpan(std::span<const SourceTokenText> texts, uint32_t start,
                                        uint32_t length) {
  // Builds the index for this one span; EmitOutputTokens keeps one index for all its records
  // instead.
  return SourceSpanIndex(texts).Tokens(start, length);
}

void EmitOutputTokens(const OutputTokenSink& sink, std::u16string_view target,
                      const std::vector<AlignmentRecord>& records,
                      const std::vector<TokenId>& tokens) {
  // The source texts serve only the alternates, so the store is not read without them. The
  // temporary vector lives until the call returns, which keeps the span over it valid.
  EmitOutputTokens(sink, target, records,
                   sink.alternates != nullptr ? ReadSourceTokenTexts(tokens, *sink.store)
                                              : std::vector<SourceTokenText>());
}

void EmitOutputTokens(const OutputTokenSink& sink, std::u16string_view target,
                      const std::vector<AlignmentRecord>& records,
                      std::span<const SourceTokenText> sourceTexts) {
  sink.outputTokens->clear();
  if (sink.alternates != nullptr) sink.alternates->clear();

  // Each call below passes from < to, so no empty token is made.
  auto emit = [&](size_t from, size_t to) {
    TokenId token = 0;
    sink.allocator->NewToken(&token, TokenKind::Word);
    sink.store->SetText(token, target.data() + from, static_cast<uint32_t>(to - from));
    sink.outputTokens->push_back(token);
    return token;
  };

  // The records are const, so a copy is sorted. Among records with the same target start the
  // earlier one comes first and gets the text; alternates are written in this sorted order too.
  std::vector<AlignmentRecord> sorted = records;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const AlignmentRecord& a, const AlignmentRecord& b) {
                     return a.targetStart < b.targetStart;
                   });

  const SourceSpanIndex sourceSpans(sink.alternates != nullptr
                                        ? sourceTexts
                                        : std::span<const SourceTokenText>());
  const size_t targetEnd = target.size();
  // Everything before p has been emitted. For a target of 10 characters and records at 2 with
  // length 3 and at 4 with length 4, the pieces are 0-2, 2-5, 5-8 and 8-10: the second record
  // loses the character already taken.
  size_t p = 0;
  for (const AlignmentRecord& r : sorted) {
    std::vector<TokenId> targetTokens;
    if (r.targetLength != 0) {
      // The record's stretch, cut to what is left of the target: records may overlap or reach
      // beyond the text, yet the pieces must join to the text exactly.
      const size_t start = std::min<size_t>(r.targetStart, targetEnd);
      const size_t end = std::min<size_t>(size_t{r.targetStart} + r.targetLength, targetEnd);
      // The stretch before the record belongs to no record, so its token enters no alternate.
      if (p < start) {
        emit(p, start);
        p = start;
      }
      if (p < end) {
        targetTokens.push_back(emit(p, end));
        p = end;
      }
    }
    // A record without target text, or whose stretch was already taken, still leaves an alternate,
    // with its source tokens and no target token.
    if (sink.alternates != nullptr) {
      AlternateRecord alternate;
      alternate.SetAlignment(r.dictionaryNumber, r.ruleMarks, r.publicSymbol, r.alignmentKind);
      alternate.sourceTokens = sourceSpans.Tokens(r.sourceStart, r.sourceLength);
      alternate.targetTokens = std::move(targetTokens);
      sink.alternates->push_back(std::move(alternate));
    }
  }
  // The rest after the last record; without records this is the whole target as one token.
  if (p < targetEnd) emit(p, targetEnd);
}
