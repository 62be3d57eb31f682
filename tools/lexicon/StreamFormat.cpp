// Escaping and reading units of the lexical tools' stream format.
#include "tools/lexicon/StreamFormat.h"

#include "tools/lexicon/LexiconImportError.h"

namespace {

// Writes text into the stream format and reads units back out of it. EscapeStreamText puts a
// backslash before each reserved character; ParseStreamLine drops the backslashes while it splits
// the line at unescaped slashes, so escaped text comes back as it was.
constexpr std::string_view kReserved = "^$/<>@{}[]\\";

}  // namespace

std::string EscapeStreamText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (kReserved.find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

StreamUnit ParseStreamLine(std::string_view line, const std::string& name, std::size_t lineNumber) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const auto fail = [&](const std::string& what) {
    throw LexiconImportError(name + ":" + std::to_string(lineNumber) + ": " + what + " in \"" +
                             std::string(line.substr(0, 80)) + "\"");
  };
  if (line.size() < 2 || line.front() != '^') fail("a unit must start with '^'");
  // The first part is the form and each unescaped slash starts another, so there is always a part
  // to append to.
  std::vector<std::string> parts(1);
  bool closed = false;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const char c = line[i];
    if (closed) fail("text follows the unit's closing '$'");
    if (c == '\\') {
      if (++i == line.size()) fail("a backslash ends the line");
      // Taken without a look at what it is: ^a\/b/c$ gives the form a/b and the one alternative c.
      parts.back() += line[i];
    } else if (c == '/') {
      parts.emplace_back();
    } else if (c == '$') {
      closed = true;
    } else if (c == '^') {
      fail("a '^' inside a unit");
    } else {
      parts.back() += c;
    }
  }
  if (!closed) fail("the unit has no closing '$'");
  StreamUnit unit;
  unit.form = std::move(parts.front());
  for (std::size_t i = 1; i < parts.size(); ++i) {
    // "^form/$" fails here, while "^form$" passes with no alternatives. The check must come first
    // because front() needs a non-empty string.
    if (parts[i].empty()) fail("an empty alternative");
    if (parts[i].front() == '@' || parts[i].front() == '#') continue;  // not in the transducer
    unit.alternatives.push_back(std::move(parts[i]));
  }
  return unit;
}
