// The text of each token of a chain, keyed by serial number.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/pipeline/TokenId.h"
#include "core/pipeline/WideTextPool.h"

// The one token store that several threads touch while a job runs. Writers hold the store's
// lock; readers take none: every stage asks for texts many times per token, and a lock per read
// cost more than the read. Texts are copied into a pool and never move or die before the store,
// and a text's pointer is published only after the text is written, so a reader sees either no
// text or the whole of one; a pointer handed out stays readable after the token's text is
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
  // made when a serial of the page first gets a text: a lookup is two reads. The page table
  // covers every 24-bit serial and never moves, so readers need no lock to walk it.
  static constexpr uint32_t kPageBits = 12;
  static constexpr uint32_t kPageSize = 1u << kPageBits;
  static constexpr uint32_t kPageCount = (1u << 24) >> kPageBits;
  using Page = std::array<std::atomic<const char16_t*>, kPageSize>;

  const char16_t* Find(TokenId token) const;

  // Held by writers only, never while calling out, so it need not be re-entered.
  std::mutex lock_;
  // By serial / kPageSize; a page once made stays until the store dies.
  std::unique_ptr<std::atomic<Page*>[]> pages_{new std::atomic<Page*>[kPageCount]()};
  WideTextPool pool_;
};
