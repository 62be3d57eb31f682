// The tag translator removes the attributes the scheme does not copy and maps translatable
// attribute values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "markup/MarkupTokenKind.h"
#include "markup/output/HTMLTagTranslator.h"
#include "markup/output/HTMLTagTranslator_EX.h"
#include "markup/output/OutputStageRun.h"
#include "support/FakeDispatchObject.h"
#include "support/FakePreferences.h"

namespace {

// Drives HTMLTagTranslator with hand-made tokens and checks both the text and the identity of what
// comes out: a changed tag leaves under a new token id, and other tokens keep theirs. Attributes
// the scheme does not copy are cut, and translatable values go through MapAttributeText, which a
// test subclass overrides to make the mapping visible. Further tests name an output charset and
// follow how declarations in the document are rewritten or added. The last one covers the
// reference counts of the COM objects that the job variant holds.
struct Case {
  const char* name;
  int kind;
  std::u16string text;
  std::u16string expected;
  bool reissued;  // left as a new token
};

// Runs each case alone through a translator over the scheme.
template <class Translator = HTMLTagTranslator>
void RunCases(const SGMLMarkupTags& scheme, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh run per case keeps the ids and texts of one row out of the next, so tokens[0] can be
    // compared with the one token added here.
    OutputStageRun run(scheme);
    const TokenId token = run.Add(c.kind, c.text);
    Translator translator(&run.source, &run.tags, &run.allocator, &run.store);
    run.Dump(translator);
    ASSERT_EQ(run.tokens.size(), 1u);
    EXPECT_EQ(run.Text(), c.expected);
    EXPECT_EQ(GetTokenKind(run.tokens[0]), c.kind);
    // The text alone cannot show this: <P TITLE="Hello"> comes out with the same text but under a
    // new id, because its value was taken out and written back.
    EXPECT_EQ(run.tokens[0] != token, c.reissued);
  }
}

// IMG drops SRC, AREA drops ALT and maps TITLE; no global list.
SGMLMarkupTags DroppingScheme() {
  // AREA has both lists, so a single tag can lose one attribute and have another mapped. P has no
  // record and therefore keeps its SRC.
  SGMLMarkupTags scheme;
  MarkupTagRecord img;
  img.dontCopyAttributes = {u"SRC"};
  scheme.AddTagRecord(u"IMG", img);
  MarkupTagRecord area;
  area.dontCopyAttributes = {u"ALT"};
  area.translateAttributes = {u"TITLE"};
  scheme.AddTagRecord(u"AREA", area);
  return scheme;
}

constexpr int kStart = MarkupTokenKind::StartTag;

TEST(HTMLTagTranslatorTest, RemovesAttributesTheSchemeDoesNotCopy) {
  // The cut runs from the name to the end of the value and leaves the blanks on both sides, hence
  // the two blanks before ALT in the first row. A bare value ends before a blank or the closing
  // bracket, and blanks around the equals sign are accepted. An unclosed quote takes the bracket
  // with it, so <area alt="x> shrinks to "<area ".
  RunCases(DroppingScheme(),
           {
               {"quoted value; the blank before it stays", kStart,
                u"<IMG SRC=\"a.gif\" ALT=\"pic\">", u"<IMG  ALT=\"pic\">", true},
               {"lower case", kStart, u"<img src=a.gif>", u"<img >", true},
               {"blanks around the equals sign", kStart, u"<area alt = \"x\" href=y>",
                u"<area  href=y>", true},
               {"unclosed quote takes the rest", kStart, u"<area alt=\"x>", u"<area ", true},
               {"only the first occurrence", kStart, u"<img src=a src=b>", u"<img  src=b>", true},
               {"nothing to remove", kStart, u"<img alt=\"pic\">", u"<img alt=\"pic\">", false},
               {"end tag", MarkupTokenKind::EndTag, u"</img>", u"</img>", false},
               {"other tags keep theirs", kStart, u"<p src=a>", u"<p src=a>", false},
               {"text is not markup", TokenKind::Word, u"<img src=a>", u"<img src=a>", false},
               {"dropped, then its title mapped", kStart, u"<area alt=x title=\"t\">",
                u"<area  title=\"t\">", true},
           });
}

