// The names a grammar declares for tree-rule kinds, navigation modes and feature fields, word
// sets, and the converter from numeric forms: named forms compile to exactly the numeric image.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "grammar/GrammarImage.h"
#include "grammar/source/GrammarNames.h"
#include "grammar/source/GrammarSourceCompiler.h"
#include "grammar/source/GrammarSourceConverter.h"
#include "grammar/source/GrammarSourceError.h"

namespace {

using testing::HasSubstr;

// In a layout the class letter stands at position 0 and a field at the position its line gives, so
// the noun layout with class N and number=P is "N?P*". The text after "sees-skipped 23" is a
// default, which lets "if sees-skipped" stand for "if 23 see".
constexpr const char* kNames = R"(# Names of a small grammar.
condition category 1
condition code 2
condition features 11
condition english 14
condition spanish 13
condition capture 20
condition sees-skipped 23 text see
action category 1
action features 11
action spanish 13
action place 21
action rewrite 27
navigation up 0
navigation sibling 1
feature-layout verb V
  field tense 1
  field person 2
  field number 3
  field gender 6
feature-layout noun N
  field gender 1
  field number 2
set openers = open close "shut down"
set spanish-verbs = abrir
  cerrar   # a set goes on over indented lines
  apagar
)";

// Every numeric form the converter names, and patterns it must leave as they are.
constexpr const char* kNumeric = R"(include "names.grammar"
rule NP -> N
tree main line 12
  term
  if 1 "V*"
  if 11 "VP3S*"            # a comment stays
  do 11 "??3P??M*"
  if 23 see
  term gap
  if 1 N
  if 11 "?F*"
  do 13 "la" before nav 0 1
tree first
  term
  if 14 "ask*"
  if 11 "V?*"
  if 11 "NMS0_0_0"
  if 11 "*S"
  if 11 "W*"
  if 2 "M*" param 2
  if 20 1
  do 1 GONE nav 1 -2
  do 11 "?????????Q*"
  term
  if 1 NP
  do 21 1 after
  do 27 "*ron" second "\\1ra"
)";

constexpr const char* kNamed = R"(include "names.grammar"
rule NP -> N
tree main line 12
  term
  if category "V*"
  if features class=V tense=P person=3 number=S            # a comment stays
  do features verb person=3 number=P gender=M
  if sees-skipped
  term gap
  if category N
  if features noun gender=F
  do spanish "la" before nav up 1
tree first
  term
  if english "ask*"
  if features "V?*"
  if features "NMS0_0_0"
  if features "*S"
  if features class=W
  if code "M*" param 2
  if capture 1
  do category GONE nav sibling -2
  do features "?????????Q*"
  term
  if category NP
  do place 1 after
  do rewrite "*ron" second "\\1ra"
)";

