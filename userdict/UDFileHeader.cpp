// Writing and checking the user-dictionary file header.
#include "userdict/UDFileHeader.h"

#include "core/files/FileException.h"
#include "userdict/MultiStreamFile.h"
#include "userdict/UDFileErrors.h"

namespace {

constexpr char kLineFeed = '\n';

std::string ValueOf(const KeyValueMap& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? std::string() : found->second;
}

}  // namespace

const KeyValueMap& UDHeaderDefaults() {
  static const KeyValueMap defaults = {
      {"FileType", "Quenbrook User Dictionary"},
      {"FileVersion", "5.2"},
      {"LanguagePair", "English to Spanish"},
  };
  return defaults;
}

std::string ReadHeaderText(MultiStreamFile& file) {
  std::string text;
  // Reading byte by byte leaves the stream position just behind the NUL, with nothing after it
  // consumed.
  while (true) {
    char byte = 0;
    uint32_t got = 0;
    file.Read(&byte, 1, &got);
    if (got == 0) throw UDEntryBadFormatException();
    if (byte == '\0') return text;
    text.push_back(byte);
  }
}

void CheckOrWriteUDFileHeader(MultiStreamFile& file, bool newFile) {
  const KeyValueMap& defaults = UDHeaderDefaults();
  if (newFile) {
    const std::string text = FormatKeyValueText(defaults, kLineFeed);
    // The extra byte is the NUL that c_str supplies. ReadHeaderText depends on it as the end mark
    // and throws without it.
    file.Write(text.c_str(), static_cast<uint32_t>(text.size() + 1), nullptr);
    return;
  }
  const KeyValueMap header = ParseKeyValueText(ReadHeaderText(file), kLineFeed);
  // Values are compared as exact text, so a version written "5.20" does not match "5.2". If both
  // type and version differ, only CorruptUDFile is thrown, because the first mismatch ends the
  // check.
  if (ValueOf(header, "FileType") != defaults.at("FileType")) throw CorruptUDFile();
  if (ValueOf(header, "FileVersion") != defaults.at("FileVersion")) throw WrongFileVersion();
  if (ValueOf(header, "LanguagePair") != defaults.at("LanguagePair")) throw WrongLanguagePair();
}
