// Making a META tag's character-set declaration name the character set the output is written in.
#pragma once

#include <string>
#include <string_view>

// Whether the META tag text declares a character set: a CHARSET attribute, or HTTP-EQUIV
// "Content-Type" with a CONTENT attribute. When it does, the declaration is made to name charset:
// the name it gives is replaced where it stands and the rest of the tag stays as written; a
// CONTENT value that names no character set becomes "text/html; charset=" and the name. A
// declaration that already names the character set (ASCII case ignored) is left as it is.
bool NameCharsetInMetaTag(std::u16string& tag, std::u16string_view charset);
