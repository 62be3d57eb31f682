// The header text of user-dictionary files.
#include "userdict/UDFileHeader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/files/FileException.h"
#include "support/TempDirectory.h"
#include "userdict/MultiStreamFile.h"
#include "userdict/UDFileErrors.h"

namespace {

// Tests the header text kept in stream 1 of a user-dictionary file, both as written for a new file
// and as checked for an existing one. This helper replaces the file, stores the given text as the
// first stream and runs the check on it, letting its exception reach the caller. The terminating
// NUL can be left out to test an unterminated header.
void CheckHeader(const std::string& path, const std::string& text, bool withNul = true) {
  ::unlink(path.c_str());
  MultiStreamFile file(0x2FAD1820, path.c_str(), 1);
  file.Write(text.c_str(), static_cast<uint32_t>(text.size() + (withNul ? 1 : 0)), nullptr);
  file.Flush();
  file.SelectStream(1);
  CheckOrWriteUDFileHeader(file, /*newFile=*/false);
}

TEST(UDFileHeader, NewHeaderIsThreeSortedLinesAndANul) {
  TempDirectory dir;
  MultiStreamFile file(0x2FAD1820, dir.File("h").c_str(), 1);
  CheckOrWriteUDFileHeader(file, /*newFile=*/true);
  file.Flush();
  file.SelectStream(1);
  // Larger than the header, so surplus bytes would show up in the count.
  char bytes[100];
  uint32_t got = 0;
  file.Read(bytes, sizeof bytes, &got);
  EXPECT_EQ(std::string(bytes, got),
            std::string("FileType=Quenbrook User Dictionary\nFileVersion=5.2\n"
                        "LanguagePair=English to Spanish") + '\0');
  // 35 and 16 bytes for the first two lines with their line feeds, 31 for the last and 1 for the
  // NUL.
  EXPECT_EQ(got, 83u);
}

TEST(UDFileHeader, ChecksRunInOrderAndTheFirstFailureDecides) {
  TempDirectory dir;
  const std::string path = dir.File("h");
  const std::string good =
      "FileType=Quenbrook User Dictionary\nFileVersion=5.2\nLanguagePair=English to Spanish";
  EXPECT_NO_THROW(CheckHeader(path, good));
  // Unknown keys are ignored, and spaces around a key or value do not matter.
  EXPECT_NO_THROW(CheckHeader(path, "Extra=1\n LanguagePair = English to Spanish \n" + good));
  // Type and version are both wrong here, and the type decides. In the next case version and
  // language pair are wrong, and the version decides.
  EXPECT_THROW(CheckHeader(path, "FileType=Other\nFileVersion=4.0"), CorruptUDFile);
  EXPECT_THROW(CheckHeader(path,
                           "FileType=Quenbrook User Dictionary\nFileVersion=5.1\nLanguagePair=x"),
               WrongFileVersion);
  EXPECT_THROW(CheckHeader(path, "FileType=Quenbrook User Dictionary\nFileVersion=5.2"),
               WrongLanguagePair);
  EXPECT_THROW(CheckHeader(path, good, /*withNul=*/false), UDEntryBadFormatException);
}

}  // namespace
