// The UTF-8 coder of user-dictionary record texts, with the file format's own rules for
// characters above U+FFFF and for malformed bytes.
#pragma once

#include <string>
#include <string_view>

// Decodes the bytes up to the first NUL (or the end). Lead bytes fix the sequence length (C0-DF
// two bytes ... FC-FF six); trailing bytes are not examined; a sequence cut by the end stops the
// output; a value above U+FFFF becomes U+FFFD; a stray byte 80-BF stands for the unit of its value.
std::u16string DecodeUTF8(std::string_view bytes);

// Encodes up to the first zero unit. A surrogate pair becomes EF BF BD (U+FFFD); any other unit,
// a lone surrogate included, takes one to three bytes.
std::string EncodeUTF8(std::u16string_view text);
