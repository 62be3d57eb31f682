// What it costs to use the engine from another process, with the build's translation server and
// system dictionary, in a registry and runtime directory of the benchmark's own.
//
//   BM_TranslateOneSentenceInProcess      one short sentence through an engine object of this
//                                         process
//   BM_TranslateOneSentenceAcrossProcesses the same through the engine in the server process;
//                                         the difference of the two is the cost of the crossing
//   BM_ShortCallAcrossProcesses           a call that does next to nothing in the server (a
//                                         property that answers a constant string): the cost of
//                                         one crossing and back alone
//   BM_SocketRoundTripBaseline            one byte to a child process over a socket pair and back:
//                                         what the system itself takes for a crossing and back,
//                                         beside which the short call is judged
//   BM_ClientProcesses/N                  N client processes (this program, started again as
//                                         workers) each creating the engine in the one server and
//                                         translating a set of sentences at the same time;
//                                         sentences/s is the throughput of all of them,
//                                         slowest/fastest compares the clients' times (1 when
//                                         none is starved)
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "platform/activation/ClassTable.h"
#include "server/TypeLibrary.h"
#include "server/translation/engine/TranslationEngine.h"
#include "server/translation/process/EngineRemoting.h"
#include "server/translation/process/TranslationServer.h"
#include "server/typelib/ITranslationEngine.h"

extern char** environ;

using namespace platform;

namespace {

constexpr char16_t kSentence[] = u"The small dog is in the big house.";
constexpr int kSentencesPerClient = 40;

// A registry with the server registered, a runtime directory and a program directory holding
// the system dictionary, for this process and the processes it starts.
class ServerSetting {
public:
  ServerSetting() {
    char pattern[] = "/tmp/engine-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    for (const char* part : {"registry", "runtime", "program"}) {
      std::filesystem::create_directory(root_ / part);
    }
    std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
    std::filesystem::create_symlink(ENGINE_SYSTEM_DICTIONARY_PATH,
                                    root_ / "program" / "Quenbrook E to S Dictionary.sdes");
    ::setenv("ENGINE_REGISTRY_DIR", (root_ / "registry").c_str(), 1);
    ::setenv("ENGINE_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
    ::setenv("ENGINE_PROGRAM_DIR", (root_ / "program").c_str(), 1);
    if (RunTranslationServer("-RegServer", TRANSLATION_SERVER_PATH) != 0) {
      throw std::runtime_error("cannot register the server");
    }
  }
  ~ServerSetting() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

private:
  std::filesystem::path root_;
};

class Apartment {
public:
  Apartment() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
  ~Apartment() { CoUninitialize(); }
};

ComPtr<ITranslationEngine3> ServerEngine() {
  InstallEngineRemoting();
  ComPtr<ITranslationEngine3> engine;
  if (FAILED(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                              IID_ITranslationEngine3, reinterpret_cast<void**>(engine.Receive())))) {
    throw std::runtime_error("cannot create the engine in the server");
  }
  return engine;
}

void Translate(ITranslationEngine3* engine, benchmark::State* state) {
  const ScopedBstr text(kSentence);
  ScopedBstr translated;
  if (FAILED(engine->TranslateOneSentence(text.Get(), translated.Receive()))) {
    if (state != nullptr) state->SkipWithError("translation failed");
  }
}

void BM_TranslateOneSentenceInProcess(benchmark::State& state) {
  const ServerSetting setting;
  const Apartment apartment;
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  Translate(engine.Get(), &state);  // preferences and dictionary in place before timing
  for (auto _ : state) Translate(engine.Get(), &state);
}
BENCHMARK(BM_TranslateOneSentenceInProcess)->Unit(benchmark::kMillisecond);

void BM_TranslateOneSentenceAcrossProcesses(benchmark::State& state) {
  const ServerSetting setting;
  const Apartment apartment;
  ComPtr<ITranslationEngine3> engine = ServerEngine();
  Translate(engine.Get(), &state);
  for (auto _ : state) Translate(engine.Get(), &state);
}
BENCHMARK(BM_TranslateOneSentenceAcrossProcesses)->Unit(benchmark::kMillisecond);

