// Reading a learning-weights file into its store, the weight operations, and the rewrite at the
// last release.
#include "dictionary/learning/StatsFile.h"

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/FileException.h"
#include "core/files/FileOperations.h"
#include "dictionary/learning/MakeLearningKey.h"
#include "platform/ReplaceFile.h"

namespace {

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Whether XML 1.0 can hold the text: no control characters but tab, line feed and carriage
// return, surrogates only in pairs, and neither U+FFFE nor U+FFFF.
bool XmlCanCarry(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') return false;
    if (unit == 0xFFFE || unit == 0xFFFF) return false;
    if (!IsSurrogate(unit)) continue;
    const bool pairs =
        unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (!pairs) return false;
    ++i;
  }
  return true;
}

bool XmlCanCarry(const LearningKey& key) {
  return XmlCanCarry(key.SourceText) && XmlCanCarry(key.SourceFeatures) &&
         XmlCanCarry(key.TranslationKey);
}

}  // namespace

StatsFile::StatsFile(const char* path, std::string canonicalPath)
    : path_(path), canonicalPath_(std::move(canonicalPath)) {
  platform::CriticalSectionHolder hold(lock_);
  file_ = OpenFileCreating(canonicalPath_.c_str(), "rb+", platform::SH_DENYRW);
  try {
    ReadFromFile();
  } catch (...) {
    CloseFile();  // no destructor runs for a store whose construction fails
    throw;
  }
}

StatsFile::~StatsFile() { CloseFile(); }

void StatsFile::ReadFromFile() {
  try {
    const int64_t length = GetFileLength(file_);
    if (length < 0) ThrowFileError(path_.c_str());
    // The importer would refuse a file this long anyway; it is not even read into memory.
    if (length >= 4 && static_cast<uint64_t>(length) / 2 - 1 >= kMaxDocumentUnits) {
      throw CorruptFile(path_.c_str());
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
    if (::fseeko(file_, 0, SEEK_SET) != 0) ThrowFileError(path_.c_str());
    if (std::fread(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      if (!std::ferror(file_)) errno = EIO;  // the file got shorter while it was read
      ThrowFileError(path_.c_str());
    }
    switch (ReadFile(bytes)) {
      case LearningFileStatus::Read:
      case LearningFileStatus::Empty:
        return;
      case LearningFileStatus::NotWellFormed:
      case LearningFileStatus::WrongRoot:
      case LearningFileStatus::TooLarge:
        throw CorruptFile(path_.c_str());
    }
  } catch (const FileException&) {
    readFailure_ = std::current_exception();
  }
}

void StatsFile::CloseFile() {
  // The stream was only read, so its close cannot lose anything; its result does not matter.
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

bool StatsFile::GetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float* weight) {
  assert(weight != nullptr && "GetWeight writes the weight through its third argument");
  platform::CriticalSectionHolder hold(lock_);
  const auto found = weights_.find(MakeLearningKey(finePOS, paraphrase));
  if (found == weights_.end()) return false;
  *weight = found->second;
  return true;
}

void StatsFile::RemoveWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase) {
  platform::CriticalSectionHolder hold(lock_);
  weights_.erase(MakeLearningKey(finePOS, paraphrase));
}

void StatsFile::SetWeight(FinePOS_EX finePOS, Paraphrase_EX paraphrase, float weight) {
  platform::CriticalSectionHolder hold(lock_);
  weights_.insert_or_assign(MakeLearningKey(finePOS, paraphrase), weight);
}

void StatsFile::ClearAll() {
  platform::CriticalSectionHolder hold(lock_);
  weights_.clear();
}

void StatsFile::StoreWeight(const LearningKey& key, float weight) {
  platform::CriticalSectionHolder hold(lock_);
  weights_.insert_or_assign(key, weight);
}

std::u16string StatsFile::WriteEntries() {
  platform::CriticalSectionHolder hold(lock_);
  std::u16string entries;
  for (const auto& [key, weight] : weights_) {
    if (!XmlCanCarry(key)) continue;
    // Grows ahead of need: a large store would otherwise copy its text many times.
    if (entries.capacity() - entries.size() < 1000) entries.reserve(2 * (entries.size() + 1000));
    entries += WriteEntry(key, weight);
  }
  return entries;
}

std::string StatsFile::GetPath() const {
  platform::CriticalSectionHolder hold(lock_);
  return path_;
}

void StatsFile::Finish() {
  platform::CriticalSectionHolder hold(lock_);
  int failure = 0;
  if (!readFailure_) {
    // The new text goes to a new file that replaces the old one whole, so a failed write or a
    // crash leaves the earlier file as it was. The old file stays open (and shut to others)
    // until the new one is in its place.
    if (platform::ReplaceFileContents(canonicalPath_, BuildFile()) != 0) failure = errno;
  }
  CloseFile();
  if (failure != 0) {
    errno = failure;
    ThrowFileError(path_.c_str());
  }
}
