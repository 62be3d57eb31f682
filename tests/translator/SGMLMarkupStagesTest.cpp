// The markup input stages with the English tokenizer between them, as a job chain has them, and
// the real markup stages in the sentence-end search over HTML.
#include <gtest/gtest.h>

#include <string>

#include "core/records/DecorePrefs.h"
#include "core/pipeline/TokenKind.h"
#include "english/LexTokenizer.h"
#include "support/MarkupInputHarness.h"
#include "translator/EOSDetectorSGML.h"
#include "translator/SGMLMarkupStageFactory.h"

namespace {

TEST(SGMLMarkupStagesTest, RunWithTheEnglishTokenizerBetweenThem) {
  struct Case {
    const char* name;
    std::u16string document;
    std::string tokens;
  };
  const Case cases[] = {
      {"a reference inside a word", u"caf&eacute; au",
       "Word:caf\u00E9{Word:caf,CharRef:&eacute;}|Space: |Word:au"},
      {"a preserved space between words", u"a&nbsp;b",
       "Word:a|StartTag:&nbsp;{Word:}|Space: {StartTag:&nbsp;{Word:}}|Word:b"},
      {"a reference before a line end", u"caf&eacute\nx",
       "Word:caf\u00E9{Word:caf,CharRef:&eacute}|Newline:\\x0A|Word:x"},
      {"breaking tags end sentences", u"<p>One</p><p>Two",
       "EndOfSentence|StartTag:<p>|EndOfSentence|Word:One|EndOfSentence|EndTag:</p>|"
       "EndOfSentence|StartTag:<p>|EndOfSentence|Word:Two"},
      {"no-translate code", u"x <code>a = b;</code> y",
       "Word:x|Space: |EndOfSentence|NoTranslate{StartTag:<code>,Word:a,Space: ,Word:=,Space: ,"
       "Word:b,Semicolon:;,EndTag:</code>}|EndOfSentence|Space: |Word:y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LexTokenizer lex;
    MarkupInputRun run({{TokenKind::Word, c.document}}, MarkupStage::SentenceEnder,
                       /*withDatabase=*/true, &lex);
    lex.SetCompoundTokenDatabase(run.References());
    EXPECT_EQ(run.Dump(), c.tokens);
    EXPECT_EQ(run.Rebuilt(), c.document);
  }
}

TEST(SGMLMarkupStagesTest, FindTheNextSentenceEndInHTML) {
  // A breaking tag is a sentence of its own; the text after it comes back with its references
  // as written.
  // The search skips whole source words up to the start count.
  const std::u16string sentence = u"Caf&eacute; &amp; cr&egrave;me.";
  struct Case {
    uint32_t startCount;
    std::u16string sentence;
  };
  const Case cases[] = {{0, u"<p>"}, {3, sentence}, {34, u"</p>"}};
  for (const Case& c : cases) {
    CallLog log;
    ListSource source("source", &log,
                      {{TokenKind::Word, u"<p>"},
                       {TokenKind::Word, sentence},
                       {TokenKind::Word, u"</p><p>Next one.</p>"}});
    SGMLMarkupStageFactory factory;
    std::u16string out;
    FindNextSentenceEndHTML(out, &source, DecorePrefs{}, "", c.startCount, factory);
    EXPECT_EQ(out, c.sentence) << c.startCount;
  }
}

}  // namespace
