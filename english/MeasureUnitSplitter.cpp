// The pipeline stage that splits a number written together with a measure unit ("12mph") into a
// number token and a word token.
#include "english/MeasureUnitSplitter.h"

#include <algorithm>

#include "core/pipeline/Producer.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"

namespace {

constexpr std::u16string_view kNumberCharacters = u"0123456789.";
constexpr std::u16string_view kDigits = u"0123456789";

}  // namespace

// No "pm": after a number it is the afternoon ("3pm"), which sentence preparation reads as a
// time, far more often than picometres.
const std::set<std::u16string, std::less<>>& MeasureUnitSet() {
  // The transparent comparator std::less<> lets contains() take a string view, so a lookup builds
  // no temporary string.
  static const std::set<std::u16string, std::less<>> units = {
      u"mm", u"cm", u"km", u"in", u"ft", u"oz", u"lb", u"lbs", u"grm", u"kg", u"rpm", u"mph",
      u"Kb", u"KB", u"Mb", u"MB", u"Gb", u"GB", u"Tb",  u"TB",  u"pw", u"pc",  u"bn"};
  return units;
}

MeasureUnitSplitter::MeasureUnitSplitter(Producer* upstream, TokenIdAllocator* allocator,
                                         TokenTextStore* store)
    : Filter(upstream) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
}

MeasureUnitSplitter::~MeasureUnitSplitter() = default;

bool MeasureUnitSplitter::IsNumberText(std::u16string_view text) {
  // The first test turns away empty text and bare periods; the second allows periods in any number
  // and place, so "1.2.3" counts as a number.
  return text.find_first_of(kDigits) != std::u16string_view::npos &&
         text.find_first_not_of(kNumberCharacters) == std::u16string_view::npos;
}

TokenId* MeasureUnitSplitter::NextToken(TokenId* out) {
  // A unit left by the previous split goes out before upstream is read again, which keeps it right
  // behind its number. Splits happen only when the queue is empty, so it never holds more than one
  // token.
  if (!queued_.empty()) {
    *out = queued_.front();
    queued_.pop_front();
    return out;
  }
  GetProducer()->NextToken(out);
  if (GetTokenKind(*out) != TokenKind::Word) return out;
  const char16_t* data = nullptr;
  int length = 0;
  if (!GetTokenTextStore()->GetTextAndLength(*out, &data, &length)) return out;
  const std::u16string_view text(data, static_cast<std::size_t>(length));
  // Without the clamp, text made only of number characters would give npos, and substr would
  // throw. With it, "12" leaves an empty unit, which is not in the set, so the token passes
  // unchanged.
  const std::size_t prefixEnd = std::min(text.find_first_not_of(kNumberCharacters), text.size());
  const std::u16string_view number = text.substr(0, prefixEnd);
  const std::u16string_view unit = text.substr(prefixEnd);
  // The whole remainder must be a unit: "1.5kg" splits into "1.5" and "kg", but "12mphs" stays
  // whole, as does "...in", whose prefix has no digit.
  if (number.empty() || !IsNumberText(number) || !MeasureUnitSet().contains(unit)) return out;

  TokenId numberToken = 0;
  TokenId unitToken = 0;
  GetTokenIdAllocator()->NewToken(&numberToken, TokenKind::Number);
  GetTokenTextStore()->SetText(numberToken, number.data(), static_cast<uint32_t>(number.size()));
  GetTokenIdAllocator()->NewToken(&unitToken, TokenKind::Word);
  GetTokenTextStore()->SetText(unitToken, unit.data(), static_cast<uint32_t>(unit.size()));
  queued_.push_back(unitToken);
  *out = numberToken;
  return out;
}
