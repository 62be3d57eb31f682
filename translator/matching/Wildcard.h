// Matching texts against wildcard patterns and rewriting them from templates, as the tree rules
// do ("*os *os" rewritten to "\1as \2as" turns "buenos amigos" into "buenas amigas").
//
// In a pattern "?" matches any one character, "*" any run of characters (also none), a backslash
// makes the next character literal and every other character matches itself. A pattern matches
// a text only as a whole; a "*" takes the shortest run that lets the rest match.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What one wildcard matched: the position of its "?" or "*" in the pattern and the matched
// stretch [start, end) of the text.
struct WildcardCapture {
  size_t patternPosition = 0;
  size_t start = 0;
  size_t end = 0;

  friend bool operator==(const WildcardCapture&, const WildcardCapture&) = default;
};

// Captures in the order their wildcards matched; capture n (from 1) is element n - 1.
using WildcardCaptures = std::vector<WildcardCapture>;

bool WildcardMatch(std::string_view pattern, std::string_view text);

// As WildcardMatch, appending a capture per wildcard to captures on success; on failure the
// list is left as it was.
bool WildcardMatchCapture(WildcardCaptures& captures, std::string_view pattern,
                          std::string_view text);

// Appends a capture, or only moves the end of the last one when the same pattern position made it
// (a "*" taking one more character keeps one capture).
void AddCapture(WildcardCaptures& captures, size_t patternPosition, size_t start, size_t end);

// The text unchanged when the pattern does not match it; otherwise the template with "\d"
// replaced by capture d (the digit itself when there is no such capture, so "\0" gives "0"),
// a backslash before any other character giving that character, a trailing backslash nothing.
std::string RewriteByPattern(std::string_view pattern, std::string_view rewriteTemplate,
                             std::string_view text);
