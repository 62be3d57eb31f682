// A start tag split into its name and attributes, and written back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

// Parsing never fails: any text gives some name and attributes. The name is the first word after
// "<", upper case; a tag without attributes keeps its closing ">" in the name. Attribute names
// are upper case; values are kept as written, quotes included. A name that is not followed by
// "=" takes the next word as its value. The first occurrence of an attribute wins.
class ParsedMarkupTag {
public:
  using AttributeMap = std::map<std::u16string, std::u16string, std::less<>>;

  explicit ParsedMarkupTag(std::u16string_view startTag);

  // "<", the name, then " NAME=value" for each attribute in name order, then ">".
  std::u16string ToMarkup() const;

  std::u16string name;
  AttributeMap attributes;
};
