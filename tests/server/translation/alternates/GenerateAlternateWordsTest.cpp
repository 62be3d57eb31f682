// The engine's alternate-word requests: the word given as text or by its place in a sentence,
// the object handed back, and the failures.
#include "server/translation/alternates/GenerateAlternateWords.h"

#include "AlternateWordsFixture.h"

#include "server/CheckCodePage.h"
#include "server/ErrorSeverity.h"

using namespace platform;

namespace {

bool Without1252(uint32_t codePage) { return codePage != CP_WINDOWS_1252; }

class GenerateAlternateWordsTest : public AlternateWordsFixture {
protected:
  ~GenerateAlternateWordsTest() override { SetCodePageProbe(nullptr); }

  // The count of a request's object, or nothing when the request fails.
  static std::vector<std::string> Texts(IDispatch* object) {
    ComPtr<IAlternateWordsInfo2> info;
    EXPECT_EQ(QueryInterfaceInto(object, IID_IAlternateWordsInfo2, info), S_OK);
    uint32_t count = 0;
    EXPECT_EQ(info->get_count(&count), S_OK);
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < count; ++i) {
      ScopedBstr source;
      ScopedBstr target;
      EXPECT_EQ(info->GetSrcText(static_cast<int32_t>(i), source.Receive()), S_OK);
      EXPECT_EQ(info->GetTrgText(static_cast<int32_t>(i), target.Receive()), S_OK);
      texts.push_back(Utf16ToUtf8(BstrToString(source.Get())) + ">" +
                      Utf16ToUtf8(BstrToString(target.Get())));
    }
    return texts;
  }

  ComPtr<RecordingTranslationError> errors_ = MakeComObject<RecordingTranslationError>();
};

TEST_F(GenerateAlternateWordsTest, TheWordAsText) {
  const ScopedBstr word(u"bank");
  const ScopedBstr shown(u"orilla");
  ComPtr<IDispatch> object;
  ASSERT_EQ(GenerateAlternateWords(engine_, word.Get(), kNounId, shown.Get(), 0x52003,
                                   /*dictWordLen=*/9, object.Receive()),
            S_OK);
  EXPECT_EQ(engine_.ensureCalls, 1);
  EXPECT_EQ(Texts(object.Get()),
            (std::vector<std::string>{"bank>orilla", "bank>banca", "bank>banco"}));
  ComPtr<IAlternateWordsInfo2> info;
  ASSERT_EQ(QueryInterfaceInto(object.Get(), IID_IAlternateWordsInfo2, info), S_OK);
  uint32_t pos = 0;
  ASSERT_EQ(info->GetTrgPOS(2, &pos), S_OK);
  EXPECT_EQ(pos, 0x2003u);  // the low 16 bits of the request's target POS

  // Accented texts travel as code page 1252 both ways.
  const ScopedBstr empty(u"empty");
  ASSERT_EQ(GenerateAlternateWords(engine_, empty.Get(), kAdjectiveId, shown.Get(), 0, 0,
                                   object.Receive()),
            S_OK);
  EXPECT_EQ(Texts(object.Get()), (std::vector<std::string>{"empty>vac\xC3\xADo"}));
}

TEST_F(GenerateAlternateWordsTest, TheWordByItsPlaceInTheSentence) {
  const ScopedBstr sentence(u"a bank");
  const ScopedBstr shown(u"banco");
  struct Case {
    uint32_t start;
    uint32_t end;
    HRESULT result;
  };
  // An end past the sentence takes the word to its end; a start at or past the cut end is
  // refused.
  for (const Case c : {Case{2, 6, S_OK}, Case{2, 1000, S_OK}, Case{6, 1000, E_INVALIDARG},
                       Case{2, 2, E_INVALIDARG}, Case{3, 2, E_INVALIDARG}}) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
    IDispatch* object = reinterpret_cast<IDispatch*>(uintptr_t{8});
    ASSERT_EQ(GenerateAlternateWords(engine_, sentence.Get(), c.start, c.end, kNounId,
                                     shown.Get(), 0, 0, &object),
              c.result);
    if (c.result != S_OK) {
      EXPECT_EQ(object, reinterpret_cast<IDispatch*>(uintptr_t{8}));
      continue;
    }
    const ComPtr<IDispatch> owned = ComPtr<IDispatch>::Adopt(object);
    EXPECT_EQ(Texts(owned.Get()).size(), 3u);
  }
  // Units 0 to 1 are "a ", which no dictionary holds: an object without alternatives.
  ComPtr<IDispatch> object;
  ASSERT_EQ(GenerateAlternateWords(engine_, sentence.Get(), 0, 1, kNounId, shown.Get(), 0, 0,
                                   object.Receive()),
            S_OK);
  EXPECT_TRUE(Texts(object.Get()).empty());
}

TEST_F(GenerateAlternateWordsTest, FailuresAreReportedAndReturned) {
  engine_.errorInterface = ComPtr<IDispatch>(static_cast<ITranslationError*>(errors_.Get()));
  const ScopedBstr word(u"bank");
  const ScopedBstr shown(u"banco");
  IDispatch* object = nullptr;

  SetCodePageProbe(&Without1252);
  EXPECT_EQ(GenerateAlternateWords(engine_, word.Get(), kNounId, shown.Get(), 0, 0, &object),
            E_FAIL);
  ASSERT_EQ(errors_->reports.size(), 1u);
  EXPECT_EQ(errors_->reports[0]->severity, ErrorSeverity::FatalError);
  EXPECT_EQ(errors_->reports[0]->code, 33);
  SetCodePageProbe(nullptr);

  // Preferences without a system dictionary: the decoding reports it once.
  engine_.preferences = NewPreferences(/*learning=*/false);
  Put(engine_.preferences, u"Dictionary_0", Utf8ToUtf16("file:///" + technical_));
  Put(engine_.preferences, u"Dictionary_1", u"");
  EXPECT_EQ(GenerateAlternateWords(engine_, word.Get(), kNounId, shown.Get(), 0, 0, &object),
            E_FAIL);
  ASSERT_EQ(errors_->reports.size(), 2u);
  EXPECT_EQ(errors_->reports[1]->code, 11);
  EXPECT_EQ(object, nullptr);
}

}  // namespace
