#include "translator/output/SentenceText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/ParseTreeNotation.h"
#include "translator/sentence/SentenceWord.h"

namespace {

struct TextCase {
  const char* tree;
  bool capitalise;
  const char* expected;
};

// Symbols: N for words, CMA for marks, OPENQ and CLOSEQ for quotes.
const TextCase kTextCases[] = {
    {R"~(S1(N"el" N"perro" CMA"," N"come" CMA"."))~", true, "El perro, come."},
    {R"~(S1(N"el" N"perro"))~", false, "el perro"},
    // Opening marks: no blank after them, and the capital goes to the word behind them.
    {R"~(CMA"(" N"hola" CMA")")~", true, "(Hola)"},
    {R"~(N"ver" CMA"[" N"nota" CMA"]" CMA";" N"fin" CMA":" N"x")~", true, "Ver [nota]; fin: x"},
    {"CMA\"\xBF\" N\"\xE9l\" N\"viene\" CMA\"?\"", true, "\xBF\xC9l viene?"},
    {"CMA\"\xA1\" N\"\xF1o\xF1o\" CMA\"!\"", true, "\xA1\xD1o\xF1o!"},
    {"CMA\"\xBF\" CMA\"(\" N\"\xE1rbol\"", true, "\xBF(\xC1rbol"},
    // A pattern that opens with a bracket is a word: the capital is not passed on.
    {R"~(N"[0-9]" N"es" N"igual")~", true, "[0-9] es igual"},
    {R"~(N"{{2,}}" N"repite")~", true, "{2,} repite"},
    // Quotes: the word after an opening quote follows it and, without the source words, is
    // capitalised.
    {R"~(OPENQ"\"" N"hola" CLOSEQ"\"" N"dijo")~", true, "\"Hola\" dijo"},
    {R"~(N"dijo" OPENQ"\"" N"hola" N"ya" CLOSEQ"\"" CMA".")~", true, "Dijo \"Hola ya\"."},
    {R"~(N"John" N"'s" N"s")~", false, "John's s"},
    // Currency signs before digits.
    {R"~(N"cuesta" CMA"$" N"5")~", false, "cuesta $5"},
    {"CMA\"\xA3\" N\"5\" CMA\"\xA4\" N\"6\" CMA\"\xA5\" N\"7\"", false, "\xA3" "5 \xA4" "6 \xA5" "7"},
    {R"~(CMA"$" N"cinco")~", false, "$ cinco"},
    // "-x" after a number.
    {R"~(N"3" N"-x")~", false, "3-x"},
    {"N\"3.\" N\"-\xE9sima\"", false, "3.-\xE9sima"},
    {R"~(N"3" N"-")~", false, "3 -"},
    {R"~(N"3" N"-5")~", false, "3 -5"},
    {R"~(N"a" N"-x")~", false, "a -x"},
    // Source text in braces loses them; braces that do not close the text stay.
    {R"~(N"{Smith}" N"dijo")~", true, "Smith dijo"},
    {R"~(N"{{n,m}}" N"dijo")~", false, "{n,m} dijo"},
    {R"~(N"{went home}su-")~", false, "{went home}su-"},
    // An abbreviation that ends the sentence lends it its period.
    {R"~(N"etc." CMA".")~", false, "etc."},
    {R"~(N"en" N"EE. UU." CMA".")~", false, "en EE. UU."},
    {R"~(S1(NP(N) VT01))~", true, ""},
    // A name whose capitals follow a small first letter keeps its case; a plain word does not.
    {R"~(CMA"(" N"iOS" N"y" N"macOS" CMA")")~", true, "(iOS y macOS)"},
    {R"~(N"ios" N"y" N"mac")~", true, "Ios y mac"},
};

TEST(SentenceTextTest, SpacingAndCapitalisation) {
  for (const TextCase& c : kTextCases) {
    OwnedParseTree tree = ParseTreeFromNotation(c.tree);
    EXPECT_EQ(GenerateSentenceText(tree.get(), c.capitalise), c.expected) << c.tree;
  }
}

