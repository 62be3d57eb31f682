// Translates an HTML document through the engine object, as a client of the translation server
// does: the engine's preferences say HTML, and its system dictionary is the one given.
#pragma once

#include <string>
#include <string_view>

// The Spanish document, with its markup kept. Reports of the engine (a damaged dictionary, a
// sentence left untranslated) are written to standard error as they come; a failure of the call
// itself throws std::runtime_error.
std::u16string TranslateHTMLDocument(std::u16string_view document, const std::string& dictionaryPath);
