// Parsing and formatting of key=value text blocks.
#include "core/text/KeyValueText.h"

#include "core/text/StringUtilities.h"

namespace {

// Calls visit with each non-empty piece of text between separators, in order.
template <typename Visit>
void ForEachPiece(std::string_view text, char separator, Visit visit) {
  // With ';' as separator, "a=1;;b=2" visits "a=1", skips the empty piece and then visits "b=2".
  while (!text.empty()) {
    const std::size_t at = text.find(separator);
    const std::string_view piece = text.substr(0, at);
    if (!piece.empty()) visit(piece);
    // The last piece has no separator behind it. Without this exit npos + 1 would wrap to 0,
    // nothing would be removed and the loop would not end.
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

KeyValueMap ParseKeyValueText(std::string_view text, char separator) {
  KeyValueMap map;
  ForEachPiece(text, separator, [&map](std::string_view piece) {
    // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c".
    const std::size_t equals = piece.find('=');
    std::string key = TrimWhiteSpace(piece.substr(0, equals));
    // A piece without "=" needs its own case, because npos + 1 wraps to 0 and would make the whole
    // piece its value.
    std::string value =
        equals == std::string_view::npos ? std::string() : TrimWhiteSpace(piece.substr(equals + 1));
    // try_emplace leaves an existing entry alone, so "a=1;a=2" keeps "1".
    map.try_emplace(std::move(key), std::move(value));
  });
  return map;
}

std::string FormatKeyValueText(const KeyValueMap& map, char separator) {
  std::string text;
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) text.push_back(separator);
    first = false;
    text.append(key).push_back('=');
    text.append(value);
  }
  return text;
}

std::vector<std::string> SplitAtSeparator(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  // Each view is copied into an owned string, so the result can outlive text.
  ForEachPiece(text, separator, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

std::string TrimWhiteSpace(std::string_view s) { return TrimLeftNarrow(TrimRightNarrow(s)); }
