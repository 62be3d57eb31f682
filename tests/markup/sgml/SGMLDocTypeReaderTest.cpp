// The document type identifier read from a document's DOCTYPE declaration.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "markup/sgml/SGMLDocTypeReader.h"
#include "support/PipelineSpies.h"

namespace {

// Splitting the document into pieces lets a row cut the declaration at any character, even inside
// a keyword or a literal.
struct Case {
  const char* name;
  std::vector<std::u16string> pieces;  // the document, as the source's words
  std::u16string expected;
};

// The first declaration decides, even one inside a comment. If it does not parse, the result is
// empty and no later one is tried, as the lower-case row shows. After PUBLIC the first literal is
// the result, and the system file behind it is ignored.
TEST(SGMLDocTypeReaderTest, ReadsTheIdentifierAfterPublicOrSystem) {
  const Case cases[] = {
      {"public identifier",
       {u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html>"},
       u"-//W3C//DTD HTML 4.01//EN"},
      {"system file in single quotes",
       {u"<!DOCTYPE manual SYSTEM 'manual.dtd'><manual>"},
       u"manual.dtd"},
      {"public before system",
       {u"<!DOCTYPE a PUBLIC \"-//X//DTD A//EN\" \"a.dtd\">"},
       u"-//X//DTD A//EN"},
      {"blanks of every kind", {u"\r\n<!DOCTYPE\r\n\ta\f\tSYSTEM\n\"s\">"}, u"s"},
      {"after elements and text", {u"<p>x</p> y <!DOCTYPE a SYSTEM \"s\">"}, u"s"},
      {"split across the source's words", {u"<!DOCTYPE a PUB", u"LIC \"x", u"y\">"}, u"xy"},
      {"lower case does not parse",
       {u"<!doctype html public \"x\"><!DOCTYPE a SYSTEM \"s\">"},
       u""},
      {"comment holding a declaration comes first",
       {u"<!-- <!DOCTYPE a PUBLIC \"from comment\"> --><!DOCTYPE b PUBLIC \"real\">"},
       u"from comment"},
      {"comment without one is passed over",
       {u"<!-- hello --><!DOCTYPE b PUBLIC \"real\">"},
       u"real"},
      {"unclosed literal", {u"<!DOCTYPE b PUBLIC \"real>"}, u""},
      {"unknown keyword", {u"<!DOCTYPE b PUB \"x\">"}, u""},
      {"keyword cut short", {u"<!DOCTYPE b PUBL"}, u""},
      {"name only", {u"<!DOCTYPE html>"}, u""},
      {"nothing after the keyword", {u"<!DOCTYPE"}, u""},
      {"no declaration", {u"<html><p>text</p></html>"}, u""},
      {"empty document", {}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<int, std::u16string>> items;
    // Token borders must not matter to the reader: "PUB", "LIC" and the split literal "x", "y"
    // read as PUBLIC and "xy".
    for (const std::u16string& piece : c.pieces) items.emplace_back(TokenKind::Word, piece);
    CallLog log;
    ListSource source("source", &log, std::move(items));
    TokenIdAllocator allocator;
    EXPECT_EQ(ReadSGMLDocTypeID(&source, &allocator), c.expected);
  }
}

TEST(SGMLDocTypeReaderTest, StopsReadingAtTheDeclaration) {
  std::vector<std::pair<int, std::u16string>> items = {
      {TokenKind::Word, u"<!DOCTYPE a SYSTEM \"s\">"}};
  for (int i = 0; i < 20; ++i) items.emplace_back(TokenKind::Word, u"<p>more text</p>");
  CallLog log;
  // The items are copied here, not moved, because the second half of the test builds another
  // source from them.
  ListSource source("source", &log, items);
  TokenIdAllocator allocator;
  EXPECT_EQ(ReadSGMLDocTypeID(&source, &allocator), u"s");
  // The source holds 21 words, so fewer than five pulls leaves room for a little reading ahead but
  // not for a pass over the document.
  EXPECT_LT(source.pulls, 5);
  // The reader gave the source the caller's allocator and a store of its own.
  EXPECT_EQ(log, (CallLog{"source.SetTokenIdAllocator", "source.SetTokenTextStore"}));

  // Without a declaration the whole document is read.
  CallLog quiet;
  // Skipping the first item drops the declaration and leaves the 20 paragraphs.
  ListSource whole("source", &quiet, {items.begin() + 1, items.end()});
  EXPECT_EQ(ReadSGMLDocTypeID(&whole, &allocator), u"");
  // Twenty words and one more pull that meets the end of input; the reader must not pull again
  // after that.
  EXPECT_EQ(whole.pulls, 21);
}

}  // namespace
