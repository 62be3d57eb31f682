// Untranslated spans come back as the tokens they stand for, references as the document wrote
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/TokenKind.h"
#include "markup/MarkupTokenKind.h"
#include "markup/output/HTMLCharSetFilter.h"
#include "markup/output/NoTranslateExpander.h"
#include "markup/output/OutputStageRun.h"

namespace {

TEST(NoTranslateExpanderTest, ReplacesEachSpanByItsTokensInOrder) {
  OutputStageRun run;
  CompoundTokenDatabase spans;
  const TokenId before = run.Add(TokenKind::Word, u"x");
  const std::vector<TokenId> first = {run.Make(MarkupTokenKind::StartTag, u"<code>"),
                                      run.Make(TokenKind::Word, u"a<b"),
                                      run.Make(MarkupTokenKind::EndTag, u"</code>")};
  const std::vector<TokenId> second = {run.Make(TokenKind::Word, u"\u00E9")};
  spans.SetComponents(run.AddBare(TokenKind::NoTranslate), first);
  spans.SetComponents(run.AddBare(TokenKind::NoTranslate), second);
  spans.SetComponents(run.AddBare(TokenKind::NoTranslate), {});  // an empty record
  run.AddBare(TokenKind::NoTranslate);                           // no record
  const TokenId after = run.Add(TokenKind::Word, u"y");

  NoTranslateExpander expander(&run.source, &run.allocator, &spans);
  // The span's characters are not escaped: they never met the character-set filter.
  EXPECT_EQ(run.Dump(expander),
            "Word:x|StartTag:<code>|Word:a<b|EndTag:</code>|Word:\u00E9|Word:y");
  const std::vector<TokenId> expected = {before, first[0], first[1], first[2], second[0], after};
  EXPECT_EQ(run.tokens, expected);
  TokenId end = 0;
  EXPECT_EQ(GetTokenKind(*expander.NextToken(&end)), TokenKind::EndOfInput);

  EXPECT_TRUE(expander.ExpandNoTranslate(run.source.tokens[1]));
  EXPECT_FALSE(expander.ExpandNoTranslate(run.source.tokens[4]));
}

TEST(NoTranslateExpanderTest, GivesReferencesBackAsWritten) {
  OutputStageRun run;
  CompoundTokenDatabase spans;
  CompoundTokenDatabase references;
  // What the reference substitution and the English tokenizer leave: a word made from "a&lt;b",
  // a preserved no-break space (the reference stays as markup, its space follows) and a plain
  // character.
  const TokenId lessThan = run.Make(MarkupTokenKind::CharRef, u"&lt;");
  const TokenId word = run.Make(TokenKind::Word, u"a<b");
  references.SetComponents(
      word, {run.Make(TokenKind::Word, u"a"), lessThan, run.Make(TokenKind::Word, u"b")});
  const TokenId nbsp = run.Make(MarkupTokenKind::StartTag, u"&nbsp;");
  references.SetComponents(nbsp, {run.Make(TokenKind::Word, u"")});
  const TokenId space = run.Make(TokenKind::Space, u" ");
  references.SetComponents(space, {nbsp});
  spans.SetComponents(
      run.AddBare(TokenKind::NoTranslate),
      {run.Make(MarkupTokenKind::StartTag, u"<code>"), word, nbsp, space,
       run.Make(TokenKind::Word, u"&"), run.Make(MarkupTokenKind::EndTag, u"</code>")});

  NoTranslateExpander expander(&run.source, &run.allocator, &spans);
  expander.SetReferenceTokens(&references);
  EXPECT_EQ(run.Dump(expander),
            "StartTag:<code>|Word:a|CharRef:&lt;|Word:b|StartTag:&nbsp;|Word:&|EndTag:</code>");
}

TEST(NoTranslateExpanderTest, OutputStagesGiveTheDocumentBack) {
  // Without translation, the character-set filter and the expander undo what the input stages
  // did: references inside and outside untranslated elements come out as references again.
  const std::u16string document =
      u"<p>x &lt; y &amp; z</p><code>if (a &lt; b &amp;&amp; c)&nbsp;&#233;</code>"
      u"<pre>&lt;script&gt;</pre>";
  MarkupInputRun input({{TokenKind::Word, document}}, MarkupStage::NoTranslate);
  HTMLCharSetFilter charSet(&input.Last(), &input.Tags(), &input.Allocator(), &input.Store());
  NoTranslateExpander expander(&charSet, &input.Allocator(), &input.NoTranslateTokens());
  expander.SetReferenceTokens(input.References());
  const std::vector<TokenId> tokens = PullUntilEnd(expander, 10'000);
  EXPECT_EQ(JoinTokenTexts(tokens, input.Store()), document);

  // Without the reference database the span's characters come out bare.
  MarkupInputRun bare({{TokenKind::Word, u"<code>&lt;b&gt;</code>"}}, MarkupStage::NoTranslate);
  NoTranslateExpander plain(&bare.Last(), &bare.Allocator(), &bare.NoTranslateTokens());
  EXPECT_EQ(JoinTokenTexts(PullUntilEnd(plain, 10'000), bare.Store()), u"<code><b></code>");
}

}  // namespace
