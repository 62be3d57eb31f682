// Finds an attribute in the text of a tag, for the stages that edit attributes on output.
#include "markup/output/TagAttributeSearch.h"

#include <string>

#include "core/text/StringUtilities.h"
#include "platform/UnicodeChar.h"

namespace {

// Offers two independent ways to find an attribute in a tag. FindTagAttribute looks for the name
// as a substring of an upper-cased copy, tests its neighbours and reports the range of the whole
// attribute. FindMarkupAttributeValue instead walks name by name through the tag as given and
// reports the value alone. Both give positions in the caller's text and change nothing.
constexpr std::u16string_view kBlanks = u" \t\n";
constexpr std::u16string_view kNameEnds = u" \t\n=>";

std::u16string UpperCased(std::u16string_view text) {
  std::u16string upper(text);
  MakeUpperWide(upper);
  return upper;
}

}  // namespace

bool IsCharInSet(std::u16string_view text, std::size_t index, std::u16string_view chars) {
  // The 0 used beyond the end belongs to neither blank set above, because a view made from a
  // literal leaves out its terminator.
  const char16_t unit = index < text.size() ? text[index] : u'\0';
  return chars.find(unit) != std::u16string_view::npos;
}

std::size_t SkipCharsInSet(std::u16string_view text, std::size_t start, std::u16string_view chars) {
  for (std::size_t at = start; at < text.size(); ++at)
    if (chars.find(text[at]) == std::u16string_view::npos) return at;
  return std::u16string_view::npos;
}

bool FindTagAttribute(std::u16string_view tag, std::u16string_view name, std::size_t* start,
                      std::size_t* end) {
  if (name.empty()) return false;
  // Upper-casing works unit by unit, so positions in the copies are positions in the tag.
  const std::u16string text = UpperCased(tag);
  const std::u16string wanted = UpperCased(name);
  std::size_t at = 0;
  while (true) {
    at = text.find(wanted, at);
    if (at == std::u16string::npos) return false;
    const std::size_t after = at + wanted.size();
    if ((at == 0 || IsCharInSet(text, at - 1, kBlanks)) && after < text.size() &&
        IsCharInSet(text, after, kNameEnds))
      break;
    // A rejected match moves the search on by one unit. For TITLE in "<A XTITLE=1 TITLE=2>", the
    // match at 4 fails because X precedes it and the one at 12 holds; its range becomes [12, 19).
    ++at;
  }
  *start = at;
  const std::size_t afterName = at + wanted.size();
  const std::size_t equals = SkipCharsInSet(text, afterName, kBlanks);
  // The range stops right behind the name here, so the blanks that separate it from the next
  // attribute survive a removal.
  if (equals == std::u16string::npos || text[equals] != u'=') {
    *end = afterName;  // an attribute without a value
    return true;
  }
  const std::size_t value = SkipCharsInSet(text, equals + 1, kBlanks);
  if (value == std::u16string::npos) {
    *end = equals + 1;
    return true;
  }
  if (text[value] == u'"' || text[value] == u'\'') {
    const std::size_t close = text.find(text[value], value + 1);
    *end = close == std::u16string::npos ? text.size() : close + 1;
    return true;
  }
  // With no value before ">", as in "ALIGN= >", the search stops at once and the range ends in
  // front of ">".
  const std::size_t valueEnd = text.find_first_of(kNameEnds, value);
  *end = valueEnd == std::u16string::npos ? text.size() : valueEnd;
  return true;
}

namespace {

bool SameNameNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (platform::ToLowerWide(a[i]) != platform::ToLowerWide(b[i])) return false;
  return true;
}

std::size_t SkipWideSpace(std::u16string_view text, std::size_t at) {
  while (at < text.size() && platform::IsWideSpace(text[at])) ++at;
  return at;
}

}  // namespace

bool FindMarkupAttributeValue(std::u16string_view tag, std::u16string_view name,
                              std::size_t* valueStart, std::size_t* valueLength) {
  // Starting at the space keeps the tag's own name from being read as an attribute.
  std::size_t at = tag.find(u' ');
  if (at == std::u16string_view::npos) return false;
  while (at < tag.size() && tag[at] != u'>') {
    at = SkipWideSpace(tag, at);
    const std::size_t nameStart = at;
    while (at < tag.size() && tag[at] != u'=' && tag[at] != u'>' && !platform::IsWideSpace(tag[at]))
      ++at;
    const std::u16string_view found = tag.substr(nameStart, at - nameStart);
    at = SkipWideSpace(tag, at);
    // Without "=" this stays the result: length 0, at the first unit after the white space that
    // follows the name.
    std::size_t start = at;
    std::size_t length = 0;
    if (at < tag.size() && tag[at] == u'=') {
      at = SkipWideSpace(tag, at + 1);
      if (at < tag.size() && (tag[at] == u'"' || tag[at] == u'\'')) {
        const std::size_t close = tag.find(tag[at], at + 1);
        start = at + 1;
        // In "<P ALIGN="left">" the quotes stand at 9 and 14, which gives start 10 and length 4.
        length = (close == std::u16string_view::npos ? tag.size() : close) - start;
        at = close == std::u16string_view::npos ? tag.size() : close + 1;
      } else {
        // Unlike in FindTagAttribute, "=" does not end an unquoted value: "a?b=c" is one value
        // here.
        start = at;
        while (at < tag.size() && tag[at] != u'>' && !platform::IsWideSpace(tag[at])) ++at;
        length = at - start;
      }
    }
    // A stray "=" yields an empty name, which never matches, so an empty name finds nothing.
    if (!found.empty() && SameNameNoCase(found, name)) {
      *valueStart = start;
      *valueLength = length;
      return true;
    }
    // Every round reads at least one unit; this keeps it so should the rules above change.
    if (at == nameStart) ++at;
  }
  return false;
}
