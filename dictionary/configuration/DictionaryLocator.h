// Dictionary and scheme locators: a plain path, "file:///" and a path, or "builtin://" and the
// name of a built-in resource.
#pragma once

#include <string>

// Byte for byte, with exact case.
bool HasFileUrlPrefix(const std::string& text);
bool HasBuiltinUrlPrefix(const std::string& text);

// The text after "builtin://" when the locator begins with it; otherwise the locator.
std::string StripBuiltinUrlPrefix(const std::string& locator);
