// Naming learning-weights files after their dictionaries.
#include "core/files/LearningWeightsPath.h"

#include "core/files/FileException.h"
#include "core/files/FixedPath.h"
#include "platform/CrtFile.h"

namespace {

void CutAtLast(std::string& text, char mark) {
  const std::size_t at = text.rfind(mark);
  if (at != std::string::npos) text.resize(at);
}

void KeepAfterLast(std::string& text, const char* marks) {
  const std::size_t at = text.find_last_of(marks);
  if (at != std::string::npos) text.erase(0, at + 1);
}

}  // namespace

std::string OpenLearningWeights(const char* dictionaryPath, const char* learningDirectory) {
  const std::string directory = learningDirectory == nullptr ? std::string() : learningDirectory;
  // Also guards the back() call below, which needs at least one character.
  if (directory.empty()) throw FileException::FromName(nullptr);
  platform::MakeDirectory(directory.c_str());

  std::string name = dictionaryPath == nullptr ? std::string() : dictionaryPath;
  // Directories must go before the extension, or a dot in a directory name could be taken for it.
  // "C:\v1.2\Med.A.tdes" becomes "\v1.2\Med.A.tdes", "Med.A.tdes", "Med.A" and finally "Med.A-
  // Weights.xml".
  KeepAfterLast(name, ":");
  KeepAfterLast(name, "/\\");
  CutAtLast(name, '.');
  name += "- Weights.xml";

  const FixedPath joined = JoinPath(directory.c_str(), name.c_str());
  const char last = directory.back();
  // Mirrors the rule in JoinPath, so the sum below is the uncut length: a 500-character directory
  // without a final slash and an 18-character name need 519, over the limit of 512.
  const std::size_t separator = last == '/' || last == '\\' ? 0 : 1;
  // A cut join would name a different file, possibly outside the directory.
  if (joined.Length() != directory.size() + separator + name.size()) {
    throw FileException::FromName(directory.c_str());
  }
  return joined.c_str();
}
