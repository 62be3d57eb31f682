// Worker processes that translate pieces of the input side by side, and the command's side that
// feeds them and writes their translations in order.
//
// A worker is the translate command started again with kWorkerArgument; it talks over a socket on
// its standard input and output. Each request is one piece (its place in the input and its bytes),
// each answer the piece's exit status, messages and translated bytes. Numbers are 64-bit, little
// endian as the machine writes them: both ends are the same program on the same machine.
#include "tools/translate_command/ParallelTranslation.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/remoting/LocalSocket.h"
#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/EngineSession.h"
#include "tools/translate_command/InputPieces.h"
#include "tools/translate_command/ProgressMeter.h"
#include "tools/translate_command/StreamTranslation.h"
#include "tools/translate_command/TranslateOptions.h"

extern char** environ;

namespace {

constexpr std::size_t kReadBytes = 65536;

// A request's flags.
constexpr uint64_t kInputStart = 1;
constexpr uint64_t kLineEndsKnown = 2;
constexpr uint64_t kCrLf = 4;

void Put(std::string& frame, uint64_t value) {
  frame.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void Put(std::string& frame, std::string_view bytes) {
  Put(frame, static_cast<uint64_t>(bytes.size()));
  frame.append(bytes);
}

// Sends all of bytes; false when the peer has gone.
bool SendAll(int descriptor, std::string_view bytes) {
  return platform::remoting::WriteAll(descriptor, reinterpret_cast<const uint8_t*>(bytes.data()),
                                      bytes.size());
}

// Reads exactly size bytes; false at the end of the stream or an error.
bool ReceiveAll(int descriptor, char* buffer, std::size_t size) {
  return platform::remoting::ReadExact(descriptor, reinterpret_cast<uint8_t*>(buffer), size);
}

bool Receive(int descriptor, uint64_t& value) {
  return ReceiveAll(descriptor, reinterpret_cast<char*>(&value), sizeof value);
}

// A length and that many bytes, at most limit of them.
bool Receive(int descriptor, std::string& bytes, uint64_t limit) {
  uint64_t size = 0;
  if (!Receive(descriptor, size) || size > limit) return false;
  bytes.resize(size);
  return ReceiveAll(descriptor, bytes.data(), bytes.size());
}

// Sizes a peer may name: far above any piece, far below what would exhaust memory.
constexpr uint64_t kMostPieceBytes = uint64_t{1} << 32;
constexpr uint64_t kMostMessages = 1'000'000;

struct PieceAnswer {
  int status = 0;
  std::vector<std::string> messages;
  std::string output;
};

struct Worker {
  pid_t pid = -1;
  int socket = -1;
  bool busy = false;
  uint64_t piece = 0;
  uint64_t firstLine = 0;
};

std::string DescribeEnd(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = ::strsignal(signal);
    return "was killed by signal " + std::to_string(signal) + (name != nullptr ? std::string(" (") + name + ")" : "");
  }
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  return "stopped";
}

class WorkerPool {
public:
  WorkerPool(const TranslateOptions& options, const ParallelSettings& settings) {
    std::vector<std::string> arguments{settings.workerProgram, kWorkerArgument};
    for (std::string& argument : WorkerArguments(options)) arguments.push_back(std::move(argument));
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (int i = 0; i < settings.workers; ++i) {
      int ends[2];
      if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        throw std::runtime_error(std::string("cannot start a worker process: ") + std::strerror(errno));
      }
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
      posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
      pid_t pid = -1;
      const int failed = ::posix_spawn(&pid, settings.workerProgram.c_str(), &actions, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&actions);
      ::close(ends[1]);
      if (failed != 0) {
        ::close(ends[0]);
        throw std::runtime_error("cannot start a worker process (" + settings.workerProgram +
                                 "): " + std::strerror(failed));
      }
      workers_.push_back({pid, ends[0]});
    }
  }

  ~WorkerPool() { Stop(false); }

  std::vector<Worker>& Workers() { return workers_; }

