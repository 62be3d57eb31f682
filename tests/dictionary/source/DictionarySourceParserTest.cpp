// The dictionary source text: what it says, and how it reports its mistakes.
#include "dictionary/DescriptionReadBack.h"
#include "dictionary/SampleDictionary.h"

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/source/DictionarySourceError.h"
#include "dictionary/source/DictionarySourceParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The sample dictionary of SampleDictionary.cpp, written as a source.
const char kSampleSource[] = R"src(# Every part of the format once.
dictionary-number 100
category-mask 1 32 37 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80
kept-word 0xDEADBEEF

entry bill
  pos 214 pvalues=-32768,32767 codes="SSSC1101110M0__",000000000000000
    feature 1 7
    feature 80 65535
    paraphrase key=-123456 pvalue=1200 pos=3
      frame subject flags=1 codes=426,321,346
      frame object1 flags=2 codes=151,198,-49,437,1,2,3,4 words=twelve_bytes,second
      frame object2 flags=4 words="!x"
      dialect common code=NFS0 pattern="(PREP :=de)"
        form 0 cuenta
        form 1 cuentas
        fallback 2 cuenta
      dialect spain code=NFS0
        form 0 factura
      dialect argentina code=NFS0
        form 0 boleta
        form 1 boletas
        form 2 boletita
        form 3 boletitas
    paraphrase blocked key=7
      mask 1 80
      dialect latin code=NMS0
        form 0 billete
  pos 1500 primed lexical hidden blocked no-begin no-end no-begin-end priority=7 codes=V_000000000000,123456789012345678901234,x
    paraphrase key=2147483647 pos=511
      frame subject
      mask 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80
      dialect 0 code=V_000000000000
        form 0 facturar

entry Bill
  pos 300 codes="SSSC1101110M0__","000000000000000",""
entry billboard
  pos 214 codes="SSSC1101110M0__","000000000000000"

entry go
  pos 1600 id=go codes=SSSC1101110M0__,000000000000000
    feature 12 3
    paraphrase key=99
      dialect common code=V_000000000000
        form 0 ir
entry went
  pos 1601 cf=go blocked codes=SSSC1101110M0__,000000000000000
entry gone
  pos 1602 cf=go codes=SSSC1101110M0__,000000000000000

entry walk
  pos 1600 id=walk codes=SSSC1101110M0__,000000000000000
    paraphrase
  pos 1601 cf=walk codes=SSSC1101110M0__,000000000000000
entry zebra

idiom period Mr. 1
idiom 0 "etc." 0xFFFFFFFF
idiom dash -- 5
idiom right-bracket "]" 0
grammatical-form of
grammatical-form The
grammatical-form and
grammatical-form a
grammatical-form "\xE9l"
)src";

// The parser's result must equal the hand-built description as a whole, so a change to the source
// text or to SampleDictionary has to be made in both. The source is a raw string literal, which
// means that a sequence such as \xE9 in it reaches the parser as a backslash and letters, and the
// parser does the decoding.
TEST(DictionarySourceParser, SampleSourceIsTheSampleDictionary) {
  EXPECT_EQ(ParseDictionarySource(kSampleSource, "sample.src"), SampleDictionary());
}

// Takes the parsed description through the writer and back, so a value that the parser accepts but
// the binary form cannot carry shows up as a difference here.
TEST(DictionarySourceParser, CompilesAndReadsBack) {
  const CompiledDictionaryDescription parsed = ParseDictionarySource(kSampleSource, "sample.src");
  const std::vector<uint8_t> bytes = WriteCompiledDictionary(parsed);
  // Only the expected side is sorted. The source lists its grammatical forms as of, The, and, a,
  // \xE9l, while the description read back holds them in sorted order, so a comparison with the
  // plain parse result would fail on order alone.
  EXPECT_EQ(ReadBackDescription(CompiledDictionaryImage(bytes)), WithSortedGrammaticalFormWords(parsed));
}

