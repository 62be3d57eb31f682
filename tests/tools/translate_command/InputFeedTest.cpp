/*
 * Feeds scripted and in-memory bytes to InputFeed and checks the jobs, line numbers and messages
 * that come out. A caller asks WaitForText whether another job follows, calls StartJob, then pulls
 * NextChunk until it returns an empty string; Jobs wraps that loop. After WaitForText has returned
 * false, Refusal tells an ordinary end from input that was turned down. Text is measured in UTF-16
 * units after CR LF has become LF, while messages give byte offsets in the raw input.
 */
#include "tools/translate_command/InputFeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/Diagnostics.h"

namespace {

// Pieces of input; a piece marked as after a pause is not readable at once.
class ScriptedInput final : public ByteInput {
public:
  struct Piece {
    std::string bytes;
    bool afterPause = false;
  };
  explicit ScriptedInput(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}

  // One call gives one piece, so a read ends where the script says. next_ moves on even when size
  // is smaller than the piece, so pieces have to fit the reader's buffer.
  std::size_t Read(char* buffer, std::size_t size) override {
    if (next_ == pieces_.size()) return 0;
    const std::string& bytes = pieces_[next_++].bytes;
    const std::size_t count = std::min(size, bytes.size());
    std::memcpy(buffer, bytes.data(), count);
    return count;
  }
  // The end counts as readable, since a read there returns 0 at once. A paused piece stays
  // unreadable until Read takes it; the timeout is ignored.
  bool WaitReadable(int) override { return next_ == pieces_.size() || !pieces_[next_].afterPause; }
  std::optional<uint64_t> Size() const override { return std::nullopt; }

private:
  std::vector<Piece> pieces_;
  std::size_t next_ = 0;
};

// Every job's text, in order, as the engine would be handed it.
std::vector<std::u16string> Jobs(InputFeed& feed) {
  std::vector<std::u16string> jobs;
  while (feed.WaitForText()) {
    feed.StartJob();
    std::u16string job;
    for (std::u16string chunk = feed.NextChunk(); !chunk.empty(); chunk = feed.NextChunk()) {
      job += chunk;
    }
    jobs.push_back(job);
  }
  return jobs;
}

// Short test texts reach just the paragraph limit of 10 units. The line and overall limits lie far
// above them, so a test lowers the one it is about.
FeedSettings SmallJobs() {
  FeedSettings settings;
  settings.chunkUnits = 4;
  settings.jobParagraphUnits = 10;
  settings.jobLineUnits = 1000;
  settings.jobMostUnits = 10000;
  return settings;
}

// The reads bring "one\nt", "wo\nth" and "ree". The "t" and "th" are held back until their line is
// complete; "three" goes out without a line end because the input is over.
TEST(InputFeed, HandsOutWholeLinesAsTheyArrive) {
  MemoryInput input("one\ntwo\nthree", /*pieceSize=*/5);
  RecordedDiagnostics diagnostics;
  InputFeed feed(input, {}, diagnostics);
  ASSERT_TRUE(feed.WaitForText());
  feed.StartJob();
  std::vector<std::u16string> chunks;
  for (std::u16string chunk = feed.NextChunk(); !chunk.empty(); chunk = feed.NextChunk()) {
    chunks.push_back(chunk);
  }
  EXPECT_EQ(chunks, (std::vector<std::u16string>{u"one\n", u"two\n", u"three"}));
  EXPECT_FALSE(feed.WaitForText());
  EXPECT_EQ(feed.Refusal(), std::nullopt);
}

// In the first row the blank line at 6 units comes before the limit of 10. The next one, which
// holds a space, ends at 18 units and closes the job.
TEST(InputFeed, PlainTextJobsEndAtTheFirstParagraphEndPastTheirSize) {
  struct Case {
    const char* what;
    FeedSettings settings;
    std::string text;
    std::vector<std::u16string> jobs;
  };
  FeedSettings lines = SmallJobs();
  // "abc\ndef\n" is exactly 8 units, so reaching the limit is enough.
  lines.jobLineUnits = 8;
  FeedSettings spaces = SmallJobs();
  // The first space comes at 5 units, under the limit; the second, at 10, ends the job.
  spaces.jobMostUnits = 6;
  FeedSettings document = SmallJobs();
  document.cutIntoJobs = false;
  const Case cases[] = {
      {"a blank line once the job is long enough", SmallJobs(),
       "aaaa\n\nbbbb\ncccc\n \ndddd\n", {u"aaaa\n\nbbbb\ncccc\n \n", u"dddd\n"}},
      {"any line end once no blank line came", lines, "abc\ndef\nghi\n",
       {u"abc\ndef\n", u"ghi\n"}},
      {"a space in a long line without line ends", spaces, "aaaa bbbb cccc dddd",
       {u"aaaa bbbb ", u"cccc dddd"}},
      {"a document is one job", document, "aaaa\n\nbbbb\ncccc\n\ndddd\n",
       {u"aaaa\n\nbbbb\ncccc\n\ndddd\n"}},
  };
  for (const Case& c : cases) {
    MemoryInput input(c.text, /*pieceSize=*/3);
    RecordedDiagnostics diagnostics;
    InputFeed feed(input, c.settings, diagnostics);
    EXPECT_EQ(Jobs(feed), c.jobs) << c.what;
  }
}

// The second piece is not readable at once, so plain text closes its job after the first line. A
// document has to stay one job, so there the pause changes nothing.
TEST(InputFeed, APauseAfterALineEndsTheJobSoThatItIsTranslatedAtOnce) {
  const std::vector<ScriptedInput::Piece> pieces = {
      {"Hello world.\n"}, {"Goodbye.\n", /*afterPause=*/true}};
  for (const bool plain : {true, false}) {
    ScriptedInput input(pieces);
    RecordedDiagnostics diagnostics;
    FeedSettings settings;
    settings.cutIntoJobs = plain;
    InputFeed feed(input, settings, diagnostics);
    const std::vector<std::u16string> expected =
        plain ? std::vector<std::u16string>{u"Hello world.\n", u"Goodbye.\n"}
              : std::vector<std::u16string>{u"Hello world.\nGoodbye.\n"};
    EXPECT_EQ(Jobs(feed), expected) << (plain ? "plain text" : "a document");
  }
}

TEST(InputFeed, APauseInsideALineWaitsForItsEnd) {
  ScriptedInput input({{"Hello "}, {"world.\n", /*afterPause=*/true}});
  RecordedDiagnostics diagnostics;
  InputFeed feed(input, {}, diagnostics);
  EXPECT_EQ(Jobs(feed), (std::vector<std::u16string>{u"Hello world.\n"}));
}

TEST(InputFeed, RefusesBinaryAndUtf16InputBeforeHandingOutAnything) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string refusal;
  };
  // The byte counts are needed because a string built from a bare literal would end at its first
  // NUL.
  const Case cases[] = {
      {"an executable", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20),
       "standard input looks like binary data, not text: nothing was translated"},
      {"control bytes and bytes UTF-8 never joins", "\x01\x02\x03\x85\x86\x87\x88\x89\x8A\x8Bxy",
       "standard input looks like binary data, not text: nothing was translated"},
      {"UTF-16", std::string("\xFF\xFEH\0i\0", 6),
       "standard input is UTF-16 text, and translate reads UTF-8 (iconv -f UTF-16 -t UTF-8 "
       "converts it): nothing was translated"},
  };
  for (const Case& c : cases) {
    MemoryInput input(c.bytes);
    RecordedDiagnostics diagnostics;
    InputFeed feed(input, {}, diagnostics);
    EXPECT_FALSE(feed.WaitForText()) << c.what;
    EXPECT_EQ(feed.Refusal(), c.refusal) << c.what;
  }
}

