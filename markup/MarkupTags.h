// The tag table of one markup scheme: what a piece of markup is, and which tag it names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/TokenId.h"

// Markup types written by ClassifyMarkup.
namespace MarkupType {
inline constexpr int Reference = 0;  // "&..."
inline constexpr int StartTag = 1;   // "<" followed by anything but "/"
inline constexpr int EndTag = 2;     // "</..."
}  // namespace MarkupType

// Abstract: the concrete table of a markup chain fills its scheme from a scheme file and decides
// how markup text is read. The English stages only ask whether a token is markup and which tag
// it names, so markup stays transparent to them.
class MarkupTags {
public:
  MarkupTags() = default;
  MarkupTags(const MarkupTags&) = default;
  MarkupTags& operator=(const MarkupTags&) = default;
  virtual ~MarkupTags();

  // Whether the zero-terminated text is markup of the scheme with a non-empty name; the name (as
  // written) and the markup type are written when asked for. A null text is not markup.
  virtual bool ClassifyMarkup(const char16_t* text, std::u16string* name = nullptr,
                              int* type = nullptr);
  // The same over length characters.
  virtual bool ClassifyMarkup(const char16_t* text, uint32_t length, std::u16string* name,
                              int* type) = 0;

  // Whether the token is of one of the markup kinds (start tag, end tag, character reference).
  virtual bool IsMarkupToken(TokenId token) const = 0;

  // True when the text classifies and its tag name equals name, ASCII letters compared without
  // case.
  static bool TagNameIs(MarkupTags& tags, const char16_t* text, std::u16string_view name);
};
