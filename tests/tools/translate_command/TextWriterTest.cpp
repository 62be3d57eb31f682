/*
 * Checks that TextWriter turns UTF-16 text into UTF-8 bytes and restores the input's line ends and
 * byte-order mark, with Finish completing the output.
 */
#include "tools/translate_command/TextWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/translate_command/ByteStreams.h"

namespace {

TEST(TextWriter, WritesUtf8AndJoinsAPairCutBetweenWrites) {
  MemoryOutput output;
  TextWriter writer(output);
  writer.Write(u"caf\u00E9 \u20AC ");
  // A high surrogate ending a write is held for the next one, here giving U+1F600; Finish has to
  // write the one still held.
  writer.Write(u"\xD83D");
  writer.Write(u"\xDE00 \xDC00!");
  writer.Write(u"\xD83D");
  writer.Finish();
  EXPECT_EQ(output.Bytes(), "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD!\xEF\xBF\xBD")
      << "a lone surrogate is U+FFFD, also one left at the end";
}

TEST(TextWriter, GivesBackTheInputsLineEndsAndByteOrderMark) {
  MemoryOutput output;
  TextWriter writer(output);
  writer.SetByteOrderMark(true);
  writer.SetCrLfLineEnds(true);
  writer.Write(u"a\nb\n");
  // Text has already gone out, so this second call must not add another mark.
  writer.SetByteOrderMark(true);
  writer.Write(u"c\n");
  writer.Finish();
  EXPECT_EQ(output.Bytes(), "\xEF\xBB\xBF" "a\r\nb\r\nc\r\n");

  MemoryOutput empty;
  TextWriter nothing(empty);
  nothing.SetByteOrderMark(true);
  nothing.Finish();
  EXPECT_EQ(empty.Bytes(), "\xEF\xBB\xBF") << "an input of only a mark gives it back";
}

}  // namespace