// The source comes in as UTF-8 and the description holds code page 1252. The input also carries a
// byte-order mark and CRLF line ends, neither of which may leak into a statement word or a text.
// The mark stands in a literal of its own because a C++ hex escape takes in every hex digit after
// it, and the e of "entry" is one.
TEST(DictionarySourceParser, TextsAreCodePage1252) {
  const auto d = ParseDictionarySource(
      "\xEF\xBB\xBF"  // a byte-order mark
      "entry \"ni\xC3\xB1o \\\"peque\\xF1o\\\" \\\\\"\r\n"
      "  pos 1\r\n"
      "    paraphrase\r\n"
      "      dialect spain code=\"\xE2\x82\xAC\"\r\n"
      "        form 0 a\xC3\xB1os\r\n",
      "t.src");
  // Leaves the test on a wrong count, so that the indexing below cannot run past the end of the
  // list.
  ASSERT_EQ(d.entries.size(), 1u);
  // The headword spells the same letter in two ways: as the UTF-8 bytes C3 B1 and as the source
  // escape \xF1. Both must end as the single byte F1. The escaped quotes and the doubled backslash
  // each lose one backslash on the way.
  EXPECT_EQ(d.entries[0].headword, "ni\xF1o \"peque\xF1o\" \\");
  const RenderingDescription& r = d.entries[0].finePOSes[0].paraphrases[0].renderings[0];
  EXPECT_EQ(r.translationCode, "\x80");  // the euro sign is 0x80 in code page 1252
  // An unquoted value is converted just as a quoted one is: C3 B1 becomes F1 here too.
  EXPECT_EQ(r.forms[0].text, "a\xF1os");
  // The name spain is stored as its number, counted from common as 0 and latin as 1.
  EXPECT_EQ(r.dialect, 2u);
}

// A cf= may name an id that a later line defines, so labels can be resolved only after the lines
// that follow have been read. The comment at the end of the pos line must not become part of the
// label.
TEST(DictionarySourceParser, CFLabelsMayComeLater) {
  const auto d = ParseDictionarySource(
      "entry went\n"
      "  pos 1601 cf=go # the base is defined below\n"
      "entry go\n"
      "  pos 1600 id=go\n",
      "t.src");
  // The label is replaced by a place made of two zero-based indexes: entry 1, which is "go", and
  // its fine part of speech 0.
  EXPECT_EQ(d.entries[0].finePOSes[0].cfBase, (FinePOSPlace{1, 0}));
  // Defining an id does not make a record a member of anything, so the base's own cfBase stays
  // unset.
  EXPECT_FALSE(d.entries[1].finePOSes[0].cfBase);
}

