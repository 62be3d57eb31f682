// The running-search count and the wait for it at exit.
#include "browsing/lookup/RunningSearches.h"

// Counts running searches under one mutex. The drop to zero wakes waiters, and the static
// instance's destructor blocks at exit until every Enter has been matched by a Leave.
RunningSearches& RunningSearches::Instance() {
  static RunningSearches searches;
  return searches;
}

void RunningSearches::Enter() {
  const std::lock_guard<std::mutex> hold(mutex_);
  ++running_;
}

void RunningSearches::Leave() {
  const std::lock_guard<std::mutex> hold(mutex_);
  if (--running_ == 0) idle_.notify_all();
}

void RunningSearches::WaitUntilNone() {
  std::unique_lock<std::mutex> hold(mutex_);
  idle_.wait(hold, [&] { return running_ == 0; });
}

RunningSearches::~RunningSearches() { WaitUntilNone(); }
