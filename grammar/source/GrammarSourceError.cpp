// Formatting of grammar source faults.
#include "grammar/source/GrammarSourceError.h"

#include <utility>

namespace {

// Leaves the line number out of a fault's message when it is 0.
std::string Place(const std::string& file, size_t line) {
  return line == 0 ? file : file + ":" + std::to_string(line);
}

}  // namespace

// The base class is initialized first, so the message is built before file is moved from.
GrammarSourceError::GrammarSourceError(std::string file, size_t line, const std::string& message)
    : std::runtime_error(Place(file, line) + ": " + message), file_(std::move(file)), line_(line) {}
