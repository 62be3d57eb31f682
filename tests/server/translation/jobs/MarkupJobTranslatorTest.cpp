// HTML and SGML documents through the markup job translators, end to end over the core lexicon
// and the built-in grammar that every job translator gets, between fake client sources and sinks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FakeClientSink.h"
#include "FakeClientSource.h"
#include "JobTestSupport.h"
#include "ScopedSGMLCatalog.h"
#include "core/text/WideNarrow.h"
#include "english/EnglishSentenceEndFinder.h"
#include "platform/ComPtr.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/ReportLadder.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/jobs/SGMLQBEJBTranslator.h"
#include "support/MarkupTablesDump.h"

using namespace platform;

namespace {

using Chunk = FakeClientSource::Chunk;
using Answers = FakeClientSource::Answers;

// Joins in UTF-16 and converts once at the end, so a surrogate pair split between two texts would
// still convert whole.
std::string Joined(const std::vector<std::u16string>& texts) {
  std::u16string all;
  for (const std::u16string& text : texts) all += text;
  return Utf16ToUtf8(all);
}

// The tags of a text, in order, without the text between them.
std::string TagsOf(const std::string& text) {
  std::string tags;
  bool inTag = false;
  for (char c : text) {
    // The order of the three steps keeps both brackets: the flag is set before the character is
    // copied and cleared after it. A closing bracket outside a tag is dropped, and a tag that is
    // never closed runs to the end of the text.
    inTag = inTag || c == '<';
    if (inTag) tags += c;
    inTag = inTag && c != '>';
  }
  return tags;
}

class MarkupJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from this function only. A derived SetUp goes on after it, and gtest then
    // leaves out the test body.
    if (!UseCoreLexicon(files_, engine_)) GTEST_SKIP() << "the build has no core lexicon";
  }

  IDispatch* Errors() { return static_cast<ITranslationError*>(engine_.errors.Get()); }

  // The engine's preferences pointer is null until the first Put; UseCoreLexicon makes that one in
  // SetUp, so this works in any test that was not skipped.
  std::unique_ptr<LocalPreferences> Preferences() {
    return std::make_unique<LocalPreferences>(engine_.preferences.Get(), nullptr, false);
  }

  // Runs an HTML job over the document and returns what a plain sink received, joined.
  std::string Translate(const std::u16string& document,
                        const std::vector<std::u16string>& startContext = {},
                        Answers answers = Answers::Characters) {
    // Made anew for each call, so a preference put between two calls counts for the second. The
    // job gets raw pointers to the preferences, the source and the sink; declared before it, they
    // are destroyed after it.
    const std::unique_ptr<LocalPreferences> preferences = Preferences();
    const ComPtr<FakeClientSource> source = NewSource(answers, {{.text = document}});
    const ComPtr<FakeClientSink> sink = NewSink(true, false);
    SGMLQBEJBTranslator job(preferences.get(), engine_.preferences.Get(), startContext,
                            source->AsUnknown(), sink->AsUnknown(), nullptr,
                            preferences->CopyDecorePrefs(), Errors());
    job.Run();
    return Joined(sink->plainTexts);
  }

  // Declared before engine_, so the program directory is there before the preferences object and
  // outlives it.
  DictionarySetFiles files_;
  FakeEngineContext engine_;
};

TEST_F(MarkupJobTest, AnHTMLDocumentComesOutSpanishWithItsMarkup) {
  engine_.Put(u"HTML", u"1");
  engine_.Put(u"HTMLBaseURL", u"www.example.org/docs/");
  // Each line end of the document, CR LF, reaches the plain sink as a single LF. The base address
  // was set without a scheme and is written with one. The ampersand reference in the running text
  // is translated as a word, "y", while the reference inside the code element stays.
  EXPECT_EQ(Translate(u"<html><head><title>The house</title></head><body>\r\n"
                      u"<p>The <b>house</b> is big.</p>\r\n"
                      u"<p>The water is cold &amp; clean.</p>\r\n"
                      u"<code>if (a &lt; b) x = 1;</code>\r\n"
                      u"</body></html>"),
            "<html><head>\n<BASE href=\"http://www.example.org/docs/\">\n<title>La casa</title>"
            "</head><body>\n<p>La <b>casa</b> es grande.</p>\n"
            "<p>El agua est&aacute; fr&iacute;a y limpia.</p>\n"
            "<code>if (a &lt; b) x = 1;</code>\n</body></html>")
      << "the BASE tag opens the head; the code keeps its reference as written";
  EXPECT_TRUE(engine_.errors->reports.empty());
}