TEST(HTMLTagTranslatorTest, MapsTranslatableAttributesOfTheBuiltinScheme) {
  // Input and expected text are equal in these rows, so the last column carries the result: true
  // means that an attribute was found and its value written back. The search is stricter than for
  // removal: a blank before the equals sign, an unclosed quote or a bare value without an end
  // leaves the tag and its id alone.
  RunCases(
      BuiltinHTMLScheme(),
      {
          {"global TITLE, quoted", kStart, u"<P TITLE=\"Hello\">", u"<P TITLE=\"Hello\">", true},
          {"ALT of IMG in lower case", kStart, u"<img src=\"a\" alt=\"dog\">",
           u"<img src=\"a\" alt=\"dog\">", true},
          {"bare value before the bracket", kStart, u"<p title=a>", u"<p title=a>", true},
          {"no attributes", kStart, u"<P>", u"<P>", false},
          {"ALT of a tag without it", kStart, u"<p alt=\"x\">", u"<p alt=\"x\">", false},
          {"blanks before the equals sign", kStart, u"<img alt = \"x\">", u"<img alt = \"x\">",
           false},
          {"unclosed quote", kStart, u"<img alt=\"x>", u"<img alt=\"x>", false},
          {"bare value without an end", kStart, u"<p title=abc", u"<p title=abc", false},
          {"TITLEX is not TITLE", kStart, u"<p titlex=\"a\">", u"<p titlex=\"a\">", false},
          {"end tag", MarkupTokenKind::EndTag, u"</p>", u"</p>", false},
          {"reference", MarkupTokenKind::CharRef, u"&amp;", u"&amp;", false},
          {"declaration", kStart, u"<!DOCTYPE html>", u"<!DOCTYPE html>", false},
      });
}

// Maps every value to a fixed text and keeps the values it was given.
class ReplacingTagTranslator : public HTMLTagTranslator {
 public:
  using HTMLTagTranslator::HTMLTagTranslator;
  // The value arrives with its quotes already taken off. Keeping it shows what the translator
  // extracted and in which order.
  std::u16string MapAttributeText(const std::u16string& value) override {
    given.push_back(value);
    return replacement;
  }
  std::vector<std::u16string> given;
  // Holds both kinds of quotes, blanks and an ampersand, so one text exercises the escaping in
  // either quoting style.
  std::u16string replacement = u"say \"hi\" & 'bye'";
};

TEST(HTMLTagTranslatorTest, MappedValuesStayInsideTheirQuotes) {
  struct MappingCase {
    const char* name;
    std::u16string text;
    std::u16string expected;
    std::vector<std::u16string> given;
  };
  // The quote that encloses the value is the one escaped: inside double quotes hi gets &quot; and
  // bye keeps its apostrophes, and inside single quotes it is the reverse, with &#39;. The
  // ampersand stays bare. In the last row ALT is mapped before TITLE although it stands later in
  // the tag, so the values given are b, then a; the second title keeps its c.
  const MappingCase cases[] = {
      {"double quotes",
       u"<img alt=\"dog\">",
       u"<img alt=\"say &quot;hi&quot; & 'bye'\">",
       {u"dog"}},
      {"single quotes", u"<p title='t'>", u"<p title='say \"hi\" & &#39;bye&#39;'>", {u"t"}},
      {"bare value gets quotes",
       u"<p title=t>",
       u"<p title=\"say &quot;hi&quot; & 'bye'\">",
       {u"t"}},
      {"names in order, first occurrence only",
       u"<img title=\"a\" alt=b title=\"c\">",
       u"<img title=\"say &quot;hi&quot; & 'bye'\" alt=\"say &quot;hi&quot; & 'bye'\" "
       u"title=\"c\">",
       {u"b", u"a"}},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.name);
    OutputStageRun run;
    run.Add(kStart, c.text);
    ReplacingTagTranslator translator(&run.source, &run.tags, &run.allocator, &run.store);
    run.Dump(translator);
    EXPECT_EQ(run.Text(), c.expected);
    EXPECT_EQ(translator.given, c.given);
  }

  // A bare value that stays one word is written as it is.
  OutputStageRun run;
  run.Add(kStart, u"<p title=t>");
  ReplacingTagTranslator translator(&run.source, &run.tags, &run.allocator, &run.store);
  // The replacement is read while tokens are pulled, so it can still change after construction but
  // has to be set before Dump.
  translator.replacement = u"hola";
  run.Dump(translator);
  EXPECT_EQ(run.Text(), u"<p title=hola>");
}

