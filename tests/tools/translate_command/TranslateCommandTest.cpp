// The translate command's work end to end over the core lexicon: a table of inputs, each with
// the layout and text it must keep, the input checks, the options for dictionaries and
// documents, and the same output whether the input is one job or cut into many.
#include "tools/translate_command/StreamTranslation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/source/DictionarySourceParser.h"
#include "platform/CodePage.h"
#include "server/translation/jobs/ScopedSGMLCatalog.h"
#include "support/CoreDictionaryPath.h"
#include "support/TempDirectory.h"
#include "tools/translate_command/ByteStreams.h"
#include "tools/translate_command/Diagnostics.h"
#include "tools/translate_command/TranslateOptions.h"
#include "userdict/com/UDFileEJROT.h"

namespace {

// What one run of the command leaves behind: its exit status, the bytes written and the messages
// reported. The status starts at -1 so that a run that was not made does not look like a success.
struct CommandRun {
  int status = -1;
  std::string output;
  std::vector<std::string> messages;

  // Joins the messages one to a line, for the text of a failed check.
  std::string AllMessages() const {
    std::string all;
    for (const std::string& message : messages) all += message + "\n";
    return all;
  }
};

// The least a translation needs here: the core lexicon as system dictionary. Tests add to this
// copy or replace the path.
TranslateOptions CoreOptions() {
  TranslateOptions options;
  options.systemDictionary = kCoreDictionary;
  return options;
}

// Runs the whole command in memory. The input arrives 7 bytes at a time, so lines, multi-byte
// characters and markup are split between reads and have to be put together again. The feed
// settings default to the command's own; a test passes others to force small jobs.
CommandRun Translate(const std::string& input, const TranslateOptions& options = CoreOptions(),
              FeedSettings feed = {}) {
  MemoryInput in(input, /*pieceSize=*/7);
  MemoryOutput out;
  RecordedDiagnostics diagnostics;
  CommandRun run;
  run.status = TranslateStream(options, in, out, diagnostics, std::move(feed));
  run.output = out.Bytes();
  run.messages = diagnostics.Messages();
  return run;
}

bool IsListMark(const std::string& word) {
  // The marks are rendered by the lexicon ("*" as a bullet, a bullet as a dash), so only that a
  // line is an item is compared.
  return word == "-" || word == "*" || word == "\xE2\x80\xA2" ||
         (!word.empty() && word.size() <= 3 && std::isdigit(static_cast<unsigned char>(word[0])) &&
          (word.back() == '.' || word.back() == ')'));
}

// The layout of a text with its words left out: for each line its leading blanks, an item mark
// when it is a list item, "~" for its words and its trailing blanks (a CR of a CR LF counts as
// one); the last line ends without "\n" when the text does.
std::string Layout(const std::string& text) {
  // For example "  1) The dog eats\n" becomes "[  * ~]\n" and "The dog eats \n" becomes "[~ ]\n".
  // The brackets make blanks at either end of a line visible when a comparison fails.
  std::string layout;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool lastWithoutEnd = end == std::string::npos;
    if (lastWithoutEnd) end = text.size();
    const std::string line = text.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t\r");
    // A line of blanks has no words to leave out, so it is kept whole; an empty line becomes "[]".
    if (first == std::string::npos) {
      layout += "[" + line + "]";
    } else {
      const std::size_t last = line.find_last_not_of(" \t\r");
      layout += "[" + line.substr(0, first);
      // A line of one word may have no space after it; find then returns npos, the largest value,
      // and min falls back to the end of the words.
      const std::size_t wordEnd = std::min(line.find(' ', first), last + 1);
      if (IsListMark(line.substr(first, wordEnd - first))) layout += "* ";
      layout += "~" + line.substr(last + 1) + "]";
    }
    if (!lastWithoutEnd) layout += "\n";
    // After a last line without "\n" this is one past the size, which ends the loop.
    start = end + 1;
  }
  return layout;
}

class TranslateCommand : public ::testing::Test {
protected:
  // GTEST_SKIP in SetUp keeps the test body from running, so a build without the lexicon reports
  // these tests as skipped instead of failed.
  void SetUp() override {
    if (std::string(kCoreDictionary).empty()) GTEST_SKIP() << "the build has no core lexicon";
  }
};

struct Row {
  const char* what;
  std::string input;
  // Texts the output must hold (characters, marks, whole translations).
  std::vector<std::string> kept;
  // Kept texts that hold characters outside code page 1252.
  std::vector<std::string> wideKept = {};
  // Whether the output's layout must be the input's, line for line.
  bool sameLayout = true;
};