TEST(InputFeed, TextBeforeARefusedPlaceIsHandedOut) {
  struct Case {
    const char* what;
    std::string bytes;
    bool strict;
    std::u16string handed;
    std::string refusal;
  };
  const Case cases[] = {
      {"a NUL byte in a long text",
       std::string("Some text here.\nAnd more\0 text after it.\n", 41) + std::string(200, 'x') +
           "\n",
       false, u"Some text here.\nAnd more",
       "line 2, byte offset 24: a NUL byte, which is not text; the input from there on was not "
       "translated"},
      {"invalid UTF-8 with --strict", "caf\xC3\xA9 ok\nna\xEFve\n", true, u"caf\u00E9 ok\nna",
       "line 2, byte offset 11: invalid UTF-8 (0xEF), refused with --strict; the input from "
       "there on was not translated"},
  };
  for (const Case& c : cases) {
    MemoryInput input(c.bytes);
    RecordedDiagnostics diagnostics;
    FeedSettings settings;
    settings.strict = c.strict;
    InputFeed feed(input, settings, diagnostics);
    std::u16string handed;
    for (const std::u16string& job : Jobs(feed)) handed += job;
    EXPECT_EQ(handed, c.handed) << c.what;
    EXPECT_EQ(feed.Refusal(), c.refusal) << c.what;
  }
}

