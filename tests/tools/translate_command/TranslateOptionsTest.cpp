/*
 * Turns lists of arguments into options or an error text and compares the result with what a user
 * should get. Cases go through one helper that supplies a known default dictionary, so a test sees
 * both what the arguments changed and what they left alone. On success the tests read single
 * option fields; on failure they compare the whole message. The arguments are only parsed here, so
 * the file names in them matter for their endings alone. The help text is checked separately, by
 * searching it for each listed option.
 */
#include "tools/translate_command/TranslateOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds fresh defaults for every call, so no case inherits options from an earlier one. The list
// holds no program name: its first element is already an option or the input.
TranslateCommandLine Parse(std::vector<std::string> arguments) {
  TranslateOptions defaults;
  defaults.systemDictionary = "default.sdes";
  return ParseTranslateOptions(arguments, defaults);
}

TEST(TranslateOptions, ReadsEveryOption) {
  // Values come both as the next argument and after an equals sign. The repeated option appends in
  // command-line order, and "b.TDES" is accepted because the case of the ending does not matter.
  const TranslateCommandLine line =
      Parse({"--dictionary", "sys.sdes", "--technical", "a.tdes", "--technical=b.TDES",
             "--user-dictionary", "mine.qbues", "--grammar", "g.grammar", "--sgml", "-//X//DTD",
             "--strict", "--progress", "in.txt"});
  ASSERT_EQ(line.error, "");
  const TranslateOptions& o = line.options;
  EXPECT_EQ(o.systemDictionary, "sys.sdes");
  EXPECT_EQ(o.technicalDictionaries, (std::vector<std::string>{"a.tdes", "b.TDES"}));
  EXPECT_EQ(o.userDictionary, "mine.qbues");
  EXPECT_EQ(o.grammar, "g.grammar");
  EXPECT_EQ(o.document, DocumentKind::SGML);
  EXPECT_EQ(o.sgmlDocType, "-//X//DTD");
  EXPECT_TRUE(o.strict);
  EXPECT_TRUE(o.progress);
  EXPECT_EQ(o.input, "in.txt");
}

TEST(TranslateOptions, TraceTakesRulesAfterEqualsOnlyAndAFileImpliesIt) {
  struct Case {
    std::vector<std::string> arguments;
    TraceRequest trace;
    std::string file;
    std::string input;
  };
  // The level and the file do not depend on their order. A file alone raises None to Full, but it
  // never overrides Rules, whether "--trace=rules" comes before or after it.
  const Case cases[] = {
      {{}, TraceRequest::None, "", ""},
      {{"--trace"}, TraceRequest::Full, "", ""},
      {{"--trace=rules"}, TraceRequest::Rules, "", ""},
      // The next argument is never the trace's value.
      {{"--trace", "rules"}, TraceRequest::Full, "", "rules"},
      {{"--trace-file", "t.txt"}, TraceRequest::Full, "t.txt", ""},
      {{"--trace=rules", "--trace-file=t.txt"}, TraceRequest::Rules, "t.txt", ""},
      {{"--trace-file", "t.txt", "--trace=rules"}, TraceRequest::Rules, "t.txt", ""},
  };
  for (const Case& c : cases) {
    const TranslateCommandLine line = Parse(c.arguments);
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.options.trace, c.trace) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.options.traceFile, c.file);
    EXPECT_EQ(line.options.input, c.input);
  }
}

TEST(TranslateOptions, KeepsDefaultsAndTakesInputAfterTheOptionsEnd) {
  EXPECT_EQ(Parse({}).options.systemDictionary, "default.sdes");
  EXPECT_EQ(Parse({}).options.input, "");
  // A lone "-" is an input name and not an option. After "--", even text that looks like an option
  // is taken as the input.
  EXPECT_EQ(Parse({"-"}).options.input, "-");
  EXPECT_EQ(Parse({"--", "--html"}).options.input, "--html");
  EXPECT_EQ(Parse({"--html"}).options.document, DocumentKind::HTML);
  EXPECT_TRUE(Parse({"-h"}).options.help);
  EXPECT_TRUE(Parse({"--help"}).options.help);
}

TEST(TranslateOptions, WrongCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // Messages are compared word for word. An unknown option is named without its value, so
  // "--frobnicate=3" is reported as "--frobnicate". An empty value and an absent one are different
  // errors, as the two "--trace-file" rows show. A trace file conflicts with "--server" under the
  // name of "--trace", because it implies a trace.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"--frobnicate=3"}, "unknown option \"--frobnicate\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"--dictionary"}, "--dictionary needs a value (FILE.sdes)"},
      {{"--html=yes"}, "--html takes no value"},
      {{"--technical", "a.sdes"}, "--technical needs a .tdes file, not \"a.sdes\""},
      {{"--user-dictionary", "a.txt"}, "--user-dictionary needs a .qbues file, not \"a.txt\""},
      {{"--user-dictionary", "a.qbues", "--user-dictionary", "b.qbues"},
       "--user-dictionary is given twice"},
      {{"--html", "--sgml", "D"}, "--html and --sgml exclude each other"},
      {{"--sgml", "D", "--html"}, "--html and --sgml exclude each other"},
      {{"--sgml="}, "--sgml needs a document type"},
      {{"a.txt", "b.txt"}, "only one input file can be given (\"a.txt\" and \"b.txt\")"},
      {{"--trace=all"}, "--trace takes \"rules\" or no value, not \"all\""},
      {{"--trace-file="}, "--trace-file needs a file name"},
      {{"--trace-file"}, "--trace-file needs a value (FILE)"},
      {{"--server", "--trace=rules"}, "--trace and --server exclude each other"},
      {{"--trace-file", "t.txt", "--server"}, "--trace and --server exclude each other"},
  };
  for (const Case& c : cases) {
    // The first argument labels a failure, so every row needs at least one.
    EXPECT_EQ(Parse(c.arguments).error, c.error) << c.arguments.front();
  }
}

TEST(TranslateOptions, HelpNamesEveryOptionAndTheExitStatuses) {
  const std::string help = TranslateHelpText();
  for (const char* option : {"--dictionary FILE.sdes", "--technical FILE.tdes",
                             "--user-dictionary FILE.qbues", "--grammar FILE", "--html",
                             "--sgml DOCTYPE", "--strict", "--progress", "--trace[=rules]",
                             "--trace-file FILE", "--help"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_NE(help.find("Exit status: 0"), std::string::npos);
}

}  // namespace
