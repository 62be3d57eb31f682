// The alternate-translation requests, end to end over the core lexicon and the built-in grammar:
// plain and markup sentences, a selected region, the start context and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/text/WideNarrow.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "server/CheckCodePage.h"
#include "server/TranslationCoreLock.h"
#include "server/TranslationUsageGate.h"
#include "server/translation/alternates/AlternateTranslationRequest.h"
#include "server/translation/jobs/FakeClientSink.h"
#include "server/translation/jobs/FakeClientSource.h"
#include "server/translation/jobs/JobTestSupport.h"
#include "server/translation/jobs/ScopedSGMLCatalog.h"
#include "server/translation/requests/TranslationContext.h"
#include "server/typelib/ITranslationContext.h"

using namespace platform;

namespace {

using Answers = FakeClientSource::Answers;

// A client's translation context: its strings, or a failure in place of the one at failAt.
class FakeStringContext final
    : public FakeDispatchObject<FakeStringContext, IStringArrayTranslationContext> {
 public:
  explicit FakeStringContext(std::vector<std::u16string> strings) : strings_(std::move(strings)) {}

  // One pointer serves all three interfaces. The result is cleared first, so a refused interface
  // leaves null, and a granted one carries a reference that the caller must release.
  HRESULT QueryInterface(const IID& iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IStringArrayTranslationContext) {
      return E_NOINTERFACE;
    }
    *object = static_cast<IStringArrayTranslationContext*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT GetStringCount(uint32_t* count) override {
    *count = static_cast<uint32_t>(strings_.size());
    return S_OK;
  }
  HRESULT GetString(uint32_t index, BSTR* value) override {
    // Runs before the failure check, so a call that is about to fail is seen as well.
    if (onGet) onGet();
    if (index == failAt) return E_ACCESSDENIED;
    *value = ScopedBstr(strings_.at(index)).Release();
    return S_OK;
  }

  // The default matches no index in use, so nothing fails unless a test sets it.
  uint32_t failAt = 0xFFFFFFFFu;
  std::function<void()> onGet;  // called at each GetString

 private:
  // Private, with the base as a friend, so a test can neither put the object on the stack nor
  // delete it past its reference count.
  ~FakeStringContext() = default;
  friend FakeDispatchObject;

  std::vector<std::u16string> strings_;
};

// Stands for a region end that is not given.
constexpr uint32_t kNone = 0xFFFFFFFFu;

class AlternateTranslationRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!UseCoreLexicon(files_, engine_)) GTEST_SKIP() << "the build has no core lexicon";
  }

  // The alternates written for the sentence, or the request's failure.
  HRESULT Generate(const std::u16string& sentence, uint32_t selStart, uint32_t selEnd,
                   std::vector<std::string>& written, IDispatch* context = nullptr,
                   uint32_t maxAlternates = 0) {
    // Source and sink are new for each call, so what carries over from one request to the next is
    // the state in engine_: its preferences and its collected error reports.
    const ComPtr<FakeClientSource> source = ComPtr<FakeClientSource>::Adopt(
        new FakeClientSource(Answers::Characters, {{.text = sentence}}));
    const ComPtr<FakeClientSink> sink =
        ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
    const HRESULT result =
        GenerateAlternates(engine_, static_cast<ITranslationSource*>(source.Get()),
                           static_cast<ITranslationSink*>(sink.Get()), context, maxAlternates,
                           selStart, selEnd, static_cast<ITranslationError*>(engine_.errors.Get()));
    // Filled after a failure too, so that a test can check that a failed request wrote nothing.
    written.clear();
    for (const std::u16string& text : sink->plainTexts) written.push_back(Utf16ToUtf8(text));
    return result;
  }

  // Declared before engine_ and so destroyed after it, which keeps the files there for as long as
  // the engine context that uses them.
  DictionarySetFiles files_;
  FakeEngineContext engine_;
};

