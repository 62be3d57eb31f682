// Name checking, escaping and tag building for the engine's XML writers.
#include "core/xml/XMLCreatorHelper.h"

#include "platform/UnicodeChar.h"

// Builds pieces of XML by joining fixed punctuation with names passed through CheckName and values
// passed through EscapeText. The tag builders call these two virtual operations, so overriding
// either one also changes the tags. WriteTextElement makes both of its tags with WriteStartTag,
// relying on CheckName to keep a leading slash. Each call returns a new string and leaves nothing
// behind, so the pieces can be made in any order.
std::u16string XMLCreatorHelper::CheckName(std::u16string_view name) {
  std::u16string checked(name);
  size_t first = 0;
  if (!checked.empty() && checked[0] == u'/') first = 1;
  for (size_t i = first; i < checked.size(); ++i) {
    const char16_t unit = checked[i];
    // The first unit has a stricter rule than the later ones, as a digit is refused here: "/1a b"
    // becomes "/Xa-b".
    if (i == first) {
      if (!platform::IsWideAlpha(unit)) checked[i] = u'X';
    } else if (!platform::IsWideAlpha(unit) && !platform::IsWideDigit(unit)) {
      checked[i] = u'-';
    }
  }
  return checked;
}

std::u16string XMLCreatorHelper::EscapeText(std::u16string_view text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  // Each source unit is examined once and the output is not scanned again, so the "&" of an added
  // entity is not escaped a second time. Text that already holds "&lt;" becomes "&amp;lt;".
  for (const char16_t unit : text) {
    switch (unit) {
      case u'&':
        escaped += u"&amp;";
        break;
      case u'<':
        escaped += u"&lt;";
        break;
      case u'>':
        escaped += u"&gt;";
        break;
      case u'\'':
        escaped += u"&apos;";
        break;
      case u'"':
        escaped += u"&quot;";
        break;
      default:
        escaped += unit;
        break;
    }
  }
  return escaped;
}

std::u16string XMLCreatorHelper::EscapeAttribute(std::u16string_view text) {
  return EscapeText(text);
}

std::u16string XMLCreatorHelper::WriteIndent(uint32_t level) {
  return std::u16string(level, u'\t');
}

std::u16string XMLCreatorHelper::WriteStartTagAttributes(
    std::u16string_view name, const std::map<std::u16string, std::u16string>& attributes) {
  std::u16string tag;
  tag.reserve(100);
  tag += u'<';
  tag += CheckName(name);
  // With an empty map this loop adds nothing and the tag is just the checked name in angle
  // brackets.
  for (const auto& [attributeName, value] : attributes) {
    tag += u' ';
    tag += CheckName(attributeName);
    tag += u"=\"";
    tag += EscapeText(value);
    tag += u'"';
  }
  tag += u'>';
  return tag;
}

std::u16string XMLCreatorHelper::WriteStartTagAttribute(std::u16string_view name,
                                                        std::u16string_view attributeName,
                                                        std::u16string_view value) {
  std::u16string tag = u"<";
  tag += CheckName(name);
  tag += u' ';
  tag += CheckName(attributeName);
  tag += u"=\"";
  tag += EscapeText(value);
  tag += u"\">";
  return tag;
}

std::u16string XMLCreatorHelper::WriteStartTag(std::u16string_view name) {
  std::u16string tag = u"<";
  tag += CheckName(name);
  tag += u'>';
  return tag;
}

std::u16string XMLCreatorHelper::WriteTextElement(std::u16string_view name,
                                                  std::u16string_view text) {
  // The slash goes in front of the unchecked name, so CheckName treats the rest just as in the
  // start tag: "1a" gives "<Xa>" and "</Xa>".
  std::u16string endName = u"/";
  endName += name;
  std::u16string element = WriteStartTag(name);
  element += EscapeAttribute(text);
  element += WriteStartTag(endName);
  return element;
}
