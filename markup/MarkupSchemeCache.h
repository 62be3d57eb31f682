// The process-wide cache of parsed markup schemes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/CriticalSection.h"

class MarkupTags;

// A scheme file's last-write time in nanoseconds. Throws FileNotFoundException naming the path
// when the file's attributes cannot be read.
int64_t GetSchemeFileTime(const std::string& path);

// Keeps one parsed copy of each scheme, so that a job copies tables instead of parsing the scheme
// again. A file scheme is keyed by its path as given (names that differ in letter case are
// different files) and stamped with the file's last-write time; a built-in scheme is keyed by its
// name and stamped 0. File and built-in keys never meet.
//
// Find and Store run wholly inside the cache's lock, file-time reads included.
class MarkupSchemeCache {
public:
  // The one cache of the process, made on first use and destroyed at exit.
  static MarkupSchemeCache& Instance();

  MarkupSchemeCache();
  ~MarkupSchemeCache();
  MarkupSchemeCache(const MarkupSchemeCache&) = delete;
  MarkupSchemeCache& operator=(const MarkupSchemeCache&) = delete;

  // On a hit, whose time equals the stored one, adds the stored tables to tables (Assign) and
  // returns true. A stale entry is dropped and gives false. With useFileTime, throws
  // FileNotFoundException when a cached file no longer exists.
  bool Find(const std::string& key, bool useFileTime, MarkupTags& tables);

  // Replaces any entry of the key with a copy of tables stamped with the current time. With
  // useFileTime, throws FileNotFoundException when the file does not exist (the old entry is
  // dropped all the same).
  void Store(const std::string& key, bool useFileTime, const MarkupTags& tables);

private:
  struct Entry {
    int64_t time = 0;
    std::unique_ptr<MarkupTags> tables;
  };
  using Key = std::pair<bool, std::string>;  // use-file-time flag, path or name

  platform::CriticalSection lock_;
  std::map<Key, Entry> entries_;
};
