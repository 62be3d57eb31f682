// Which tokens of a table row are the bars and lines that part its cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "translator/driver/TableCells.h"

namespace {

// Tokens from a sketch: a blank is a space token, a run of box-drawing characters one token, and
// any other run one word.
struct Sketch {
  explicit Sketch(std::u16string_view text) {
    auto box = [](char16_t c) { return c >= u'\u2500' && c <= u'\u257F'; };
    for (size_t i = 0; i < text.size();) {
      size_t j = i + 1;
      int kind = TokenKind::Word;
      if (text[i] == u' ') {
        kind = TokenKind::Space;
      } else {
        const bool inBox = box(text[i]);
        while (j < text.size() && text[j] != u' ' && box(text[j]) == inBox) ++j;
      }
      TokenId token = 0;
      ids.NewToken(&token, kind);
      texts.SetText(token, text.data() + i, static_cast<uint32_t>(j - i));
      tokens.push_back(token);
      i = j;
    }
  }

  // The row with each bar token written as "|".
  std::string Cells() {
    const std::vector<size_t> bars = FindTableBars(tokens, &texts);
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (next < bars.size() && bars[next] == i) {
        out += '|';
        ++next;
        continue;
      }
      const char16_t* text = nullptr;
      int length = 0;
      texts.GetTextAndLength(tokens[i], &text, &length);
      for (int k = 0; k < length; ++k) out += text[k] < 0x80 ? static_cast<char>(text[k]) : '?';
    }
    return out;
  }

  TokenIdAllocator ids;
  TokenTextStore texts;
  std::vector<TokenId> tokens;
};

TEST(TableCells, BarsBetweenCells) {
  struct Row {
    const char* what;
    std::u16string text;
    const char* cells;
  };
  const Row rows[] = {
      {"a name and its description", u"\u2502active \u2502 Started.", "|active | Started."},
      {"three cells", u"\u25020 \u2502 running \u2502 active \u2502", "|0 | running | active |"},
      {"a line of the table before a cell", u"\u251C\u2500\u2500\u2524 Made available.",
       "| Made available."},
      {"no bar", u"a | b", "a | b"},
      {"nothing but bars", u"\u2502 \u2502", "? ?"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Sketch(row.text).Cells(), row.cells);
  }
}

}  // namespace
