// The engine object's translation methods reach the translation requests.
#include <gtest/gtest.h>

#include <string>

#include "BackgroundTestObjects.h"
#include "CoreLexiconEngine.h"
#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/ComPtr.h"
#include "server/preferences/PreferenceTags.h"
#include "server/translation/engine/TranslationEngine.h"
#include "server/translation/jobs/FakeClientSink.h"
#include "server/typelib/ITranslationPreferencesDispatch.h"

using namespace platform;

namespace {

TEST(EngineTranslation, EveryVersionOfTranslateGivesSpanish) {
  if (!CoreLexiconEngine::Available()) GTEST_SKIP() << "the build has no core lexicon";
  // Declared first so that it is destroyed last, after the engine and the other objects below have
  // been released.
  const TestApartment apartment;
  CoreLexiconEngine lexicon;
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  ASSERT_EQ(engine->put_Preferences(lexicon.engine.preferences.Get()), S_OK);

  const ScopedBstr text(u"The house is big.");
  // Translate1 is called through the oldest interface, queried from the engine's dispatch pointer,
  // while the other two methods are called on the engine itself. One sentence goes in, so all
  // three must give the same text.
  ComPtr<ITranslationEngine> oldest;
  ASSERT_EQ(QueryInterfaceInto(engine->AsDispatch(), IID_ITranslationEngine, oldest), S_OK);
  ScopedBstr newest, oneSentence, older;
  EXPECT_EQ(engine->Translate(text.Get(), newest.Receive()), S_OK);
  EXPECT_EQ(engine->TranslateOneSentence(text.Get(), oneSentence.Receive()), S_OK);
  EXPECT_EQ(oldest->Translate1(text.Get(), nullptr, older.Receive()), S_OK);
  // The list holds addresses because a braced list would copy the strings themselves.
  for (const ScopedBstr* translated : {&newest, &oneSentence, &older}) {
    EXPECT_EQ(BstrToString(translated->Get()), u"La casa es grande.");
  }
}

TEST(EngineTranslation, CharactersCodePage1252CannotHoldSurviveInTextAndDocuments) {
  if (!CoreLexiconEngine::Available()) GTEST_SKIP() << "the build has no core lexicon";
  const TestApartment apartment;
  CoreLexiconEngine lexicon;
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  ASSERT_EQ(engine->put_Preferences(lexicon.engine.preferences.Get()), S_OK);
  // Names, Greek, Chinese, an emoji and a combining accent.
  const std::u16string words[] = {u"\u0141\u00F3d\u017A", u"Dvo\u0159\u00E1k",
                                  u"\u03B1\u03B2\u03B3",  u"\u6771\u4EAC",
                                  u"\U0001F600",          u"cafe\u0301"};
  // Builds one sentence with all six words between its English parts, so the translator has to
  // carry them through unknown while it still translates "house" to "casa".
  std::u16string sentence = u"The house of";
  for (const std::u16string& word : words) sentence += u" " + word;
  sentence += u" is big.";

  ScopedBstr plain;
  ASSERT_EQ(engine->Translate(ScopedBstr(sentence).Get(), plain.Receive()), S_OK);
  const std::u16string spanish = BstrToString(plain.Get());
  EXPECT_NE(spanish.find(u"casa"), std::u16string::npos) << Utf16ToUtf8(spanish);
  // The input has no question mark, so one in the output would be the substitute that a code page
  // conversion writes for a character it cannot hold.
  EXPECT_EQ(spanish.find(u'?'), std::u16string::npos) << Utf16ToUtf8(spanish);
  // Each word must come back whole: the emoji is two UTF-16 units and the accent of the last word
  // is a unit of its own after the "e", so a split or a reordering would fail the search.
  for (const std::u16string& word : words)
    EXPECT_NE(spanish.find(word), std::u16string::npos) << Utf16ToUtf8(spanish);

  // In a document: in text, as references in the text, and in an attribute.
  ComPtr<ITranslationPreferences2> preferences;
  ASSERT_EQ(QueryInterfaceInto(lexicon.engine.preferences.Get(), IID_ITranslationPreferences2,
                               preferences),
            S_OK);
  ASSERT_EQ(preferences->put_Preference(ScopedBstr(kHTMLTag).Get(), ScopedBstr(u"1").Get()), S_OK);
  // The preferences are handed over again after the HTML setting has changed, so the test does not
  // rely on the engine noticing a change in an object it already has.
  ASSERT_EQ(engine->put_Preferences(lexicon.engine.preferences.Get()), S_OK);
  const std::u16string document = u"<p title=\"" + words[0] + u" " + words[2] + u"\">" + sentence +
                                  u" The house of &#x1F600; and &alpha; is big.</p>";
  ScopedBstr html;
  ASSERT_EQ(engine->Translate(ScopedBstr(document).Get(), html.Receive()), S_OK);
  const std::u16string translated = BstrToString(html.Get());
  EXPECT_NE(translated.find(u"casa"), std::u16string::npos) << Utf16ToUtf8(translated);
  EXPECT_EQ(translated.find(u'?'), std::u16string::npos) << Utf16ToUtf8(translated);
  // The attribute must come back exactly as it went in: neither translated nor rewritten with
  // references, unlike the text of the paragraph.
  EXPECT_NE(translated.find(u"title=\"" + words[0] + u" " + words[2] + u"\""), std::u16string::npos)
      << Utf16ToUtf8(translated);
  // The scheme writes the letters it names (accented Latin, Greek) as references.
  for (const std::u16string& word : {words[0].substr(0, 1), std::u16string(u"&alpha;&beta;&gamma;"),
                                     words[3], words[4], words[5]}) {
    // The search starts at the first ">", the end of the opening tag, so the copies in the title
    // cannot satisfy it. Of the first word only the initial letter is looked for, because the
    // accented "o" after it may come back as a reference.
    EXPECT_NE(translated.find(word, translated.find(u">")), std::u16string::npos)
        << Utf16ToUtf8(word) << Utf16ToUtf8(translated);
  }
  EXPECT_NE(translated.find(u"&alpha;"), std::u16string::npos) << Utf16ToUtf8(translated);
}

TEST(EngineTranslation, StartTranslationNeedsASink) {
  const TestApartment apartment;
  const ComPtr<TranslationEngine> engine = MakeComObject<TranslationEngine>();
  const auto sink = ComPtr<FakeClientSink>::Adopt(new FakeClientSink(true, false));
  // Starts as a non-null pointer, so that the null check at the end proves the refused call
  // cleared it.
  IDispatch* started = static_cast<IDispatch*>(sink->AsUnknown());
  // The fake sink also fills the source's place, only to have an object there; the argument under
  // test is the null sink after it.
  EXPECT_EQ(engine->StartTranslation(static_cast<IDispatch*>(sink->AsUnknown()), nullptr, nullptr,
                                     nullptr, &started),
            E_INVALIDARG);
  EXPECT_EQ(started, nullptr);
}

}  // namespace
