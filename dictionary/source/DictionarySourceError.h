// A mistake in a dictionary source file, with the file and line where it stands.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// what() reads "FILE:LINE: PROBLEM"; line 0 stands for the file as a whole.
class DictionarySourceError : public std::runtime_error {
public:
  DictionarySourceError(const std::string& fileName, uint32_t line, const std::string& problem);
  ~DictionarySourceError() override;

  const std::string& FileName() const { return fileName_; }
  uint32_t Line() const { return line_; }
  const std::string& Problem() const { return problem_; }

private:
  std::string fileName_;
  uint32_t line_;
  std::string problem_;
};
