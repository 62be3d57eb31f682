// Whether the engine's translations carry markup context, and the context it builds for a
// piece of text: preferences of each kind, initial contexts, and the failure paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RequestFakes.h"
#include "support/RecordingTranslationError.h"

#include "platform/ComObject.h"
#include "platform/ErrorInfo.h"
#include "platform/CodePage.h"
#include "platform/HResult.h"
#include "server/CheckCodePage.h"
#include "server/translation/requests/TranslationContext.h"
#include "server/translation/requests/TranslationContextRequests.h"

using namespace platform;
using namespace TranslationContextRequests;

namespace {

// A client's context whose strings cannot all be read.
class BrokenStringArray final
    : public FakeDispatchObject<BrokenStringArray, IStringArrayTranslationContext> {
 public:
  // The result is cleared before the interface is checked, so a refused query leaves null behind.
  // IUnknown, IDispatch and the string array all get the same pointer, which keeps the object's
  // identity the same however it is asked for, and the caller owns the added reference.
  HRESULT QueryInterface(const IID& iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IStringArrayTranslationContext)
      return E_NOINTERFACE;
    *object = static_cast<IStringArrayTranslationContext*>(this);
    AddRef();
    return S_OK;
  }
  // Promises two strings although GetString delivers just the first. A reader that trusts the
  // count gets "<P>" at index 0 and E_ACCESSDENIED at index 1, so it fails with one string already
  // in hand.
  HRESULT GetStringCount(uint32_t* count) override {
    *count = 2;
    return S_OK;
  }
  HRESULT GetString(uint32_t idx, BSTR* value) override {
    *value = idx == 0 ? SysAllocString(u"<P>") : nullptr;
    return idx == 0 ? S_OK : E_ACCESSDENIED;
  }

 private:
  // Private, so the object can't live on the stack or be deleted by a test; the friend declaration
  // lets the base class reach the destructor.
  ~BrokenStringArray() = default;
  friend FakeDispatchObject;
};

// Reads a context back through its string array interface, as a client would. If the interface is
// refused, the list is empty too, but the failed expectation still marks the test, so a comparison
// with an empty list can't hide it.
std::vector<std::u16string> StringsOf(IDispatch* context) {
  std::vector<std::u16string> strings;
  ComPtr<IStringArrayTranslationContext> array;
  EXPECT_EQ(QueryInterfaceInto(context, IID_IStringArrayTranslationContext, array), S_OK);
  if (!array) return strings;
  uint32_t count = 0;
  array->GetStringCount(&count);
  for (uint32_t i = 0; i < count; ++i) {
    // Declared inside the loop so that each string is received into an empty holder.
    ScopedBstr text;
    array->GetString(i, text.Receive());
    strings.push_back(BstrToString(text.Get()));
  }
  return strings;
}

class TranslationContextRequestsTest : public ::testing::Test {
 protected:
  // Both members are already constructed when this body runs, although errors is declared after
  // engine. The cast names the ITranslationError base as the path to IDispatch.
  TranslationContextRequestsTest() {
    engine.errorInterface = ComPtr<IDispatch>(static_cast<ITranslationError*>(errors.Get()));
  }
  // The code page probe and the error info are set through global functions and outlive the
  // fixture, so a probe left in place would make later tests fail.
  void TearDown() override {
    SetCodePageProbe(nullptr);
    SetErrorInfo(0, nullptr);
  }

  FakeEngine engine;
  ComPtr<RecordingTranslationError> errors = MakeComObject<RecordingTranslationError>();
};

TEST_F(TranslationContextRequestsTest, ContextIsCarriedForMarkupInput) {
  // Starts at a value the request doesn't give, so the 0 below proves that the result was written.
  int32_t result = 7;
  EXPECT_EQ(HasContext(engine, &result), S_OK);
  EXPECT_EQ(result, 0) << "no preferences yet";
  // Asking about the context must not create a preferences object as a side effect.
  EXPECT_EQ(engine.Preferences().Get(), nullptr) << "none were made";

  // The values are read as numbers from their leading characters, and either one being nonzero is
  // enough. " 2" counts as 2, "+1x" as 1 and "-1" as nonzero, while "abc" has no number and counts
  // as 0.
  struct Case {
    const char16_t* html;  // null: absent
    const char16_t* sgml;
    int32_t result;
  };
  const Case cases[] = {
      {u"1", nullptr, 1},  {nullptr, u"0", 0}, {nullptr, nullptr, 0}, {u"0", u" 2", 1},
      {u"+1x", u"0", 1},   {u"abc", u"0", 0},  {u"0", u"-1", 1},
  };
  for (const Case& c : cases) {
    FakeEngine fresh;
    // An unrelated preference makes sure that the preferences exist even when both markup values
    // are absent, which differs from the engine above that has none.
    fresh.Put(u"Politeness", u"Polite");
    if (c.html != nullptr) fresh.Put(u"HTML", c.html);
    if (c.sgml != nullptr) fresh.Put(u"SGML", c.sgml);
    EXPECT_EQ(HasContext(fresh, &result), S_OK);
    EXPECT_EQ(result, c.result) << (c.html ? Utf16ToUtf8(c.html) : "-") << " "
                                << (c.sgml ? Utf16ToUtf8(c.sgml) : "-");
  }
  EXPECT_EQ(HasContext(engine, nullptr), E_INVALIDARG);
}