  // Ends every worker: at the end of its input, or at once when hurry.
  void Stop(bool hurry) {
    for (Worker& worker : workers_) {
      if (worker.socket >= 0) ::close(worker.socket);
      worker.socket = -1;
      if (hurry && worker.pid > 0) ::kill(worker.pid, SIGTERM);
    }
    for (Worker& worker : workers_) {
      if (worker.pid <= 0) continue;
      int status = 0;
      while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
      }
      worker.pid = -1;
    }
  }

  // How a worker whose answer broke off ended.
  std::string Reap(Worker& worker) {
    ::close(worker.socket);
    worker.socket = -1;
    int status = 0;
    pid_t reaped = -1;
    while ((reaped = ::waitpid(worker.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    worker.pid = -1;
    return reaped < 0 ? "stopped" : DescribeEnd(status);
  }

private:
  std::vector<Worker> workers_;
};

bool SendPiece(Worker& worker, const InputPiece& piece) {
  std::string frame;
  Put(frame, piece.firstLine);
  Put(frame, piece.firstByte);
  uint64_t flags = 0;
  if (piece.inputStart) flags |= kInputStart;
  if (piece.crLfLineEnds) flags |= kLineEndsKnown | (*piece.crLfLineEnds ? kCrLf : uint64_t{0});
  Put(frame, flags);
  Put(frame, piece.bytes);
  return SendAll(worker.socket, frame);
}

std::optional<PieceAnswer> ReceiveAnswer(int socket) {
  PieceAnswer answer;
  uint64_t status = 0;
  uint64_t messages = 0;
  if (!Receive(socket, status) || !Receive(socket, messages) || messages > kMostMessages) return std::nullopt;
  answer.status = static_cast<int>(status);
  answer.messages.resize(messages);
  for (std::string& message : answer.messages) {
    if (!Receive(socket, message, kMostPieceBytes)) return std::nullopt;
  }
  if (!Receive(socket, answer.output, kMostPieceBytes)) return std::nullopt;
  return answer;
}

}  // namespace

std::vector<std::string> WorkerArguments(const TranslateOptions& options) {
  std::vector<std::string> arguments{"--dictionary", options.systemDictionary};
  for (const std::string& technical : options.technicalDictionaries) {
    arguments.insert(arguments.end(), {"--technical", technical});
  }
  if (!options.userDictionary.empty()) arguments.insert(arguments.end(), {"--user-dictionary", options.userDictionary});
  if (!options.grammar.empty()) arguments.insert(arguments.end(), {"--grammar", options.grammar});
  if (options.strict) arguments.push_back("--strict");
  // The input's name, for messages that name it.
  if (!options.input.empty()) arguments.insert(arguments.end(), {"--", options.input});
  return arguments;
}

int ProcessorsOnline() {
  // A process confined to some processors (taskset, a container's CPU set) gains nothing from
  // workers beyond them.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
    return CPU_COUNT(&allowed);
  }
  const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
  return processors > 0 ? static_cast<int>(processors) : 1;
}

std::size_t PieceAim(const ParallelSettings& settings, std::optional<uint64_t> bytesLeft) {
  if (!bytesLeft) return std::min(settings.unsizedPieceBytes, settings.pieceBytes);
  // Half of each worker's share of what is left: pieces are long while there is much to do and
  // short at the end, where a long piece would keep one worker busy while the others wait.
  const uint64_t share = *bytesLeft / (2 * static_cast<uint64_t>(std::max(settings.workers, 1)));
  const uint64_t aim = std::max<uint64_t>(share, settings.smallestPieceBytes);
  return static_cast<std::size_t>(std::min<uint64_t>(aim, settings.pieceBytes));
}

int RunTranslationWorker(const TranslateOptions& options) {
  TranslateOptions pieceOptions = options;
  pieceOptions.progress = false;
  // One engine for all the worker's pieces; when it cannot be made, each piece is made to say why.
  std::unique_ptr<EngineSession> session;
  try {
    session = std::make_unique<EngineSession>(pieceOptions);
  } catch (const std::exception&) {
  }
  for (;;) {
    InputPiece piece;
    uint64_t flags = 0;
    if (!Receive(0, piece.firstLine)) return kExitSuccess;  // the command has no more pieces
    if (!Receive(0, piece.firstByte) || !Receive(0, flags) || !Receive(0, piece.bytes, kMostPieceBytes)) {
      return kExitInputError;
    }
    FeedSettings feed;
    feed.firstLine = piece.firstLine;
    feed.firstByte = piece.firstByte;
    feed.inputStart = (flags & kInputStart) != 0;
    if ((flags & kLineEndsKnown) != 0) feed.crLfLineEnds = (flags & kCrLf) != 0;
    MemoryInput input(std::move(piece.bytes));
    MemoryOutput output;
    RecordedDiagnostics diagnostics;
    const int status =
        TranslateStream(session.get(), pieceOptions, input, output, diagnostics, std::move(feed));
    std::string frame;
    Put(frame, static_cast<uint64_t>(status));
    const std::vector<std::string> messages = diagnostics.Messages();
    Put(frame, static_cast<uint64_t>(messages.size()));
    for (const std::string& message : messages) Put(frame, message);
    Put(frame, output.Bytes());
    if (!SendAll(1, frame)) return kExitInputError;
  }
}

