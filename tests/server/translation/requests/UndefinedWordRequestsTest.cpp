// The undefined-word scan through the engine's request: words found against a real dictionary,
// offsets in the client's characters, and the argument and failure paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RequestFakes.h"
#include "support/RecordingTranslationError.h"
#include "support/TestEntryBuilder.h"

#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "platform/ComObject.h"
#include "platform/ErrorInfo.h"
#include "platform/HResult.h"
#include "platform/Variant.h"
#include "server/CheckCodePage.h"
#include "server/translation/requests/UndefinedWordRequests.h"

using namespace platform;
using namespace UndefinedWordRequests;

namespace {

// A dictionary that knows the words of the tests' texts.
std::vector<Dictionary_EX> KnownWords() {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  dictionary.GetRep()->SetDictionaryNumber(1);
  // Every word is entered as a noun, verbs included, because the scan asks whether a word is known
  // and not how it is used. The entries are lower case, yet the texts' "Cats" and "Dogs" must be
  // found.
  for (const char* word : {"cats", "sleep", "dogs", "bark", "loudly", "the"})
    TestEntryBuilder(dictionary, word).FinePOS("N").Paraphrase().Rendering(0, word);
  return {dictionary};
}

class UndefinedWordRequestsTest : public ::testing::Test {
 protected:
  // Undoes the probe and the error info, which would otherwise reach the next test.
  void TearDown() override {
    SetCodePageProbe(nullptr);
    SetErrorInfo(0, nullptr);
  }

  // The request takes its error object as an argument, so unlike the context requests' fixture
  // this one leaves the engine's own error interface unset.
  IUnknown* Errors() { return static_cast<ITranslationError*>(errors.Get()); }

  FakeEngine engine{KnownWords()};
  ComPtr<RecordingTranslationError> errors = MakeComObject<RecordingTranslationError>();
};

TEST_F(UndefinedWordRequestsTest, TheFirstWordNoDictionaryKnows) {
  struct Case {
    const char* what;
    std::vector<std::u16string> chunks;
    uint32_t offset;
    uint32_t length;
  };
  // Offsets start at 0 and run over the whole source, not over a sentence or chunk. In the second
  // sentence case, "Cats sleep." fills 0 to 10, two spaces follow, "Dogs" starts at 13 and "blorp"
  // at 18. Across chunks, "zo" starts at 20 and joins "rp" to a word of length 4; the later
  // "blorps" is not reported. Text behind a NUL is not scanned. Offset 0 with length 0 means that
  // nothing was found.
  const Case cases[] = {
      {"every word known", {u"Cats sleep. Dogs bark loudly."}, 0, 0},
      {"an empty source", {}, 0, 0},
      {"in the second sentence", {u"Cats sleep.  Dogs blorp loudly."}, 18, 5},
      {"across chunks", {u"The cats sleep. The zo", u"rp blorps."}, 20, 4},
      // Offsets count the client's characters: a CR LF is two.
      {"after a CR LF", {u"Cats sleep.\r\nDogs blorp."}, 18, 5},
      {"behind a NUL", {std::u16string(u"Cats sleep.\0 Dogs blorp.", 24)}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto source = MakeSource(c.chunks);
    // No case expects 77, so a result of 0 and 0 shows that the request wrote both values.
    uint32_t offset = 77;
    uint32_t length = 77;
    EXPECT_EQ(GetNextUndefinedWord(engine, source->AsDispatch(), &offset, &length, Errors()),
              S_OK);
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(length, c.length);
  }
  EXPECT_TRUE(errors->reports.empty());
}

// Each missing argument is refused before the engine prepares its dictionaries, as the count of
// ensures shows. Later failures must leave both results untouched.
TEST_F(UndefinedWordRequestsTest, ArgumentsAndFailures) {
  const auto source = MakeSource({u"Cats blorp."});
  uint32_t offset = 77;
  uint32_t length = 77;
  EXPECT_EQ(GetNextUndefinedWord(engine, nullptr, &offset, &length, Errors()), E_INVALIDARG);
  EXPECT_EQ(GetNextUndefinedWord(engine, source->AsDispatch(), nullptr, &length, Errors()),
            E_INVALIDARG);
  EXPECT_EQ(GetNextUndefinedWord(engine, source->AsDispatch(), &offset, nullptr, Errors()),
            E_INVALIDARG);
  EXPECT_EQ(engine.ensures, 0);

  const auto notASource = MakeSource({u"Cats blorp."}, /*isSource=*/false);
  EXPECT_EQ(GetNextUndefinedWord(engine, notASource->AsDispatch(), &offset, &length, Errors()),
            E_FAIL);
  // The source's own error comes back unchanged, whereas an object that is no source gives E_FAIL.
  // This call also passes no error object, which must be accepted.
  source->failAfter = 0;
  source->failure = E_ACCESSDENIED;
  EXPECT_EQ(GetNextUndefinedWord(engine, source->AsDispatch(), &offset, &length, nullptr),
            E_ACCESSDENIED);
  // Still the starting values after every failure above, so a caller can't take a failed scan for
  // one that found nothing.
  EXPECT_EQ(offset, 77u);
  EXPECT_EQ(length, 77u);
  // The scan has no report of its own.
  EXPECT_TRUE(errors->reports.empty());
}

bool Without1252(uint32_t codePage) { return codePage != 1252; }

// The missing code page is the one failure here that files a report, and it goes to the error
// object passed in the call. It is found before the source is read.
TEST_F(UndefinedWordRequestsTest, AMissingCodePageIsReportedAndEndsTheScan) {
  SetCodePageProbe(&Without1252);
  const auto source = MakeSource({u"Cats blorp."});
  uint32_t offset = 77;
  uint32_t length = 77;
  EXPECT_EQ(GetNextUndefinedWord(engine, source->AsDispatch(), &offset, &length, Errors()),
            E_FAIL);
  ASSERT_EQ(errors->reports.size(), 1u);
  EXPECT_EQ(errors->reports[0]->code, 33);
  EXPECT_EQ(source->reads, 0);
  EXPECT_EQ(offset, 77u);
}

// The request succeeds without offering anything. The variant is filled beforehand to show that it
// is neither cleared nor overwritten, and null arguments are accepted because neither is needed.
TEST_F(UndefinedWordRequestsTest, NoSuggestionsForMisspellings) {
  ScopedVariant suggestions;
  suggestions->vt = VT_I4;
  suggestions->lVal = 5;
  const ScopedBstr word(u"blorp");
  EXPECT_EQ(GuessPossibleMisspellings(engine, word.Get(), suggestions.Get()), S_OK);
  EXPECT_EQ(suggestions->vt, VT_I4);
  EXPECT_EQ(suggestions->lVal, 5);
  EXPECT_EQ(GuessPossibleMisspellings(engine, nullptr, nullptr), S_OK);
}

}  // namespace
