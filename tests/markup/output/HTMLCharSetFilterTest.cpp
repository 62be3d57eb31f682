// The character-set filter writes the characters the scheme names as references; markup passes.
#include <gtest/gtest.h>

#include <string>

#include "core/pipeline/TokenKind.h"
#include "markup/MarkupTokenKind.h"
#include "markup/output/HTMLCharSetFilter.h"
#include "markup/output/OutputStageRun.h"
#include "platform/CodePage.h"

namespace {

// Runs hand-made tokens through HTMLCharSetFilter and compares the text they end up with. An
// OutputStageRun supplies the token source, markup scheme, allocator and store, and its Dump pulls
// the filter to the end and leaves the resulting ids in run.tokens. The filter changes the stored
// text under the same token id, so ids and texts are checked separately. Named references come
// from the scheme; numeric ones appear once SetOutputCharset has named a charset that cannot hold
// a character, so that call comes before Dump.
struct Case {
  const char* name;
  int kind;
  std::u16string text;
  std::u16string expected;
};

TEST(HTMLCharSetFilterTest, WritesNamedCharactersOfTextAsReferencesUnderTheSameToken) {
  // The kind alone does not decide: a StartTag token reading "<>" does not classify and becomes
  // "&lt;&gt;", while the <p> tag keeps even the bare & and < inside its attribute value.
  const Case cases[] = {
      {"accented letter of the translation", TokenKind::Word, u"canci\u00F3n", u"canci&oacute;n"},
      {"markup characters and the no-break space", TokenKind::Word, u"a&b<c\u00A0",
       u"a&amp;b&lt;c&nbsp;"},
      {"quotes and greater-than", TokenKind::Word, u"\"x>", u"&quot;x&gt;"},
      {"each unit on its own", TokenKind::Word, u"\u00BF\u00E9?", u"&iquest;&eacute;?"},
      {"a surrogate pair passes", TokenKind::Word, u"\U0001F600", u"\U0001F600"},
      {"plain text passes", TokenKind::Word, u"plain", u"plain"},
      {"any kind with text", TokenKind::Space, u"\u00A0", u"&nbsp;"},
      {"start tag", MarkupTokenKind::StartTag, u"<p title=\"\u00E9 & <\">",
       u"<p title=\"\u00E9 & <\">"},
      {"end tag", MarkupTokenKind::EndTag, u"</p>", u"</p>"},
      {"reference the scheme does not know", MarkupTokenKind::CharRef, u"&foo;", u"&foo;"},
      {"preserved reference standing as markup", MarkupTokenKind::StartTag, u"&nbsp;", u"&nbsp;"},
      {"markup that does not classify is text", MarkupTokenKind::StartTag, u"<>", u"&lt;&gt;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputStageRun run;
    const TokenId token = run.Add(c.kind, c.text);
    HTMLCharSetFilter filter(&run.source, &run.tags, &run.allocator, &run.store);
    run.Dump(filter);
    ASSERT_EQ(run.tokens.size(), 1u);
    // The id stays although the text changes: the accented word becomes "canci&oacute;n" under the
    // very token that run.Add returned.
    EXPECT_EQ(run.tokens[0], token);
    EXPECT_EQ(run.Text(), c.expected);
  }
}

TEST(HTMLCharSetFilterTest, TokensWithoutTextAndTheEndPass) {
  OutputStageRun run;
  const TokenId bare = run.AddBare(TokenKind::EndOfSentence);
  const TokenId word = run.Add(TokenKind::Word, u"\u00E9");
  HTMLCharSetFilter filter(&run.source, &run.tags, &run.allocator, &run.store);
  EXPECT_EQ(run.Dump(filter), "EndOfSentence|Word:&eacute;");
  EXPECT_EQ(run.tokens, (std::vector<TokenId>{bare, word}));
  TokenId end = 0;
  // Dump has already drained the filter, so this further pull shows that the end is reported
  // again.
  EXPECT_EQ(GetTokenKind(*filter.NextToken(&end)), TokenKind::EndOfInput);
}

TEST(HTMLCharSetFilterTest, EscapeTextReportsAChange) {
  OutputStageRun run;
  HTMLCharSetFilter filter(&run.source, &run.tags, &run.allocator, &run.store);
  std::u16string text = u"a\u00F1o";
  EXPECT_TRUE(filter.EscapeText(text));
  EXPECT_EQ(text, u"a&ntilde;o");
  text = u"ano";
  EXPECT_FALSE(filter.EscapeText(text));
  EXPECT_EQ(text, u"ano");

  // Without references in the scheme nothing is escaped.
  OutputStageRun empty{SGMLMarkupTags()};
  // A default SGMLMarkupTags holds no references, so even < and > stay literal.
  empty.Add(TokenKind::Word, u"<\u00E9>");
  HTMLCharSetFilter plain(&empty.source, &empty.tags, &empty.allocator, &empty.store);
  empty.Dump(plain);
  EXPECT_EQ(empty.Text(), u"<\u00E9>");
}

TEST(HTMLCharSetFilterTest, WhatTheDocumentsCharsetCannotHoldBecomesANumericReference) {
  // "Łódź", Greek alpha (which the scheme names), an emoji and a combining accent.
  const std::u16string text = u"\u0141\u00F3d\u017A \u03B1 \U0001F600 e\u0301";
  struct Row {
    std::u16string charset;  // "" for none named
    std::u16string expected;
  };
  const Row rows[] = {
      {u"", u"\u0141&oacute;d\u017A &alpha; \U0001F600 e\u0301"},
      {u"UTF-8", u"\u0141&oacute;d\u017A &alpha; \U0001F600 e\u0301"},
      {u"ISO-8859-1", u"&#x141;&oacute;d&#x17A; &alpha; &#x1F600; e&#x301;"},
      {u"windows-1252", u"&#x141;&oacute;d&#x17A; &alpha; &#x1F600; e&#x301;"},
      {u"koi8-r", u"&#x141;&oacute;d&#x17A; &alpha; &#x1F600; e&#x301;"},
  };
  // A name in the scheme wins over the charset: ó and alpha become names even for UTF-8, which
  // could hold them. What has no name is judged by whole code point, so the pair D83D DE00 gives
  // one &#x1F600;, and a plain e stays while the accent after it becomes &#x301;.
  for (const Row& row : rows) {
    SCOPED_TRACE(platform::Utf16ToUtf8(row.charset));
    OutputStageRun run;
    run.Add(TokenKind::Word, text);
    HTMLCharSetFilter filter(&run.source, &run.tags, &run.allocator, &run.store);
    filter.SetOutputCharset(row.charset);
    run.Dump(filter);
    EXPECT_EQ(run.Text(), row.expected);
  }

  // A lone surrogate is no character: it stays as it is.
  OutputStageRun run;
  // Put together from single units because a string literal cannot spell a lone surrogate. The
  // U+0141 beside it turns into &#x141;, which shows that the charset is in force and the
  // surrogate is not kept merely for want of one.
  const std::u16string lone = {u'\u0141', u' ', static_cast<char16_t>(0xD800)};
  run.Add(TokenKind::Word, lone);
  HTMLCharSetFilter latin1(&run.source, &run.tags, &run.allocator, &run.store);
  latin1.SetOutputCharset(u"latin1");
  run.Dump(latin1);
  EXPECT_EQ(run.Text(), u"&#x141; " + std::u16string(1, static_cast<char16_t>(0xD800)));
}

}  // namespace