// Rows compare whole translations where the wording is fixed, and otherwise just marks, blanks or
// characters that must survive. The bullet row names no text at all, since the lexicon may change
// the marks; its check is the layout. The wrapped sentence turns the layout check off because its
// two lines may become one.
TEST_F(TranslateCommand, KeepsTheLayoutAndTheTextOfEachInput) {
  const std::vector<Row> rows = {
      {"a sentence", "The house is big.\n", {"La casa es grande.\n"}},
      {"blank-line paragraphs", "The house is big.\n\n\nThe dog eats.\n",
       {"La casa es grande.\n\n\nEl perro come.\n"}},
      {"a heading and its text", "Introduction\nThe house is big.\n", {"\nLa casa es grande.\n"}},
      {"a list of lower-case items", "Shopping list\n- apples\n- red wine\n- bread\n",
       {"\n- ", "vino rojo"}},
      {"numbered items", "1. The house is big\n2. The dog eats\n", {"1. ", "\n2. "}},
      {"items with bullets", "To buy:\n* red car\n* big house\n\xE2\x80\xA2 the dog\n", {}},
      {"indented items", "Steps\n  1) The dog eats\n  2) The house is big\n", {"\n  1) ", "\n  2) "}},
      {"trailing spaces and tabs", "The house is big.  \t\nThe dog eats \n", {".  \t\n", " \n"}},
      {"no line end after the last sentence", "The house is big.", {"La casa es grande."}},
      {"a last line without a full stop", "The dog eats\n", {"El perro come\n"}},
      {"only blanks", "  \n\n\t\n", {"  \n\n\t\n"}},
      {"CR LF line ends", "The house is big.\r\nThe dog eats.\r\n\r\n",
       {"La casa es grande.\r\nEl perro come.\r\n\r\n"}},
      {"a byte-order mark", "\xEF\xBB\xBFThe house is big.\n", {"\xEF\xBB\xBFLa casa es grande.\n"}},
      {"names outside code page 1252", "\xC5\x81\xC3\xB3""d\xC5\xBA is big.\nDvo\xC5\x99\xC3\xA1k eats.\n",
       {}, {"\xC5\x81\xC3\xB3""d\xC5\xBA", "Dvo\xC5\x99\xC3\xA1k"}},
      {"Greek, Chinese and an emoji", "The house is \xCE\xB1\xCE\xB2 big.\n\xE4\xB8\xAD\xE6\x96\x87\n\xF0\x9F\x98\x80\n",
       {}, {"\xCE\xB1\xCE\xB2", "\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x98\x80"}},
      {"wrapped prose may join within a sentence", "The house\nis big.\n", {"casa", "grande."},
       {}, /*sameLayout=*/false},
  };
  for (const Row& row : rows) {
    const CommandRun run = Translate(row.input);
    EXPECT_EQ(run.status, kExitSuccess) << row.what << "\n" << run.AllMessages();
    // None of these inputs is faulty, so even a warning fails the row.
    EXPECT_EQ(run.messages, std::vector<std::string>{}) << row.what;
    for (const std::string& kept : row.kept) {
      EXPECT_NE(run.output.find(kept), std::string::npos)
          << row.what << ": \"" << kept << "\" is not in \"" << run.output << "\"";
    }
    for (const std::string& kept : row.wideKept) {
      EXPECT_NE(run.output.find(kept), std::string::npos)
          << row.what << ": \"" << kept << "\" is not in \"" << run.output << "\"";
    }
    // Comparing layouts instead of texts lets the words change language while lines, indents, item
    // marks and trailing blanks have to match.
    if (row.sameLayout) {
      EXPECT_EQ(Layout(run.output), Layout(row.input)) << row.what;
    }
    EXPECT_FALSE(run.output.empty()) << row.what;
  }
}

// A sentence too long for one parse is translated in pieces, and the warning names the line the
// sentence starts on, not the blank lines before it.
TEST_F(TranslateCommand, NamesTheLineOfASentenceTranslatedInPieces) {
  std::string longSentence = "The dog eats";
  for (int i = 0; i < 70; ++i) longSentence += " and the cat eats";
  const CommandRun run = Translate("The house is big.\n\n" + longSentence + ".\n");
  EXPECT_EQ(run.status, kExitSuccess) << run.AllMessages();
  ASSERT_EQ(run.messages.size(), 1u) << run.AllMessages();
  EXPECT_TRUE(run.messages[0].starts_with("line 3: ")) << run.messages[0];
  // Every clause but the first holds "cat", so finding none shows that no piece was left in
  // English.
  EXPECT_EQ(run.output.find("cat"), std::string::npos) << run.output;
}