GrammarSourceLoader FilesOf(std::map<std::string, std::string> files) {
  return [files](const std::string& name) -> std::optional<std::string> {
    const auto found = files.find(name);
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
}

// Knows "names.grammar" alone. The sources below are compiled as "t.grammar", without a directory,
// so their include resolves to exactly this key.
const GrammarSourceLoader kLoader = FilesOf({{"names.grammar", kNames}});

std::vector<uint8_t> ImageOf(std::string_view source) {
  return CompileGrammarSourceToImage("t.grammar", source, kLoader);
}

// Returns the exact fault text, or "compiled" when there is none, so a source accepted by mistake
// shows up as a mismatch.
std::string FaultOf(std::string_view source) {
  try {
    CompileGrammarSource("t.grammar", source, kLoader);
  } catch (const GrammarSourceError& e) {
    return e.what();
  }
  return "compiled";
}

TEST(GrammarNamedFormsTest, NamedFormsCompileToTheNumericImage) {
  EXPECT_EQ(ImageOf(kNamed), ImageOf(kNumeric));
  // The names themselves leave no trace in the image.
  const std::string withoutNames = std::string(kNumeric).substr(std::string(kNumeric).find('\n'));
  // The cut starts at the first line end, so it drops the include but keeps an empty line. The
  // rest uses numbers alone and compiles without any declaration.
  EXPECT_EQ(ImageOf(withoutNames), ImageOf(kNumeric));
}

TEST(GrammarNamedFormsTest, TheConverterNamesNumericFormsAndKeepsTheImage) {
  const GrammarNames names = ReadGrammarNames("names.grammar", kNames);
  const std::string converted = ConvertGrammarSource(kNumeric, names);
  EXPECT_EQ(converted, kNamed);
  EXPECT_EQ(ImageOf(converted), ImageOf(kNumeric));
  // Converting a converted source again must change nothing, so the converter can be run
  // repeatedly over the same file.
  EXPECT_EQ(ConvertGrammarSource(converted, names), converted);

  // Line ends and a last line without one stay as they were; rule and other lines are not
  // touched even when they look like items.
  EXPECT_EQ(ConvertGrammarSource("tree main\r\n  term\r\n  if 14 x\r\n  do 13 y", names),
            "tree main\r\n  term\r\n  if english x\r\n  do spanish y");
  // "if 14 x" is an item of a tree rule; under "rule" or "synthesis" the same words are left
  // alone, because the converter looks at the statement that is open.
  EXPECT_EQ(ConvertGrammarSource("rule NP -> N\n  if 14 x\nsynthesis 3\n  if 14 x\n", names),
            "rule NP -> N\n  if 14 x\nsynthesis 3\n  if 14 x\n");
}

// A pattern that leaves the class open is named in the layout its term points to: an earlier
// class letter, else an earlier symbol's initial, else the first layout that names the positions.
TEST(GrammarNamedFormsTest, TheConverterNamesAnOpenClassInTheLayoutOfItsTerm) {
  const GrammarNames names = ReadGrammarNames("names.grammar", kNames);
  struct Case {
    const char* items;
    const char* expected;
  };
  for (const Case& c : {
           Case{"  if 11 \"N*\"\n  do 11 \"??P*\"\n", "do features noun number=P"},
           Case{"  if 1 NP\n  do 11 \"??P*\"\n", "do features noun number=P"},
           Case{"  if 1 BE\n  do 11 \"??P*\"\n", "do features verb person=P"},
           Case{"  if 1 NP\n  do 11 \"???P*\"\n", "do features verb number=P"},
           Case{"  if 1 NP\n  term\n  do 11 \"??P*\"\n", "do features verb person=P"},
       }) {
    SCOPED_TRACE(c.items);
    // This source has no include, so it can be compiled as it stands for the comparison below; the
    // names reach the converter as an argument.
    const std::string source = std::string("rule NP -> N\ntree main\n  term\n") + c.items;
    const std::string converted = ConvertGrammarSource(source, names);
    EXPECT_THAT(converted, HasSubstr(c.expected));
    EXPECT_EQ(CompileGrammarSourceToImage("t.grammar", "include \"names.grammar\"\n" + converted,
                                          kLoader),
              CompileGrammarSourceToImage("t.grammar", source));
  }
}

TEST(GrammarNamedFormsTest, AWordSetStandsForOneRulePerWord) {
  // In a condition "in NAME" tests a word set; in "do spanish in" the word is ordinary text, which
  // the copies below write as "do 13 in".
  constexpr const char* kSets = R"(include "names.grammar"
rule NP -> N
tree main line 7
  term
  if english in openers
  term
  if category V
  if spanish in spanish-verbs
  do spanish in
  term
  if english in openers
)";
  // The first set's words change slowest; a set tested twice takes the same word in both places.
  std::string copies = "include \"names.grammar\"\nrule NP -> N\n";
  for (const char* opener : {"open", "close", "\"shut down\""}) {
    for (const char* verb : {"abrir", "cerrar", "apagar"}) {
      copies += std::string("tree main line 7\n  term\n  if 14 ") + opener +
                "\n  term\n  if 1 V\n  if 13 " + verb + "\n  do 13 in\n  term\n  if 14 " + opener +
                "\n";
    }
  }
  EXPECT_EQ(ImageOf(kSets), ImageOf(copies));
  const auto grammar = CompileGrammarSource("t.grammar", kSets, kLoader);
  EXPECT_EQ(grammar->Contents().transfer.mainRules.rules.size(), 9u);

  // Sets multiply: two of 256 words would make 65536 rules of one, past the limit.
  std::string big = "set a =";
  for (int i = 0; i < 256; ++i) big += " a" + std::to_string(i);
  big += "\nset b =";
  for (int i = 0; i < 256; ++i) big += " b" + std::to_string(i);
  big += "\nrule NP -> N\ntree main\n  term\n  if 14 in a\n  if 13 in b\n";
  EXPECT_EQ(FaultOf(big),
            "t.grammar:4: word sets make more than 65535 tree rules in all at this rule");
}