TEST(HTMLTagTranslatorTest, PassesTokensInOrderWithTheEnd) {
  OutputStageRun run;
  const TokenId bare = run.AddBare(kStart);
  const TokenId word = run.Add(TokenKind::Word, u"title=\"x\"");
  run.Add(kStart, u"<p title=\"x\">");
  const TokenId end = run.Add(MarkupTokenKind::EndTag, u"</p>");
  // Built without a producer, so SetProducer has to supply one before the first pull.
  HTMLTagTranslator translator(nullptr, &run.tags, &run.allocator, &run.store);
  translator.SetProducer(&run.source);
  EXPECT_EQ(run.Dump(translator), "StartTag|Word:title=\"x\"|StartTag:<p title=\"x\">|EndTag:</p>");
  // Index 2 is left out of these comparisons: the TITLE of that tag is mapped, so it comes out
  // under a new id.
  EXPECT_EQ(run.tokens[0], bare);
  EXPECT_EQ(run.tokens[1], word);
  EXPECT_EQ(run.tokens[3], end);
  TokenId last = 0;
  EXPECT_EQ(GetTokenKind(*translator.NextToken(&last)), TokenKind::EndOfInput);
}

// The texts a translator naming utf-8 gives for the tokens: "<..." markup of the kind its text
// asks for, anything else a word.
std::string WithCharset(const std::vector<std::u16string>& texts, bool continued = false) {
  OutputStageRun run;
  for (const std::u16string& text : texts) {
    int kind = TokenKind::Word;
    // Tested before the plain "<", which would match an end tag as well.
    if (text.starts_with(u"</")) {
      kind = MarkupTokenKind::EndTag;
    } else if (text.starts_with(u"<")) {
      kind = kStart;
    }
    run.Add(kind, text);
  }
  HTMLTagTranslator translator(&run.source, &run.tags, &run.allocator, &run.store);
  // Both settings are made before the first pull, because declarations are rewritten or inserted
  // while the tokens pass.
  translator.SetCharsetDeclaration(u"utf-8");
  if (continued) translator.SetInsertCharsetMeta(false);
  run.Dump(translator);
  std::string joined;
  for (const TokenId token : run.tokens) {
    const char16_t* text = nullptr;
    run.store.GetText(token, &text);
    // Narrowing to char loses nothing here, as the texts passed in are ASCII. A null text adds
    // just the bar, so its token still shows in the result.
    for (; text != nullptr && *text != 0; ++text) joined += static_cast<char>(*text);
    joined += '|';
  }
  return joined;
}

