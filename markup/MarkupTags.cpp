// The queries every markup tag table answers the same way.
#include "markup/MarkupTags.h"

#include <string_view>

#include "core/StringUtilities.h"

MarkupTags::~MarkupTags() = default;

bool MarkupTags::ClassifyMarkup(const char16_t* text, std::u16string* name, int* type) {
  if (text == nullptr) return false;
  const std::u16string_view view(text);
  return ClassifyMarkup(text, static_cast<uint32_t>(view.size()), name, type);
}

bool MarkupTags::TagNameIs(MarkupTags& tags, const char16_t* text, std::u16string_view name) {
  std::u16string tagName;
  if (!tags.ClassifyMarkup(text, &tagName)) return false;
  return EqualsNoCaseAsciiWide(tagName, name);
}