TEST_F(MarkupJobTest, ASentenceSourceEndsItsOwnSentences) {
  engine_.Put(u"HTML", u"1");
  struct Case {
    Answers answers;
    bool markupEnds;
  };
  // These jobs are built but not run: the choice of sentence ends can be read off the job as soon
  // as it knows its source.
  for (const Case c : {Case{Answers::Characters, true}, Case{Answers::Sentences, false}}) {
    const std::unique_ptr<LocalPreferences> preferences = Preferences();
    const ComPtr<FakeClientSource> source = NewSource(c.answers, {});
    const ComPtr<FakeClientSink> sink = NewSink(true, false);
    SGMLQBEJBTranslator job(preferences.get(), engine_.preferences.Get(), {}, source->AsUnknown(),
                            sink->AsUnknown(), nullptr, preferences->CopyDecorePrefs(), nullptr);
    EXPECT_EQ(job.UsesMarkupSentenceEnds(), c.markupEnds);
    EXPECT_EQ(dynamic_cast<EnglishSentenceEndFinder*>(job.GetSentenceEndFinder()) != nullptr,
              c.markupEnds);
  }
  EXPECT_EQ(Translate(u"<p>The <b>house</b> is big.</p>", {}, Answers::Sentences),
            "<p>La <b>casa</b> es grande.</p>");
  // The client's chunk is one sentence, markup that breaks lines or not.
  EXPECT_EQ(Translate(u"The house is big.<br>The water is cold.", {}, Answers::Sentences),
            "La casa es big. <br>el agua est&aacute; fr&iacute;a.");
  // As characters the same text makes two sentences at the line break tag, so "El" gets its
  // capital and no blank is added before the tag.
  EXPECT_EQ(Translate(u"The house is big.<br>The water is cold.", {}, Answers::Characters),
            "La casa es grande.<br>El agua est&aacute; fr&iacute;a.");
}

TEST_F(MarkupJobTest, ARichSinkSeesReferencesAsTheClientWroteThem) {
  engine_.Put(u"HTML", u"1");
  const std::unique_ptr<LocalPreferences> preferences = Preferences();
  const std::u16string sentence = u"The house is big &amp; red.";
  const ComPtr<FakeClientSource> source =
      NewSource(Answers::Characters, {{.text = u"<p>" + sentence + u"</p>"}});
  const ComPtr<FakeClientSink> sink = NewSink(true, true);
  SGMLQBEJBTranslator job(preferences.get(), engine_.preferences.Get(), {}, source->AsUnknown(),
                          sink->AsUnknown(), nullptr, preferences->CopyDecorePrefs(), Errors());
  job.Run();
  std::string tags;
  // Points into sink->fancy, which stays valid because the sink gets no more sentences once Run
  // has returned.
  const FakeClientSink::FancySentence* words = nullptr;
  // Tags may arrive in entries of their own, so they are gathered over all entries, while the word
  // records are taken from the entry that holds "casa".
  for (const auto& written : sink->fancy) {
    tags += TagsOf(Utf16ToUtf8(written.translation));
    if (written.translation.find(u"casa") != std::u16string::npos) words = &written;
  }
  EXPECT_EQ(tags, "<p></p>");
  ASSERT_NE(words, nullptr);
  // 27 characters, the reference counted with all five of its own; with the ampersand counted as
  // one it would be 23.
  EXPECT_EQ(words->sourceLength, sentence.size());
  const std::size_t ampersand = sentence.find(u"&amp;");
  bool found = false;
  for (const DictSourceRecord& record : words->records) {
    ASSERT_EQ(record.sourceRanges.size(), 1u);
    // The reference starts at 17, counted from the start of the sentence. Counted from the start
    // of the document it would be 20, after the three characters of the p tag.
    if (record.sourceRanges[0].start != ampersand) continue;
    found = true;
    EXPECT_EQ(record.sourceRanges[0].length, 5u) << "the reference as written";
  }
  // Without this check the test would pass when no record starts at the reference and the loop
  // compares nothing.
  EXPECT_TRUE(found);
}

TEST_F(MarkupJobTest, TheCharacterSetDeclarationNamesTheCharacterSetTheClientWrites) {
  engine_.Put(u"HTML", u"1");
  const std::u16string document =
      u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">"
      u"<title>The house</title></head><body><p>The house is big.</p></body></html>";
  // A client that names no character set gets the declaration as written.
  EXPECT_EQ(TagsOf(Translate(document)),
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=ISO-8859-1\"><title></title></head><body><p></p></body></html>");
  // From here on the preference stays set for the calls below; each builds its preferences anew
  // and so sees it.
  engine_.Put(u"HTMLCharset", u"utf-8");
  // Only the charset value inside the declaration changes; the rest of the tag is kept character
  // for character. Comparing tags alone keeps the test independent of how the text is translated.
  EXPECT_EQ(TagsOf(Translate(document)),
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=utf-8\"><title></title></head><body><p></p></body></html>");
  // A document without a declaration gets one in its head; a text that continues a document
  // keeps its markup as written.
  EXPECT_EQ(TagsOf(Translate(u"<html><head><title>The house</title></head><body>Hi</body></html>")),
            "<html><head><title></title><META http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=utf-8\"></head><body></body></html>");
  // The character set is still utf-8 here, yet no declaration is added: the start context says the
  // head has already gone by. The closing tags match the elements that the context left open.
  EXPECT_EQ(TagsOf(Translate(u"The house.</p></body></html>", {u"<html>", u"<body>", u"<p>", u""})),
            "</p></body></html>");
}

