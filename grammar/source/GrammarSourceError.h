// A fault in a grammar source, with the file and line where it was found.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// what() reads "FILE:LINE: what is wrong" ("FILE: what is wrong" for faults of the grammar as
// a whole, which have no line).
class GrammarSourceError : public std::runtime_error {
 public:
  GrammarSourceError(std::string file, size_t line, const std::string& message);

  const std::string& File() const { return file_; }
  size_t Line() const { return line_; }

 private:
  std::string file_;
  size_t line_;
};
