// The lexical tools' stream format, lexical forms, and running a tool through pipes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/lexicon/BilingualLookup.h"
#include "tools/lexicon/CodePage1252.h"
#include "tools/lexicon/LexicalForm.h"
#include "tools/lexicon/LexiconImportError.h"
#include "tools/lexicon/StreamFormat.h"
#include "tools/lexicon/ToolProcess.h"

namespace {

using Texts = std::vector<std::string>;

// Runs the action and returns the text of the LexiconImportError it throws, so tests can compare
// whole messages. Any other exception passes through and fails the test. The parameter is a plain
// function pointer, so the lambdas given to it cannot capture.
std::string MessageOf(void (*action)()) {
  try {
    action();
  } catch (const LexiconImportError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(StreamFormat, ReservedCharactersAreEscapedAndRead) {
  EXPECT_EQ(EscapeStreamText("AC/DC^$<>@{}[]\\ x"), "AC\\/DC\\^\\$\\<\\>\\@\\{\\}\\[\\]\\\\ x");
  // Only bare slashes split the unit, giving one form and two alternatives; an escaped slash or
  // dollar stays in the text, and tag brackets are kept.
  const StreamUnit unit = ParseStreamLine("^AC\\/DC<np>/AC\\/DC<np><m>/x\\$y<n><f>$", "t", 1);
  EXPECT_EQ(unit.form, "AC/DC<np>");
  EXPECT_EQ(unit.alternatives, (Texts{"AC/DC<np><m>", "x$y<n><f>"}));
  // Unknown words come back marked and give no alternatives.
  EXPECT_TRUE(ParseStreamLine("^foo<n>/@foo<n>$", "t", 1).alternatives.empty());
}

TEST(StreamFormat, MalformedAnswersAreNamedByLine) {
  EXPECT_EQ(MessageOf([] { ParseBilingualAnswer("^a<n>/b<n>$\nb<n>/c$\n", 2, "lt-proc -b"); }),
            "lt-proc -b:2: a unit must start with '^' in \"b<n>/c$\"");
  EXPECT_EQ(MessageOf([] { ParseBilingualAnswer("^a<n>/b<n>\n", 1, "lt-proc -b"); }),
            "lt-proc -b:1: the unit has no closing '$' in \"^a<n>/b<n>\"");
  EXPECT_EQ(MessageOf([] { ParseBilingualAnswer("^a<n>/b<n>$ x\n", 1, "lt-proc -b"); }),
            "lt-proc -b:1: text follows the unit's closing '$' in \"^a<n>/b<n>$ x\"");
  // A missing answer has no line to point at, so this message carries only the counts.
  EXPECT_EQ(MessageOf([] { ParseBilingualAnswer("^a<n>/b<n>$\n", 2, "lt-proc -b"); }),
            "lt-proc -b: 1 answers to 2 forms asked");
  EXPECT_EQ(MessageOf([] { ParseBilingualAnswer("^a<n>$\n^b<n>$\n", 1, "lt-proc -b"); }),
            "lt-proc -b:2: more answers than the 1 forms asked");
  // Unlike in EscapeStreamText, the tags' angle brackets stay bare here, as does the '#'.
  EXPECT_EQ(BilingualQuery({"take# part<vblex>", "AC/DC<np><al>"}), "^take# part<vblex>$\n^AC\\/DC<np><al>$\n");
}

TEST(LexicalForm, TheTailMayStandBeforeOrAfterTheTags) {
  LexicalForm before, after;
  ASSERT_TRUE(ParseLexicalForm("punto# de equilibrio<n><m>", before));
  ASSERT_TRUE(ParseLexicalForm("punto<n><m><sg># de equilibrio", after));
  EXPECT_EQ(before.lemma, "punto# de equilibrio");
  // A tail found after the tags is moved into the lemma, so both spellings compare equal.
  EXPECT_EQ(after.lemma, before.lemma);
  EXPECT_EQ(after.tags, (Texts{"n", "m", "sg"}));
  EXPECT_EQ(LemmaText(after.lemma), "punto de equilibrio");
  EXPECT_EQ(LemmaHead(after.lemma), "punto");
  LexicalForm bad;
  EXPECT_FALSE(ParseLexicalForm("a<n", bad));
  EXPECT_FALSE(ParseLexicalForm("<n>", bad));
  EXPECT_FALSE(ParseLexicalForm("a<n>+b<pr>", bad));  // a joined form is not one lexical form
}

TEST(CodePage1252, OnlyItsCharactersFit) {
  EXPECT_TRUE(FitsCodePage1252("niño cámara \xE2\x82\xAC \xC5\x93"));  // euro sign and oe are in it
  EXPECT_FALSE(FitsCodePage1252("\xC5\x91"));                          // o with double acute
  EXPECT_FALSE(FitsCodePage1252("\xD0\x96"));                          // Cyrillic
  EXPECT_FALSE(FitsCodePage1252("a\tb"));
  EXPECT_FALSE(FitsCodePage1252("\xC3"));  // cut off
  // These two bytes would decode to 0x2F, a slash, which UTF-8 must write as one byte.
  EXPECT_FALSE(FitsCodePage1252("\xC0\xAF"));  // overlong
}

TEST(ToolProcess, LargeInputAndOutputDoNotBlock) {
  std::string input;
  // About 1.49 MB in all. Since cat writes while it reads, a caller sending everything before
  // reading would deadlock once both pipes filled.
  for (int i = 0; i < 100000; ++i) input += "^word" + std::to_string(i) + "<n>$\n";  // beyond any pipe buffer
  EXPECT_EQ(RunTool("cat", {}, input), input);
  // The argument must arrive whole: split at the space, printf would reuse its format and print
  // "ab".
  EXPECT_EQ(RunTool("printf", {"%s", "a b"}), "a b");
}

TEST(ToolProcess, FailuresAreReported) {
  EXPECT_EQ(MessageOf([] { RunTool("no-such-lexical-tool", {}); }),
            "\"no-such-lexical-tool\": cannot be started: No such file or directory");
  // The tool starts and prints nothing, so the exit status alone makes this an error.
  EXPECT_EQ(MessageOf([] { RunTool("false", {}); }), "\"false\": exited with status 1");
}

}  // namespace
