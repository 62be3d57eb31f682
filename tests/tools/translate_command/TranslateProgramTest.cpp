// The translate program itself, as a shell runs it: what it writes while its input pipe is still
// open, its help, its exit statuses and its messages.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/translate_command/TranslateOptions.h"

namespace {

#ifdef ENGINE_CORE_DICTIONARY
constexpr const char* kCoreDictionary = ENGINE_CORE_DICTIONARY;
#else
constexpr const char* kCoreDictionary = "";
#endif

// Sanitizer builds start slowly: the bound is for a hung program, not a slow one.
constexpr std::chrono::seconds kPatience{120};

// The program running with pipes on its three standard streams.
class RunningProgram {
public:
  explicit RunningProgram(const std::vector<std::string>& arguments) {
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
    child_ = ::fork();
    if (child_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      std::vector<char*> argv;
      std::string program = ENGINE_TRANSLATE_PROGRAM;
      argv.push_back(program.data());
      std::vector<std::string> copies = arguments;
      for (std::string& argument : copies) argv.push_back(argument.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    input_ = in[1];
    output_ = out[0];
    errors_ = err[0];
  }
  ~RunningProgram() {
    CloseInput();
    if (child_ > 0 && !reaped_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    ::close(output_);
    ::close(errors_);
  }

  void Write(const std::string& text) {
    ASSERT_EQ(::write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  // Reads standard output until it holds at least the given number of line ends, the program
  // closes it, or time runs out; returns all of it read so far.
  std::string ReadLines(std::size_t lines) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n')) < lines) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd watched{output_, POLLIN, 0};
      if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[4096];
      const ssize_t count = ::read(output_, buffer, sizeof buffer);
      if (count <= 0) break;
      output.append(buffer, static_cast<std::size_t>(count));
    }
    return output;
  }

  // Closes the input, reads everything and returns the exit status.
  int Finish() {
    CloseInput();
    ReadAll(output_, output);
    ReadAll(errors_, errors);
    int status = 0;
    ::waitpid(child_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string output;
  std::string errors;

private:
  static void ReadAll(int descriptor, std::string& into) {
    char buffer[4096];
    for (ssize_t count; (count = ::read(descriptor, buffer, sizeof buffer)) > 0;) {
      into.append(buffer, static_cast<std::size_t>(count));
    }
  }

  pid_t child_ = -1;
  bool reaped_ = false;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
};

TEST(TranslateProgram, WritesEachSentenceWhileItsInputStaysOpen) {
  if (std::string(kCoreDictionary).empty()) GTEST_SKIP() << "the build has no core lexicon";
  RunningProgram program({"--dictionary", kCoreDictionary});
  program.Write("The house is big.\n");
  EXPECT_EQ(program.ReadLines(1), "La casa es grande.\n")
      << "the first sentence comes before the input ends";
  program.Write("The dog eats.\n");
  EXPECT_EQ(program.ReadLines(2), "La casa es grande.\nEl perro come.\n");
  EXPECT_EQ(program.Finish(), kExitSuccess) << program.errors;
  EXPECT_EQ(program.errors, "");
}

TEST(TranslateProgram, HelpListsTheOptionsAndExitsWithSuccess) {
  RunningProgram program({"--help"});
  EXPECT_EQ(program.Finish(), kExitSuccess);
  EXPECT_NE(program.output.find("--technical FILE.tdes"), std::string::npos) << program.output;
  EXPECT_EQ(program.errors, "");
}

TEST(TranslateProgram, SaysWhatIsWrongWithItsCommandLineOrInput) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string errors;
  };
  const Case cases[] = {
      {{"--bogus"}, kExitUsage,
       "translate: unknown option \"--bogus\"\nTry \"translate --help\" for the options.\n"},
      {{"--dictionary", kCoreDictionary, "/"}, kExitInputError,
       "translate: / is a directory, not a file to translate\n"},
  };
  for (const Case& c : cases) {
    RunningProgram program(c.arguments);
    EXPECT_EQ(program.Finish(), c.status) << c.arguments.front();
    EXPECT_EQ(program.errors, c.errors) << c.arguments.front();
    EXPECT_EQ(program.output, "") << c.arguments.front();
  }
}

}  // namespace
