// Elements kept from translation: bracketed by the first stage, folded into one token by the
// second.
#include <gtest/gtest.h>

#include <string>

#include "core/pipeline/TokenKind.h"
#include "markup/HTMLNoTranslateFilter.h"
#include "markup/NoTranslateFilter.h"
#include "support/MarkupInputHarness.h"

namespace {

// One table row: a label for the failure trace, the markup text, and the expected dump of the
// tokens.
struct Case {
  const char* name;
  std::u16string document;
  std::string tokens;
};

TEST(NoTranslateFilterTest, BracketsElementsKeptFromTranslation) {
  MarkupInputRun run({{TokenKind::Word, u"<code>a<b>c</b></code>x"}},
                     MarkupStage::NoTranslateBrackets);
  // The opening bracket stands before the start tag. The closing one follows the end tag directly,
  // ahead of the token break which that tag causes. The inner B element opens no bracket of its
  // own.
  EXPECT_EQ(run.Dump(),
            "StopTranslating|StartTag:<code>|TokenBreak|Word:a|StartTag:<b>|Word:c|EndTag:</b>|"
            "EndTag:</code>|StartTranslating|TokenBreak|Word:x");
}

// Folding puts the tokens of a kept element inside one NoTranslate token, shown in braces. The
// break after the end tag stays outside. Nesting is not counted: in the nested case the first end
// tag closes the span, so c and the last end tag come out as ordinary tokens.
TEST(NoTranslateFilterTest, FoldsEachElementIntoOneToken) {
  const Case cases[] = {
      {"words and a B element", u"<code>a b<b>c</b></code>x",
       "NoTranslate{StartTag:<code>,TokenBreak,Word:a,Word: ,Word:b,StartTag:<b>,Word:c,"
       "EndTag:</b>,EndTag:</code>}|TokenBreak|Word:x"},
      {"P inside CODE ends the span after it", u"<code>a<p>b</code>",
       "NoTranslate{StartTag:<code>,TokenBreak,Word:a,StartTag:<p>}|TokenBreak|Word:b|"
       "EndTag:</code>|TokenBreak"},
      {"a stray end tag opens nothing", u"a</code>b", "Word:a|EndTag:</code>|TokenBreak|Word:b"},
      {"comment and references stay inside", u"<code><!-- c -->&foo;&amp;</code>",
       "NoTranslate{StartTag:<code>,TokenBreak,StartTag:<!-- c -->,CharRef:&foo;,"
       "Word:&{CharRef:&amp;},EndTag:</code>}|TokenBreak"},
      {"empty element", u"<code></code>",
       "NoTranslate{StartTag:<code>,TokenBreak,EndTag:</code>}|TokenBreak"},
      {"unclosed at the end", u"a<code>b", "Word:a|NoTranslate{StartTag:<code>,TokenBreak,Word:b}"},
      {"nested elements: the inner end closes", u"<code>a<code>b</code>c</code>",
       "NoTranslate{StartTag:<code>,TokenBreak,Word:a,StartTag:<code>,TokenBreak,Word:b,"
       "EndTag:</code>}|TokenBreak|Word:c|EndTag:</code>|TokenBreak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkupInputRun run({{TokenKind::Word, c.document}}, MarkupStage::NoTranslate);
    EXPECT_EQ(run.Dump(), c.tokens);
    // Folding must not lose text: the output, joined again, has to equal the document, even for an
    // element left open at the end.
    EXPECT_EQ(run.Rebuilt(), c.document);
  }
}

}  // namespace
