// Whether UTF-8 text can be written in code page 1252, the engine's narrow character set.
#pragma once

#include <string_view>

// False for invalid UTF-8, for control characters and for any character outside code page 1252.
bool FitsCodePage1252(std::string_view utf8);
