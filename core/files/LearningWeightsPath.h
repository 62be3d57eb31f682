// Where a dictionary's learning weights are kept: a file named after the dictionary in the
// learning directory.
#pragma once

#include <string>

// Creates the learning directory (one level; failures, an existing directory among them, are
// ignored) and returns the path of the dictionary's weights file in it: the dictionary file's
// name without drive, directories ("/" or "\") and its final extension, followed directly by
// "- Weights.xml", so "Med.A.tdes" and "Med.B.tdes" keep files of their own. Throws
// FileException (code 0) when the learning directory is empty or the joined path would not fit
// a FixedPath, so the file never lands outside the directory or under a cut name.
std::string OpenLearningWeights(const char* dictionaryPath, const char* learningDirectory);
