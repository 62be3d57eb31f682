// posix_spawn with two pipes, fed and drained together through poll so that neither side blocks.
#include "tools/lexicon/ToolProcess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/lexicon/LexiconImportError.h"

// Runs a child program with its standard input and output on two pipes and returns what it
// printed. The order matters: spawn, close our copies of the child's ends, feed and drain until
// the child's output ends, then reap the child and judge its exit status. Output is returned only
// after exit status 0.
extern char** environ;

namespace {

std::string Describe(const std::string& program, const std::string& what) {
  return "\"" + program + "\": " + what;
}

}  // namespace

std::string RunTool(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& input) {
  int toChild[2], fromChild[2];
  // Close-on-exec leaves the child just the duplicates made by dup2, which do not carry the flag.
  // If it inherited the write end of its own input, it would never see that input end.
  if (pipe2(toChild, O_CLOEXEC) != 0) throw LexiconImportError(Describe(program, std::strerror(errno)));
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    throw LexiconImportError(Describe(program, std::strerror(errno)));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  // posix_spawnp returns the error number itself, so the message below uses spawned and not errno.
  const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While we held the write end of the child's output open, our read could never report its end.
  close(toChild[0]);
  close(fromChild[1]);
  if (spawned != 0) {
    close(toChild[1]);
    close(fromChild[0]);
    throw LexiconImportError(Describe(program, std::string("cannot be started: ") + std::strerror(spawned)));
  }
  // A child that stops reading must not kill us with SIGPIPE; its exit status tells.
  struct sigaction ignore {}, previous {};
  // The disposition holds for the whole process, so the previous one is put back after the loop.
  // Setting it after the spawn matters, since an ignored signal stays ignored across exec and the
  // child would inherit it.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  std::string output;
  std::size_t written = 0;
  int writeEnd = toChild[1];
  // Poll promises room for a little only; a blocking write of more would wait for a child that
  // itself waits for us to read.
  fcntl(writeEnd, F_SETFL, fcntl(writeEnd, F_GETFL) | O_NONBLOCK);
  // With nothing to send, closing at once gives the child its end of input.
  if (input.empty()) {
    close(writeEnd);
    writeEnd = -1;
  }
  char buffer[65536];
  int readEnd = fromChild[0];
  while (readEnd >= 0) {
    pollfd fds[2] = {{readEnd, POLLIN, 0}, {writeEnd, POLLOUT, 0}};
    if (poll(fds, writeEnd >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (writeEnd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(writeEnd, input.data() + written, std::min<std::size_t>(input.size() - written, 65536));
      if (n > 0) written += static_cast<std::size_t>(n);
      // On a lasting error, such as EPIPE from a child that has stopped reading, the rest of the
      // input is given up by counting it as written, which closes the pipe below.
      if (n < 0 && errno != EINTR && errno != EAGAIN) written = input.size();
      if (written == input.size()) {
        close(writeEnd);
        writeEnd = -1;
      }
    }
    // A hang-up can come with data still in the pipe, so reading goes on until read returns 0.
    if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
      const ssize_t n = read(readEnd, buffer, sizeof buffer);
      if (n > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(readEnd);
        readEnd = -1;
      }
    }
  }
  if (writeEnd >= 0) close(writeEnd);
  sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // WEXITSTATUS has a meaning only for a child that exited, so death by a signal is handled first.
  if (WIFSIGNALED(status)) throw LexiconImportError(Describe(program, "killed by signal " + std::to_string(WTERMSIG(status))));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw LexiconImportError(Describe(program, "exited with status " + std::to_string(WEXITSTATUS(status))));
  return output;
}
