// Reading and atomically replacing grammar image files.
#include "grammar/GrammarImageFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "grammar/GrammarImage.h"
#include "grammar/GrammarLoadError.h"

// Moves grammar images and line maps between memory and disk. Reading takes in the whole file
// first and then hands it to the in-memory reader, whose errors are thrown again with the path in
// front. Both kinds of file are written through one helper, which completes a temporary file
// before it takes the place of the old one. A missing image is an error, while a missing line map
// is an ordinary result.
std::unique_ptr<const GrammarTables> LoadGrammarImageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GrammarLoadError("cannot open grammar image \"" + path + "\"");
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (in.bad()) throw GrammarLoadError("cannot read grammar image \"" + path + "\"");
  try {
    return LoadGrammarImage(bytes);
  } catch (const GrammarLoadError& e) {
    throw GrammarLoadError("grammar image \"" + path + "\": " + e.what());
  }
}

namespace {

// Writes under a temporary name beside path, flushes and renames over path; kind names the file
// in messages ("grammar image").
void WriteFileReplacing(const std::string& path, std::span<const uint8_t> image,
                        const char* kind) {
  const std::string temporary = path + ".tmp";
  auto fail = [&](const char* what) {
    // errno is copied before unlink runs, since unlink may overwrite it.
    const std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    throw GrammarLoadError(std::string("cannot ") + what + " " + kind + " \"" + path +
                           "\": " + reason);
  };
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("create");
  // write may take only part of the bytes, so done moves on by what was taken: of 100 bytes, 60
  // may go first and 40 next. A call interrupted by a signal is repeated.
  for (size_t done = 0; done < image.size();) {
    const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      fail("write");
    }
    done += static_cast<size_t>(n);
  }
  // The bytes must be on disk before the rename, or a crash could leave path naming a file without
  // its data.
  if (::fsync(fd) != 0) {
    ::close(fd);
    fail("flush");
  }
  if (::close(fd) != 0) fail("close");
  if (std::rename(temporary.c_str(), path.c_str()) != 0) fail("rename");
}

}  // namespace

void WriteGrammarImageFile(const std::string& path, std::span<const uint8_t> image) {
  WriteFileReplacing(path, image, "grammar image");
}

void WriteGrammarLineMapFile(const std::string& path, const GrammarLineMap& map) {
  const std::string text = WriteGrammarLineMap(map);
  WriteFileReplacing(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                     "grammar line map");
}

std::optional<GrammarLineMap> ReadGrammarLineMapFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw GrammarLoadError("cannot read grammar line map \"" + path + "\"");
  try {
    return ReadGrammarLineMap(text);
  } catch (const GrammarLoadError& e) {
    std::string what = e.what();
    // A leading "grammar: " is nine characters long; left in, it would land in the middle of the
    // message, after the path.
    if (what.starts_with("grammar: ")) what.erase(0, 9);
    throw GrammarLoadError("\"" + path + "\": " + what);
  }
}

std::string GrammarLineMapPath(const std::string& imagePath) { return imagePath + ".lines"; }
