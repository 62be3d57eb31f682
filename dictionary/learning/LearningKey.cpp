// Joined-text identity and order of learning keys.
#include "dictionary/learning/LearningKey.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using Pieces = std::array<std::u16string_view, 5>;

// The views point into the key's own strings, so the key must outlive the result. The separators
// are pieces like the fields, which lets a "/" inside a field match a separator.
Pieces PiecesOf(const LearningKey& key) {
  return {key.SourceText, u"/", key.SourceFeatures, u"/", key.TranslationKey};
}

// Walks both joined texts piece by piece; lookups compare keys often, so no text is built.
int CompareJoined(const LearningKey& left, const LearningKey& right) {
  const Pieces a = PiecesOf(left);
  const Pieces b = PiecesOf(right);
  size_t pieceA = 0, offsetA = 0, pieceB = 0, offsetB = 0;
  // Steps over used-up pieces, looping because empty fields can put several in a row. Afterwards
  // the position is either on an unread unit or at pieces.size(), the end of the joined text.
  const auto skipEnded = [](const Pieces& pieces, size_t& piece, size_t& offset) {
    while (piece < pieces.size() && offset == pieces[piece].size()) {
      ++piece;
      offset = 0;
    }
  };
  for (;;) {
    skipEnded(a, pieceA, offsetA);
    skipEnded(b, pieceB, offsetB);
    const bool endA = pieceA == a.size();
    const bool endB = pieceB == b.size();
    // Everything before this point was equal, so the text that ends first is a proper prefix and
    // sorts first.
    if (endA || endB) return endA == endB ? 0 : (endA ? -1 : 1);
    const std::u16string_view restA = a[pieceA].substr(offsetA);
    const std::u16string_view restB = b[pieceB].substr(offsetB);
    // Both rests are non-empty here, so count is at least 1 and the loop moves on. Fields "a/b",
    // "c" and "a", "b/c" are matched as "a", "/", "b", "/", "c" and so come out equal.
    const size_t count = std::min(restA.size(), restB.size());
    // char16_t is unsigned, so this compares units as unsigned 16-bit values.
    const int order = restA.substr(0, count).compare(restB.substr(0, count));
    if (order != 0) return order;
    offsetA += count;
    offsetB += count;
  }
}

}  // namespace

std::u16string LearningKey::Joined() const {
  std::u16string joined;
  joined.reserve(SourceText.size() + SourceFeatures.size() + TranslationKey.size() + 2);
  joined += SourceText;
  joined += u'/';
  joined += SourceFeatures;
  joined += u'/';
  joined += TranslationKey;
  return joined;
}

// Shares CompareJoined with operator==, so the map's idea of equal keys agrees with it.
bool operator<(const LearningKey& left, const LearningKey& right) {
  return CompareJoined(left, right) < 0;
}

bool operator==(const LearningKey& left, const LearningKey& right) {
  return CompareJoined(left, right) == 0;
}