TEST(HTMLTagTranslatorTest, TheDocumentDeclaresTheCharacterSetItIsWrittenIn) {
  // A declaration of another character set is made to name the output's, under a new token.
  EXPECT_EQ(WithCharset({u"<html>", u"<head>", u"<meta charset=\"ISO-8859-1\">", u"</head>"}),
            "<html>|<head>|<meta charset=\"utf-8\">|</head>|");
  // A whole document without one gets one before the first token that ends its head, once.
  const std::string declaration =
      "<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">|";
  // <title> and its text do not end the head, so the declaration waits for </head>; the <body>
  // that follows does not bring a second one.
  EXPECT_EQ(WithCharset({u"<!DOCTYPE html>", u"<html>", u"<head>", u"<title>", u"Home", u"</title>",
                         u"</head>", u"<body>", u"<p>"}),
            "<!DOCTYPE html>|<html>|<head>|<title>|Home|</title>|" + declaration +
                "</head>|<body>|<p>|");
  // <script> already ends the wait, although it may stand in a head: the declaration goes in front
  // of it and not in front of <body>.
  EXPECT_EQ(WithCharset({u"<html>", u"<script>x</script>", u"<body>"}),
            "<html>|" + declaration + "<script>x</script>|<body>|");
  // <body> alone is enough to count as a whole document, unlike the <p> of the fragment further
  // down.
  EXPECT_EQ(WithCharset({u"<body>", u"Hi"}), declaration + "<body>|Hi|");
  // An XHTML document's XML declaration names it too, and stays first.
  EXPECT_EQ(WithCharset({u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", u"<html>", u"<head>",
                         u"</head>"}),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>|<html>|<head>|" + declaration + "</head>|");
  // A fragment keeps its markup as it came, and so does a text that continues a document.
  EXPECT_EQ(WithCharset({u"Hello", u"<p>", u"world", u"</p>"}), "Hello|<p>|world|</p>|");
  // With insertion switched off, the existing declaration keeps latin1 as well, and nothing is
  // added before </head> or <body>.
  EXPECT_EQ(WithCharset({u"<meta charset=latin1>", u"</head>", u"<body>"}, /*continued=*/true),
            "<meta charset=latin1>|</head>|<body>|");
}

TEST(HTMLTagTranslatorTest, WithoutACharacterSetDeclarationsStayAsWritten) {
  OutputStageRun run;
  const TokenId meta = run.Add(kStart, u"<meta charset=latin1>");
  run.Add(MarkupTokenKind::EndTag, u"</head>");
  HTMLTagTranslator translator(&run.source, &run.tags, &run.allocator, &run.store);
  EXPECT_EQ(run.Dump(translator), "StartTag:<meta charset=latin1>|EndTag:</head>");
  // The equal id shows that the tag was passed on and not written again with the same words.
  EXPECT_EQ(run.tokens[0], meta);
}

// Counts references, not errors: LogError accepts a call and drops its arguments, and the counting
// comes from FakeDispatchObject.
class CountedErrorSink final : public FakeDispatchObject<CountedErrorSink, ITranslationError> {
 public:
  // COM expects the out pointer to be null when an interface is refused, so a caller cannot go on
  // to use a stale one.
  platform::HRESULT QueryInterface(const platform::IID&, void** object) override {
    *object = nullptr;
    return platform::E_NOINTERFACE;
  }
  platform::HRESULT LogError(int32_t, int32_t, platform::VARIANT, platform::VARIANT,
                             platform::VARIANT, platform::VARIANT, platform::BSTR) override {
    return platform::S_OK;
  }
};

TEST(HTMLTagTranslatorTest, JobVariantHoldsItsObjectsForItsLifetime) {
  // Created with plain new because these objects are reference counted: both start with the test's
  // own single reference, which the Release calls further down give back.
  auto* preferences = new FakePreferences(FakePreferences::Answers::Both);
  auto* errors = new CountedErrorSink();
  OutputStageRun run;
  run.Add(kStart, u"<img alt=\"a\">");
  {
    // The inner block ends the translator's life before the counts are read again. It takes one
    // reference to either object, raising the count from 1 to 2, and gives it back when destroyed.
    HTMLTagTranslator_EX translator(&run.source, &run.tags, &run.allocator, &run.store,
                                    static_cast<ITranslationPreferences2*>(preferences), errors);
    EXPECT_EQ(preferences->References(), 2u);
    EXPECT_EQ(errors->References(), 2u);
    EXPECT_EQ(run.Dump(translator), "StartTag:<img alt=\"a\">");
  }
  EXPECT_EQ(preferences->References(), 1u);
  EXPECT_EQ(errors->References(), 1u);
  preferences->Release();
  errors->Release();

  OutputStageRun without;
  // Both objects may be null, and construction, a pull from an empty source and destruction have
  // to cope with that.
  HTMLTagTranslator_EX alone(&without.source, &without.tags, &without.allocator, &without.store,
                             nullptr, nullptr);
  EXPECT_EQ(without.Dump(alone), "");
}

}  // namespace