// With neither HTML nor SGML set, "<B>" is ordinary text and opens nothing. The initial context's
// two strings are dropped as well, and a null start gives the same empty context.
TEST_F(TranslationContextRequestsTest, PlainTextHasAnEmptyContextWhateverItStartedFrom) {
  const ComPtr<IDispatch> initial = TranslationContext::Create({u"<HTML>", u"<P>"});
  for (IDispatch* start : {initial.Get(), static_cast<IDispatch*>(nullptr)}) {
    const auto source = MakeSource({u"<B>Open bold text"});
    // A raw pointer, so the reference that BuildContext hands out must be released by hand at the
    // end of each turn.
    IDispatch* context = nullptr;
    EXPECT_EQ(BuildContext(engine, start, source->AsDispatch(), &context), S_OK);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(StringsOf(context), std::vector<std::u16string>{});
    context->Release();
  }
  EXPECT_EQ(engine.ensures, 2);
  EXPECT_TRUE(errors->reports.empty());
}

TEST_F(TranslationContextRequestsTest, MarkupTextLeavesItsOpenStartTags) {
  // Each piece starts from the context the piece before left.
  const std::vector<std::vector<std::u16string>> pieces = {
      {u"<html><body><p class=x>First\r", u"\n piece."},
      {u"</p><table><tr><td>Cell"},
      {u"</td></tr></table>", u"<p>Last"},
  };
  // Start tags are kept as written, attributes included, and a context with open tags ends in an
  // empty string that counts as an entry. Piece 0 therefore leaves three tags and four strings.
  // Piece 1 closes the paragraph and opens three table tags; piece 2 closes those and leaves its
  // own "<p>". The empty string is not doubled when a context is passed back in.
  const std::vector<std::vector<std::u16string>> contexts = {
      {u"<html>", u"<body>", u"<p class=x>", u""},
      {u"<html>", u"<body>", u"<table>", u"<tr>", u"<td>", u""},
      {u"<html>", u"<body>", u"<p>", u""},
  };
  for (const char16_t* kind : {u"HTML", u"SGML"}) {
    SCOPED_TRACE(Utf16ToUtf8(kind));
    FakeEngine markupEngine;
    markupEngine.Put(kind, u"1");
    ComPtr<IDispatch> context;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const auto source = MakeSource(pieces[i]);
      ComPtr<IDispatch> next;
      ASSERT_EQ(BuildContext(markupEngine, context.Get(), source->AsDispatch(), next.Receive()),
                S_OK);
      ASSERT_TRUE(next);
      // Without a scheme an SGML document knows no empty or optional elements, so both kinds
      // agree on these pieces.
      EXPECT_EQ(StringsOf(next.Get()), contexts[i]) << "piece " << i;
      // Keeps the new context alive as the start of the next piece; next itself is a fresh, empty
      // pointer in every turn.
      context = next;
    }
  }
  // A text that closes everything leaves an empty context, not a missing one.
  FakeEngine htmlEngine;
  htmlEngine.Put(u"HTML", u"1");
  const auto closed = MakeSource({u"<p>One.</p>\n"});
  ComPtr<IDispatch> context;
  ASSERT_EQ(BuildContext(htmlEngine, nullptr, closed->AsDispatch(), context.Receive()), S_OK);
  ASSERT_TRUE(context);
  EXPECT_EQ(StringsOf(context.Get()), std::vector<std::u16string>{});
}

// Missing arguments are refused before the engine prepares anything and without a report. Failures
// met later return their result, leave the context null and file one report.
TEST_F(TranslationContextRequestsTest, FailuresAreReportedToTheEnginesErrorInterface) {
  const auto source = MakeSource({u"Text."});
  IDispatch* context = nullptr;
  EXPECT_EQ(BuildContext(engine, nullptr, nullptr, &context), E_INVALIDARG);
  EXPECT_EQ(BuildContext(engine, nullptr, source->AsDispatch(), nullptr), E_INVALIDARG);
  EXPECT_EQ(engine.ensures, 0);
  EXPECT_TRUE(errors->reports.empty());

  const auto notASource = MakeSource({u"Text."}, /*isSource=*/false);
  const auto broken = ComPtr<BrokenStringArray>::Adopt(new BrokenStringArray);
  struct Case {
    const char* what;
    IDispatch* initial;
    IDispatch* source;
    HRESULT result;
  };
  // An object without the source interface gives E_FAIL, while the error from the broken context's
  // second string comes back unchanged.
  const Case cases[] = {
      {"an object that is no source", nullptr, notASource->AsDispatch(), E_FAIL},
      {"an initial context that fails", static_cast<IStringArrayTranslationContext*>(broken.Get()),
       source->AsDispatch(), E_ACCESSDENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder is shared by the whole test, so it is emptied for the count of one to hold for
    // each case.
    errors->reports.clear();
    EXPECT_EQ(BuildContext(engine, c.initial, c.source, &context), c.result);
    EXPECT_EQ(context, nullptr);
    ASSERT_EQ(errors->reports.size(), 1u);
    EXPECT_EQ(errors->reports[0]->code, 13);
    // The report's first argument carries the same HRESULT that the call returned, so the two must
    // stay in step.
    EXPECT_EQ(errors->reports[0]->arguments[0]->scode, c.result);
  }
}

// Stands in for a system that has every code page except 1252.
bool Without1252(uint32_t codePage) { return codePage != 1252; }

TEST_F(TranslationContextRequestsTest, AMissingCodePageIsReportedOnce) {
  SetCodePageProbe(&Without1252);
  const auto source = MakeSource({u"Text."});
  IDispatch* context = nullptr;
  EXPECT_EQ(BuildContext(engine, nullptr, source->AsDispatch(), &context), E_FAIL);
  EXPECT_EQ(context, nullptr);
  ASSERT_EQ(errors->reports.size(), 1u);
  // The missing code page has its own report code. The E_FAIL that follows from it must not add
  // the general report 13, hence the single report.
  EXPECT_EQ(errors->reports[0]->code, 33);
  // The code page is checked before the source is touched, so the client's text is not consumed.
  EXPECT_EQ(source->reads, 0);
}

}  // namespace
