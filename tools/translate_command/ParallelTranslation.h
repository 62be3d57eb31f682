// The translate command on every core: plain text cut into pieces at paragraph ends, the pieces
// translated by worker processes (each with an engine of its own, the dictionaries mapped from
// the same files), and their translations written in input order as they come. The engine keeps
// one translation at a time per process, so side-by-side work needs processes, not threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ByteInput;
class ByteOutput;
class Diagnostics;
struct TranslateOptions;

struct ParallelSettings {
  // Worker processes.
  int workers = 2;
  // About how many input bytes go to a worker at a time, at most.
  std::size_t pieceBytes = 128 * 1024;
  // Pieces shrink towards the end of an input of known size, down to about this, so that the
  // workers finish together instead of waiting for one long last piece.
  std::size_t smallestPieceBytes = 8 * 1024;
  // About how many bytes go to a worker at a time when the input's size is not known (a pipe).
  std::size_t unsizedPieceBytes = 32 * 1024;
  // The program that a worker runs: the translate command itself, started with
  // kWorkerArgument and the options in WorkerArguments.
  std::string workerProgram = "/proc/self/exe";
};

// How many bytes the next piece aims at when bytesLeft input bytes are still to be cut (unknown
// for a pipe): a share of the rest for each worker, between the settings' smallest and largest.
std::size_t PieceAim(const ParallelSettings& settings, std::optional<uint64_t> bytesLeft);

// The first argument that makes the translate command a worker of another one.
inline constexpr const char* kWorkerArgument = "--translation-worker";

// The arguments after kWorkerArgument that give a worker the options it needs: the dictionaries,
// grammar and --strict.
std::vector<std::string> WorkerArguments(const TranslateOptions& options);

// Translates plain text as TranslateStream does, with the same output byte for byte, in worker
// processes; returns the command's exit status. A worker that stops without answering ends the
// translation with a message naming the input line it was given, and exit status 1.
int TranslateInParallel(const TranslateOptions& options, ByteInput& input, ByteOutput& output,
                        Diagnostics& diagnostics, const ParallelSettings& settings);

// A worker's life: reads pieces from standard input, translates each with options and answers
// on standard output, until standard input ends. Returns the process's exit status.
int RunTranslationWorker(const TranslateOptions& options);

// How many workers suit this machine: the processors this process may run on.
int ProcessorsOnline();
