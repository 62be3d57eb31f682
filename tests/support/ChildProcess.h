// Running part of a test in a forked child, so that it can change process-wide limits (such as
// the largest file it may write) without touching the test process.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>

// Runs body in a child process and returns its result as the child's exit code (0 to 255), 254
// when body throws, and 128 plus the signal number when the child is killed. Body must not use
// the test framework's assertions: their results would stay in the child.
inline int RunInChildProcess(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    int code = 254;
    try {
      code = body();
    } catch (...) {
    }
    std::_Exit(code);  // no exit handlers: they belong to the test process
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In a child only: every later write that would make a file longer than bytes fails with EFBIG,
// as a full disk fails a write, also for a process that may write anywhere.
inline bool LimitFileSizeInChild(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  limit.rlim_cur = bytes;
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}
