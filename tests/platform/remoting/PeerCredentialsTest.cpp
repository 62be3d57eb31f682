// Only the user's own processes reach its servers: the runtime directory is the user's alone, and
// a connection from another user is refused at the greeting. Running a process as another user
// needs root; elsewhere these tests are skipped.
#include "support/ScopedEnvironment.h"
#include "support/TempDirectory.h"

#include "platform/remoting/LocalSocket.h"
#include "platform/remoting/RuntimeDirectory.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

using namespace platform;

namespace {

constexpr uid_t kOtherUser = 65534;

// Whether another user may run the sample program at all: a build folder inside a directory of
// the user's alone (a 0700 temporary directory) keeps it out, and then these tests cannot run.
bool AnotherUserCanRunTheSample() {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const bool reachable = ::setgroups(0, nullptr) == 0 && ::setgid(kOtherUser) == 0 &&
                           ::setuid(kOtherUser) == 0 && ::access(REMOTING_SAMPLE_SERVER, X_OK) == 0;
    ::_exit(reachable ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the sample program's connect mode as another user; answers its exit status.
int ConnectAsAnotherUser(const std::string& socketPath) {
  std::string program = REMOTING_SAMPLE_SERVER;
  std::string mode = "--connect";
  std::string path = socketPath;
  char* arguments[] = {program.data(), mode.data(), path.data(), nullptr};
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) {
      ::_exit(120);
    }
    ::execv(arguments[0], arguments);
    ::_exit(121);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST(PeerCredentials, AnotherUsersConnectionIsRefusedAtTheGreeting) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  if (!AnotherUserCanRunTheSample()) GTEST_SKIP() << "another user cannot reach the build folder";
  // A directory and socket that anyone may reach, so that only the greeting stands in the way.
  TempDirectory directory;
  ::chmod(directory.Path().c_str(), 0755);
  const std::string path = directory.File("open-socket");
  int listener = -1;
  ASSERT_EQ(remoting::ListenLocalSocket(path, &listener), S_OK);
  ::chmod(path.c_str(), 0777);

  HRESULT welcomed = S_OK;
  int status = -1;
  {
    // The child connects while this process accepts and greets.
    int exitStatus = -1;
    std::thread client([&] { exitStatus = ConnectAsAnotherUser(path); });
    pollfd wait{listener, POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 20000), 1);
    const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(accepted, 0);
    uint32_t clientProcess = 0;
    welcomed = remoting::WelcomeClient(accepted, static_cast<uint32_t>(::geteuid()), &clientProcess);
    ::close(accepted);
    client.join();
    status = exitStatus;
  }
  ::close(listener);
  EXPECT_EQ(welcomed, E_ACCESSDENIED);
  EXPECT_EQ(status, 13);  // the client was told, and saw a server of another user too
}

TEST(PeerCredentials, TheRuntimeDirectoryKeepsOtherUsersOut) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  if (!AnotherUserCanRunTheSample()) GTEST_SKIP() << "another user cannot reach the build folder";
  TempDirectory runtime;
  const ScopedEnvironment runtimeVariable(remoting::kRuntimeDirectoryVariable, runtime.Path());
  std::string directory;
  ASSERT_EQ(remoting::RuntimeDirectory(&directory), S_OK);
  const std::string path = directory + "/socket";
  int listener = -1;
  ASSERT_EQ(remoting::ListenLocalSocket(path, &listener), S_OK);
  EXPECT_EQ(ConnectAsAnotherUser(path), 13);
  ::close(listener);
}

TEST(PeerCredentials, ARuntimeDirectoryOthersCanReachIsRefused) {
  TempDirectory parent;
  const std::string shared = parent.File("shared");
  ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
  ::chmod(shared.c_str(), 0770);
  std::string directory;
  {
    const ScopedEnvironment variable(remoting::kRuntimeDirectoryVariable, shared);
    EXPECT_EQ(remoting::RuntimeDirectory(&directory), E_ACCESSDENIED);
  }
  const std::string link = parent.File("link");
  ASSERT_EQ(::symlink(parent.Path().c_str(), link.c_str()), 0);
  {
    const ScopedEnvironment variable(remoting::kRuntimeDirectoryVariable, link);
    EXPECT_EQ(remoting::RuntimeDirectory(&directory), E_ACCESSDENIED);
  }
  // A missing one is made, for the user alone.
  const std::string made = parent.File("made");
  const ScopedEnvironment variable(remoting::kRuntimeDirectoryVariable, made);
  ASSERT_EQ(remoting::RuntimeDirectory(&directory), S_OK);
  struct stat status {};
  ASSERT_EQ(::stat(made.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}
