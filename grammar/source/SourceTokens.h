// The words of one grammar source line, as the compiler reads them and the converter rewrites
// them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct SourceToken {
  std::string text;  // without quotes and escapes
  bool quoted = false;
  size_t begin = 0;  // the word's bytes in the line, quotes included
  size_t end = 0;
};

// Splits a line into words: blanks separate them, ";" is a word of its own, a "#" that starts a
// word begins a comment, and quoted text may hold anything (with \" and \\). Throws
// std::invalid_argument when quoted text is not closed.
std::vector<SourceToken> TokenizeSourceLine(std::string_view line);

// The text as one word of source: bare when it can be read back so, else quoted.
std::string SourceWord(std::string_view text);