// Each case is a source of its own with a single mistake, and it must be refused with the file
// name, the line counted from 1 and the problem, in that order.
TEST(DictionarySourceParser, MistakesNameFileLineAndProblem) {
  // The message is only the start of the expected text, so a case may leave off the end of a long
  // one.
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"entry a\nfrobnicate 3\n", "m.src:2: unknown statement \"frobnicate\""},
      {"pos 1\n", "m.src:1: \"pos\" needs an \"entry\" before it"},
      {"entry a\n  pos 32768\n", "m.src:2: the grammar symbol 32768 is outside 0 to 32767"},
      {"entry a\n  pos noun\n", "m.src:2: unknown grammar symbol \"noun\" (a symbol name or a code 0-32767)"},
      {"entry a\n  pos -1\n", "m.src:2: the grammar symbol -1 is outside 0 to 32767"},
      {"entry a\n  pos 1\n    paraphrase pos=X\n",
       "m.src:3: unknown Spanish part-of-speech letter \"X\" (A N P Q V R Y C E D I J U W ? n B, or 0-511)"},
      {"entry a\n  pos 1\n    paraphrase\n      frame \"SUBJ humane\"\n",
       "m.src:4: unknown semantic class \"humane\" in the frame text"},
      {"entry a\n  pos 1\n    paraphrase\n      frame \"OBJ1 -<<BAD>>\"\n",
       "m.src:4: unknown semantic class \"-<<BAD>>\" in the frame text"},
      {"entry a\n  pos 1\n    paraphrase\n      frame \"SUBJ 0 1 2 3 4 5 6 7 8\"\n",
       "m.src:4: a slot holds at most 8 class codes: \"8\""},
      {"entry a\n  pos 1\n    paraphrase\n      frame \"OBJ1 \\\"a\\\" \\\"b\\\" \\\"c\\\"\"\n",
       "m.src:4: a slot holds at most two words: \"\"c\"\""},
      {"entry a\n  pos 1\n    paraphrase\n      frame \"OBJ1 \\\"eleven_byte\\\"\"\n",
       "m.src:4: the frame word \"\"eleven_byte\"\" is longer than 10 bytes"},
      {"entry a\n  pos 1\n    paraphrase\n      frame \"OBJ1 \\\"open\"\n",
       "m.src:4: the frame word \"\"open\" has no closing quote"},
      {"entry a\n  pos 1\n    paraphrase\n      frame \"N\"\n      frame subject\n",
       "m.src:5: the argument frame is already given in full by a frame text"},
      {"entry a\n  pos 1\n    paraphrase\n      frame object1\n      frame \"N\"\n",
       "m.src:5: the paraphrase already has an argument frame"},
      {"entry a\n  pos 1\n    paraphrase\n      frame \"N\" flags=1\n", "m.src:4: a frame text takes no options"},
      {"entry a\n  pos 1 shiny\n", "m.src:2: unknown fine-POS flag \"shiny\""},
      {"entry a\n  pos 1 colour=3\n", "m.src:2: \"pos\" has no option \"colour\""},
      {"entry a\n  pos 1 priority=1 priority=2\n", "m.src:2: the option \"priority\" is given twice"},
      {"entry a\n  pos 1 pvalues=1\n", "m.src:2: \"pvalues\" takes two values"},
      {"entry a\n  pos 1 codes=1234567890123456789012345\n",
       "m.src:2: the code string \"1234567890123456789012345\" is 25 bytes, longer than 24"},
      {"entry \"\"\n", "m.src:1: the headword is empty"},
      {"entry \"abc\n", "m.src:1: a quoted text has no closing quote"},
      {"entry \"a\\qb\"\n", "m.src:1: unknown escape \\q"},
      {"entry \"a\\x00\"\n", "m.src:1: a text cannot hold the byte 0"},
      {"entry \"a\\x4\"\n", "m.src:1: \\x needs two hexadecimal digits"},
      {"entry \xE4\xB8\xAD\n", "m.src:1: \"\xE4\xB8\xAD\" holds a character that code page 1252 cannot hold"},
      {"entry \xC3\n", "m.src:1: the text is not valid UTF-8"},
      {"entry a,b\n", "m.src:1: unexpected \",\""},
      {"entry \"a\"b\n", "m.src:1: unexpected \"b\" after a value"},
      {"entry a\n  pos 1\n    feature 81 1\n", "m.src:3: the feature number 81 is outside 1 to 80"},
      {"entry a\n  pos 1\n    form 0 x\n", "m.src:3: \"form\" needs a \"dialect\" before it"},
      {"entry a\n  pos 1\n    paraphrase\n      dialect mars\n",
       "m.src:4: unknown dialect \"mars\" (common, latin, spain, mexico, peru, argentina, or 0-7)"},
      {"entry a\n  pos 1\n    paraphrase\n      dialect 8\n", "m.src:4: dialect 8 is outside 0 to 7"},
      {"entry a\n  pos 1\n    paraphrase\n      dialect spain code=X\nentry b\n",
       "m.src:4: the dialect rendering has no form; give it at least one \"form\" line"},
      {"entry a\n  pos 1\n    paraphrase\n      dialect 0\n        form 0 a\n        form 1 b\n        form 2 c\n"
       "        form 3 d\n        form 0 e\n",
       "m.src:9: a rendering holds at most 4 forms"},
      {"entry a\n  pos 1\n    paraphrase\n      dialect 0\n        form 0 a\n        form 1 b\n        fallback 2 c\n"
       "        form 2 c\n        form 3 d\n",
       "m.src:9: a rendering with four forms has no free slot for a \"fallback\""},
      {"entry a\n  pos 1\n    paraphrase\n      frame subject\n      frame subject\n",
       "m.src:5: the slot \"subject\" is given twice"},
      {"entry a\n  pos 1\n    paraphrase\n      frame object3\n", "m.src:4: unknown argument slot \"object3\""},
      {"entry a\n  pos 1\n    paraphrase\n      frame object1 codes=5,0\n",
       "m.src:4: the class code 0 would end the slot's code list"},
      {"entry a\n  pos 1\n    paraphrase\n      frame object1 words=thirteen_byte\n",
       "m.src:4: the word \"thirteen_byte\" is 13 bytes, longer than 12"},
      {"entry a\n  pos 1\n    paraphrase\n      frame object1 words=\"\",x\n", "m.src:4: a second word needs a first word"},
      {"entry a\n  pos 1\n    paraphrase\n      mask\n      mask 3\n", "m.src:5: the paraphrase already has a \"mask\""},
      {"entry a\n  pos 1\n    paraphrase pos=512\n", "m.src:3: the translation part of speech 512 is outside 0 to 511"},
      {"entry a\n  pos 1\n    paraphrase key=2147483648\n",
       "m.src:3: the translation key 2147483648 is outside -2147483648 to 2147483647"},
      {"entry a\n  pos 1 cf=nowhere\n", "m.src:2: no \"pos\" has the id \"nowhere\""},
      {"entry a\n  pos 1 id=x cf=x\n", "m.src:2: a fine POS cannot be its own CF base"},
      {"entry a\n  pos 1 id=x\n  pos 2 id=y cf=x\n  pos 3 cf=y\n",
       "m.src:4: the CF base \"y\" (line 3) is itself a CF member"},
      {"entry a\n  pos 1 id=x\n  pos 2 id=x\n", "m.src:3: the label \"x\" is already used on line 2"},
      {"entry a\n  pos 1 id=x\n  pos 2 cf=x\n    paraphrase\n",
       "m.src:4: \"paraphrase\" cannot follow a CF member"},
      {"entry a\n  pos 1 id=x\n  pos 2 cf=x\n    feature 1 1\n", "m.src:4: \"feature\" cannot follow a CF member"},
      {"dictionary-number 1\ndictionary-number 2\n", "m.src:2: \"dictionary-number\" is given twice"},
      {"dictionary-number 65536\n", "m.src:1: the dictionary number 65536 is outside 0 to 65535"},
      {"dictionary-number 99999999999999999999999\n", "m.src:1: the dictionary number 99999999999999999999999 is outside"},
      {"idiom comma x 1\n", "m.src:1: unknown punctuation kind \"comma\""},
      {"idiom period x\n", "m.src:1: \"idiom\" takes a punctuation kind, a text and a value"},
      {"entry a\n  pos 1\n    paraphrase\ngrammatical-form of\n      dialect 0\n",
       "m.src:5: \"dialect\" needs a \"paraphrase\" before it"},
      {"\"entry\" a\n", "m.src:1: a line starts with a statement word"},
  };
  // A failing case is recorded and the loop goes on, so one run shows each message that has
  // changed.
  for (const Case& c : cases) {
    try {
      ParseDictionarySource(c.source, "m.src");
      // Reached only when the parser returned normally. An exception of another type is not caught
      // below and ends the whole test as a failure.
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const DictionarySourceError& error) {
      // With a start position of 0, rfind can match only at index 0, which makes this a test for a
      // prefix. The case with the 23-digit number relies on it, because its expected text stops at
      // "is outside".
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << c.source << "\n  gave: " << error.what();
    }
  }
}