TEST_F(MarkupJobTest, WhatTheClientsCharacterSetCannotHoldIsWrittenAsReferences) {
  engine_.Put(u"HTML", u"1");
  const std::u16string document = u"<p>The house of \u0141\u00F3d\u017A is big.</p>";
  engine_.Put(u"HTMLCharset", u"ISO-8859-1");
  const std::string latin1 = Translate(document);
  // U+0141 and U+017A lie above U+00FF, the last character of ISO-8859-1, so they become numeric
  // references in hexadecimal. The o with the acute accent would fit but is written by its name
  // all the same.
  EXPECT_NE(latin1.find("&#x141;&oacute;d&#x17A;"), std::string::npos) << latin1;
  engine_.Put(u"HTMLCharset", u"utf-8");
  const std::string utf8 = Translate(document);
  // UTF-8 holds both letters, so they come out as their own bytes: U+0141 as C5 81 and U+017A as
  // C5 BA. The named reference between them does not depend on the character set.
  EXPECT_NE(utf8.find("\xC5\x81&oacute;d\xC5\xBA"), std::string::npos) << utf8;
}

TEST_F(MarkupJobTest, AStartContextIsNotWrittenAgain) {
  engine_.Put(u"HTML", u"1");
  // The body and p elements count as open from the start: their closing tags are accepted and
  // written, their opening tags are not. The italics belong to the text itself and come out at
  // both ends.
  EXPECT_EQ(Translate(u"The house is <i>big</i>.</p></body>", {u"<body>", u"<p>", u""}),
            "La casa es <i>grande</i>.</p></body>");
}

TEST_F(MarkupJobTest, EveryAlternateStartsFromTheSameMarkup) {
  engine_.Put(u"HTML", u"1");
  const std::unique_ptr<LocalPreferences> preferences = Preferences();
  const ComPtr<FakeClientSource> source =
      NewSource(Answers::Characters, {{.text = u"We saw the <b>man</b> in <i>the river.</p>"}});
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  // The selection 14 to 17 is "man", end not included. The offsets count the markup as well: "We
  // saw the " takes 11 characters and the b tag three more.
  SGMLQBEJAltTranslator chain(preferences.get(), engine_.preferences.Get(), {u"<p>", u""},
                              source->AsUnknown(), sink->AsUnknown(), nullptr,
                              preferences->CopyDecorePrefs(), Errors(), 14, 17);
  // The chain must hand out its alternate translator as the core; the regions checked below are
  // read from that object.
  EXPECT_EQ(chain.GetCoreTranslator(), &chain.AltCore());
  chain.ApplySettingsAndRun();

  EXPECT_EQ(chain.AltCore().Regions().Closed(), (std::vector<SelectionRegion>{{14, 17}}));
  // At least two alternates are needed, or the loop below could not show that a later one starts
  // afresh.
  ASSERT_GE(sink->plainTexts.size(), 2u);
  // Each alternate opens the italics again, none closes what an earlier one left open.
  for (const std::u16string& text : sink->plainTexts) {
    const std::string written = Utf16ToUtf8(text);
    // A search with rfind at position 0 can match only there, so this asks whether the text begins
    // with the phrase.
    EXPECT_EQ(written.rfind("Vimos al <b>hombre</b> ", 0), 0u) << written;
    // The source never closes its italics, so the tag stays open in each alternate. The closing p
    // tag of the chunk is in none of them.
    EXPECT_EQ(TagsOf(written), "<b></b><i>") << written;
  }
}

// SGML jobs find their scheme through the catalog of a registry of their own.
class SGMLJobTest : public MarkupJobTest {
 protected:
  // The document type named here is the one that Catalog lists. A test that does not call Catalog
  // therefore runs with a type its catalog does not know.
  void SetUp() override {
    MarkupJobTest::SetUp();
    engine_.Put(u"SGML", u"1");
    engine_.Put(u"SGMLPublicDocTypeID", u"-//Example//DTD Report//EN");
  }

