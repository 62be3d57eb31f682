// Narrow texts in a named code page (0: the system code page) as UTF-16.
#pragma once

#include <cstdint>
#include <string>

// Converts through the code page; a text the code page cannot read gives the empty string.
std::u16string NarrowToWideStringACP(const std::string& text, uint32_t codePage);
// Through the system code page.
std::u16string MakeWideStringACP(const std::string& text);