// Grammar symbols and translation letters may be given by name or by number, and both ways must
// end in the same numeric fields.
TEST(DictionarySourceParser, SymbolsAndLettersByNameOrNumber) {
  const auto d = ParseDictionarySource(
      "entry a\n"
      "  pos VT01\n"
      "    paraphrase pos=V\n"
      "  pos 5SKIP\n"  // a name that starts with a digit
      "    paraphrase pos=n\n"
      "  pos \"NE\xC3\xAD]\xC3\xAD]G-ADV\"\n"  // a name beyond ASCII, in code page 1252
      "    paraphrase pos=\"<<UNKNOWN>>\"\n"
      "  pos 0x3A98\n"  // 15000: a code beyond the name list
      "    paraphrase pos=500\n",
      "t.src");
  const auto& finePOSes = d.entries[0].finePOSes;
  // Four pos lines were given. If a name were refused or split, the indexes below would not line
  // up.
  ASSERT_EQ(finePOSes.size(), 4u);
  EXPECT_EQ(finePOSes[0].grammarSymbol, FindGrammarSymbol("VT01"));
  // The leading 5 must not make the parser read a number: the whole word is looked up as a name
  // and gives 1, not 5.
  EXPECT_EQ(finePOSes[1].grammarSymbol, 1);
  // The source spells the name in UTF-8 and the lookup here takes code page 1252, so the two agree
  // only if the parser converts the text before it searches for the name.
  EXPECT_EQ(finePOSes[2].grammarSymbol, FindGrammarSymbol("NE\xED]\xED]G-ADV"));
  EXPECT_EQ(finePOSes[3].grammarSymbol, 15000);
  // The expected numbers follow the order of letters in the parser's own error text, counted from
  // A as 2: V is the fifth letter and gives 6.
  EXPECT_EQ(finePOSes[0].paraphrases[0].translationPOS, 6);
  // Letter case matters: n is the sixteenth letter of that list and gives 17, whereas N is the
  // second and would give 3.
  EXPECT_EQ(finePOSes[1].paraphrases[0].translationPOS, 17);
  // This name is accepted although the error text does not list it among the letters.
  EXPECT_EQ(finePOSes[2].paraphrases[0].translationPOS, 1);
  // A number from 0 to 511 is stored as it stands, even when it has no letter.
  EXPECT_EQ(finePOSes[3].paraphrases[0].translationPOS, 500);
}

