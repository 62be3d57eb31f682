// Making a META tag's character-set declaration, and an XML declaration's encoding, name the
// character set the output is written in.
#include "markup/output/CharsetDeclaration.h"

#include <cstddef>


namespace {

char16_t FoldAscii(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

bool EqualsNoCaseAscii(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

std::size_t FindNoCaseAscii(std::u16string_view text, std::u16string_view needle) {
  if (needle.size() > text.size()) return std::u16string_view::npos;
  for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
    if (EqualsNoCaseAscii(text.substr(at, needle.size()), needle)) return at;
  return std::u16string_view::npos;
}

bool IsBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\f';
}

// The value of the tag's first attribute of that name (ASCII case ignored): quotes excluded, empty
// for an attribute without "=". Attributes start after the first blank of any kind, so a tag
// broken over lines reads as well as one on a single line.
bool FindAttributeValue(std::u16string_view tag, std::u16string_view name, std::size_t* start,
                        std::size_t* length, bool* quoted = nullptr, bool* withValue = nullptr) {
  std::size_t at = 0;
  while (at < tag.size() && !IsBlank(tag[at])) ++at;
  while (at < tag.size() && tag[at] != u'>') {
    while (at < tag.size() && IsBlank(tag[at])) ++at;
    const std::size_t nameStart = at;
    while (at < tag.size() && tag[at] != u'=' && tag[at] != u'>' && !IsBlank(tag[at])) ++at;
    const std::u16string_view found = tag.substr(nameStart, at - nameStart);
    while (at < tag.size() && IsBlank(tag[at])) ++at;
    std::size_t valueStart = at;
    std::size_t valueEnd = at;
    const bool equals = at < tag.size() && tag[at] == u'=';
    bool inQuotes = false;
    if (equals) {
      ++at;
      while (at < tag.size() && IsBlank(tag[at])) ++at;
      inQuotes = at < tag.size() && (tag[at] == u'"' || tag[at] == u'\'');
      if (inQuotes) {
        const char16_t quote = tag[at];
        valueStart = ++at;
        while (at < tag.size() && tag[at] != quote) ++at;
        valueEnd = at;
        if (at < tag.size()) ++at;
      } else {
        valueStart = at;
        while (at < tag.size() && tag[at] != u'>' && !IsBlank(tag[at]) &&
               !(tag[at] == u'/' && at + 1 < tag.size() && tag[at + 1] == u'>'))
          ++at;
        valueEnd = at;
      }
    }
    if (!found.empty() && EqualsNoCaseAscii(found, name)) {
      *start = valueStart;
      *length = valueEnd - valueStart;
      if (quoted != nullptr) *quoted = inQuotes;
      if (withValue != nullptr) *withValue = equals;
      return true;
    }
    if (at == nameStart) ++at;  // a stray character: step over it
  }
  return false;
}

// Puts name in place of [start, start + length) unless that already names it.
void ReplaceName(std::u16string& tag, std::size_t start, std::size_t length,
                 std::u16string_view name) {
  if (!EqualsNoCaseAscii(std::u16string_view(tag).substr(start, length), name))
    tag.replace(start, length, name);
}

// The charset attribute of HTML5 (<meta charset="...">).
bool NameCharsetAttribute(std::u16string& tag, std::u16string_view charset) {
  std::size_t start = 0;
  std::size_t length = 0;
  bool withValue = false;
  if (!FindAttributeValue(tag, u"charset", &start, &length, nullptr, &withValue)) return false;
  if (withValue) {
    ReplaceName(tag, start, length, charset);
  } else {
    tag.insert(start, u"=" + std::u16string(charset));
  }
  return true;
}

// http-equiv="Content-Type" content="text/html; charset=...".
bool NameCharsetInContent(std::u16string& tag, std::u16string_view charset) {
  if (FindNoCaseAscii(tag, u"http-equiv") == std::u16string_view::npos ||
      FindNoCaseAscii(tag, u"content-type") == std::u16string_view::npos)
    return false;
  std::size_t start = 0;
  std::size_t length = 0;
  bool quoted = false;
  if (!FindAttributeValue(tag, u"content", &start, &length, &quoted)) return false;
  const std::u16string_view value = std::u16string_view(tag).substr(start, length);
  const std::size_t key = FindNoCaseAscii(value, u"charset");
  if (key != std::u16string_view::npos) {
    std::size_t at = key + 7;
    while (at < value.size() && IsBlank(value[at])) ++at;
    if (at < value.size() && value[at] == u'=') {
      ++at;
      while (at < value.size() && IsBlank(value[at])) ++at;
      std::size_t end = at;
      while (end < value.size() && value[end] != u';' && !IsBlank(value[end]) &&
             value[end] != u'"' && value[end] != u'\'')
        ++end;
      ReplaceName(tag, start + at, end - at, charset);
      return true;
    }
  }
  std::u16string content = u"text/html; charset=" + std::u16string(charset);
  // An unquoted value would end at the blank the new one holds.
  if (!quoted) content = u"\"" + content + u"\"";
  tag.replace(start, length, content);
  return true;
}

}  // namespace

bool NameCharsetInMetaTag(std::u16string& tag, std::u16string_view charset) {
  return NameCharsetAttribute(tag, charset) || NameCharsetInContent(tag, charset);
}

bool NameEncodingInXmlDeclaration(std::u16string& declaration, std::u16string_view charset) {
  constexpr std::u16string_view kOpening = u"<?xml";
  if (declaration.size() <= kOpening.size() ||
      !EqualsNoCaseAscii(std::u16string_view(declaration).substr(0, kOpening.size()), kOpening) ||
      !IsBlank(declaration[kOpening.size()]))
    return false;
  std::size_t start = 0;
  std::size_t length = 0;
  if (FindAttributeValue(declaration, u"encoding", &start, &length)) {
    ReplaceName(declaration, start, length, charset);
    return true;
  }
  if (EqualsNoCaseAscii(charset, u"utf-8")) return true;
  // The encoding follows the version; a declaration without a version gets it first.
  std::size_t at = kOpening.size();
  bool quoted = false;
  if (FindAttributeValue(declaration, u"version", &start, &length, &quoted))
    at = start + length + (quoted ? 1 : 0);
  declaration.insert(at, u" encoding=\"" + std::u16string(charset) + u"\"");
  return true;
}