TEST_F(AlternateTranslationRequestTest, TheCountAndAHalfRegionChangeNothing) {
  const std::u16string sentence = u"We saw the man in the river.";
  std::vector<std::string> whole;
  ASSERT_EQ(Generate(sentence, kNone, kNone, whole), S_OK);
  ASSERT_FALSE(whole.empty());
  struct Case {
    uint32_t selStart, selEnd, maxAlternates;
  };
  // A region counts only when both ends are given. With the start or the end alone, the request
  // answers as for the whole sentence, and a count of 3 or 100 gives the same list as the 0 used
  // for whole.
  for (const Case c : {Case{kNone, kNone, 100}, Case{kNone, 14, 0}, Case{11, kNone, 3}}) {
    std::vector<std::string> written;
    EXPECT_EQ(Generate(sentence, c.selStart, c.selEnd, written, nullptr, c.maxAlternates), S_OK);
    EXPECT_EQ(written, whole) << c.selStart << " " << c.selEnd << " " << c.maxAlternates;
  }
  EXPECT_TRUE(engine_.errors->reports.empty());
}

TEST_F(AlternateTranslationRequestTest, ANullEndIsAnInvalidArgument) {
  const ComPtr<FakeClientSource> source = ComPtr<FakeClientSource>::Adopt(
      new FakeClientSource(Answers::Characters, {{.text = u"The house is big."}}));
  const ComPtr<FakeClientSink> sink =
      ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
  IDispatch* const errors = static_cast<ITranslationError*>(engine_.errors.Get());
  EXPECT_EQ(GenerateAlternates(engine_, static_cast<ITranslationSource*>(source.Get()), nullptr,
                               nullptr, 0, kNone, kNone, errors),
            E_INVALIDARG);
  EXPECT_EQ(GenerateAlternates(engine_, nullptr, static_cast<ITranslationSink*>(sink.Get()),
                               nullptr, 0, kNone, kNone, errors),
            E_INVALIDARG);
  // The arguments are checked before any client object is used: the source is not read when the
  // sink is null, and no error is reported although an error object was passed.
  EXPECT_EQ(source->reads, 0);
  EXPECT_TRUE(sink->plainTexts.empty());
  EXPECT_TRUE(engine_.errors->reports.empty());
  EXPECT_EQ(ProcessTranslationUsageGate().Holders(), 0u) << "the gate is given back";
  bool coreFree = false;
  // Tried from another thread, because a lock still held by this one might let its own holder in
  // again. The join comes before coreFree is read.
  std::thread([&] {
    coreFree = TranslationCoreLock().TryEnter();
    if (coreFree) TranslationCoreLock().Leave();
  }).join();
  EXPECT_TRUE(coreFree) << "the core lock is given back";
}

TEST_F(AlternateTranslationRequestTest, FailuresAreReportedThenReturned) {
  std::vector<std::string> written;
  // Counted from here, so that calls made while the fixture was set up do not matter.
  engine_.ensureCalls = 0;
  const CodePageProbe previous = SetCodePageProbe([](uint32_t) { return false; });
  const HRESULT withoutCodePage = Generate(u"The house is big.", kNone, kNone, written);
  // Put back before the first assertion that could leave the test, or the refusing probe would
  // stay in place for the tests that follow.
  SetCodePageProbe(previous);
  EXPECT_EQ(withoutCodePage, E_FAIL);
  ASSERT_EQ(engine_.errors->reports.size(), 1u);
  EXPECT_EQ(engine_.errors->reports[0]->code, 33);
  EXPECT_EQ(engine_.ensureCalls, 0) << "nothing else happens";

  // A user dictionary that is not there: the open-file table's HRESULT, reported once, by the
  // preferences.
  engine_.errors->reports.clear();
  engine_.Put(u"Dictionary_1", Utf8ToUtf16(files_.File("Missing.qbues")));
  EXPECT_EQ(Generate(u"The house is big.", kNone, kNone, written), E_FAIL);
  ASSERT_EQ(engine_.errors->reports.size(), 1u);
  EXPECT_EQ(engine_.errors->reports[0]->code, 13);
  EXPECT_TRUE(written.empty());

  // Without an error object the same result, and no report.
  engine_.errors->reports.clear();
  const ComPtr<FakeClientSource> source = ComPtr<FakeClientSource>::Adopt(
      new FakeClientSource(Answers::Characters, {{.text = u"The house is big."}}));
  const ComPtr<FakeClientSink> sink =
      ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
  // Dictionary_1 still names the missing file, so this request fails for the same reason as the
  // one before; only the error object is left out.
  EXPECT_EQ(GenerateAlternates(engine_, static_cast<ITranslationSource*>(source.Get()),
                               static_cast<ITranslationSink*>(sink.Get()), nullptr, 0, kNone, kNone,
                               nullptr),
            E_FAIL);
  EXPECT_TRUE(engine_.errors->reports.empty());
  EXPECT_EQ(ProcessTranslationUsageGate().Holders(), 0u);
}