// With the source words, a quoted word keeps the small letter the source gives it (a value, a
// keyword) and a quotation that opens with a capital keeps the capital; the sentence's own first
// word is capitalised either way.
TEST(SentenceTextTest, QuotedWordsKeepTheSourcesSmallLetters) {
  struct QuoteCase {
    std::vector<const char*> source;
    const char* tree;
    const char* expected;
  };
  const QuoteCase cases[] = {
      {{"values", "\"", "on", "\"", "and", "\"", "off", "\""},
       R"~(N[0]@0-6"valores" OPENQ[1]@7-8"\"" N[2]@8-10"en" CLOSEQ[3]@10-11"\"" N[4]@12-15"y" )~"
       R"~(OPENQ[5]@16-17"\"" N[6]@17-20"fuera" CLOSEQ[7]@20-21"\"")~",
       "Valores \"en\" y \"fuera\""},
      {{"said", "\"", "Hello", "\""},
       R"~(N[0]@0-4"dijo" OPENQ[1]@5-6"\"" N[2]@6-11"hola" CLOSEQ[3]@11-12"\"")~",
       "Dijo \"Hola\""},
      {{"\"", "on", "\"", "is"},
       R"~(OPENQ[0]@0-1"\"" N[1]@1-3"en" CLOSEQ[2]@3-4"\"" N[3]@5-7"es")~", "\"En\" es"},
  };
  for (const QuoteCase& c : cases) {
    std::vector<SentenceWord> words;
    for (const char* text : c.source) {
      SentenceWord word;
      word.text = text;
      words.push_back(std::move(word));
    }
    OwnedParseTree tree = ParseTreeFromNotation(c.tree);
    EXPECT_EQ(GenerateSentenceText(tree.get(), true, words), c.expected) << c.tree;
  }
}

// A clock time keeps its colons without blanks where the source has none; a colon that the source
// follows with a blank keeps it.
TEST(SentenceTextTest, ClockTimesKeepTheirColonsTight) {
  struct TimeCase {
    bool blankAfterColon;
    const char* expected;
  };
  const TimeCase cases[] = {{false, "A las 10:30"}, {true, "A las 10: 30"}};
  for (const TimeCase& c : cases) {
    std::vector<SentenceWord> words;
    for (const char* text : {"at", "10", ":", "30"}) {
      SentenceWord word;
      word.text = text;
      words.push_back(std::move(word));
    }
    words[2].followedByBlank = c.blankAfterColon;
    OwnedParseTree tree = ParseTreeFromNotation(
        R"~(N[0]@0-2"a las" N[1]@3-5"10" CMA[2]@5-6":" N[3]@6-8"30")~");
    EXPECT_EQ(GenerateSentenceText(tree.get(), true, words), c.expected);
  }
}

// The Spanish of a word in capitals keeps them, accented letters included; a plural mark the
// grammar writes after it does not, nor a word a rule adds among small letters. A sentence in
// capitals from end to end comes out in capitals, the added words too.
TEST(SentenceTextTest, WordsInCapitalsKeepThem) {
  struct CapitalsCase {
    std::vector<const char*> source;
    const char* tree;
    const char* expected;
  };
  const CapitalsCase cases[] = {
      {{"you", "should", "NOT", "open", "it"},
       "N[2]@0-1\"no\" N[1]@0-1\"deber\xED" "as\" N[3]@0-1\"abrir\" N\"lo\"",
       "NO deber\xED" "as abrir lo"},
      {{"for", "each", "YEAR", "(", "s", ")"},
       "N[0]@0-1\"por\" N[1]@0-1\"cada\" N[2]@0-1\"a\xF1o(s)\"", "Por cada A\xD1O(s)"},
      {{"A", "FILE", "is", "here"},
       "N[0]@0-1\"un\" N[1]@0-1\"archivo\" N[2]@0-1\"est\xE1\" N[3]@0-1\"aqu\xED\"",
       "Un ARCHIVO est\xE1 aqu\xED"},
      {{"FOR", "A", "PURPOSE", "of", "it"},
       "N[0]@0-1\"para\" N[1]@0-1\"un\" N[2]@0-1\"prop\xF3sito\" N[3]@0-1\"de\" N\"ello\"",
       "PARA UN PROP\xD3SITO de ello"},
      {{"THERE", "IS", "NO", "WARRANTY", "."},
       "N\"no\" N[1]@0-1\"hay\" N[3]@0-1\"garant\xED" "a\" CMA[4]@0-1\".\"",
       "NO HAY GARANT\xCD" "A."},
      {{"GNU", "."}, "N[0]@0-1\"GNU\" N\"dice\" CMA[1]@0-1\".\"", "GNU dice."},
  };
  for (const CapitalsCase& c : cases) {
    std::vector<SentenceWord> words;
    for (const char* text : c.source) {
      SentenceWord word;
      word.text = text;
      const bool capitals = word.text.size() >= 2 && std::ranges::all_of(word.text, [](char l) {
                              return l >= 'A' && l <= 'Z';
                            });
      if (capitals) word.wordFlags = kAllCapitalsFlag;
      words.push_back(std::move(word));
    }
    OwnedParseTree tree = ParseTreeFromNotation(c.tree);
    EXPECT_EQ(GenerateSentenceText(tree.get(), true, words), c.expected) << c.tree;
  }
}

