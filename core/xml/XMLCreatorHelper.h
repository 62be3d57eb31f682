// Building blocks for writing XML documents as UTF-16 text: checked names, escaped text and tags.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// Base of the engine's XML exporters. It writes nothing itself: every operation returns a new
// piece of text, and a derived exporter joins the pieces (with its own line ends) and writes them.
// Operations are virtual so an exporter can change how a piece looks; none of them keeps state.
// The destructor is protected because exporters are never deleted through this base.
class XMLCreatorHelper {
 public:
  // A copy of the name made fit for an XML name, of the same length: the first unit must be a
  // letter (else "X"), every later one a letter or decimal digit (else "-"). A leading "/" is kept
  // and the unit after it counts as the first, so "/name" stays the name's end-tag form.
  virtual std::u16string CheckName(std::u16string_view name);

  // The text with "&", "<", ">", "'" and '"' replaced by their entity references; every other
  // unit, line breaks and non-ASCII included, is copied unchanged.
  virtual std::u16string EscapeText(std::u16string_view text);

  // The same as EscapeText.
  virtual std::u16string EscapeAttribute(std::u16string_view text);

  // The tab character repeated level times.
  virtual std::u16string WriteIndent(uint32_t level);

  // "<name a1="v1" a2="v2">" with the attributes in the map's order (ascending by code units).
  // Names are checked, values escaped. An empty map gives the same text as WriteStartTag.
  virtual std::u16string WriteStartTagAttributes(
      std::u16string_view name, const std::map<std::u16string, std::u16string>& attributes);

  // "<name attribute="value">", the names checked and the value escaped.
  virtual std::u16string WriteStartTagAttribute(std::u16string_view name,
                                                std::u16string_view attributeName,
                                                std::u16string_view value);

  // "<name>", the name checked; for "/name" this is the end tag "</name>".
  virtual std::u16string WriteStartTag(std::u16string_view name);

  // "<name>text</name>" with the text escaped and the same checked name in both tags.
  virtual std::u16string WriteTextElement(std::u16string_view name, std::u16string_view text);

 protected:
  XMLCreatorHelper() = default;
  XMLCreatorHelper(const XMLCreatorHelper&) = default;
  XMLCreatorHelper& operator=(const XMLCreatorHelper&) = default;
  ~XMLCreatorHelper() = default;
};