TEST_F(AlternateTranslationRequestTest, OnlyAMarkupSentenceReadsTheContext) {
  const ComPtr<FakeStringContext> context =
      ComPtr<FakeStringContext>::Adopt(new FakeStringContext({u"<p>", u""}));
  // The first string can be read and the second fails, so a markup request breaks off in the
  // middle of the context, while a plain one succeeds because it does not ask for the strings.
  context->failAt = 1;
  std::vector<std::string> written;
  EXPECT_EQ(Generate(u"The house is big.", kNone, kNone, written, context.Get()), S_OK);
  EXPECT_FALSE(written.empty());

  engine_.Put(u"HTML", u"1");
  // The context's own HRESULT comes back unchanged, unlike the E_FAIL of a missing dictionary. The
  // single report checked below also shows that the plain request before it reported nothing.
  EXPECT_EQ(Generate(u"The house is big.", kNone, kNone, written, context.Get()), E_ACCESSDENIED);
  ASSERT_EQ(engine_.errors->reports.size(), 1u);
  EXPECT_EQ(engine_.errors->reports[0]->code, 13);
  EXPECT_TRUE(written.empty());
}

// The request's chain runs under the core lock, but the client's objects are called without
// it: its source and sink, and for a markup sentence its start context.
TEST_F(AlternateTranslationRequestTest, TheClientsObjectsAreCalledWithoutTheCoreLock) {
  for (const bool markup : {false, true}) {
    engine_.Put(u"HTML", markup ? u"1" : u"0");
    std::vector<bool> freeAtCall;
    // Notes at each client call whether the core lock is free at that moment. The request is made
    // here and not through Generate, because the hooks must be in place before it starts.
    const auto probe = [&] { freeAtCall.push_back(CoreLockIsFree()); };
    const ComPtr<FakeClientSource> source = ComPtr<FakeClientSource>::Adopt(
        new FakeClientSource(Answers::Characters, {{.text = u"The house is big."}}));
    const ComPtr<FakeClientSink> sink =
        ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
    const ComPtr<FakeStringContext> context =
        ComPtr<FakeStringContext>::Adopt(new FakeStringContext({u"<p>"}));
    source->onRead = probe;
    sink->onWrite = probe;
    context->onGet = probe;
    EXPECT_EQ(GenerateAlternates(engine_, static_cast<ITranslationSource*>(source.Get()),
                                 static_cast<ITranslationSink*>(sink.Get()), context.Get(), 0,
                                 kNone, kNone,
                                 static_cast<ITranslationError*>(engine_.errors.Get())),
              S_OK);
    // The calls that must have been probed: each read, each text written and, for markup, one
    // GetString for the context's single string. The plain pass gets the same context but adds
    // nothing for it.
    const std::size_t calls =
        static_cast<std::size_t>(source->reads) + sink->plainTexts.size() + (markup ? 1 : 0);
    // Without this and the size check below, the count of false entries would also be zero if the
    // hooks had never run.
    EXPECT_GE(calls, 3u);
    EXPECT_EQ(freeAtCall.size(), calls);
    EXPECT_EQ(std::count(freeAtCall.begin(), freeAtCall.end(), false), 0)
        << (markup ? "markup" : "plain");
  }
  EXPECT_TRUE(engine_.errors->reports.empty());
}

TEST_F(AlternateTranslationRequestTest, HTMLPreferencesRunTheMarkupChain) {
  const std::u16string sentence = u"The caf\u00E9 is big.";
  struct Case {
    const char16_t* html;
    const char* written;  // how the accented letter comes out
  };
  // The same accented letter comes out as itself in UTF-8 from the plain chain, and as a character
  // entity when HTML is set to 1.
  for (const Case c : {Case{u"0", "caf\u00E9"}, Case{u"1", "caf&eacute;"}}) {
    engine_.Put(u"HTML", c.html);
    std::vector<std::string> written;
    ASSERT_EQ(Generate(sentence, kNone, kNone, written), S_OK);
    ASSERT_FALSE(written.empty());
    for (const std::string& text : written)
      EXPECT_NE(text.find(c.written), std::string::npos) << text;
  }
  EXPECT_TRUE(engine_.errors->reports.empty());
}