TEST_F(TranslateCommand, AccountsForEveryByteOfBadInput) {
  struct Case {
    const char* what;
    std::string input;
    bool strict;
    int status;
    std::vector<std::string> kept;  // in the output
    std::vector<std::string> messages;
  };
  // Enough plain text after the single NUL that the input is reported as text with a NUL in it,
  // not as binary data like the last row.
  const std::string tail(300, 'x');
  const Case cases[] = {
      {"invalid UTF-8 is replaced and reported", "The house is big.\nThe dog\xFF eats.\n", false,
       kExitSuccess, {"La casa es grande.\n", "\n"},
       {"line 2, byte offset 25: invalid UTF-8 (0xFF) replaced by U+FFFD"}},
      {"invalid UTF-8 is refused with --strict", "The house is big.\n\nThe dog\xC3 eats.\n", true,
       kExitInputError, {"La casa es grande.\n"},
       {"line 3, byte offset 26: invalid UTF-8 (0xC3), refused with --strict; the input from "
        "there on was not translated"}},
      {"a NUL byte never ends the input silently",
       std::string("The house is big.\n\nThe dog\0 eats.\n", 34) + tail, false, kExitInputError,
       {"La casa es grande.\n"},
       {"line 3, byte offset 26: a NUL byte, which is not text; the input from there on was not "
        "translated"}},
      {"binary data is refused", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0>\0", 20),
       false, kExitInputError, {},
       {"standard input looks like binary data, not text: nothing was translated"}},
  };
  for (const Case& c : cases) {
    TranslateOptions options = CoreOptions();
    options.strict = c.strict;
    const CommandRun run = Translate(c.input, options);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.messages, c.messages) << c.what;
    for (const std::string& kept : c.kept) {
      EXPECT_NE(run.output.find(kept), std::string::npos) << c.what << ": " << run.output;
    }
    // With nothing listed the loop above checks nothing, so the rule for a wholly refused input,
    // no output at all, is tested here.
    if (c.kept.empty()) {
      EXPECT_EQ(run.output, "") << c.what;
    }
  }
}

// A job's end must not change the translation of what surrounds it, so the same text is run with
// the default settings and with very small jobs, and the outputs must be equal byte for byte.
TEST_F(TranslateCommand, GivesTheSameTranslationWhereverTheInputIsCutIntoJobs) {
  std::string text;
  for (int i = 0; i < 12; ++i) {
    text += "The house is big. The dog eats.\nMy friend has a red car.\n\n";
    text += "Introduction\n- red wine\n- the big house\n\n";
  }
  FeedSettings small;
  small.chunkUnits = 16;
  // The blank lines that close the two kinds of paragraph come at 58 and 41 units, both past 40,
  // so a job can end after each paragraph. Chunks of 16 units also cut inside longer lines such as
  // "My friend has a red car."
  small.jobParagraphUnits = 40;
  const CommandRun whole = Translate(text);
  const CommandRun cut = Translate(text, CoreOptions(), small);
  ASSERT_EQ(whole.status, kExitSuccess) << whole.AllMessages();
  ASSERT_EQ(cut.status, kExitSuccess) << cut.AllMessages();
  EXPECT_EQ(cut.output, whole.output);
  // Equal outputs could both have lost the same line; comparing with the input rules that out.
  EXPECT_EQ(Layout(whole.output), Layout(text));
}

// The words inside the paragraph change, while the tags, the line ends between them and the one
// after the closing tag must come back as they were.
TEST_F(TranslateCommand, AnHTMLDocumentKeepsItsMarkupAndItsLastLineEnd) {
  TranslateOptions options = CoreOptions();
  options.document = DocumentKind::HTML;
  // The document declares UTF-8, which the command writes; one without a declaration would gain
  // one in its head.
  const CommandRun run = Translate(
      "<html><head><meta charset=\"utf-8\"></head><body>\n<p>The house is big.</p>\n</body></html>\n",
      options);
  EXPECT_EQ(run.status, kExitSuccess) << run.AllMessages();
  EXPECT_EQ(run.output,
            "<html><head><meta charset=\"utf-8\"></head><body>\n<p>La casa es grande.</p>\n"
            "</body></html>\n");
}

TEST_F(TranslateCommand, AnSGMLDocumentTakesTheMarkupSchemeOfItsDocumentType) {
  // Declared before the runs so that the catalog and its scheme file are there for both of them.
  ScopedSGMLCatalog catalog;
  const std::string scheme = catalog.File("report.scheme");
  // The stream is a temporary, closed at the end of the statement, so the scheme is on disk before
  // the translation reads it. It names the two tags of the document below and lets REPORT contain
  // PARA.
  std::ofstream(scheme) << "<TAG name=REPORT BREAKING><CANCONTAIN>PARA</CANCONTAIN></TAG>\n"
                           "<TAG name=PARA BREAKING></TAG>\n";
  catalog.List("-//Example//DTD Report//EN", scheme);
  TranslateOptions options = CoreOptions();
  options.document = DocumentKind::SGML;
  options.sgmlDocType = "-//Example//DTD Report//EN";
  const CommandRun run = Translate("<report><para>The house is big.</para></report>\n", options);
  EXPECT_EQ(run.status, kExitSuccess) << run.AllMessages();
  EXPECT_EQ(run.output, "<report><para>La casa es grande.</para></report>\n");

  // Without a catalog entry there is no scheme to tell tags from words, so the run must fail with
  // no output instead of translating the markup.
  options.sgmlDocType = "-//Example//DTD Unknown//EN";
  const CommandRun unknown = Translate("<report>The house is big.</report>\n", options);
  EXPECT_EQ(unknown.status, kExitInputError);
  EXPECT_EQ(unknown.messages,
            std::vector<std::string>{"the SGML catalog has no entry for the document type "
                                     "\"-//Example//DTD Unknown//EN\", so its markup cannot be "
                                     "told from its text"});
  EXPECT_EQ(unknown.output, "");
}