// A frame text gives what ParseArgumentFrame makes of it, slot for slot.
TEST(DictionarySourceParser, FrameTextsAreTheFrameNotation) {
  // The text is placed between quotes in a source line, so a quote inside it needs a backslash for
  // the parser as well as the escapes that C++ asks for.
  struct Case {
    const char* text;
    ArgumentFrameDescription expected;
  };
  // Each expected frame lists its slots in the order subject, object1, object2, and a slot is its
  // flags, class codes, first word and second word. For "-animate" the code is 65536 - 49 = 65487.
  // The word human gives 151 and 198 after SUBJ but only 198 after OBJ1. A bare OBJ2 still sets
  // the slot's flags, so it differs from a slot that is not named at all.
  const Case cases[] = {
      {"N townname personname product", {{{{1, {426, 321, 346}, "", ""}, {}, {}}}}},
      // The human rule after SUBJ; an excluded class is its 16-bit negative.
      {"SUBJ human OBJ1 -animate +vehicle", {{{{2, {151, 198}, "", ""}, {2, {65487, 437}, "", ""}, {}}}}},
      {"OBJ1 human", {{{{}, {2, {198}, "", ""}, {}}}}},
      {"OBJ2 \\\"ten_bytes!\\\" \\\"!eleven_byt\\\"", {{{{}, {}, {2, {}, "ten_bytes!", "!eleven_byt"}}}}},
      {"OBJ2", {{{{}, {}, {2, {}, "", ""}}}}},
      {"", {}},
  };
  // Every frame text is wrapped in the smallest source that can hold it: one entry, one fine part
  // of speech and one paraphrase.
  for (const Case& c : cases) {
    const std::string source = std::string("entry a\n  pos 1\n    paraphrase\n      frame \"") + c.text + "\"\n";
    const auto d = ParseDictionarySource(source, "f.src");
    const auto& frame = d.entries[0].finePOSes[0].paraphrases[0].argumentFrame;
    // Even the empty text must give a frame that is present, though with empty slots. Stopping
    // here also keeps the next line from dereferencing an unset value.
    ASSERT_TRUE(frame) << c.text;
    EXPECT_EQ(*frame, c.expected) << c.text;
  }
}