int TranslateInParallel(const TranslateOptions& options, ByteInput& input, ByteOutput& output,
                        Diagnostics& diagnostics, const ParallelSettings& settings) {
  WorkerPool pool(options, settings);
  std::vector<Worker>& workers = pool.Workers();
  InputPieces pieces(settings.pieceBytes);
  bool inputOver = false;
  std::optional<std::string> inputError;
  // Answers waiting for the pieces before them; pieces handed out and not yet written are at most
  // four times the workers, which bounds memory and still lets the others go on while one worker
  // is on a slow piece.
  std::map<uint64_t, PieceAnswer> answers;
  uint64_t nextPiece = 0;
  uint64_t nextToWrite = 0;
  const std::size_t window = 4 * workers.size();
  // Input bytes cut into pieces so far, for the size of the next one.
  uint64_t bytesCut = 0;
  const bool showProgress = options.progress || diagnostics.ShowsProgressInPlace();
  bool progressShown = false;
  uint64_t bytesWritten = 0;
  std::map<uint64_t, uint64_t> pieceBytes;

  auto nextInputPiece = [&]() -> std::optional<InputPiece> {
    std::optional<uint64_t> bytesLeft = input.Size();
    if (bytesLeft) bytesLeft = *bytesLeft - std::min(*bytesLeft, bytesCut);
    pieces.Aim(PieceAim(settings, bytesLeft));
    for (;;) {
      if (std::optional<InputPiece> piece = pieces.Next()) {
        bytesCut += piece->bytes.size();
        return piece;
      }
      if (inputOver) return std::nullopt;
      std::string bytes(kReadBytes, '\0');
      try {
        bytes.resize(input.Read(bytes.data(), bytes.size()));
      } catch (const StreamError& error) {
        inputError = error.what();
        bytes.clear();
      }
      if (bytes.empty()) {
        inputOver = true;
        pieces.End();
      } else {
        pieces.Add(bytes);
      }
    }
  };

  int status = kExitSuccess;
  try {
    for (;;) {
      // Every idle worker gets the next piece while the window allows.
      for (Worker& worker : workers) {
        if (worker.busy || nextPiece - nextToWrite >= window) continue;
        std::optional<InputPiece> piece = nextInputPiece();
        if (!piece) break;
        worker.busy = true;
        worker.piece = nextPiece++;
        worker.firstLine = piece->firstLine;
        pieceBytes[worker.piece] = piece->bytes.size();
        // A worker that cannot take it has died; its answer will not come, which is seen below.
        SendPiece(worker, *piece);
      }
      std::vector<pollfd> watched;
      std::vector<Worker*> watchedWorkers;
      for (Worker& worker : workers) {
        if (!worker.busy) continue;
        watched.push_back({worker.socket, POLLIN, 0});
        watchedWorkers.push_back(&worker);
      }
      // No piece in flight: every one handed out has been written, and there are no more.
      if (watched.empty()) break;
      if (::poll(watched.data(), watched.size(), -1) < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error(std::string("cannot wait for the worker processes: ") + std::strerror(errno));
      }
      for (std::size_t i = 0; i < watched.size(); ++i) {
        if (watched[i].revents == 0) continue;
        Worker& worker = *watchedWorkers[i];
        std::optional<PieceAnswer> answer = ReceiveAnswer(worker.socket);
        if (!answer) {
          const std::string end = pool.Reap(worker);
          throw std::runtime_error("a worker process " + end + " while translating the text from line " +
                                   std::to_string(worker.firstLine) +
                                   "; the translation from there on is missing");
        }
        worker.busy = false;
        answers.emplace(worker.piece, std::move(*answer));
      }
      // The translations in input order, as far as they have come.
      for (auto found = answers.find(nextToWrite); found != answers.end(); found = answers.find(nextToWrite)) {
        PieceAnswer& answer = found->second;
        if (!answer.output.empty()) {
          output.Write(answer.output);
          output.Flush();
        }
        for (const std::string& message : answer.messages) diagnostics.Message(message);
        const int pieceStatus = answer.status;
        bytesWritten += pieceBytes[nextToWrite];
        pieceBytes.erase(nextToWrite);
        answers.erase(found);
        ++nextToWrite;
        if (pieceStatus != kExitSuccess) {
          status = pieceStatus;
          break;
        }
        if (showProgress) {
          diagnostics.Progress(ProgressMeter::Describe(bytesWritten, input.Size()));
          progressShown = true;
        }
      }
      if (status != kExitSuccess) break;
    }
  } catch (const StreamError& error) {
    // The output cannot be written.
    if (progressShown) diagnostics.EndProgress();
    pool.Stop(true);
    diagnostics.Message(error.what());
    return kExitInputError;
  } catch (const std::exception& error) {
    if (progressShown) diagnostics.EndProgress();
    pool.Stop(true);
    diagnostics.Message(error.what());
    return kExitInputError;
  }
  if (progressShown) diagnostics.EndProgress();
  pool.Stop(status != kExitSuccess);
  if (status == kExitSuccess && inputError) {
    diagnostics.Message(*inputError);
    return kExitInputError;
  }
  return status;
}
