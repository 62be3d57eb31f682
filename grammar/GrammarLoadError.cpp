// Messages of refused grammars.
#include "grammar/GrammarLoadError.h"

// Both constructors only compose the what() text; the second also appends the offset in decimal,
// as in "(at byte 120)".
GrammarLoadError::GrammarLoadError(const std::string& message)
    : std::runtime_error("grammar: " + message) {}

GrammarLoadError::GrammarLoadError(const std::string& message, size_t offset)
    : std::runtime_error("grammar image: " + message + " (at byte " + std::to_string(offset) +
                         ")") {}