TEST(GrammarNamedFormsTest, NamesAreReadThroughIncludesAndPastOtherStatements) {
  const auto loader = FilesOf({{"g/names.grammar", kNames}});
  // The top text would not compile: NOPE is no symbol and x no weight. Reading the names must pass
  // over such statements, and the include is found beside "g/top.grammar".
  const GrammarNames names = ReadGrammarNames(
      "g/top.grammar", "rule NP -> NOPE\n  weight x\ninclude \"names.grammar\"\nset more = a b\n",
      loader);
  // The first argument tells actions (true) from conditions (false), which are declared
  // separately. The assertion guards the pointers followed below.
  ASSERT_NE(names.FindKind(false, "sees-skipped"), nullptr);
  EXPECT_EQ(names.FindKind(false, "sees-skipped")->kind, 23);
  EXPECT_EQ(*names.FindKind(false, "sees-skipped")->defaultText, "see");
  EXPECT_EQ(names.NameOfKind(true, 21)->name, "place");
  EXPECT_EQ(names.FindNavigation("sibling"), 1);
  EXPECT_EQ(names.FindLayout("noun")->fields.size(), 2u);
  EXPECT_EQ(*names.FindSet("more"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(*names.FindSet("openers"), (std::vector<std::string>{"open", "close", "shut down"}));
}

TEST(GrammarNamedFormsTest, FaultsNameWhatIsWrongAndWhatWouldBeRight) {
  constexpr const char* kTree = "include \"names.grammar\"\nrule NP -> N\ntree main\n  term\n";
  struct Case {
    std::string source;
    std::string fault;
  };
  for (const Case& c : std::initializer_list<Case>{
           {std::string(kTree) + "  if englsh ask\n",
            "t.grammar:5: unknown condition \"englsh\" (no \"condition englsh KIND\" declares "
            "it); did you mean \"english\"?"},
           {std::string(kTree) + "  do english ask\n",
            "t.grammar:5: unknown action \"english\" (no \"action english KIND\" declares it)"},
           {std::string(kTree) + "  if english in opener\n",
            "t.grammar:5: unknown word set \"opener\"; did you mean \"openers\"?"},
           {std::string(kTree) + "  if features verb persn=3\n",
            "t.grammar:5: feature layout \"verb\" has no field \"persn\"; did you mean "
            "\"person\"? (its fields are class tense person number gender)"},
           {std::string(kTree) + "  if features verb mood=3\n",
            "t.grammar:5: feature layout \"verb\" has no field \"mood\"; its fields are class "
            "tense person number gender"},
           {std::string(kTree) + "  if features person=3\n",
            "t.grammar:5: the fields need a feature layout; name one first (verb, noun)"},
           {std::string(kTree) + "  if features class=W person=3\n",
            "t.grammar:5: no feature layout has class letter \"W\"; name one first (verb, noun)"},
           {std::string(kTree) + "  if features verb person=3 person=1\n",
            "t.grammar:5: field \"person\" is given twice"},
           {std::string(kTree) + "  if features verb person=?\n",
            "t.grammar:5: the value of \"person=?\" is not one printable character other than "
            "\"?\", \"*\", \";\" or a quote"},
           {std::string(kTree) + "  do rewrite x second y nav sideways 1\n",
            "t.grammar:5: unknown navigation \"sideways\""},
           {std::string(kTree) + "  if spanish\n", "t.grammar:5: expected \"if KIND TEXT ...\""},
           {"condition english 14\ncondition english 13\n",
            "t.grammar:2: condition \"english\" is declared twice"},
           {"condition 2nd 14\n",
            "t.grammar:1: condition name \"2nd\" must start with a letter and hold only letters, "
            "digits, \"-\" and \"_\""},
           {"action after 13\n",
            "t.grammar:1: action name \"after\" is a word that tree rules "
            "already use"},
           {"condition english 19\n",
            "t.grammar:1: condition kind \"19\" is not one the tree rules know"},
           {"feature-layout verb V\n  field tense 0\n",
            "t.grammar:2: field \"tense\": positions run from 1 to 63 (0 is the class letter)"},
           {"feature-layout verb V\n  field tense 1\n  field mood 1\n",
            "t.grammar:3: position 1 of layout \"verb\" is already field \"tense\""},
           {"feature-layout verb V\nfeature-layout also V\n",
            "t.grammar:2: class letter \"V\" already belongs to feature layout \"verb\""},
           {"set empty =\nrule NP -> N\n", "t.grammar:1: word set \"empty\" lists no words"},
           {"set twice = a b\n  a\n", "t.grammar:2: word set \"twice\" lists \"a\" twice"},
           {"set odd a b\n", "t.grammar:1: expected \"set NAME = WORD...\""},
       }) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(FaultOf(c.source), c.fault);
  }
}

// The converter over the English grammar changes nothing its image holds: rules added in numeric
// form later are checked here until they are converted.
TEST(GrammarNamedFormsTest, ConvertingTheEnglishGrammarKeepsItsImage) {
  const std::string top = ENGINE_SOURCE_DIR "/resources/grammar/english/english.grammar";
  const GrammarSourceLoader files = GrammarSourceFiles();
  const std::optional<std::string> text = files(top);
  ASSERT_TRUE(text);
  const GrammarNames names = ReadGrammarNames(top, *text, files);
  // Converts each included file as it is read and passes a missing one on as nullopt. It holds
  // files and names by reference, so it must not outlive this test.
  const GrammarSourceLoader converted = [&](const std::string& name) {
    std::optional<std::string> source = files(name);
    if (source) source = ConvertGrammarSource(*source, names);
    return source;
  };
  // Both sides use the same top name, so includes resolve to the same files; the top text is
  // converted here, the included ones inside the loader.
  EXPECT_EQ(CompileGrammarSourceToImage(top, ConvertGrammarSource(*text, names), converted),
            CompileGrammarSourceToImage(top, *text, files));
}

}  // namespace
