// The stream format of the lexical tools: "^form/alternative/...$" units with backslash escapes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Escapes the characters that the stream format reserves (^ $ / < > @ { } [ ] \) in a lemma.
// Tags are written by the caller around the escaped lemma.
std::string EscapeStreamText(std::string_view text);

// One unit of the bilingual lookup's answer: the form asked about and its alternatives in the
// transducer's order. Unknown forms (an alternative starting with '@') give no alternatives.
struct StreamUnit {
  std::string form;
  std::vector<std::string> alternatives;
};

// Parses one line that holds exactly one unit "^...$", removing the escapes. Throws
// LexiconImportError "NAME:LINE: ..." when the line is not such a unit.
StreamUnit ParseStreamLine(std::string_view line, const std::string& name, std::size_t lineNumber);
