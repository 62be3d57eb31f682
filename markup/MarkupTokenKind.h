// The token kinds of the markup scanner. They have no names in the token-kind registry; stages
// compare a token's low byte with them.
#pragma once

namespace MarkupTokenKind {
inline constexpr int StartTag = 69;  // a start tag or any markup that is not an end tag
inline constexpr int EndTag = 70;
inline constexpr int CharRef = 71;
inline constexpr int CommentStart = 72;  // only between the markup scanner and its tokenizer
inline constexpr int CommentEnd = 73;
}  // namespace MarkupTokenKind
