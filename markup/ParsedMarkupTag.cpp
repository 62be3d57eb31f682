// Splitting a start tag into its name and attributes.
#include "markup/ParsedMarkupTag.h"

#include "core/text/StringUtilities.h"

namespace {

// White space by the low 8 bits of the unit: space, TAB, LF, VT, FF, CR.
bool IsBlank(char16_t unit) {
  const unsigned low = unit & 0xFFu;
  return low == ' ' || (low >= '\t' && low <= '\r');
}

std::size_t SkipBlanks(std::u16string_view text, std::size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// Stops at TAB and line ends, which SkipBlanks would pass, and compares the whole unit rather than
// its low byte.
std::size_t SkipSpaces(std::u16string_view text, std::size_t at) {
  while (at < text.size() && text[at] == u' ') ++at;
  return at;
}

std::u16string UpperCased(std::u16string_view text) {
  std::u16string result(text);
  MakeUpperWide(result);
  return result;
}

}  // namespace

ParsedMarkupTag::ParsedMarkupTag(std::u16string_view s) {
  const std::size_t end = s.size();
  std::size_t p = SkipBlanks(s, 0);
  if (p < end && s[p] == u'<') ++p;
  const std::size_t nameStart = p;
  while (p < end && !IsBlank(s[p])) ++p;
  name = UpperCased(s.substr(nameStart, p - nameStart));
  p = SkipBlanks(s, p);

  // Every round either breaks, sets p to the end or moves it past the "=" or space found at e, so
  // the loop terminates on malformed text too.
  while (p < end) {
    const std::size_t i = p;
    const std::size_t e = s.find_first_of(u"= ", i);
    std::u16string_view attribute;
    std::u16string_view value;
    // In "<A HREF=x>" the first round leaves p on the final ">", and the second ends here because
    // no unit follows it. "<A NOWRAP>" gives NOWRAP an empty value, its last unit being cut off as
    // the closer.
    if (e == std::u16string_view::npos) {
      // The rest up to the closing character is one bare attribute.
      if (i + 1 >= end) break;
      attribute = s.substr(i, end - 1 - i);
      // Reached when a line feed follows the ">", as in the start tags the markup scanner cuts.
      if (attribute.front() == u'>') break;
      p = end;
    } else {
      attribute = s.substr(i, e - i);
      std::size_t at = SkipSpaces(s, e);
      if (at < end && s[at] == u'=') ++at;
      at = SkipSpaces(s, at);
      if (at >= end) {
        p = end;
      } else {
        std::size_t valueEnd;
        if (s[at] == u'"' || s[at] == u'\'') {
          const std::size_t close = s.find(s[at], at + 1);
          // Stepping past the closing quote keeps both quotes in the value, along with blanks or
          // ">" between them. Without a closing quote the value takes the rest of the text.
          valueEnd = close == std::u16string_view::npos ? end : close + 1;
        } else {
          valueEnd = s.find_first_of(u" >", at);
          if (valueEnd == std::u16string_view::npos) valueEnd = end;
        }
        value = s.substr(at, valueEnd - at);
        p = SkipBlanks(s, valueEnd);
      }
    }
    attributes.emplace(UpperCased(attribute), std::u16string(value));
  }
}

std::u16string ParsedMarkupTag::ToMarkup() const {
  std::u16string markup = u"<" + name;
  for (const auto& [attribute, value] : attributes) {
    markup += u' ';
    markup += attribute;
    markup += u'=';
    // Written without adding quotes, so a value set by a caller must bring its own if it contains
    // a space.
    markup += value;
  }
  markup += u'>';
  return markup;
}
