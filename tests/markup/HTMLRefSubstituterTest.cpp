// Character references become characters: named, preserved, numeric and undeclared ones.
#include <gtest/gtest.h>

#include <string>

#include "core/pipeline/TokenKind.h"
#include "markup/HTMLRefSubstituter.h"
#include "support/MarkupInputHarness.h"

namespace {

// Runs small documents through the input stages up to the reference substituter and compares the
// tokens that come out. Each row is run twice, with and without the reference database. The
// expected dump is written once, with components in braces, and WithoutComponents derives the
// second expectation from it. The number parser and the completeness check behind the substitution
// are also tested directly.
struct Case {
  const char* name;
  std::u16string document;
  std::string tokens;  // with the components recorded in the reference database
};

// The dump without the components in braces.
std::string WithoutComponents(const std::string& dump) {
  // The depth goes up before the copy test and down after it, so both braces are dropped with what
  // they enclose, nested ones included: "Space: {StartTag:&nbsp;{Word:}}" becomes "Space: ". This
  // relies on balanced braces, so a row's document must not contain any itself.
  std::string out;
  int depth = 0;
  for (const char c : dump) {
    if (c == '{') ++depth;
    if (depth == 0) out += c;
    if (c == '}') --depth;
  }
  return out;
}

TEST(HTMLRefSubstituterTest, ReplacesReferencesByTheirCharacters) {
  // An undeclared name stays one CharRef token if it ends in ";", but falls apart into
  // single-character words if it does not. For the surrogate pair, 65601 - 0x10000 = 0x41, whose
  // upper ten bits are 0 and lower ten 0x41, giving D800 DC41.
  const Case cases[] = {
      {"named", u"caf&eacute;", "Word:c|Word:a|Word:f|Word:\u00E9{CharRef:&eacute;}"},
      {"ampersand", u"&amp;", "Word:&{CharRef:&amp;}"},
      {"preserved no-break space", u"&nbsp;",
       "StartTag:&nbsp;{Word:}|Space: {StartTag:&nbsp;{Word:}}"},
      {"decimal 160 stays a word character", u"&#160;", "Word:\u00A0{CharRef:&#160;}"},
      {"decimal 32 is a word", u"&#32;", "Word: {CharRef:&#32;}"},
      {"typographic quotes and dashes", u"&#145;&#146;&#147;&#148;&#149;&#150;&#151;&#183;",
       "SingleOpenQuote:\u2018{CharRef:&#145;}|SingleCloseQuote:\u2019{CharRef:&#146;}|"
       "OpenQuote:\u201C{CharRef:&#147;}|CloseQuote:\u201D{CharRef:&#148;}|"
       "Dash:\u2022{CharRef:&#149;}|Dash:\u2013{CharRef:&#150;}|Dash:\u2014{CharRef:&#151;}|"
       "Dash:\u2022{CharRef:&#183;}"},
      {"hexadecimal in both cases", u"&#xE9;&#Xe9;&xE9;",
       "Word:\u00E9{CharRef:&#xE9;}|Word:\u00E9{CharRef:&#Xe9;}|Word:\u00E9{CharRef:&xE9;}"},
      {"whole names only", u"&notin;&sube;",
       "Word:\u2209{CharRef:&notin;}|Word:\u2286{CharRef:&sube;}"},
      {"letter case counts", u"&AMP;", "CharRef:&AMP;"},
      {"undeclared complete", u"&foo;", "CharRef:&foo;"},
      {"undeclared before a blank", u"&foo x", "Word:&|Word:f|Word:o|Word:o|Word: |Word:x"},
      {"undeclared before a line end", u"&foo\nx", "Word:&|Word:f|Word:o|Word:o|Word:\\x0A|Word:x"},
      {"declared before a line end keeps the line end", u"caf&eacute\nx",
       "Word:c|Word:a|Word:f|Word:\u00E9{CharRef:&eacute}|Word:\\x0A|Word:x"},
      {"past U+FFFF gives a surrogate pair", u"&#65601;&#x10FFFF;",
       "Word:\\uD800\\uDC41{CharRef:&#65601;}|Word:\\uDBFF\\uDFFF{CharRef:&#x10FFFF;}"},
      {"no character stays as written", u"&#0;&#x110000;&#x;&#99999999999999999999;",
       "CharRef:&#0;|CharRef:&#x110000;|CharRef:&#x;|CharRef:&#99999999999999999999;"},
      {"markup and text pass", u"<b>a</b>", "StartTag:<b>|Word:a|EndTag:</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkupInputRun run({{TokenKind::Word, c.document}}, MarkupStage::Substituter);
    EXPECT_EQ(run.Dump(), c.tokens);
    // The tokens now hold the characters, yet the rebuilt document must show each reference as it
    // was typed, so "caf&eacute;" does not come back with the accented letter.
    EXPECT_EQ(run.Rebuilt(), c.document);
    // Leaving out the database may change the recorded components only, never the tokens
    // themselves.
    MarkupInputRun withoutDatabase({{TokenKind::Word, c.document}}, MarkupStage::Substituter,
                                   /*withDatabase=*/false);
    EXPECT_EQ(withoutDatabase.Dump(), WithoutComponents(c.tokens));
  }
}

TEST(HTMLRefSubstituterTest, ParsesNumericReferences) {
  struct Numeric {
    std::u16string text;
    bool parses;
    uint32_t value;
  };
  // Parsing is more lenient than substitution. "&#x;" has no digits and parses as 0, and a number
  // too large for 32 bits stops at UINT32_MAX instead of wrapping round to some valid character.
  // The substituter leaves both kinds as written.
  const Numeric cases[] = {{u"&#233;", true, 233},
                           {u"&#xE9;", true, 0xE9},
                           {u"&xe9", true, 0xE9},
                           {u"&#x;", true, 0},
                           {u"&#65601;", true, 65601},
                           {u"&#1a;", false, 0},
                           {u"&#xg;", false, 0},
                           {u"", false, 0},
                           {u"&#99999999999;", true, UINT32_MAX}};
  for (const Numeric& c : cases) {
    uint32_t value = 0;
    EXPECT_EQ(ParseNumericCharRef(c.text, &value), c.parses);
    // The value is compared only after a successful parse; what a failed one leaves in the output
    // is not laid down here.
    if (c.parses) {
      EXPECT_EQ(value, c.value);
    }
  }
  EXPECT_TRUE(IsCompleteCharRef(u"&a;"));
  EXPECT_FALSE(IsCompleteCharRef(u"&a"));
  EXPECT_FALSE(IsCompleteCharRef(u"a;"));
}

}  // namespace
