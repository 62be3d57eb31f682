// Why the dictionaries named by a set of preferences cannot make a dictionary set. The report
// ladder turns each into its engine error code.
#pragma once

#include <cstddef>

// No locator has the system dictionary suffix, and a set without one is not allowed.
class NoSystemDictionarySpecified {};

// More than one locator has the system suffix, or the system dictionary has the number of a
// dictionary registered before it.
class TooManySystemDictionariesSpecified {};

// Two dictionaries with different names have the same number.
class MoreThanOneTDWithSameIDSpecified {};

// Learning is on but no learning directory is given.
class UseLearningButNoLearningDirectorySpecified {};

// The learning directory is not already a full path.
class LearningDirectoryNotFullPath {
 public:
  // Longer texts keep their first kMaxDirectoryLength characters; null is the empty text.
  static constexpr std::size_t kMaxDirectoryLength = 259;

  explicit LearningDirectoryNotFullPath(const char* directory);

  const char* Directory() const { return directory_; }

 private:
  char directory_[kMaxDirectoryLength + 1];
};
