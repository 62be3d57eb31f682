// Part-of-speech setting adjustment: the sentence prepared by the adjuster's chain, the status of
// each offered setting and the settings given back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "support/SentenceDump.h"
#include "support/TokenStreamDump.h"
#include "translator/sidechains/SetPOSAdjuster.h"

// These tests follow a text from single characters to part-of-speech settings offered by a user. A
// producer turns the string into tokens, and the adjuster's constructor runs its chain and leaves
// one prepared sentence in its state. Settings are then offered one at a time; a usable one is
// kept and limits those that come later. The list given back therefore depends on the order of the
// offers.
static void PrintTo(const POSSetting& s, std::ostream* out) {
  *out << "{0x" << std::hex << s.code << std::dec << ", " << s.start << ", " << s.end << "}";
}

namespace {

constexpr uint16_t kNoun = 1;
constexpr uint16_t kAdjective = 3;
constexpr uint16_t kNounPhrase = 0x41;
constexpr uint16_t kVerbPhrase = 0x42;

TEST(StringProducer, OneWordPerCharacterThenEndsOfInput) {
  TokenIdAllocator ids;
  TokenTextStore texts;
  StringProducer producer(u"a b");
  // The producer creates tokens and stores their texts, so it is given both the allocator and the
  // store before the first token is asked for.
  producer.SetTokenIdAllocator(&ids);
  producer.SetTokenTextStore(&texts);
  std::vector<TokenId> tokens;
  // Five requests for three characters show that the end of input is repeated for as long as it is
  // asked for.
  for (int i = 0; i < 5; ++i) {
    TokenId token = 0;
    tokens.push_back(*producer.NextToken(&token));
  }
  EXPECT_EQ(DumpTokens(tokens, texts), "Word:a|Word: |Word:b|EOF|EOF");
}

TEST(SetPOSAdjuster, TheWholeTextIsOnePreparedSentence) {
  SetPOSAdjuster adjuster(u"The big dog barks. It sleeps", DecorePrefs{});
  EXPECT_TRUE(adjuster.IsConnected());
  std::string texts;
  for (const SentenceWord& word : adjuster.State().words) texts += word.text + "|";
  // Not ended at the period: the words after it belong to the same sentence.
  EXPECT_EQ(texts.rfind("The|big|dog|", 0), 0u) << texts;
  // Searched for anywhere in the list, because the test does not fix which words the period turns
  // into.
  EXPECT_NE(texts.find("It|sleeps|"), std::string::npos) << texts;
}

TEST(SetPOSAdjuster, StatusesOfSettingsOfferedInTurn) {
  // "The big dog barks.": The 0-3, big 4-7, dog 8-11, barks 12-17.
  SetPOSAdjuster adjuster(u"The big dog barks.", DecorePrefs{});
  struct Row {
    const char* what;
    POSSetting setting;
    uint16_t status;
    POSSetting conflicting;
  };
  // The rows share one adjuster, so their order is part of the test. The noun at 9-10 widens to
  // "dog", 8-11, and fits inside the phrase. The verb phrase 8-17 overlaps 0-11 without containing
  // it. The adjective 4-11 would enclose the noun kept by the second row.
  const Row rows[] = {
      {"a phrase", {kNounPhrase, 0, 11}, kPOSSettingUsable, {kNounPhrase, 0, 11}},
      {"a word inside it", {kNoun, 9, 10}, kPOSSettingUsable, {kNoun, 8, 11}},
      {"a phrase crossing the first",
       {kVerbPhrase, 8, 17},
       kPOSSettingCrossesAnother,
       {kNounPhrase, 0, 11}},
      {"a word setting over another", {kAdjective, 4, 11}, kPOSSettingWouldNest, {kNoun, 8, 11}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    POSSetting conflicting;
    EXPECT_EQ(adjuster.GetSettingStatus(row.setting, &conflicting), row.status);
    EXPECT_EQ(conflicting, row.conflicting);
  }
  // Only the two usable settings are kept, in the order offered and with their fitted offsets.
  EXPECT_EQ(adjuster.GetAdjustedSettings(),
            (std::vector<POSSetting>{{kNounPhrase, 0, 11}, {kNoun, 8, 11}}));
}

TEST(SetPOSAdjuster, ASentenceWithoutWordsTakesNoSetting) {
  for (const char16_t* text : {u"", u"   "}) {
    SCOPED_TRACE(DumpNarrowText(std::string(text, text + std::u16string_view(text).size())));
    SetPOSAdjuster adjuster(text, DecorePrefs{});
    // The odd starting value shows that the output is left untouched when there are no words to
    // fit a setting to.
    POSSetting conflicting{7, 7, 7};
    EXPECT_EQ(adjuster.GetSettingStatus({kNoun, 0, 1}, &conflicting), kPOSSettingNoWords);
    EXPECT_EQ(conflicting, (POSSetting{7, 7, 7}));
    EXPECT_TRUE(adjuster.GetAdjustedSettings().empty());
  }
}

}  // namespace
