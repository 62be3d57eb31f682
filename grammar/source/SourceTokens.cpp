// Splitting source lines into words, and writing a text back as one word.
#include "grammar/source/SourceTokens.h"

#include <stdexcept>

// Scans a line from left to right, each pass taking a blank, a semicolon, a quoted text or a bare
// word. Each word keeps its byte range, so a caller can replace it in place. SourceWord goes the
// other way and quotes what this scan would split, drop or change.
std::vector<SourceToken> TokenizeSourceLine(std::string_view line) {
  std::vector<SourceToken> tokens;
  size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (c == ' ' || c == '\t') {
      ++at;
    } else if (c == '#') {
      break;
    } else if (c == ';') {
      tokens.push_back({";", false, at, at + 1});
      ++at;
    } else if (c == '"') {
      SourceToken token{"", true, at, 0};
      for (++at;; ++at) {
        if (at >= line.size()) throw std::invalid_argument("quoted text is not closed");
        if (line[at] == '"') break;
        // The byte after a backslash is taken literally, so an escaped quote does not close the
        // text.
        if (line[at] == '\\' && at + 1 < line.size()) ++at;
        token.text += line[at];
      }
      token.end = ++at;
      tokens.push_back(std::move(token));
    } else {
      const size_t start = at;
      // A "#" does not stop a bare word: a#b is one word.
      while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != ';' &&
             line[at] != '"') {
        ++at;
      }
      tokens.push_back({std::string(line.substr(start, at - start)), false, start, at});
    }
  }
  return tokens;
}

std::string SourceWord(std::string_view text) {
  // An empty text must be quoted, or it would vanish from the line.
  bool plain = !text.empty() && text[0] != '#';
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '"' || c == ';' || c == '\\' || c == '\n' || c == '\r') {
      plain = false;
    }
  }
  if (plain) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}
