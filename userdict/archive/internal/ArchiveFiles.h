// Whole-file steps of archives: temporary files beside an archive, copies, the atomic swap of a
// finished file into place, and backup names.
#pragma once

#include <string>

namespace archive_internal {

// Creates "<path>.XXXXXX" in path's directory, readable and writable by the owner only; the
// descriptor, with the name in temporaryName. Throws the file error of errno.
int CreateTemporaryBeside(const std::string& path, const std::string& tag,
                          std::string& temporaryName);

// Copies the whole of from into to (from offset 0), then commits to. Throws file errors
// (without a name).
void CopyWholeFile(int from, int to);

// Renames from over to and commits the directory. Throws the file error of errno with to's name.
void RenameIntoPlace(const std::string& from, const std::string& to);

// Links from to the new name to without replacing anything there; false when to exists.
// Other failures throw the file error of errno with to's name.
bool LinkWithoutReplacing(const std::string& from, const std::string& to);

// The backup name of a conversion: the name without ".tma" (any letter case) followed by
// "35.tma". Throws TBE_Archive::TBEBackupNameErrorException for any other name.
std::string ConversionBackupName(const std::string& fileName);

}  // namespace archive_internal