// A zero byte would cut a text short wherever it is later handled as a C string, so the parser has
// to refuse it instead of storing it.
TEST(DictionarySourceParser, NulBytesAreRefused) {
  using namespace std::string_literals;
  // The s suffix keeps the full length of each literal. Built from a plain char pointer, the first
  // source would end after "entry a" and would be accepted. The three sources put the byte in a
  // bare word, in a quoted text and after a number.
  for (const std::string& source : {"entry a\0b\n"s, "entry \"a\0b\"\n"s, "dictionary-number 1\0\n"s}) {
    try {
      ParseDictionarySource(source, "nul.src");
      ADD_FAILURE() << "accepted a NUL byte";
    } catch (const DictionarySourceError& error) {
      // Compared in full, not as a prefix, so all three places must give exactly the same message.
      EXPECT_EQ(std::string(error.what()), "nul.src:1: a text cannot hold the byte 0");
    }
  }
}

// Goes one past the largest number of fine parts of speech that an entry can hold.
TEST(DictionarySourceParser, CountsAboveTheFormatAreRefused) {
  std::string source = "entry a\n";
  for (int i = 0; i < 255; ++i) source += "  pos 1\n";
  try {
    ParseDictionarySource(source, "big.src");
    ADD_FAILURE() << "accepted 255 fine parts of speech";
  } catch (const DictionarySourceError& error) {
    // The error also offers its parts one by one. The problem text comes without the "file:line: "
    // prefix that what() puts before it.
    EXPECT_EQ(error.Line(), 256u);
    EXPECT_EQ(error.Problem(), "an entry holds at most 254 fine parts of speech");
    EXPECT_EQ(error.FileName(), "big.src");
  }
}

}  // namespace

namespace {

// The example in the format's documentation stays a valid source.
TEST(DictionarySourceParser, DocumentedExampleCompiles) {
  // The path starts at the source tree given by the build, so the test needs that tree at run time
  // and does not depend on the working directory.
  const auto docs = std::filesystem::path(ENGINE_SOURCE_DIR) / "docs/dictionary-source-format.md";
  std::ifstream in(docs);
  ASSERT_TRUE(in) << docs;
  std::string line, example;
  bool inExample = false;
  while (std::getline(in, line)) {
    // Only a heading that is exactly "## Example" switches collecting on, and the next "## "
    // heading switches it off. A "### " heading does not start with "## ", so it leaves the state
    // as it is.
    if (line.rfind("## ", 0) == 0) inExample = line == "## Example";
    // Lines indented by four spaces are the code block, and the indent is cut off. Prose and empty
    // lines are dropped, so a line number in a parse error counts the collected lines and not
    // those of the document.
    if (inExample && line.rfind("    ", 0) == 0) example += line.substr(4) + "\n";
  }
  // Fails if the heading was renamed or the block is no longer indented. An empty source would
  // otherwise reach the parser and tell nothing about the example.
  ASSERT_FALSE(example.empty());
  const CompiledDictionaryDescription d = ParseDictionarySource(example, docs.string());
  ASSERT_EQ(d.entries.size(), 3u);
  // The example's third entry must keep its link to the first fine part of speech of the second,
  // so editing the document can break this line.
  EXPECT_EQ(d.entries[2].finePOSes[0].cfBase, (FinePOSPlace{1, 0}));
  const std::vector<uint8_t> bytes = WriteCompiledDictionary(d);
  EXPECT_EQ(ReadBackDescription(CompiledDictionaryImage(bytes)), WithSortedGrammaticalFormWords(d));
}

}  // namespace