  void Catalog(const std::string& path) { catalog_.List("-//Example//DTD Report//EN", path); }

  ScopedSGMLCatalog catalog_;
};

// Shared by the tests below, which expect different results from the same text. No blank stands
// around the listing, so only a scheme that makes its tag breaking separates "b" from "The".
constexpr char16_t kReport[] =
    u"<report><para>The house is <emph>big</emph>.<listing>if a &lt; b</listing>"
    u"The water is cold.</para></report>";

TEST_F(SGMLJobTest, TheCatalogsSchemeDecidesTheMarkup) {
  const std::string scheme = catalog_.File("report.scheme");
  // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
  // closes the file before the job reads it. The last line gives its reference no character and is
  // the faulty one.
  std::ofstream(scheme) << "<TAG name=REPORT BREAKING><CANCONTAIN>PARA</CANCONTAIN></TAG>\n"
                           "<TAG name=PARA BREAKING><CANCONTAIN>EMPH LISTING</CANCONTAIN></TAG>\n"
                           "<TAG name=EMPH></TAG>\n"
                           "<TAG name=LISTING BREAKING DONTTRANSLATE></TAG>\n"
                           "<CHARREF name=lt unicodehex=3C>\n"
                           "<CHARREF name=gt>\n";
  Catalog(scheme);
  // The listing is breaking in the scheme, so the text after it starts a new sentence with a
  // capital "El". The result is UTF-8, so the accented letters in the expected literal must be
  // compiled as UTF-8 too.
  EXPECT_EQ(Translate(kReport),
            "<report><para>La casa es <emph>grande</emph>.<listing>if a &lt; b</listing>"
            "El agua est\u00E1 fr\u00EDa.</para></report>")
      << "the listing stays as written; the scheme names no accented letters";
  // The scheme's faulty line is reported, and the job goes on without it.
  ASSERT_EQ(engine_.errors->reports.size(), 1u);
  EXPECT_EQ(engine_.errors->reports[0]->code, 28);
  EXPECT_EQ(engine_.errors->reports[0]->severity, 2);
}

TEST_F(SGMLJobTest, ADocumentTypeOutsideTheCatalogHasNoTags) {
  const std::unique_ptr<LocalPreferences> preferences = Preferences();
  const ComPtr<FakeClientSource> source = NewSource(Answers::Characters, {{.text = kReport}});
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  // Built here and not through Translate, because the tag tables have to be read from the job
  // after it has run.
  SGMLQBEJBTranslator job(preferences.get(), engine_.preferences.Get(), {}, source->AsUnknown(),
                          sink->AsUnknown(), nullptr, preferences->CopyDecorePrefs(), Errors());
  job.Run();
  EXPECT_EQ(DumpMarkupTables(job.MarkupTags()), "");
  EXPECT_TRUE(engine_.errors->reports.empty());
  // Nothing breaks a sentence or hides text, and still every tag comes out once, in order.
  const std::string written = Joined(sink->plainTexts);
  EXPECT_EQ(TagsOf(written), "<report><para><emph></emph><listing></listing></para></report>");
  // The word after the glued "b</listing>The" may take the capital of "The" where it lands.
  EXPECT_TRUE(written.find("agua") != std::string::npos ||
              written.find("Agua") != std::string::npos)
      << written;
}

TEST_F(SGMLJobTest, AMissingSchemeFileEndsTheJobWithAReport) {
  // Only the path is listed; the file is never written. The type is found in the catalog and the
  // failure comes from opening its scheme.
  Catalog(catalog_.File("missing.scheme"));
  const std::unique_ptr<LocalPreferences> preferences = Preferences();
  const ComPtr<FakeClientSource> source = NewSource(Answers::Characters, {{.text = kReport}});
  const ComPtr<FakeClientSink> sink = NewSink(true, false);
  SGMLQBEJBTranslator job(preferences.get(), engine_.preferences.Get(), {}, source->AsUnknown(),
                          sink->AsUnknown(), nullptr, preferences->CopyDecorePrefs(), Errors());
  // The inner call leaves the report with the error object. The lambda returns nothing, so the
  // outer call learns of the failure only from the exception that still comes through, and turns
  // it into E_FAIL.
  EXPECT_EQ(RunForResult([&] { RunReported(engine_.errors.Get(), [&] { job.Run(); }); }), E_FAIL);
  ASSERT_EQ(engine_.errors->reports.size(), 1u);
  EXPECT_EQ(engine_.errors->reports[0]->code, 2);
  // The scheme is needed before the first read, so a job that fails here has taken nothing from
  // the client.
  EXPECT_EQ(source->reads, 0);
  EXPECT_TRUE(sink->plainTexts.empty());
}

}  // namespace