TEST_F(TranslateCommand, TakesTechnicalAndUserDictionaries) {
  TempDirectory directory;
  const std::string technical = directory.File("mine.tdes");
  // Compiles a one-word dictionary in memory from its source form. Form 0 is the singular that the
  // sentence below needs, "flurbo".
  const std::vector<uint8_t> bytes = WriteCompiledDictionary(ParseDictionarySource(
      "dictionary-number 100\n"
      "entry \"flurb\"\n"
      "  pos \"N\" codes=\"SSSC1101110M0__\",\"000000000000000\",\"________________________\"\n"
      "    paraphrase key=7000001 pos=N\n"
      "      dialect common code=\"NMS0\"\n"
      "        form 0 \"flurbo\"\n"
      "        form 2 \"flurbos\"\n",
      "mine.src"));
  // Binary mode keeps the bytes unchanged, and the temporary stream is closed before the file is
  // used.
  std::ofstream(technical, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const std::string user = directory.File("mine.qbues");
  // No entry is added to this user dictionary, so the new translation below has to come from the
  // technical one.
  OpenUserDictionaryFile(platform::Utf8ToUtf16(user), /*mode=*/0);

  TranslateOptions options = CoreOptions();
  // The baseline: the core lexicon does not know "flurb" and leaves it as it is. Without this run
  // the next result would not show that the added dictionary made the difference.
  EXPECT_EQ(Translate("The flurb is big.\n", options).output, "El flurb es grande.\n");
  options.technicalDictionaries = {technical};
  options.userDictionary = user;
  const CommandRun run = Translate("The flurb is big.\n", options);
  EXPECT_EQ(run.status, kExitSuccess) << run.AllMessages();
  EXPECT_EQ(run.output, "El flurbo es grande.\n");
}

// A dictionary that cannot be used must stop the run before any text is written, with one message
// naming the file. The first three rows fail on the path itself; the last is a readable file with
// the wrong content.
TEST_F(TranslateCommand, NamesADictionaryItCannotRead) {
  TempDirectory directory;
  const std::string damaged = directory.File("damaged.sdes");
  std::ofstream(damaged) << std::string(4000, 'x');
  struct Case {
    std::string system;
    std::vector<std::string> technical;
    std::string message;
  };
  const Case cases[] = {
      {"/nonexistent/system.sdes", {},
       "cannot read the system dictionary /nonexistent/system.sdes: No such file or directory"},
      {kCoreDictionary, {"/nonexistent/mine.tdes"},
       "cannot read the technical dictionary /nonexistent/mine.tdes: No such file or directory"},
      {"/tmp", {}, "the system dictionary /tmp is a directory"},
      {damaged, {}, "The dictionary '" + damaged + "' is in an unrecognized format (wrong type?)."},
  };
  for (const Case& c : cases) {
    TranslateOptions options = CoreOptions();
    options.systemDictionary = c.system;
    // The second row keeps a working system dictionary, so the failure is that of the technical
    // one.
    options.technicalDictionaries = c.technical;
    const CommandRun run = Translate("The house is big.\n", options);
    EXPECT_EQ(run.status, kExitInputError);
    EXPECT_EQ(run.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(run.output, "");
  }
}

// A plain TEST, not the fixture, because opening input needs no lexicon and has to be checked in
// builds without one. On Linux a directory can be opened for reading and fails at the first read,
// so it needs a message of its own.
TEST(TranslateInput, ADirectoryIsNamedAsSuch) {
  try {
    OpenInput("/");
    // Reached when OpenInput does not throw. ADD_FAILURE records the failure and goes on, so the
    // missing file below is still checked.
    ADD_FAILURE() << "a directory opened as input";
  } catch (const StreamError& error) {
    EXPECT_STREQ(error.what(), "/ is a directory, not a file to translate");
  }
  try {
    OpenInput("/nonexistent/input.txt");
    ADD_FAILURE() << "a missing file opened as input";
  } catch (const StreamError& error) {
    EXPECT_STREQ(error.what(), "cannot read /nonexistent/input.txt: No such file or directory");
  }
}

}  // namespace
