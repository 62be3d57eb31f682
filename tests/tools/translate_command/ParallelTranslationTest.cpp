// The translate command's worker processes: the same bytes out, the same messages at the same
// lines, and no silent loss when a worker dies. The workers are the built translate program.
#include "tools/translate_command/ParallelTranslation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/CoreDictionaryPath.h"
#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/StreamTranslation.h"
#include "tools/translate_command/TranslateOptions.h"

namespace {

struct Outcome {
  int status = -1;
  std::string output;
  std::vector<std::string> messages;
};

TranslateOptions CoreOptions() {
  TranslateOptions options;
  options.systemDictionary = kCoreDictionary;
  return options;
}

Outcome InThisProcess(const std::string& input, const TranslateOptions& options) {
  MemoryInput in(input);
  MemoryOutput out;
  RecordedDiagnostics diagnostics;
  Outcome run;
  run.status = TranslateStream(options, in, out, diagnostics);
  run.output = out.Bytes();
  run.messages = diagnostics.Messages();
  return run;
}

Outcome InWorkers(const std::string& input, const TranslateOptions& options,
              const std::string& program = ENGINE_TRANSLATE_PROGRAM) {
  MemoryInput in(input, /*pieceSize=*/13);
  MemoryOutput out;
  RecordedDiagnostics diagnostics;
  ParallelSettings settings;
  settings.workers = 3;
  // Above a sixteenth of the longest line, which a piece then never cuts.
  settings.pieceBytes = 100;
  // Pieces shrink towards the end, down to a few lines.
  settings.smallestPieceBytes = 20;
  settings.workerProgram = program;
  Outcome run;
  run.status = TranslateInParallel(options, in, out, diagnostics, settings);
  run.output = out.Bytes();
  run.messages = diagnostics.Messages();
  return run;
}

std::vector<std::string> Sorted(std::vector<std::string> messages) {
  std::sort(messages.begin(), messages.end());
  return messages;
}

class ParallelTranslation : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::string(kCoreDictionary).empty()) GTEST_SKIP() << "the build has no core lexicon";
  }
};

// Paragraphs of prose, headings and items without end marks, characters outside code page 1252,
// invalid UTF-8 and a sentence long enough to be translated in pieces (both reported with their
// lines), many pieces of it.
std::string MixedText() {
  std::string longSentence = "The dog eats";
  for (int i = 0; i < 32; ++i) longSentence += " and the cat eats";
  std::string text;
  for (int i = 0; i < 2; ++i) {
    text += "The house is big. The dog eats.\nMy friend has a red car.\n\n";
    text += "Introduction\n- red wine\n- the big house\n\n\n";
    text += "The house is \xCE\xB1\xCE\xB2 big.\n\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\n"
            "Dvo\xC5\x99\xC3\xA1k eats  \t\n\n";
  }
  text += "The dog\xFF eats.\n\n" + longSentence + ".\n\n";
  text += "The house is big.\n\n";
  return text;
}

TEST_F(ParallelTranslation, WritesWhatOneProcessWritesWithTheSameMessages) {
  const std::string text = MixedText();
  const std::vector<std::pair<const char*, std::string>> inputs = {
      {"LF, final line end", text},
      {"no final line end", text + "The dog eats"},
      {"CR LF and a byte-order mark", [&] {
         std::string crLf = "\xEF\xBB\xBF";
         for (const char c : text) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return crLf;
       }()},
  };
  for (const auto& [what, input] : inputs) {
    const Outcome one = InThisProcess(input, CoreOptions());
    const Outcome many = InWorkers(input, CoreOptions());
    ASSERT_EQ(one.status, kExitSuccess) << what;
    EXPECT_EQ(many.status, kExitSuccess) << what;
    EXPECT_EQ(many.output, one.output) << what;
    // What the input's reading reports may come before or after what the translation of earlier
    // lines reports, as far as each has gone.
    EXPECT_EQ(Sorted(many.messages), Sorted(one.messages)) << what;
    // Both kinds of message, so that their lines were compared.
    EXPECT_EQ(one.messages.size(), 2u) << what;
  }
}

TEST_F(ParallelTranslation, StopsWhereOneProcessStops) {
  const std::string input = MixedText() + std::string("The dog\0 eats.\n\n", 16) + MixedText();
  const Outcome one = InThisProcess(input, CoreOptions());
  const Outcome many = InWorkers(input, CoreOptions());
  EXPECT_EQ(one.status, kExitInputError);
  EXPECT_EQ(many.status, one.status);
  EXPECT_EQ(many.output, one.output);
  EXPECT_EQ(Sorted(many.messages), Sorted(one.messages));
}

TEST_F(ParallelTranslation, AWorkerThatDiesIsAnError) {
  const Outcome run = InWorkers(MixedText(), CoreOptions(), "/bin/false");
  EXPECT_EQ(run.status, kExitInputError);
  EXPECT_EQ(run.output, "");
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_TRUE(run.messages[0].starts_with("a worker process exited with status 1 while translating the text from line "))
      << run.messages[0];
}

TEST(ParallelTranslationPieces, ShrinkTowardsTheEndOfAnInputOfKnownSize) {
  ParallelSettings settings;
  settings.workers = 8;
  settings.pieceBytes = 128 * 1024;
  settings.smallestPieceBytes = 8 * 1024;
  settings.unsizedPieceBytes = 32 * 1024;
  const struct {
    std::optional<uint64_t> bytesLeft;
    std::size_t aim;
  } cases[] = {
      {5'000'000, 128 * 1024},  // much left: the largest pieces
      {1'600'000, 100'000},     // half of each worker's share
      {100'000, 8 * 1024},      // the end: the smallest
      {0, 8 * 1024},
      {std::nullopt, 32 * 1024},  // a pipe
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PieceAim(settings, c.bytesLeft), c.aim) << c.bytesLeft.value_or(-1);
  }
  // Settings whose smallest piece is above the largest keep to the largest.
  settings.pieceBytes = 100;
  EXPECT_EQ(PieceAim(settings, 1'000'000), 100u);
  EXPECT_EQ(PieceAim(settings, std::nullopt), 100u);
}

TEST(ParallelTranslationOptions, TakesJobsAsAnOptionOrAttached) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-j", "4"}, {"-j4"}, {"--jobs=4"}, {"--jobs", "4"}}) {
    const TranslateCommandLine line = ParseTranslateOptions(arguments, {});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.options.jobs, 4);
  }
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-j", "0"}, {"-jx"}, {"--jobs=4x"}, {"-j"}}) {
    EXPECT_NE(ParseTranslateOptions(arguments, {}).error, "") << arguments[0];
  }
}

}  // namespace
