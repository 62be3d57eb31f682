// The text of each token of a chain, keyed by serial number.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/pipeline/TokenId.h"
#include "core/pipeline/WideTextPool.h"
#include "platform/CriticalSection.h"

// The one token store that several threads touch while a job runs: every operation holds the
// store's lock. Texts are copied into a pool and never move or die before the store, so a
// pointer handed out stays readable after the lock is left, and also after the token's text is
// replaced (memory grows with every replacement, bounded by the job).
class TokenTextStore {
public:
  TokenTextStore() = default;
  ~TokenTextStore();
  TokenTextStore(const TokenTextStore&) = delete;
  TokenTextStore& operator=(const TokenTextStore&) = delete;

  // Binds a copy of length characters (zeros among them copied too) plus a terminating 0 to the
  // token's serial, forgetting any earlier text. text may be null only when length is 0.
  void SetText(TokenId token, const char16_t* text, uint32_t length);

  // The text bound to the token's serial; false, with *text null, when there is none.
  bool GetText(TokenId token, const char16_t** text) const;

  // As GetText; on success also the number of characters before the first 0, when length is
  // given. On failure *length is left as it was.
  bool GetTextAndLength(TokenId token, const char16_t** text, int* length) const;

  // Whether the token has text; when it has and equal is given, *equal tells whether the text and
  // the 0-terminated other are equal unit for unit (a null other equals nothing).
  bool TextEquals(TokenId token, const char16_t* other, bool* equal) const;

private:
  // Serials are handed out in order from 1, so texts are kept in pages of consecutive serials,
  // made when a serial of the page first gets a text: a lookup is two reads.
  static constexpr uint32_t kPageBits = 12;
  static constexpr uint32_t kPageSize = 1u << kPageBits;
  using Page = std::array<const char16_t*, kPageSize>;

  const char16_t* Find(TokenId token) const;

  mutable platform::CriticalSection lock_;
  std::vector<std::unique_ptr<Page>> pages_;  // by serial / kPageSize; looked up for every token
  WideTextPool pool_;
};