// The byte-order mark is kept out of the text but counts in the offsets, so 0xFF is at 3 and the
// first 0xFE at 7. With two reports allowed, the third fault brings the closing notice and the
// last two only raise the count to 5.
TEST(InputFeed, ReportsInvalidUtf8ByItsPlaceInTheFileAndThenOnlyCountsIt) {
  MemoryInput input("\xEF\xBB\xBF\xFFok\n\xFE\xFE\xFE\xFE\n", /*pieceSize=*/1);
  RecordedDiagnostics diagnostics;
  FeedSettings settings;
  settings.reportedFaults = 2;
  InputFeed feed(input, settings, diagnostics);
  std::u16string handed;
  for (const std::u16string& job : Jobs(feed)) handed += job;
  EXPECT_EQ(handed, u"\uFFFDok\n\uFFFD\uFFFD\uFFFD\uFFFD\n");
  EXPECT_TRUE(feed.ByteOrderMark());
  EXPECT_EQ(feed.ReplacedSequences(), 5u);
  EXPECT_EQ(diagnostics.Messages(),
            (std::vector<std::string>{
                "line 1, byte offset 3: invalid UTF-8 (0xFF) replaced by U+FFFD",
                "line 2, byte offset 7: invalid UTF-8 (0xFE) replaced by U+FFFD",
                "further invalid UTF-8 is replaced by U+FFFD without a report"}));
}

TEST(InputFeed, PlacesOffsetsOfTheCurrentJobOnTheirLines) {
  MemoryInput input("a\r\nbb\r\n\r\ncc\r\nd\n");
  RecordedDiagnostics diagnostics;
  FeedSettings settings = SmallJobs();
  settings.jobParagraphUnits = 4;
  InputFeed feed(input, settings, diagnostics);
  ASSERT_TRUE(feed.WaitForText());
  feed.StartJob();
  EXPECT_EQ(feed.NextChunk(), u"a\nbb");
  EXPECT_EQ(feed.NextChunk(), u"\n\n");
  EXPECT_EQ(feed.NextChunk(), u"");
  EXPECT_TRUE(feed.CrLfLineEnds());
  EXPECT_EQ(feed.LineInJob(0), 1u);
  EXPECT_EQ(feed.LineInJob(2), 2u);
  EXPECT_EQ(feed.LineInJob(5), 3u);
  ASSERT_TRUE(feed.WaitForText());
  feed.StartJob();
  EXPECT_EQ(feed.JobStartUnits(), 6u);
  EXPECT_EQ(feed.NextChunk(), u"cc\nd");
  EXPECT_EQ(feed.LineInJob(0), 4u);
  EXPECT_EQ(feed.LineInJob(3), 5u);
  // BytesBehind takes an offset in the whole text: 11 units stand for 15 bytes, as four CRs were
  // dropped.
  EXPECT_EQ(feed.BytesBehind(11), 15u) << "every unit handed out, every byte read";
  EXPECT_LE(feed.BytesBehind(6), feed.BytesBehind(7));
}

}  // namespace
