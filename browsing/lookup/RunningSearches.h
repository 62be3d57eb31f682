// The count of search threads still running, which the process's exit waits for so no search
// outlives the dictionaries and tables it reads.
#pragma once

#include <condition_variable>
#include <mutex>

class RunningSearches {
public:
  // The process's count; made on first use (before the first search starts) and waited for when
  // the process exits.
  static RunningSearches& Instance();

  void Enter();
  // The last thing a search does.
  void Leave();
  // Blocks until no search runs.
  void WaitUntilNone();

  ~RunningSearches();

private:
  RunningSearches() = default;

  std::mutex mutex_;
  std::condition_variable idle_;
  int running_ = 0;
};
