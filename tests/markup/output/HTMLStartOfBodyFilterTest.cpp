// The BASE tag of the translated document: inserted where the head's content begins, or made of
// the document's own BASE tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "markup/MarkupTokenKind.h"
#include "markup/output/HTMLStartOfBodyFilter.h"
#include "markup/output/OutputStageRun.h"
#include "support/MarkupInputHarness.h"

namespace {

// Feeds small documents through the markup scanner and HTMLStartOfBodyFilter and compares the
// rejoined text, so the expected strings show exactly where a BASE tag lands. The filter holds
// back head content until it knows whether the document brings its own BASE tag: if so, that tag
// is kept or given an HREF, and otherwise a new one goes in front of the held tokens. SetBaseURL
// comes before the first pull, and an empty URL leaves the stream as it came. The last two tests
// bypass the scanner and build their tokens by hand.
struct Case {
  const char* name;
  std::u16string baseURL;
  std::u16string document;
  std::u16string expected;
};

// The document's tokens (as the markup scanner makes them) through the filter, joined again.
std::u16string Filtered(const std::u16string& baseURL, const std::u16string& document,
                        std::vector<TokenId>* tokens = nullptr) {
  // The input run owns the tags, allocator and store that the filter points to, and the result is
  // joined from that same store, so it has to outlive the filter and the join.
  MarkupInputRun input(AsOneWord(document), MarkupStage::Tokenizer);
  HTMLStartOfBodyFilter filter(&input.Last(), &input.Tags(), &input.Allocator(), &input.Store());
  filter.SetBaseURL(baseURL);
  const std::vector<TokenId> out = PullUntilEnd(filter, 10'000);
  if (tokens != nullptr) *tokens = out;
  return JoinTokenTexts(out, input.Store());
}

constexpr char16_t kHost[] = u"example.com/dir/";
// A macro and not a constant, since the expected texts rely on neighbouring string literals being
// joined at compile time.
#define BASE_TAG u"\n<BASE href=\"http://example.com/dir/\">\n"

TEST(HTMLStartOfBodyFilterTest, WritesTheBaseTagWhereTheHeadContentBegins) {
  // The insertion waits for a sign that the head is over, such as </head>, <body> or <b>. The tag
  // then goes before the first held token: in "<head><title>T</title></head>" it stands ahead of
  // <title>, not ahead of </head>. If the input ends first, the held tokens come out without a
  // BASE tag.
  const Case cases[] = {
      {"whole document", kHost, u"<html><head><title>T</title></head><body>x</body></html>",
       u"<html><head>" BASE_TAG u"<title>T</title></head><body>x</body></html>"},
      {"URL with its scheme in any case", u"HTTP://Example.com/", u"<head><title>T</title></head>",
       u"<head>\n<BASE href=\"HTTP://Example.com/\">\n<title>T</title></head>"},
      {"secure URL", u"https://example.com/", u"<head></head>",
       u"<head>\n<BASE href=\"https://example.com/\">\n</head>"},
      {"text, comments and DOCTYPE pass in the prologue", kHost,
       u"x<!-- c --><!DOCTYPE html><html><body>y",
       u"x<!-- c --><!DOCTYPE html><html>" BASE_TAG u"<body>y"},
      {"fragment: before the first tag HEAD may not contain", kHost, u"Hello <b>world</b>",
       u"Hello " BASE_TAG u"<b>world</b>"},
      {"script, style and meta are held like the title", kHost,
       u"<head><script>var a = '<p>';</script><style>p {}</style><meta name=x>t</head>",
       u"<head>" BASE_TAG u"<script>var a = '<p>';</script><style>p {}</style><meta name=x>t"
       u"</head>"},
      {"body start tag", kHost, u"<html><title>T</title><body>x",
       u"<html>" BASE_TAG u"<title>T</title><body>x"},
      {"only text: no base", kHost, u"just text", u"just text"},
      {"a head that never ends is released at the end", kHost, u"<html><head><title>T</title>",
       u"<html><head><title>T</title>"},
      {"the URL cannot end the tag", u"example.com/a\"b&c<d>", u"<p>x",
       u"\n<BASE href=\"http://example.com/a&quot;b&amp;c&lt;d&gt;\">\n<p>x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Filtered(c.baseURL, c.document), c.expected);
  }
}

TEST(HTMLStartOfBodyFilterTest, TheDocumentsBaseTagTakesThePlaceOfTheInsertedOne) {
  // A missing HREF is written right behind the tag name, and the rest of the tag, even a tab,
  // follows unchanged. A URL taken from an earlier BASE is put in double quotes, so the quotes in
  // ?x="1" become &quot;. A title held before the completed tag comes out ahead of it, in document
  // order.
  const Case cases[] = {
      {"with HREF: unchanged", kHost,
       u"<html><head><base href=\"http://other/\"><title>T</title></head><body>x",
       u"<html><head><base href=\"http://other/\"><title>T</title></head><body>x"},
      {"without HREF: completed, held content first", kHost,
       u"<html><head><title>T</title><base target=\"_top\"></head>",
       u"<html><head><title>T</title><base HREF=\"http://example.com/dir/\" target=\"_top\">"
       u"</head>"},
      {"without attributes", kHost, u"<BASE>x", u"<BASE HREF=\"http://example.com/dir/\">x"},
      {"a later BASE takes the first one's HREF", kHost,
       u"<base href='http://a/?x=\"1\"'><base\ttarget=x>",
       u"<base href='http://a/?x=\"1\"'><base HREF=\"http://a/?x=&quot;1&quot;\"\ttarget=x>"},
      {"without a base URL BASE tags are untouched", u"",
       u"<html><head><title>T</title><base target=x></head>",
       u"<html><head><title>T</title><base target=x></head>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Filtered(c.baseURL, c.document), c.expected);
  }
}

TEST(HTMLStartOfBodyFilterTest, InsertedTokensAndOrder) {
  std::vector<TokenId> tokens;
  Filtered(kHost, u"<head><title>T</title></head>", &tokens);
  std::vector<int> kinds;
  for (const TokenId token : tokens) kinds.push_back(GetTokenKind(token));
  const int start = MarkupTokenKind::StartTag;
  const int end = MarkupTokenKind::EndTag;
  const int brk = TokenKind::TokenBreak;
  // The inserted part is the three tokens Newline, StartTag, Newline. It follows the TokenBreak
  // behind <head> and has no break of its own, unlike the scanned tags.
  EXPECT_EQ(kinds, (std::vector<int>{start, brk, TokenKind::Newline, start, TokenKind::Newline,
                                     start, brk, TokenKind::Word, end, brk, end, brk}));

  // Without a base URL the tokens pass as they came.
  const std::u16string document = u"<!DOCTYPE x><html><head><title>T</title></head><body>x</p>";
  MarkupInputRun reference(AsOneWord(document), MarkupStage::Tokenizer);
  Filtered(u"", document, &tokens);
  // Compares ids across two separate runs: scanning the same document afresh gives the same ids,
  // so a reissued or additional token would show up here.
  EXPECT_EQ(tokens, reference.Tokens());
}

TEST(HTMLStartOfBodyFilterTest, OnlyABaseStartTagIsTheDocumentsBase) {
  // A preserved reference stands in the stream as a start-tag token; one named BASE is no tag.
  OutputStageRun run;
  run.Add(MarkupTokenKind::StartTag, u"&BASE;");
  run.Add(MarkupTokenKind::StartTag, u"<p>");
  HTMLStartOfBodyFilter filter(&run.source, &run.tags, &run.allocator, &run.store);
  filter.SetBaseURL(u"h");
  run.Dump(filter);
  EXPECT_EQ(run.Text(), u"\n<BASE href=\"http://h\">\n&BASE;<p>");
}

TEST(HTMLStartOfBodyFilterTest, HeadMaterial) {
  OutputStageRun run;
  struct Material {
    int kind;
    std::u16string text;
    bool head;
  };
  // In these rows a token falls outside the head when it is a known tag that does not belong
  // there, as <p>, <body> and </html> are; text, references, <unknown> and <> leave the head open.
  // </head> counts as head material too, although its arrival makes the filter write the BASE tag.
  const Material cases[] = {
      {TokenKind::Word, u"text", true},
      {MarkupTokenKind::StartTag, u"<html>", true},
      {MarkupTokenKind::EndTag, u"</head>", true},
      {MarkupTokenKind::StartTag, u"<TITLE>", true},
      {MarkupTokenKind::EndTag, u"</title>", true},
      {MarkupTokenKind::StartTag, u"<link rel=x>", true},
      {MarkupTokenKind::StartTag, u"<!-- c -->", true},
      {MarkupTokenKind::CharRef, u"&amp;", true},
      {MarkupTokenKind::StartTag, u"<unknown>", true},
      {MarkupTokenKind::StartTag, u"<>", true},
      {MarkupTokenKind::StartTag, u"<p>", false},
      {MarkupTokenKind::EndTag, u"</html>", false},
      {MarkupTokenKind::StartTag, u"<body>", false},
  };
  for (const Material& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(IsHeadMaterial(run.tags, run.Make(c.kind, c.text)), c.head);
  }
  // A start tag without text names no element, so it does not count as leaving the head.
  EXPECT_TRUE(IsHeadMaterial(run.tags, run.MakeBare(MarkupTokenKind::StartTag)));
}

}  // namespace
