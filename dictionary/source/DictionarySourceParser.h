// Reads the text source of a compiled dictionary (docs/dictionary-source-format.md).
#pragma once

#include "dictionary/compiled/CompiledDictionaryDescription.h"

#include <string>
#include <string_view>

// Parses a whole source text (UTF-8, optionally with a byte-order mark; lines end in LF or
// CR LF) into the description that the compiled dictionary writer lays out. Texts are converted
// to code page 1252. fileName only labels messages.
//
// Throws DictionarySourceError at the first mistake, naming the file, the line and what is
// wrong: an unknown statement or option, a statement out of place, a number out of its range, a
// text that code page 1252 cannot hold or that is too long for its field, a count above what the
// format holds, an unknown or ill-placed CF base label.
CompiledDictionaryDescription ParseDictionarySource(std::string_view text, const std::string& fileName);
