// The translate command's work on long input: English prose from a file through the engine's
// jobs to a discarding output, with the build's system dictionary and built-in grammar.
//
//   BM_TranslateCommand/MB   MB of input per second, and the process's peak resident memory
//                            during the run (peak_rss_MB), which must stay flat as the input
//                            grows: at most 100 MB for 5 MB of text.
//   BM_FirstSentenceProcess  a translate process started on one sentence, with the full default
//                            dictionary, until it has written the translation and ended: wall
//                            time, and the process's CPU time (user_ms, system_ms) and peak
//                            resident memory (peak_rss_MB).
//
// The text is the licence texts of /usr/share/common-licenses, repeated to the size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/StreamTranslation.h"
#include "tools/translate_command/TranslateOptions.h"

extern char** environ;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The licences, each once, then again until the size is reached.
std::string ProseOfSize(std::size_t bytes) {
  std::string once;
  for (const char* name : {"GPL-3", "Apache-2.0", "LGPL-2.1", "MPL-2.0", "Artistic", "GFDL-1.3"}) {
    once += ReadFile(std::filesystem::path("/usr/share/common-licenses") / name) + "\n";
  }
  std::string text;
  while (text.size() < bytes) text += once;
  // Cut at a paragraph end, so that the size is about the one asked for.
  const std::size_t cut = text.rfind("\n\n", bytes);
  text.resize(cut == std::string::npos ? bytes : cut + 2);
  return text;
}

// Peak resident memory is counted afresh from here (Linux: writing 5 to clear_refs).
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakMemoryMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

// Counts what it is given and keeps nothing.
class DiscardingOutput final : public ByteOutput {
public:
  void Write(std::string_view bytes) override { written += bytes.size(); }
  void Flush() override {}
  bool Interactive() const override { return false; }
  std::size_t written = 0;
};

void BM_TranslateCommand(benchmark::State& state) {
  const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("translate-bench-" + std::to_string(::getpid()));
  {
    std::ofstream(path, std::ios::binary) << ProseOfSize(megabytes * 1000000);
  }
  TranslateOptions options;
  options.systemDictionary = ENGINE_SYSTEM_DICTIONARY_PATH;
  options.input = path.string();
  double peak = 0.0;
  for (auto _ : state) {
    const std::unique_ptr<ByteInput> input = OpenInput(options.input);
    DiscardingOutput output;
    RecordedDiagnostics diagnostics;
    ResetPeakMemory();
    const int status = TranslateStream(options, *input, output, diagnostics);
    peak = std::max(peak, PeakMemoryMegabytes());
    if (status != kExitSuccess) state.SkipWithError("the translation failed");
    benchmark::DoNotOptimize(output.written);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * megabytes * 1000000));
  state.counters["peak_rss_MB"] = peak;
}

// The work runs on the engine's worker threads: the figures are wall-clock time.
BENCHMARK(BM_TranslateCommand)->Arg(1)->Arg(5)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Runs the build's translate program over the file at input, its output discarded; the child's
// resource use, or nothing when it could not run or did not succeed.
std::optional<struct rusage> RunTranslateProcess(const std::string& input) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string program = TRANSLATE_PROGRAM_PATH;
  std::string dictionaryOption = "--dictionary";
  std::string dictionary = ENGINE_SYSTEM_DICTIONARY_PATH;
  std::string inputPath = input;
  char* arguments[] = {program.data(), dictionaryOption.data(), dictionary.data(), inputPath.data(),
                       nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return usage;
}

double Milliseconds(const struct timeval& time) {
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

void BM_FirstSentenceProcess(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("translate-first-" + std::to_string(::getpid()));
  {
    std::ofstream(path, std::ios::binary) << "The program prints the name.\n";
  }
  double user = 0.0;
  double system = 0.0;
  double peak = 0.0;
  for (auto _ : state) {
    const std::optional<struct rusage> usage = RunTranslateProcess(path.string());
    if (!usage) {
      state.SkipWithError("the translate program did not run to success");
      break;
    }
    user += Milliseconds(usage->ru_utime);
    system += Milliseconds(usage->ru_stime);
    peak = std::max(peak, static_cast<double>(usage->ru_maxrss) / 1024.0);
  }
  std::filesystem::remove(path);
  const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["user_ms"] = user / runs;
  state.counters["system_ms"] = system / runs;
  state.counters["peak_rss_MB"] = peak;
}
// The time is the child's: wall-clock from the spawn to its end.
BENCHMARK(BM_FirstSentenceProcess)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