TEST_F(AlternateTranslationRequestTest, AnSGMLSentenceWhoseSchemeFileIsMissing) {
  ScopedSGMLCatalog catalog;
  const std::string missing = catalog.File("missing.scheme");
  // The catalog maps the public identifier to a file that does not exist. The preference below has
  // to hold the same identifier, or the lookup would not lead to this path.
  catalog.List("-//Example//DTD Report//EN", missing);
  engine_.Put(u"SGML", u"1");
  engine_.Put(u"SGMLPublicDocTypeID", u"-//Example//DTD Report//EN");
  std::vector<std::string> written;
  EXPECT_EQ(Generate(u"<para>The house is big.</para>", kNone, kNone, written), E_FAIL);
  ASSERT_EQ(engine_.errors->reports.size(), 1u);
  EXPECT_EQ(engine_.errors->reports[0]->code, 2) << "a file exception naming the scheme file";
  const VARIANT& name = *engine_.errors->reports[0]->arguments[0].Get();
  // The type is asserted first, because bstrVal is a member of a union and may be read only when
  // vt says that it holds a string.
  ASSERT_EQ(name.vt, VT_BSTR);
  EXPECT_EQ(Utf16ToUtf8(BstrToString(name.bstrVal)), missing);
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(ProcessTranslationUsageGate().Holders(), 0u);
}

TEST_F(AlternateTranslationRequestTest, ARegionNarrowsTheAlternates) {
  const std::u16string sentence = u"We saw the man in the river.";
  std::vector<std::string> whole;
  ASSERT_EQ(Generate(sentence, kNone, kNone, whole), S_OK);
  EXPECT_GE(whole.size(), 2u) << "the preposition has more than one translation";
  std::vector<std::string> man;
  // The range is half open: in this sentence characters 11 to 13 are "man" and 14 is the space
  // after it.
  ASSERT_EQ(Generate(sentence, 11, 14, man), S_OK);
  ASSERT_FALSE(man.empty());
  // The preposition lies outside the region, so its choices no longer multiply the list and it
  // must be strictly shorter than the one for the whole sentence.
  EXPECT_LT(man.size(), whole.size()) << "the region holds one word with one translation";
  for (const std::string& text : man) EXPECT_NE(text.find("hombre"), std::string::npos) << text;
}

TEST_F(AlternateTranslationRequestTest, AMarkupSentenceKeepsItsMarkupInEveryAlternate) {
  engine_.Put(u"HTML", u"1");
  std::vector<std::string> written;
  ASSERT_EQ(Generate(u"We saw the <b>man</b> in the river.", kNone, kNone, written), S_OK);
  ASSERT_GE(written.size(), 2u);
  for (const std::string& text : written) {
    // A search backwards from position 0 can match only at the start, so this tests for a prefix.
    // The bold tags must have moved with the word to its translation.
    EXPECT_EQ(text.rfind("Vimos al <b>hombre</b> ", 0), 0u) << text;
    EXPECT_NE(text.find("r&iacute;o."), std::string::npos) << text;
  }

  // The sentence's end tag closes the context's open italics; without the context it closes
  // nothing, and it is still written where the source has it.
  const ComPtr<IDispatch> context = TranslationContext::Create({u"<p>", u"<i>", u""});
  const std::u16string inItalics = u"We saw the man</i> in the river.</p>";
  // HTML is still set to 1 from above, so both passes run the markup chain and differ only in the
  // start context. The end tag must directly follow "hombre" in either case.
  for (IDispatch* start : {static_cast<IDispatch*>(context.Get()), static_cast<IDispatch*>(nullptr)}) {
    ASSERT_EQ(Generate(inItalics, kNone, kNone, written, start), S_OK);
    ASSERT_FALSE(written.empty());
    for (const std::string& text : written) {
      EXPECT_EQ(text.rfind("Vimos al hombre</i> ", 0), 0u) << text;
    }
  }
  EXPECT_TRUE(engine_.errors->reports.empty());
}

}  // namespace