void BM_ShortCallAcrossProcesses(benchmark::State& state) {
  const ServerSetting setting;
  const Apartment apartment;
  ComPtr<ITranslationEngine3> engine = ServerEngine();
  ComPtr<ITranslationEngine2> older;
  if (FAILED(QueryInterfaceInto(engine.Get(), IID_ITranslationEngine2, older))) {
    state.SkipWithError("no ITranslationEngine2");
    return;
  }
  for (auto _ : state) {
    ScopedBstr name;
    if (FAILED(older->get_SourceLanguageName(name.Receive()))) state.SkipWithError("call failed");
  }
}
BENCHMARK(BM_ShortCallAcrossProcesses)->Unit(benchmark::kMicrosecond);

void BM_SocketRoundTripBaseline(benchmark::State& state) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
    state.SkipWithError("socketpair failed");
    return;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // Echoes every byte until the other end closes; only calls safe after fork.
    ::close(ends[0]);
    char byte = 0;
    while (::read(ends[1], &byte, 1) == 1 && ::write(ends[1], &byte, 1) == 1) {
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  char byte = 'x';
  for (auto _ : state) {
    if (::write(ends[0], &byte, 1) != 1 || ::read(ends[0], &byte, 1) != 1) {
      state.SkipWithError("the echo failed");
      break;
    }
  }
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
}
BENCHMARK(BM_SocketRoundTripBaseline)->Unit(benchmark::kMicrosecond);

// A worker: creates the engine, waits for the start time, translates its sentences and writes
// how long that took in microseconds.
int Worker(long long startAtMicroseconds) {
  const Apartment apartment;
  ComPtr<ITranslationEngine3> engine = ServerEngine();
  Translate(engine.Get(), nullptr);
  while (std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
             .count() < startAtMicroseconds) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < kSentencesPerClient; ++i) Translate(engine.Get(), nullptr);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  std::printf("%lld\n", static_cast<long long>(took.count()));
  return 0;
}

std::string Self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

void BM_ClientProcesses(benchmark::State& state) {
  const ServerSetting setting;
  const Apartment apartment;
  // This process holds an engine too, so that the server stays between iterations.
  ComPtr<ITranslationEngine3> keeper = ServerEngine();
  const int clients = static_cast<int>(state.range(0));
  std::vector<double> slowestToFastest;
  double sentences = 0;
  for (auto _ : state) {
    // The workers start together, a moment after all of them are running.
    const long long startAt = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count() +
                              1500000;
    std::vector<pid_t> workers;
    std::vector<int> outputs;
    for (int i = 0; i < clients; ++i) {
      int ends[2];
      if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
      posix_spawn_file_actions_addclose(&actions, ends[0]);
      std::string program = Self();
      std::string mode = "--worker";
      std::string start = std::to_string(startAt);
      char* arguments[] = {program.data(), mode.data(), start.data(), nullptr};
      pid_t pid = -1;
      if (::posix_spawn(&pid, arguments[0], &actions, nullptr, arguments, environ) != 0) {
        throw std::runtime_error("cannot start a worker");
      }
      posix_spawn_file_actions_destroy(&actions);
      ::close(ends[1]);
      workers.push_back(pid);
      outputs.push_back(ends[0]);
    }
    std::vector<double> seconds;
    for (std::size_t i = 0; i < workers.size(); ++i) {
      char text[64] = {};
      const ssize_t got = ::read(outputs[i], text, sizeof text - 1);
      ::close(outputs[i]);
      int status = 0;
      ::waitpid(workers[i], &status, 0);
      if (got <= 0) {
        state.SkipWithError("a worker failed");
        return;
      }
      seconds.push_back(std::atof(text) / 1e6);
    }
    const auto [fastest, slowest] = std::minmax_element(seconds.begin(), seconds.end());
    // The clients ran side by side: all of them are done when the slowest is.
    state.SetIterationTime(*slowest);
    slowestToFastest.push_back(*slowest / *fastest);
    sentences += static_cast<double>(clients) * kSentencesPerClient;
  }
  state.counters["sentences/s"] = benchmark::Counter(sentences, benchmark::Counter::kIsRate);
  state.counters["slowest/fastest"] =
      *std::max_element(slowestToFastest.begin(), slowestToFastest.end());
}
BENCHMARK(BM_ClientProcesses)->Arg(1)->Arg(8)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--worker") return Worker(std::atoll(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