// Code that the source writes without blanks passes unchanged: words kept as written stay
// glued to the kept words they followed in the source. A translated word, a blank in the source,
// a reordering and a percent sign after its number keep the blank.
TEST(SentenceTextTest, GluedCodeKeepsItsWordsTogether) {
  struct GlueCase {
    std::vector<const char*> source;  // a word ending in a blank is followed by one
    const char* tree;
    const char* expected;
  };
  const GlueCase cases[] = {
      {{"with ", "mount(8)", "ing"}, R"~(N[0]@0-1"con" N[1]@0-1"mount(8)" N[2]@0-1"ing")~",
       "Con mount(8)ing"},
      {{"a ", "DES", "#", "3 ", "key"},
       R"~(N[0]@0-1"una" N[4]@0-1"clave" N[1]@0-1"DES" N[2]@0-1"#" N[3]@0-1"3")~",
       "Una clave DES#3"},
      {{"over ", "4", "TB"}, R"~(N[0]@0-1"sobre" N[1]@0-1"4" N[2]@0-1"TB")~", "Sobre 4TB"},
      // A braced copy of several source words, blanks and all, glues to the next word.
      {{"x ", "= ", "A", "-", "B", "+", "2"},
       R"~(N[0-4]"{x = A-B}" CMA[5]@0-1"+" N[6]@0-1"2")~", "X = A-B+2"},
      {{"in ", "src", "/", "lib"},
       R"~(N[0]@0-1"en" N[1]@0-1"src" N[2-3]"{/lib}")~", "En src/lib"},
      // Not glued.
      {{"the ", "read", "/", "write ", "bits"},
       R"~(N[0]@0-1"los" N[4]@0-1"bits" N[1]@0-1"lectura" CMA[2]@0-1"/" N[3]@0-1"escritura")~",
       "Los bits lectura / escritura"},
      {{"use ", "C", "++ ", "now"},
       R"~(N[0]@0-1"usa" N[2]@0-1"++" N[1]@0-1"C" N[3]@0-1"ya")~", "Usa ++ C ya"},
      {{"by ", "50", "%"}, R"~(N[0]@0-1"en" N[1]@0-1"50" CMA[2]@0-1"%")~", "En 50 %"},
      {{"a ", "b ", "c"}, R"~(N[0]@0-1"a" N[1]@0-1"b" N[2]@0-1"c")~", "A b c"},
  };
  for (const GlueCase& c : cases) {
    std::vector<SentenceWord> words;
    for (std::string_view text : c.source) {
      SentenceWord word;
      word.followedByBlank = text.ends_with(' ');
      if (word.followedByBlank) text.remove_suffix(1);
      word.text = std::string(text);
      words.push_back(std::move(word));
    }
    OwnedParseTree tree = ParseTreeFromNotation(c.tree);
    EXPECT_EQ(GenerateSentenceText(tree.get(), true, words), c.expected) << c.tree;
  }
}

std::pair<int, int> Span(const ParseNode& node) { return {node.targetStart, node.targetEnd}; }
std::pair<int, int> Span(int start, int end) { return {start, end}; }

TEST(SentenceTextTest, NodesRecordWhereTheirTextLies) {
  OwnedParseTree tree = ParseTreeFromNotation(R"~(S1(NP(ART"el" N"perro") VT01"come" CMA"."))~");
  ASSERT_EQ(GenerateSentenceText(tree.get(), true), "El perro come.");
  const ParseNode* np = tree->firstChild;
  const ParseNode* article = np->firstChild;
  const ParseNode* noun = article->next;
  const ParseNode* verb = np->next;
  const ParseNode* period = verb->next;
  EXPECT_EQ(Span(*article), Span(0, 2));
  EXPECT_EQ(Span(*noun), Span(3, 8));
  EXPECT_EQ(Span(*np), Span(0, 8));
  // The blank before a piece is not part of it.
  EXPECT_EQ(Span(*verb), Span(9, 13));
  EXPECT_EQ(Span(*period), Span(13, 14));
  EXPECT_EQ(Span(*tree), Span(0, 14));
}

TEST(SentenceTextTest, ATreeWithoutTextPlacesEveryNodeAtZero) {
  OwnedParseTree tree = ParseTreeFromNotation("S1(NP(N ADJ) VT01)");
  EXPECT_EQ(GenerateSentenceText(tree.get(), true), "");
  for (const ParseNode* node : {tree.get(), tree->firstChild, tree->firstChild->firstChild,
                                tree->firstChild->firstChild->next, tree->firstChild->next}) {
    EXPECT_EQ(node->targetStart, 0);
    EXPECT_EQ(node->targetEnd, 0);
  }
  EXPECT_EQ(GenerateSentenceText(nullptr, true), "");
}

}  // namespace
