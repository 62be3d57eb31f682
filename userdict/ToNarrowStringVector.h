// Narrowing lists of dictionary file names for the code that locates dictionary files.
#pragma once

#include <string>
#include <vector>

// Each string converted with the system code page, order kept.
std::vector<std::string> ToNarrowStringVector(const std::vector<std::u16string>& texts);
