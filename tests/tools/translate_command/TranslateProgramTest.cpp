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

#include "support/CoreDictionaryPath.h"
#include "support/TempDirectory.h"
#include "tools/translate_command/TranslateOptions.h"

namespace {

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

// The trace goes to standard error (or its file) and leaves standard output as it is: a sentence
// head with its English and outcome, the rules that applied by grammar file and line (a rule a
// word set made names the word), and in the full trace the readings, trees and the Spanish.
TEST(TranslateProgram, TracesEachSentenceBesideAnUnchangedTranslation) {
  if (std::string(kCoreDictionary).empty()) GTEST_SKIP() << "the build has no core lexicon";
  const std::string input = "The shop opens at nine.\nThe house is big.\n";
  RunningProgram plain({"--dictionary", kCoreDictionary});
  plain.Write(input);
  ASSERT_EQ(plain.Finish(), kExitSuccess) << plain.errors;

  RunningProgram full({"--dictionary", kCoreDictionary, "--trace"});
  full.Write(input);
  ASSERT_EQ(full.Finish(), kExitSuccess) << full.errors;
  EXPECT_EQ(full.output, plain.output);
  for (const char* part :
       {"== sentence 1 (parsed whole): The shop opens at nine.\n", "words and their readings:\n",
        "  2 shop: N shop \"tienda\"", "the chosen parse, score ", "after first tree rules",
        "quality/se-and-verb-choices.grammar:", "(places-with-opening-hours=shop*) at N",
        "Spanish: La tienda abre a las nueve.\n", "== sentence 2 (parsed whole): The house is big.\n"}) {
    EXPECT_NE(full.errors.find(part), std::string::npos) << part << "\n" << full.errors;
  }

  RunningProgram rules({"--dictionary", kCoreDictionary, "--trace=rules"});
  rules.Write(input);
  ASSERT_EQ(rules.Finish(), kExitSuccess) << rules.errors;
  EXPECT_EQ(rules.output, plain.output);
  EXPECT_EQ(rules.errors.find("words and their readings"), std::string::npos);
  EXPECT_EQ(rules.errors.find("Spanish:"), std::string::npos);
  // Every line is a sentence head or a rule with its place.
  std::size_t start = 0;
  while (start < rules.errors.size()) {
    const std::size_t end = rules.errors.find('\n', start);
    const std::string line = rules.errors.substr(start, end - start);
    EXPECT_TRUE(line.starts_with("== sentence ") ||
                (line.starts_with("  rule main ") && line.find(".grammar:") != std::string::npos))
        << line;
    start = end == std::string::npos ? end : end + 1;
  }
}

// A grammar named on the command line has its rules named too: a source from its compilation,
// an image from the map that compile-grammar left beside it; an image without one by number.
TEST(TranslateProgram, TracesRulesOfAGrammarFromItsSourceOrTheMapBesideItsImage) {
  if (std::string(kCoreDictionary).empty()) GTEST_SKIP() << "the build has no core lexicon";
  TempDirectory work;
  std::filesystem::copy_file(ENGINE_GRAMMAR_IMAGE, work.File("bare.grammar-image"));
  struct Case {
    std::string grammar;
    std::string expected;
  };
  const Case cases[] = {
      {ENGINE_GRAMMAR_SOURCE, "quality/se-and-verb-choices.grammar:"},
      {ENGINE_GRAMMAR_IMAGE, "quality/se-and-verb-choices.grammar:"},
      {work.File("bare.grammar-image"), "(no line map) at N"},
  };
  for (const Case& c : cases) {
    const std::string trace = work.File("trace.txt");
    RunningProgram program(
        {"--dictionary", kCoreDictionary, "--grammar", c.grammar, "--trace-file", trace});
    program.Write("The shop opens at nine.\n");
    ASSERT_EQ(program.Finish(), kExitSuccess) << program.errors;
    EXPECT_EQ(program.output, "La tienda abre a las nueve.\n");
    EXPECT_EQ(program.errors, "") << "the trace goes to its file alone";
    const std::string written = ReadFileContents(trace);
    EXPECT_NE(written.find(c.expected), std::string::npos) << c.grammar << "\n" << written;
  }
  EXPECT_NE(ReadFileContents(work.File("trace.txt")).find("rules are named by number"),
            std::string::npos);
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
