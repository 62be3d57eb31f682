// The program's directory: the environment variable first, then the executable's directory.
#include "platform/FileSystem.h"
#include "platform/ProgramDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

// Sets or clears the variable for one test and puts the old value back.
class ProgramDirectoryVariable {
public:
  // The old value is copied into a string because changing the environment may invalidate the
  // pointer from getenv. A null value clears the variable, whereas "" sets it to empty text.
  explicit ProgramDirectoryVariable(const char* value) {
    if (const char* old = std::getenv(kProgramDirectoryVariable)) saved_ = old;
    if (value != nullptr) {
      ::setenv(kProgramDirectoryVariable, value, 1);
    } else {
      ::unsetenv(kProgramDirectoryVariable);
    }
  }
  ~ProgramDirectoryVariable() {
    if (saved_) {
      ::setenv(kProgramDirectoryVariable, saved_->c_str(), 1);
    } else {
      ::unsetenv(kProgramDirectoryVariable);
    }
  }

private:
  // Empty when the variable was not set, which the destructor must tell apart from a variable set
  // to "".
  std::optional<std::string> saved_;
};

}  // namespace

TEST(ProgramDirectory, FollowsTheVariableElseTheExecutable) {
  const std::string executable = GetExecutablePath().value();
  // Cuts before the last slash: "/opt/app/test" gives "/opt/app".
  const std::string executableDirectory = executable.substr(0, executable.rfind('/'));
  struct Case {
    const char* variable;
    std::string expected;
  };
  // Trailing slashes are dropped except for the root itself, a relative path is returned as it
  // stands, and an empty variable counts as unset.
  const Case cases[] = {
      {"/srv/engine/fixtures", "/srv/engine/fixtures"},
      {"/srv/engine/fixtures//", "/srv/engine/fixtures"},
      {"/", "/"},
      {"relative/dir", "relative/dir"},
      {"", executableDirectory},
      {nullptr, executableDirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable == nullptr ? "(unset)" : c.variable);
    ProgramDirectoryVariable variable(c.variable);
    EXPECT_EQ(GetProgramDirectory(), c.expected);
  }
}
