/*
 * Matches patterns by walking pattern and text together and backtracking at each "*", trying the
 * empty run first and then longer ones. One matcher only answers yes or no; the other also carries
 * a list of captures, copied at each "*" so that an abandoned attempt leaves no trace. Rewriting
 * runs the capturing matcher and fills the template from its list.
 */
#include "translator/matching/Wildcard.h"

namespace {

bool OnlyStarsFrom(std::string_view pattern, size_t position) {
  return pattern.find_first_not_of('*', position) == std::string_view::npos;
}

// Matches one literal or "?" pattern character at p against t; advances both on success. A
// backslash takes the next pattern character literally (a trailing one stands for itself).
bool MatchOne(std::string_view pattern, size_t& p, std::string_view text, size_t& t) {
  if (t >= text.size()) return false;
  char wanted = pattern[p];
  if (wanted == '?') {
    ++p;
    ++t;
    return true;
  }
  // A failed comparison after this step leaves p on the escaped character; both callers give up at
  // once, so the moved position is not used again.
  if (wanted == '\\' && p + 1 < pattern.size()) wanted = pattern[++p];
  if (text[t] != wanted) return false;
  ++p;
  ++t;
  return true;
}

bool MatchFrom(std::string_view pattern, size_t p, std::string_view text, size_t t) {
  while (p < pattern.size()) {
    if (pattern[p] == '*') {
      for (;; ++t) {
        // The empty run at the very end of the text is tried too, before the next line stops the
        // loop.
        if (MatchFrom(pattern, p + 1, text, t)) return true;
        if (t >= text.size()) return OnlyStarsFrom(pattern, p);
      }
    }
    if (!MatchOne(pattern, p, text, t)) return false;
  }
  return t == text.size();
}

bool MatchCaptureFrom(WildcardCaptures& captures, std::string_view pattern, size_t p,
                      std::string_view text, size_t t) {
  while (p < pattern.size()) {
    if (pattern[p] == '*') {
      WildcardCaptures empty = captures;
      // On a "*" that has already taken characters this changes nothing, because its capture
      // already ends at t.
      AddCapture(empty, p, t, t);
      if (MatchCaptureFrom(empty, pattern, p + 1, text, t)) {
        captures = std::move(empty);
        return true;
      }
      if (t >= text.size()) return OnlyStarsFrom(pattern, p);
      WildcardCaptures longer = captures;
      AddCapture(longer, p, t, t + 1);
      // Staying at p lets the same "*" take more: for "*os" on "buenos" its capture grows from [0,
      // 0) to [0, 4), where "os" matches the rest.
      if (!MatchCaptureFrom(longer, pattern, p, text, t + 1)) return false;
      captures = std::move(longer);
      return true;
    }
    // The capture must be made before MatchOne, which moves p and t past the wildcard.
    if (pattern[p] == '?' && t < text.size()) AddCapture(captures, p, t, t + 1);
    if (!MatchOne(pattern, p, text, t)) return false;
  }
  return t == text.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view text) {
  return MatchFrom(pattern, 0, text, 0);
}

void AddCapture(WildcardCaptures& captures, size_t patternPosition, size_t start, size_t end) {
  // Neighbouring stars have different positions and keep separate captures: "**" on "ab" gives [0,
  // 0) and then [0, 2).
  if (!captures.empty() && captures.back().patternPosition == patternPosition) {
    captures.back().end = end;
    return;
  }
  captures.push_back({patternPosition, start, end});
}

bool WildcardMatchCapture(WildcardCaptures& captures, std::string_view pattern,
                          std::string_view text) {
  // The matcher writes into its list even on paths that fail later, so it works on a copy and the
  // caller's list is replaced only on success.
  WildcardCaptures working = captures;
  if (!MatchCaptureFrom(working, pattern, 0, text, 0)) return false;
  captures = std::move(working);
  return true;
}

std::string RewriteByPattern(std::string_view pattern, std::string_view rewriteTemplate,
                             std::string_view text) {
  WildcardCaptures captures;
  if (!WildcardMatchCapture(captures, pattern, text)) return std::string(text);
  std::string result;
  for (size_t i = 0; i < rewriteTemplate.size(); ++i) {
    const char c = rewriteTemplate[i];
    if (c != '\\') {
      result += c;
      continue;
    }
    if (++i >= rewriteTemplate.size()) break;
    const char next = rewriteTemplate[i];
    const size_t number = static_cast<size_t>(next - '0');
    // Only one digit is read, so "\12" gives capture 1 followed by "2", and captures past the
    // ninth cannot be named. The test on next also rejects characters below "0", for which number
    // has wrapped to a huge value.
    if (next >= '0' && next <= '9' && number >= 1 && number <= captures.size()) {
      const WildcardCapture& capture = captures[number - 1];
      result.append(text.substr(capture.start, capture.end - capture.start));
    } else {
      result += next;
    }
  }
  return result;
}
