// The pipeline stage that splits a number written together with a measure unit ("12mph") into a
// number token and a word token.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <string_view>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenId.h"

class Producer;
class TokenIdAllocator;
class TokenTextStore;

// The measure units, compared with case ("KB" and "Kb" are units, "kb" is not). Built on first
// use and kept until exit.
const std::set<std::u16string, std::less<>>& MeasureUnitSet();

// Only "Word" tokens with text are looked at: one whose text is a number prefix (digits and
// periods, at least one digit) followed by a listed unit becomes a new "Number" token with the
// prefix and a new "Word" token with the unit; the incoming token is dropped. Everything else
// passes unchanged. The upstream, allocator and store are not owned.
class MeasureUnitSplitter : public Filter {
public:
  explicit MeasureUnitSplitter(Producer* upstream = nullptr, TokenIdAllocator* allocator = nullptr,
                               TokenTextStore* store = nullptr);
  ~MeasureUnitSplitter() override;

  TokenId* NextToken(TokenId* out) override;

  // True when the text holds at least one digit and nothing but digits and periods.
  static bool IsNumberText(std::u16string_view text);

private:
  std::deque<TokenId> queued_;
};
