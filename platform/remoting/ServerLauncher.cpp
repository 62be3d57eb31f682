// Starting a local server twice removed: the client's child starts the server in a session of its
// own and ends at once, so the server belongs to no client and no client has to collect it.
#include "platform/remoting/ServerLauncher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace platform::remoting {

namespace {

// The descriptor the server finds its end of the pipe at.
constexpr int kServerDescriptor = 3;

}  // namespace

std::chrono::milliseconds ActivationTimeout() {
  const char* text = std::getenv(kActivationTimeoutVariable);
  if (text != nullptr && *text != '\0') {
    long value = 0;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, value);
    if (error == std::errc() && at == end && value > 0) return std::chrono::milliseconds(value);
  }
  return std::chrono::seconds(30);
}

HRESULT LaunchLocalServer(const std::string& program,
                          std::chrono::steady_clock::time_point deadline) {
  // Everything the children need is made before fork: after it, only calls that are safe in a
  // child of a threaded process are made.
  std::vector<std::string> environment;
  const std::string variable = std::string(kActivationDescriptorVariable) + "=";
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, variable.c_str(), variable.size()) != 0) environment.emplace_back(*entry);
  }
  environment.push_back(variable + std::to_string(kServerDescriptor));
  std::vector<char*> environmentPointers;
  for (std::string& entry : environment) environmentPointers.push_back(entry.data());
  environmentPointers.push_back(nullptr);
  const char* errorsPath = std::getenv(kServerErrorsVariable);
  const std::string errors = errorsPath != nullptr ? errorsPath : "";
  std::string programCopy = program;
  std::string embedding = "-Embedding";
  char* arguments[] = {programCopy.data(), embedding.data(), nullptr};

  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return CO_E_SERVER_EXEC_FAILURE;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return CO_E_SERVER_EXEC_FAILURE;
  }
  if (child == 0) {
    ::setsid();
    const pid_t server = ::fork();
    if (server != 0) ::_exit(server < 0 ? 1 : 0);
    const int nothing = ::open("/dev/null", O_RDWR);
    if (nothing >= 0) {
      ::dup2(nothing, 0);
      ::dup2(nothing, 1);
      ::dup2(nothing, 2);
    }
    if (!errors.empty()) {
      const int log = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (log >= 0) ::dup2(log, 2);
    }
    // dup2 clears close-on-exec on the copy (a descriptor that already has the number keeps its
    // flags, so they are cleared by hand); every other descriptor closes on exec.
    if (pipeEnds[1] == kServerDescriptor) {
      if (::fcntl(kServerDescriptor, F_SETFD, 0) != 0) ::_exit(127);
    } else if (::dup2(pipeEnds[1], kServerDescriptor) < 0) {
      ::_exit(127);
    }
    ::syscall(SYS_close_range, kServerDescriptor + 1, ~0U, 0);
    ::execve(arguments[0], arguments, environmentPointers.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  HRESULT result = CO_E_SERVER_EXEC_FAILURE;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd wait{pipeEnds[0], POLLIN, 0};
      const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char byte = 0;
      const ssize_t got = ::read(pipeEnds[0], &byte, 1);
      if (got == 0) {
        result = S_OK;  // the server closed its end, or it ended
        break;
      }
      if (got < 0 && errno != EINTR) break;
    }
  }
  ::close(pipeEnds[0]);
  return result;
}

bool ReportActivationReady() {
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) return false;
  const char* text = std::getenv(kActivationDescriptorVariable);
  if (text == nullptr || *text == '\0') return false;
  int descriptor = -1;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, descriptor);
  if (error != std::errc() || at != end || descriptor < 0) return false;
  // Only a pipe is closed: a stray variable cannot make the server close one of its files.
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISFIFO(status.st_mode)) return false;
  ::close(descriptor);
  return true;
}

}  // namespace platform::remoting
