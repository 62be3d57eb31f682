// Making a META tag's character-set declaration, and an XML declaration's encoding, name the
// character set the output is written in.
#pragma once

#include <string>
#include <string_view>

// Whether the META tag text declares a character set: a CHARSET attribute, or HTTP-EQUIV
// "Content-Type" with a CONTENT attribute. When it does, the declaration is made to name charset:
// the name it gives is replaced where it stands and the rest of the tag stays as written; a
// CONTENT value that names no character set becomes "text/html; charset=" and the name. A
// declaration that already names the character set (ASCII case ignored) is left as it is.
bool NameCharsetInMetaTag(std::u16string& tag, std::u16string_view charset);

// Whether the markup text is an XML declaration ("<?xml" and a blank). When it is, its encoding
// is made to name charset as a META tag's is: the name it gives is replaced where it stands, and
// a declaration without one gets encoding="charset" after its version, unless charset is UTF-8,
// which such a declaration already means.
bool NameEncodingInXmlDeclaration(std::u16string& declaration, std::u16string_view charset);
