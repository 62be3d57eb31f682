// The process-wide table of open learning-weights stores, one per file.
#pragma once

#include <condition_variable>
#include <string>
#include <vector>

#include "platform/CriticalSection.h"

class StatsFile;  // dictionary/learning/StatsFile.h

// Stores are found by the canonical path of their file (platform::CanonicalFilePath: the
// directory resolved, the name compared exactly), so every spelling of one file's path shares one
// store and two names that differ in letter case are two files.
//
// The registry lock is held while a store is found or made (its file opened and read). Use
// counts change only under it, so an attach never finds a store whose last holder is letting go.
// The last holder rewrites and closes the file outside the lock, so a slow disk holds up no other
// store; meanwhile the store is listed as closing, and an attach of the same file waits until it
// has closed the file.
class StatsFileRegistry {
 public:
  // The one registry, made on first use (on any thread) and never destroyed.
  static StatsFileRegistry& Instance();

  StatsFileRegistry(const StatsFileRegistry&) = delete;
  StatsFileRegistry& operator=(const StatsFileRegistry&) = delete;

  // The store of path's file with its use count raised for the caller: the registered one, or a
  // new one that opens and reads the file. Throws the file error when the directory cannot be
  // resolved or the file cannot be opened (nothing is registered then). A file that does not
  // read as weights still gives a store (see StatsFile::ReadFailure).
  StatsFile* FindOrOpenStatsFile(const char* path);

  // Lowers the store's use count; the holder that brings it to zero removes the store, rewrites
  // and closes its file and frees it. Throws the file error of a failed rewrite after the store
  // is gone.
  void ReleaseStatsFile(StatsFile* store);

  // How many stores are open; for tests.
  std::size_t OpenStoreCount();

 private:
  StatsFileRegistry() = default;
  ~StatsFileRegistry() = default;

  platform::CriticalSection lock_;
  std::vector<StatsFile*> stores_;  // in the order they were made
  // The canonical paths of stores whose last holder is rewriting and closing the file, and the
  // signal that one of them is done.
  std::vector<std::string> closing_;
  std::condition_variable_any closed_;
};
