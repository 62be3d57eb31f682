// Reading markup strings and answering tag questions with the built-in HTML scheme.
#include "markup/SGMLMarkupTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTokenKind.h"
#include "support/BuiltinMarkupScheme.h"
#include "support/MarkupTablesDump.h"

namespace {

// A start value that differs from the types expected below. If it is still there after a call, the
// call did not write a type.
constexpr int kNotWritten = -7;

// Holds tag tables of the built-in HTML scheme together with an allocator and a text store, so a
// test can ask the same question of a string and of a token that carries it.
class SGMLMarkupTagsTest : public ::testing::Test {
protected:
  // A token of the kind with the text (none for a null text).
  TokenId Token(int kind, const char16_t* text) {
    TokenId token = 0;
    allocator_.NewToken(&token, kind);
    // A null text leaves the token without an entry in the store, which is not the same as a
    // stored empty text.
    if (text != nullptr) {
      store_.SetText(token, text, static_cast<uint32_t>(std::u16string(text).size()));
    }
    return token;
  }

  TokenIdAllocator allocator_;
  TokenTextStore store_;
  SGMLMarkupTags tags_{BuiltinHTMLScheme()};

  // The tables read token texts through this pointer. Without it the token queries below would
  // find no text.
  void SetUp() override { tags_.SetTokenTextStore(&store_); }
};

TEST_F(SGMLMarkupTagsTest, ClassifiesMarkupStrings) {
  struct Case {
    std::u16string text;
    bool classified;
    int type;
    std::u16string name;
  };
  // Space, tab and line feed before the markup are skipped, a carriage return is not. The name
  // ends at the first character that cannot belong to it, so a.b-c_d gives a.b-c. A failed call
  // may still write the type once the opening characters have settled it: the empty tag reports
  // StartTag, while a lone less-than writes nothing.
  const std::vector<Case> cases = {
      {u"<P class=x>", true, MarkupType::StartTag, u"P"},
      {u"</TD >", true, MarkupType::EndTag, u"TD"},
      {u"<!DOCTYPE html>", true, MarkupType::StartTag, u"!DOCTYPE"},
      {u"<!-- note -->", true, MarkupType::StartTag, u"!--"},
      {u"<![CDATA[x]]>", true, MarkupType::StartTag, u"!"},
      {u"<?xml version=\"1.0\"?>", true, MarkupType::StartTag, u"?xml"},
      {u"&amp;", true, MarkupType::Reference, u"amp"},
      {u"&#x;", true, MarkupType::Reference, u"x"},
      {u"&#xE9;", true, MarkupType::Reference, u"xE9"},
      {u"&#233;", true, MarkupType::Reference, u"233"},
      {u"&#;", true, MarkupType::Reference, u";"},
      {u" \t\n<b>", true, MarkupType::StartTag, u"b"},
      {u"<a.b-c_d>", true, MarkupType::StartTag, u"a.b-c"},
      // Name characters are judged by their low 8 bits: U+0141 counts as the letter A.
      {u"<\u0141x>", true, MarkupType::StartTag, u"\u0141x"},
      {u"&", false, MarkupType::Reference, u""},
      {u"&#", false, MarkupType::Reference, u""},
      {u"<", false, kNotWritten, u""},
      {u"<>", false, MarkupType::StartTag, u""},
      {u"</", false, MarkupType::EndTag, u""},
      {u"</>", false, MarkupType::EndTag, u""},
      {u"</!x>", false, MarkupType::EndTag, u""},
      {u"\r<b>", false, kNotWritten, u""},
      {u"word", false, kNotWritten, u""},
      {u"  ", false, kNotWritten, u""},
      {u"", false, kNotWritten, u""},
  };
  for (const Case& c : cases) {
    std::u16string name = u"unchanged";
    int type = kNotWritten;
    EXPECT_EQ(tags_.ClassifyMarkup(c.text.c_str(), &name, &type), c.classified) << DumpUtf8(c.text);
    EXPECT_EQ(type, c.type) << DumpUtf8(c.text);
    // A failed call must not touch the name, even where it has written the type.
    EXPECT_EQ(name, c.classified ? c.name : u"unchanged") << DumpUtf8(c.text);
  }
  EXPECT_FALSE(tags_.ClassifyMarkup(nullptr));
  // The counted form stops at the given length.
  std::u16string name;
  // Four units of the text are its bracket and TAB, so the name is cut there. The type may be
  // passed as null when it is not wanted.
  EXPECT_TRUE(tags_.ClassifyMarkup(u"<TABLE>", 4, &name, nullptr));
  EXPECT_EQ(name, u"TAB");
}

// Declarations count as empty elements too. So do references, even the bare ampersand that
// ClassifyMarkup refuses after writing Reference as its type. An end tag is not empty even if its
// element is, and an element the scheme does not know, such as BLINK, is taken to have content.
TEST_F(SGMLMarkupTagsTest, TellsDeclarationsAndEmptyElements) {
  struct Case {
    const char16_t* text;
    bool declaration;
    bool empty;
  };
  const Case cases[] = {
      {u"<![CDATA[x]]>", true, true},  {u"<?xml version=1?>", true, true},
      {u"<!DOCTYPE html>", true, true}, {u"<!-- c -->", true, true},
      {u"<BR>", false, true},           {u"<img src=x>", false, true},
      {u"<P>", false, false},           {u"</BR>", false, false},
      {u"&amp;", false, true},          {u"&", false, true},
      {u"<BLINK>", false, false},       {u"<>", false, false},
      {u"text", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tags_.IsDeclarationText(c.text), c.declaration) << DumpUtf8(c.text);
    EXPECT_EQ(tags_.IsEmptyElementText(c.text), c.empty) << DumpUtf8(c.text);
  }
  EXPECT_TRUE(tags_.IsDeclarationToken(Token(MarkupTokenKind::StartTag, u"<!DOCTYPE html>")));
  // The kind of the token decides before its text: a word that merely looks like a declaration is
  // none.
  EXPECT_FALSE(tags_.IsDeclarationToken(Token(TokenKind::Word, u"<!DOCTYPE html>")));
  EXPECT_FALSE(tags_.IsDeclarationToken(Token(MarkupTokenKind::StartTag, nullptr)));
}

// An end tag is built from the name alone, so attributes and leading blanks go while the case
// stays. A start tag is the end tag without its slash, so the blank in the TD example is kept.
TEST_F(SGMLMarkupTagsTest, WritesEndAndStartTags) {
  EXPECT_EQ(tags_.EndTagFor(u"<P class=x>"), u"</P>");
  EXPECT_EQ(tags_.EndTagFor(u" \n<table border=1>"), u"</table>");
  EXPECT_EQ(tags_.EndTagFor(u"<H1>"), u"</H1>");
  EXPECT_EQ(tags_.StartTagFor(u"</P>"), u"<P>");
  EXPECT_EQ(tags_.StartTagFor(u"\t</TD >"), u"<TD >");

  struct Case {
    int kind;
    const char16_t* text;
    std::u16string endTag;
    std::u16string startTag;
  };
  // The two token queries answer for opposite kinds: EndTagForToken for start tags,
  // StartTagForToken for end tags. Otherwise the answer is an empty string, as it is for BR and
  // the declaration, which take no end tag. BLINK is not in the scheme and still gets one.
  const Case cases[] = {
      {MarkupTokenKind::StartTag, u"<BR>", u"", u""},
      {MarkupTokenKind::StartTag, u"<br clear=all>", u"", u""},
      {MarkupTokenKind::StartTag, u"<!DOCTYPE HTML PUBLIC>", u"", u""},
      {MarkupTokenKind::StartTag, u"<table border=1>", u"</table>", u""},
      {MarkupTokenKind::StartTag, u"<BLINK>", u"</BLINK>", u""},
      {MarkupTokenKind::EndTag, u"</P>", u"", u"<P>"},
      {MarkupTokenKind::CharRef, u"&amp;", u"", u""},
      {TokenKind::Word, u"<P>", u"", u""},
      {TokenKind::Word, u"</P>", u"", u""},
      {MarkupTokenKind::StartTag, nullptr, u"", u""},
      {MarkupTokenKind::EndTag, nullptr, u"", u""},
  };
  for (const Case& c : cases) {
    const TokenId token = Token(c.kind, c.text);
    const std::string label = c.text == nullptr ? "(no text)" : DumpUtf8(c.text);
    EXPECT_EQ(tags_.EndTagForToken(token), c.endTag) << label;
    EXPECT_EQ(tags_.StartTagForToken(token), c.startTag) << label;
  }
  // Without a store no token has text.
  SGMLMarkupTags storeless(tags_);
  // The token has its text in store_, but the copy did not take over the store pointer, so it
  // answers as for a token without text.
  EXPECT_EQ(storeless.EndTagForToken(Token(MarkupTokenKind::StartTag, u"<P>")), u"");
}

// CanContain allows whatever the scheme does not rule out: unknown elements, references, plain
// text and an end tag as container all give true. IsRequiredContainer is the opposite and needs a
// container that the scheme names for the child.
TEST_F(SGMLMarkupTagsTest, AnswersContainment) {
  struct Case {
    const char16_t* container;
    const char16_t* child;
    bool canContain;
    bool required;
  };
  // An end tag as child is judged by its element, so P refuses the end of a DIV as it refuses its
  // start. A child can have several required containers: TD accepts both TR and TABLE. HEAD may
  // hold TITLE, yet it is not a required container for it.
  const Case cases[] = {
      {u"<P>", u"<DIV>", false, false},
      {u"<P>", u"<b>", true, false},
      {u"<p>", u"</div>", false, false},
      {u"<P>", u"<BLINK>", true, false},       // undeclared child
      {u"<BLINK>", u"<DIV>", true, false},     // undeclared container
      {u"</P>", u"<DIV>", true, false},        // end-tag container
      {u"<P>", u"&amp;", true, false},         // reference child
      {u"<P>", u"<!-- c -->", true, false},    // declarations stand anywhere
      {u"<P>", u"text", true, false},
      {u"<dl>", u"<dd>", true, true},
      {u"<p>", u"<dd>", false, false},
      {u"</dl>", u"<dd>", true, false},
      {u"text", u"<dd>", true, false},
      {u"<DIV>", u"<P>", true, false},         // P has no required containers
      {u"<TR>", u"<td class=x>", true, true},
      {u"<TABLE>", u"<TD>", true, true},
      {u"<HEAD>", u"<TITLE>", true, false},
      {u"<HEAD>", u"<OBJECT>", true, false},
      {u"<HEAD>", u"<P>", false, false},
      {u"<UL>", u"<LI>", true, true},
      {u"<UL>", u"<P>", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tags_.CanContain(c.container, c.child), c.canContain)
        << DumpUtf8(c.container) << " " << DumpUtf8(c.child);
    EXPECT_EQ(tags_.IsRequiredContainer(c.container, c.child), c.required)
        << DumpUtf8(c.container) << " " << DumpUtf8(c.child);
  }
}

// The token forms must agree with the string forms as long as the tokens are markup with a text.
// The rest of the test covers the two other cases, a word and a start tag without text.
TEST_F(SGMLMarkupTagsTest, AnswersContainmentOfTokens) {
  const TokenId div = Token(MarkupTokenKind::StartTag, u"<DIV>");
  const TokenId paragraph = Token(MarkupTokenKind::StartTag, u"<P>");
  const TokenId word = Token(TokenKind::Word, u"<DIV>");
  const TokenId textless = Token(MarkupTokenKind::StartTag, nullptr);

  EXPECT_FALSE(tags_.CanContainTextToken(u"<P>", div));
  EXPECT_TRUE(tags_.CanContainTextToken(u"<DIV>", paragraph));
  // The stored text is that of a DIV tag, which P refuses, but the token is a word and so counts
  // as text.
  EXPECT_TRUE(tags_.CanContainTextToken(u"<P>", word));
  // A markup token without text cannot be judged, and the answer is then no, unlike the yes given
  // for unknown elements.
  EXPECT_FALSE(tags_.CanContainTextToken(u"<P>", textless));

  EXPECT_FALSE(tags_.CanContainTokenText(paragraph, u"<DIV>"));
  EXPECT_TRUE(tags_.CanContainTokenText(word, u"<DIV>"));
  EXPECT_FALSE(tags_.CanContainTokenText(textless, u"<DIV>"));

  EXPECT_FALSE(tags_.CanContainTokens(paragraph, div));
  EXPECT_TRUE(tags_.CanContainTokens(div, paragraph));
  // The container is looked at first: a word restricts nothing, so the missing text of the child
  // does not matter. With a paragraph as container it does, and the next answer is no.
  EXPECT_TRUE(tags_.CanContainTokens(word, textless));
  EXPECT_FALSE(tags_.CanContainTokens(paragraph, textless));
}

TEST_F(SGMLMarkupTagsTest, ComparesTags) {
  // The arguments have an order, the start tag first and then the end tag. Names compare without
  // case and attributes are ignored.
  EXPECT_TRUE(tags_.IsMatchingEndTag(u"<ScRiPt language=javascript>", u"</SCRIPT>"));
  EXPECT_FALSE(tags_.IsMatchingEndTag(u"<A>", u"</B>"));
  EXPECT_FALSE(tags_.IsMatchingEndTag(u"</A>", u"</A>"));
  EXPECT_FALSE(tags_.IsMatchingEndTag(u"<A>", u"<A>"));
  // Both texts have the right form but no name, and two missing names do not match.
  EXPECT_FALSE(tags_.IsMatchingEndTag(u"<>", u"</>"));
  // The count limits the second text. Four units end after TD and match; the fifth brings in the X
  // and makes the name TDX.
  EXPECT_TRUE(tags_.IsMatchingEndTagChars(u"<TD>", u"</TDX>", 4));
  EXPECT_FALSE(tags_.IsMatchingEndTagChars(u"<TD>", u"</TDX>", 5));

  // Same means the same kind of markup and the same name without case. A start tag therefore
  // differs from its own end tag.
  EXPECT_TRUE(tags_.IsSameTag(u"<A>", u"<a href=\"x.html\">"));
  EXPECT_FALSE(tags_.IsSameTag(u"<A>", u"</A>"));
  // References compare without case here, whereas FindCharRef looks them up by exact name.
  EXPECT_TRUE(tags_.IsSameTag(u"&amp;", u"&AMP;"));
  EXPECT_FALSE(tags_.IsSameTag(u"<A>", u"<ABBR>"));
  // Text that is no markup is not the same tag even as itself.
  EXPECT_FALSE(tags_.IsSameTag(u"word", u"word"));

  EXPECT_TRUE(MarkupTags::TagNameIs(tags_, u"<pre class=x>", u"PRE"));
  EXPECT_TRUE(MarkupTags::TagNameIs(tags_, u"</Pre>", u"PRE"));
  EXPECT_TRUE(MarkupTags::TagNameIs(tags_, u"&nbsp;", u"NBSP"));
  EXPECT_TRUE(MarkupTags::TagNameIs(tags_, u"<base href=x>", u"BASE"));
  EXPECT_FALSE(MarkupTags::TagNameIs(tags_, u"<PREFIX>", u"PRE"));
  EXPECT_FALSE(MarkupTags::TagNameIs(tags_, u"PRE", u"PRE"));
  EXPECT_FALSE(MarkupTags::TagNameIs(tags_, nullptr, u"PRE"));
}

TEST_F(SGMLMarkupTagsTest, FindsTagRecordsOfStartAndEndTagsOnly) {
  // The end iterator is the answer for "not found". The ASSERT_NE lines check against it before
  // the iterator is dereferenced.
  const auto end = tags_.TagRecords().end();
  ASSERT_NE(tags_.FindTagRecordForMarkup(u"<br>"), end);
  // Records are kept under upper-case names, so the key differs in case from the markup that was
  // looked up.
  EXPECT_EQ(tags_.FindTagRecordForMarkup(u"<br>")->first, u"BR");
  ASSERT_NE(tags_.FindTagRecordForMarkup(u"</td>"), end);
  EXPECT_EQ(tags_.FindTagRecordForMarkup(u"</td>")->first, u"TD");
  EXPECT_EQ(tags_.FindTagRecordForMarkup(u"&amp;"), end);
  EXPECT_EQ(tags_.FindTagRecordForMarkup(u"<BLINK>"), end);
  EXPECT_EQ(tags_.FindTagRecordForMarkup(u"<>"), end);
  // The name read here is that of the comment opener, which has no record; the P inside the
  // comment is not considered.
  EXPECT_EQ(tags_.FindTagRecordForMarkup(u"<!-- P -->"), end);
  EXPECT_EQ(tags_.FindTagRecordForMarkup(nullptr), end);
  // Two units of the text leave just the bracket and P, so the record of P is found and not that
  // of PRE.
  ASSERT_NE(tags_.FindTagRecord(u"<PRE>", 2), end);
  EXPECT_EQ(tags_.FindTagRecord(u"<PRE>", 2)->first, u"P");
}

// The ampersand may be missing, and a semicolon, a line end or the end of the text closes the
// name. Case matters: eacute and Eacute give different letters, and EURO in capitals is unknown.
TEST_F(SGMLMarkupTagsTest, FindsCharacterReferencesByExactName) {
  struct Case {
    const char16_t* reference;
    bool found;
    char16_t unit;
    bool preserved;
  };
  const Case cases[] = {
      {u"&eacute;", true, u'\u00E9', false}, {u"&Eacute;", true, u'\u00C9', false},
      {u"&nbsp;", true, u'\u00A0', true},    {u"nbsp", true, u'\u00A0', true},
      {u"&amp\n", true, u'&', false},        {u"&euro", true, u'\u20AC', false},
      {u"&EURO;", false, 0, false},          {u"&bogus;", false, 0, false},
      {u"&;", false, 0, false},
  };
  for (const Case& c : cases) {
    // Starts at zero so that the comparison below also shows that a failed lookup leaves the unit
    // alone.
    char16_t unit = 0;
    EXPECT_EQ(tags_.FindCharRef(c.reference, &unit), c.found) << DumpUtf8(c.reference);
    EXPECT_EQ(unit, c.unit) << DumpUtf8(c.reference);
    EXPECT_EQ(tags_.IsPreservedCharRef(c.reference), c.preserved) << DumpUtf8(c.reference);
  }
}

TEST_F(SGMLMarkupTagsTest, TellsMarkupTokensByKind) {
  // The kind sits in the low eight bits of a token id and the 0x100 stands above it: kind 5 gives
  // the id 0x105. No text is stored for these ids, so the answer must come from the id alone.
  for (int kind = 0; kind < 256; ++kind) {
    // This relies on the markup kinds being numbered without a gap from StartTag to CharRef. A new
    // kind placed between them would be expected to count as markup.
    const bool markup = kind >= MarkupTokenKind::StartTag && kind <= MarkupTokenKind::CharRef;
    EXPECT_EQ(tags_.IsMarkupToken(static_cast<TokenId>(0x100 | kind)), markup) << kind;
  }
}

}  // namespace
