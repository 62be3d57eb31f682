/*
 * One pass over the tokens skips blanks, collects the indexes of box-drawing tokens, and notes
 * whether anything else occurs, which decides if the indexes are returned.
 */
#include "translator/driver/TableCells.h"

#include <string_view>

#include "english/TokenTexts.h"

namespace {

// The box-drawing block: bars, corners and the lines between them ("│", "├───┤").
bool IsBoxDrawing(char16_t c) { return c >= u'\u2500' && c <= u'\u257F'; }

bool IsBarToken(std::u16string_view text) {
  // The loop below would accept an empty text as a bar.
  if (text.empty()) return false;
  for (const char16_t c : text) {
    if (!IsBoxDrawing(c)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::size_t> FindTableBars(std::span<const TokenId> tokens,
                                       const TokenTextStore* store) {
  std::vector<std::size_t> bars;
  bool text = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (IsBlankToken(tokens[i], store)) continue;
    if (IsBarToken(TokenText(tokens[i], store))) {
      bars.push_back(i);
    } else {
      text = true;
    }
  }
  // A lone "├───┤" gives bars {0} but no text, so the result is empty.
  if (!text) bars.clear();
  return bars;
}
