// Scheme texts read into tag tables: what each declaration adds and what is reported.
#include "markup/MarkupSchemeReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupSchemeCache.h"
#include "markup/SGMLMarkupTags.h"
#include "platform/ComPtr.h"
#include "server/ITranslationErrorHelper.h"
#include "support/MarkupTablesDump.h"
#include "support/RecordingTranslationError.h"

namespace {

struct Result {
  std::string tables;
  std::string reports;
};

// Reads the text as the scheme of the given name (cached without a file time).
Result ReadText(const std::string& text, const std::string& name = "scheme text under test") {
  platform::ComPtr<RecordingTranslationError> sink =
      platform::MakeComObject<RecordingTranslationError>();
  ITranslationErrorHelper errors(sink.Get());
  SGMLMarkupTags tables;
  std::istringstream input(text);
  MarkupSchemeReader reader;
  reader.Parse(tables, name, /*useFileTime=*/false, input, /*store=*/nullptr, errors);
  return {DumpMarkupTables(tables), DumpReports(*sink.Get())};
}

TEST(MarkupSchemeReaderTest, ReadsDeclarations) {
  struct Case {
    const char* text;
    const char* tables;
    const char* reports;
  };
  const Case cases[] = {
      // Keywords in any letter case; names upper-cased.
      {"<tag name=b><cancontain>i em</cancontain></tag>", "tag B cancontain=EM I", ""},
      {"<TAG name=\"DIV\" BREAKING>", "tag DIV BREAKING", ""},
      {"<Tag Name=x empty Dontcopy DONTTRANSLATE breaking>",
       "tag X EMPTY BREAKING DONTCOPY DONTTRANSLATE", ""},
      {"<TAG name=T>\n <REQUIREDCONTAINERS> a\tb </REQUIREDCONTAINERS>\n"
       " <DONTCOPYATTRIBUTES> style </DONTCOPYATTRIBUTES> <TRANSLATEATTRIBUTES> alt"
       " </TRANSLATEATTRIBUTES>",
       "tag T required=A B dontcopy=STYLE translate=ALT", ""},
      // A section ends at the next section opener.
      {"<TAG name=T><CANCONTAIN>A B<REQUIREDCONTAINERS>C</REQUIREDCONTAINERS>",
       "tag T cancontain=A B required=C", ""},
      // A name twice in a set is held once.
      {"<TAG name=T><CANCONTAIN>a A a</CANCONTAIN>", "tag T cancontain=A", ""},
      // No NAME=: the empty name. The first declaration of a name wins.
      {"<TAG BREAKING>", "tag '' BREAKING", ""},
      {"<TAG name=\"\">", "tag ''", ""},
      {"<TAG name=A EMPTY><TAG name=a BREAKING>", "tag A EMPTY", ""},
      // A quoted name holding a blank is cut at the blank.
      {"<TAG name=\"A B\">", "tag A", "30 2 'B\"'"},
      {"<TAG name=A SOMETHING=1>", "tag A", "30 2 'SOMETHING=1'"},
      {"<TAG name=x EMPTY TREATASEMPTY>", "tag X TREATASEMPTY", "31 2 'x'"},
      // Declarations end at </TAG, or at the next token that is not one of their sections.
      {"<TAG name=A></TAG><CANCONTAIN>B", "tag A", "28 2 '<CANCONTAIN>' | 28 2 'B'"},
      {"<TAG name=A>word<TAG name=B>", "tag A | tag B", "28 2 'word'"},
      {"<TAG name=A><!-- note --></CANCONTAIN><TAG name=B>", "tag A | tag B", ""},
      // Top-level text that starts no declaration.
      {"</TAG>", "", "28 2 '</TAG>'"},
      {"<P class=x>text</P>", "", "28 2 '<P class=x>' | 28 2 'text' | 28 2 '</P>'"},
      {"</CANCONTAIN> </TRANSLATEATTRIBUTES>", "",
       "28 2 '</CANCONTAIN>' | 28 2 '</TRANSLATEATTRIBUTES>'"},
      {"/ > // >>", "", ""},
      // A keyword must be followed by ">" or a blank, and follow "<" directly.
      {"<TAGS name=a>", "", "28 2 '<TAGS name=a>'"},
      {"< TAG name=a>", "", "28 2 '< TAG name=a>'"},
      {"<TAG\nname=a\n>", "tag A", ""},
      // Open comments and markup end with the text.
      {"<TAG name=A><!-- open", "tag A", ""},
      {"<P class=x", "", "28 2 '<P class=x'"},
      {"</P", "", "28 2 '</P'"},
      // A comment closes at the first ">" that follows "--", however soon.
      {"<!--><TAG name=A>", "tag A", ""},
      {"<!---><TAG name=A>", "tag A", ""},
      {"<!-- a > b <TAG name=X> --><TAG name=A>", "tag A", ""},
      {"<QuenbrookSGML version=9.9 anything>", "", ""},
      // Global translate attributes, with or without their closing keyword.
      {"<TRANSLATEATTRIBUTES> title alt </TRANSLATEATTRIBUTES>", "translate ALT | translate TITLE",
       ""},
      {"<TRANSLATEATTRIBUTES> title <TAG name=A>", "tag A | translate TITLE", ""},
      // Character references.
      {"<CHARREF name=\"nbsp\" unicodehex=\"A0\" preserve>", "ref 00A0 nbsp | preserve nbsp", ""},
      {"<CHARREF name=a unicodehex=x41><CHARREF name=b unicodehex=X42>", "ref 0041 a | ref 0042 b",
       ""},
      {"<CHARREF name=Agrave unicodehex=C0><CHARREF name=agrave unicodehex=e0>",
       "ref 00C0 Agrave | ref 00E0 agrave", ""},
      {"<CHARREF name=first unicodehex=41><CHARREF name=second unicodehex=41 preserve>",
       "ref 0041 first | preserve second", ""},
      {"<CHARREF name=a unicodehex=41 bogus=1 >", "ref 0041 a", ""},
      {"<CHARREF unicodehex=41>", "ref 0041 ", ""},
      {"<CHARREF name=euro unicodehex=20AC><CHARREF name=max unicodehex=0000FFFF>",
       "ref 20AC euro | ref FFFF max", ""},
      // A UNICODEHEX that names no UTF-16 unit declares nothing.
      {"<CHARREF name=a preserve>", "", "28 2 '<CHARREF name=a preserve>'"},
      {"<CHARREF name=a unicodehex=4G>", "", "28 2 '<CHARREF name=a unicodehex=4G>'"},
      {"<CHARREF name=a unicodehex=10000>", "", "28 2 '<CHARREF name=a unicodehex=10000>'"},
      {"<CHARREF name=a unicodehex=>", "", "28 2 '<CHARREF name=a unicodehex=>'"},
      {"<CHARREF name=a unicodehex=\"x\">", "", "28 2 '<CHARREF name=a unicodehex=\"x\">'"},
      {"<CHARREF name=a unicodehex=41 unicodehex=zz>", "",
       "28 2 '<CHARREF name=a unicodehex=41 unicodehex=zz>'"},
      // Scheme text is code page 1252.
      {"<TAG name=A><CANCONTAIN>\x80</CANCONTAIN>", "tag A cancontain=\xE2\x82\xAC", ""},
  };
  for (const Case& c : cases) {
    const Result result = ReadText(c.text);
    EXPECT_EQ(result.tables, c.tables) << c.text;
    EXPECT_EQ(result.reports, c.reports) << c.text;
  }
}

TEST(MarkupSchemeReaderTest, CachesWhatItParsedAndAttachesTheStore) {
  TokenTextStore store;
  SGMLMarkupTags tables;
  std::istringstream input("<TAG name=A><CHARREF name=a unicodehex=61>");
  ITranslationErrorHelper noErrors(nullptr);
  MarkupSchemeReader reader;
  reader.Parse(tables, "cached scheme text", /*useFileTime=*/false, input, &store, noErrors);
  EXPECT_EQ(tables.GetTokenTextStore(), &store);

  SGMLMarkupTags cached;
  ASSERT_TRUE(MarkupSchemeCache::Instance().Find("cached scheme text", false, cached));
  EXPECT_EQ(DumpMarkupTables(cached), "tag A | ref 0061 a");
  EXPECT_EQ(cached.GetTokenTextStore(), nullptr);
}

// A stream whose bytes run out with a read failure instead of an end.
class FailingBuffer : public std::streambuf {
public:
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

protected:
  int_type underflow() override { throw std::ios_base::failure("disk error"); }

private:
  std::string text_;
};

TEST(MarkupSchemeReaderTest, KeepsWhatWasReadBeforeAFailure) {
  // The scanner reads in large blocks, so the failure comes with the first read; the declarations
  // already handed in by an earlier parse stay in the tables.
  platform::ComPtr<RecordingTranslationError> sink =
      platform::MakeComObject<RecordingTranslationError>();
  ITranslationErrorHelper errors(sink.Get());
  SGMLMarkupTags tables;
  tables.AddTagRecord(u"KEPT", MarkupTagRecord{});
  FailingBuffer buffer("<TAG name=A>");
  std::istream input(&buffer);
  MarkupSchemeReader reader;
  reader.Parse(tables, "failing scheme", /*useFileTime=*/false, input, nullptr, errors);
  EXPECT_EQ(DumpReports(*sink.Get()), "29 2 'failing scheme'");
  EXPECT_EQ(DumpMarkupTables(tables), "tag KEPT");

  SGMLMarkupTags cached;
  ASSERT_TRUE(MarkupSchemeCache::Instance().Find("failing scheme", false, cached));
  EXPECT_EQ(DumpMarkupTables(cached), "tag KEPT");
}

TEST(MarkupSchemeReaderTest, ReportsWithTheMessageTexts) {
  platform::ComPtr<RecordingTranslationError> sink =
      platform::MakeComObject<RecordingTranslationError>();
  SGMLMarkupTags tables;
  MarkupSchemeReader reader;
  reader.Read(tables, "builtin://NoSuchScheme", nullptr, sink.Get());
  ASSERT_EQ(sink->reports.size(), 1u);
  EXPECT_EQ(sink->reports[0]->summary, u"Cannot find the markup scheme file 'NoSuchScheme'");

  ITranslationErrorHelper errors(sink.Get());
  std::istringstream input("<TAG name=x EMPTY TREATASEMPTY>");
  reader.Parse(tables, "message texts", false, input, nullptr, errors);
  ASSERT_EQ(sink->reports.size(), 2u);
  EXPECT_EQ(sink->reports[1]->summary,
            u"Ignoring EMPTY attribute because 'x' is also marked as atomic (TREATASEMPTY).");
}

}  // namespace
