// File analysis: which file names give an SGML document object, and the document type it reads
// once from the client's source.
#include <gtest/gtest.h>

#include <string>

#include "RequestFakes.h"

#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/HResult.h"
#include "server/translation/requests/FileAnalysisRequests.h"

using namespace platform;
using namespace FileAnalysisRequests;

namespace {

// Asks AnalyzeFile for a document object by file name, then reads the document type through
// IQuenbrookSGMLDocument. The name alone decides whether an object is made; the client's source is
// first read by GetDocType, and a second call reads nothing more, whether the first found a type
// or failed. AnalyzedDocument and DocType take the later tests through these two steps.
TEST(FileAnalysisRequests, SGMLFileNamesGiveADocumentObject) {
  struct Case {
    const char16_t* name;  // null: a null name
    bool document;
  };
  // Only the last extension after the last slash or backslash counts, in any letter case:
  // "b.tar.sgm" passes, "report.sgml.txt" and "dir.sgml/report" do not.
  const Case cases[] = {
      {u"report.sgml", true},        {u"REPORT.SGML", true},
      {u"C:\\docs\\a.Sgm", true},    {u"/home/x/b.tar.sgm", true},
      {u".sgml", true},              {u"report.html", false},
      {u"report.sgmlx", false},      {u"report.sgml.txt", false},
      {u"dir.sgml/report", false},   {u"dir.sgml\\report", false},
      {u"C:x.sgm", true},            {u"report", false},
      {u"", false},                  {nullptr, false},
  };
  FakeEngine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name == nullptr ? "null" : Utf16ToUtf8(c.name));
    const auto source = MakeSource({u"<!DOCTYPE x SYSTEM 'x.dtd'>"});
    ScopedBstr name;
    if (c.name != nullptr) name = ScopedBstr(c.name);
    // A non-null start value: for a refused name the call must overwrite it with null, or the
    // check below fails.
    IDispatch* document = reinterpret_cast<IDispatch*>(uintptr_t{16});
    EXPECT_EQ(AnalyzeFile(engine, name.Get(), source->AsDispatch(), &document), S_OK);
    EXPECT_EQ(document != nullptr, c.document);
    if (document != nullptr) {
      ComPtr<IQuenbrookSGMLDocument> sgml;
      EXPECT_EQ(QueryInterfaceInto(document, IID_IQuenbrookSGMLDocument, sgml), S_OK);
      // The raw pointer carries the reference AnalyzeFile gave out, so it is released by hand.
      document->Release();
    }
    EXPECT_EQ(source->reads, 0) << "nothing is read before the document type is asked for";
  }
  const ScopedBstr name(u"a.sgml");
  EXPECT_EQ(AnalyzeFile(engine, name.Get(), nullptr, nullptr), E_INVALIDARG);
}

// The document object for the chunks, made through the request.
ComPtr<IQuenbrookSGMLDocument> AnalyzedDocument(FakeTranslationSource* source) {
  // Gone when this function returns, so the document has to work without its engine.
  FakeEngine engine;
  const ScopedBstr name(u"report.sgml");
  IDispatch* document = nullptr;
  EXPECT_EQ(AnalyzeFile(engine, name.Get(), source == nullptr ? nullptr : source->AsDispatch(),
                        &document),
            S_OK);
  ComPtr<IQuenbrookSGMLDocument> sgml;
  if (document != nullptr) {
    QueryInterfaceInto(document, IID_IQuenbrookSGMLDocument, sgml);
    document->Release();
  }
  return sgml;
}

std::u16string DocType(IQuenbrookSGMLDocument& document, HRESULT expected = S_OK) {
  ScopedBstr type;
  EXPECT_EQ(document.GetDocType(type.Receive()), expected);
  if (expected == S_OK) {
    EXPECT_NE(type.Get(), nullptr) << "an empty string, not a null one";
  }
  return BstrToString(type.Get());
}

TEST(FileAnalysisRequests, TheDocumentTypeIsReadOnce) {
  // The declaration runs over two chunks. The type expected back is its public identifier, not the
  // address that follows it.
  const auto source = MakeSource(
      {u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"\r\n", u"  \"http://x/strict.dtd\">",
       u"<HTML><BODY>Text</BODY></HTML>"});
  const ComPtr<IQuenbrookSGMLDocument> document = AnalyzedDocument(source.Get());
  ASSERT_TRUE(document);
  EXPECT_EQ(DocType(*document.Get()), u"-//W3C//DTD HTML 4.01//EN");
  const int reads = source->reads;
  EXPECT_GT(reads, 0);
  EXPECT_EQ(DocType(*document.Get()), u"-//W3C//DTD HTML 4.01//EN");
  EXPECT_EQ(source->reads, reads);
  EXPECT_EQ(document->GetDocType(nullptr), E_INVALIDARG);

  // Text without a declaration is no failure: the type is empty and the result S_OK.
  const auto plain = MakeSource({u"No declaration here."});
  const ComPtr<IQuenbrookSGMLDocument> without = AnalyzedDocument(plain.Get());
  ASSERT_TRUE(without);
  EXPECT_EQ(DocType(*without.Get()), u"");
}

TEST(FileAnalysisRequests, AFailingSourceFailsTheFirstReadingOnly) {
  const auto source = MakeSource({u"<!DOCTYPE x SYSTEM 'x.dtd'>"});
  // Index 0 fails the very first read. The second GetDocType then gives S_OK with an empty type,
  // and the read count stays at 1.
  source->failAfter = 0;
  source->failure = E_ACCESSDENIED;
  const ComPtr<IQuenbrookSGMLDocument> document = AnalyzedDocument(source.Get());
  ASSERT_TRUE(document);
  DocType(*document.Get(), E_ACCESSDENIED);
  EXPECT_EQ(DocType(*document.Get()), u"");
  EXPECT_EQ(source->reads, 1);

  // A null source still gives a document object; its absence shows only when the type is asked
  // for.
  const ComPtr<IQuenbrookSGMLDocument> sourceless = AnalyzedDocument(nullptr);
  ASSERT_TRUE(sourceless);
  DocType(*sourceless.Get(), E_NOINTERFACE);
}

}  // namespace
