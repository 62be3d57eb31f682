// How the sentence driver collects a sentence: which tokens it keeps, where it stops, the
// part-of-speech spans of marker tokens and the tests that make a sentence untranslatable.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DriverDoubles.h"
#include "core/records/POSSetting.h"
#include "translator/POSWordMap.h"

// Used by gtest when a comparison of spans fails. The code goes out in hex so that a flag such as
// 0x8000 can be told from the setting below it; std::dec puts the stream back before the two
// offsets.
static void PrintTo(const POSSetting& s, std::ostream* out) {
  *out << "{0x" << std::hex << s.code << std::dec << ", " << s.start << ", " << s.end << "}";
}

namespace {

// Kinds of marker tokens, given as plain numbers to Bare. An end marker is one above its opening
// marker. The code in a span is another number: kind 43 gives code 1, 45 gives 2, 57 gives 0x41
// and 63 gives the flag 0x8000.
constexpr int kPOSNoun = 43, kEndPOSNoun = 44;
constexpr int kPOSVerb = 45, kEndPOSVerb = 46;
constexpr int kEndPOSAdjective = 48;
constexpr int kPOSNounPhrase = 57, kEndPOSNounPhrase = 58;
constexpr int kPOSLiteral = 63, kEndPOSLiteral = 64;

// What one CollectSentence call leaves behind, held by value because the rig it came from is gone
// when Collect returns.
struct Collected {
  std::string tokens;
  bool translatable;
  std::vector<int> reasons;
  std::vector<POSSetting> spans;
};

// Makes a fresh rig for each call, so no spans or reasons carry over from one table row to the
// next. The tokens are dumped to text while the rig that knows their texts is still alive.
Collected Collect(std::vector<ScriptedToken> items) {
  DriverRig rig(std::move(items));
  std::vector<TokenId> tokens;
  // Starts as false, so a true in the result must have been set by the driver.
  bool translatable = false;
  rig.driver.CollectSentence(tokens, translatable);
  return {rig.Dump(tokens), translatable, rig.driver.untranslated, rig.driver.POSSpans()};
}

// n words separated by blanks, then a period and the sentence end.
std::vector<ScriptedToken> WordsSentence(int n) {
  // For n = 120 this makes 120 words and 119 blanks, then the period and the end: 241 tokens. The
  // limit of 120 in the table therefore counts words, not tokens.
  std::vector<ScriptedToken> items;
  for (int i = 0; i < n; ++i) {
    if (i != 0) items.push_back(Tok(TokenKind::Space, u" "));
    items.push_back(Tok(TokenKind::Word, u"w"));
  }
  items.push_back(Tok(TokenKind::Period, u"."));
  items.push_back(Bare(TokenKind::EndOfSentence));
  return items;
}

// Puts the token under test between a plain word and a period, so the sentence is translatable
// unless that token prevents it.
std::vector<ScriptedToken> WithToken(ScriptedToken token) {
  return {Tok(TokenKind::Word, u"A"), Tok(TokenKind::Space, u" "), std::move(token),
          Tok(TokenKind::Period, u"."), Bare(TokenKind::EndOfSentence)};
}

// A sentence can be refused with or without a recorded reason, so each row gives both the verdict
// and the exact list of reasons.
TEST(SentenceCollection, TranslatabilityTable) {
  struct Row {
    const char* what;
    std::vector<ScriptedToken> items;
    bool translatable;
    std::vector<int> reasons;
  };
  // The two sides of the length limit: 80 characters still pass, 81 do not. The limit holds for
  // words and numbers, while blanks, tabs, newlines and tokens that are not kept may be longer.
  const std::u16string long80(80, u'x');
  const std::u16string long81(81, u'x');
  // The offset rows depend on the whole sentence, and WithToken adds three characters ("A", a
  // blank and the period). 65,000 blanks give 65,003, which fits in 16 bits (at most 65,535);
  // 70,000 give 70,003, which does not, and that refusal records no reason.
  const Row rows[] = {
      {"120 words", WordsSentence(120), true, {}},
      {"121 words", WordsSentence(121), false, {kUntranslatedTooManyWords}},
      {"a word of 80 characters", WithToken(Tok(TokenKind::Word, long80)), true, {}},
      {"a word of 81 characters",
       WithToken(Tok(TokenKind::Word, long81)),
       false,
       {kUntranslatedTokenTooLong}},
      {"a number of 81 characters",
       WithToken(Tok(TokenKind::Number, long81)),
       false,
       {kUntranslatedTokenTooLong}},
      {"a space run of 81", WithToken(Tok(TokenKind::Space, std::u16string(81, u' '))), true, {}},
      {"a tab run of 81", WithToken(Tok(TokenKind::Tab, std::u16string(81, u'\t'))), true, {}},
      {"a newline run of 81",
       WithToken(Tok(TokenKind::Newline, std::u16string(81, u'\n'))),
       true,
       {}},
      {"a long token that is passed over", WithToken(Tok(TokenKind::TokenBreak, long81)), true, {}},
      {"a separator",
       WithToken(Tok(TokenKind::Separator, u"|")),
       false,
       {kUntranslatedHasSeparator}},
      {"the sentence end alone", {Bare(TokenKind::EndOfSentence)}, false, {}},
      {"the bare end of input", {}, false, {}},
      {"65,000 blanks in a sentence",
       WithToken(Tok(TokenKind::Space, std::u16string(65000, u' '))),
       true,
       {}},
      {"70,000 blanks in a sentence: past 16-bit word offsets",
       WithToken(Tok(TokenKind::Space, std::u16string(70000, u' '))),
       false,
       {}},
      {"70,000 units that narrow to 35,000 characters",
       WithToken(Tok(TokenKind::Space,
                     [] {
                       std::u16string pairs;
                       // Each pass appends one surrogate pair, two char16_t units but a single
                       // character. The sentence is then 70,002 units and the period, yet only
                       // 35,003 characters, so its offsets fit: the limit applies after narrowing.
                       for (int i = 0; i < 35000; ++i) pairs += u"\U0001F600";
                       return pairs;
                     }())),
       true,
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Collected collected = Collect(row.items);
    EXPECT_EQ(collected.translatable, row.translatable);
    // Compares the whole list, so a reason too many fails as well as a missing one.
    EXPECT_EQ(collected.reasons, row.reasons);
  }
}

TEST(SentenceCollection, KeepsPassedOnKindsAndStopsAtTheSentenceEnd) {
  // Four of these kinds are read but not kept: StopTranslating, ContinueSentence, TokenBreak and
  // IgnoredEndOfSentence. The word after the sentence end is there to show that collecting stops;
  // it must not turn up in the result.
  const Collected collected = Collect({
      Tok(TokenKind::StopTranslating, u""),
      Tok(TokenKind::Word, u"Go"),
      Tok(TokenKind::ContinueSentence, u"."),
      Tok(TokenKind::TokenBreak, u""),
      Tok(TokenKind::IgnoredEndOfSentence, u"!"),
      Bare(TokenKind::NoTranslate),
      Bare(TokenKind::UserCancel),
      Tok(TokenKind::Minus, u"-"),
      Bare(TokenKind::EndOfSentence),
      Tok(TokenKind::Word, u"next"),
  });
  EXPECT_EQ(collected.tokens, "Word:Go|NoTranslate|UserCancel|Minus:-|EndOfSentence");

  // A skipped sentence and the end of input end a sentence too.
  EXPECT_EQ(Collect({Tok(TokenKind::Word, u"a"), Bare(TokenKind::SkippedSent),
                     Tok(TokenKind::Word, u"b")})
                .tokens,
            "Word:a|SkippedSent");
  // The script has no end token here; the rig supplies the end of input when the script runs out,
  // and it is kept as the sentence's last token.
  EXPECT_EQ(Collect({Tok(TokenKind::Word, u"a"), Tok(TokenKind::Period, u".")}).tokens,
            "Word:a|Period:.|EOF");
}

// Offsets count characters of the sentence text, the end is one past the last character, and
// markers take up no room. In "The dog." the word "dog" is 4 to 7, however many markers stand
// before it.
TEST(SentenceCollection, MarkerSpans) {
  struct Row {
    const char* what;
    std::vector<ScriptedToken> items;
    std::vector<POSSetting> spans;
  };
  // Codes with a literal are the flag 0x8000 joined to the setting: 0x8000 with 0x41 gives 0x8041
  // for the noun phrase, and with 1 gives 0x8001 for the noun. The two join when they cover the
  // same words, whichever is outside. In the last row the second noun end marker finds its span
  // already closed and is dropped like the adjective's.
  const Row rows[] = {
      {"two settings over the same words give two spans, inner first",
       {Tok(TokenKind::Word, u"The"), Tok(TokenKind::Space, u" "), Bare(kPOSNoun), Bare(kPOSVerb),
        Tok(TokenKind::Word, u"dog"), Bare(kEndPOSVerb), Bare(kEndPOSNoun),
        Tok(TokenKind::Period, u"."), Bare(TokenKind::EndOfSentence)},
       {{2, 4, 7}, {1, 4, 7}}},
      {"a literal pair around a phrase setting joins it as a flag",
       {Bare(kPOSLiteral), Bare(kPOSNounPhrase), Tok(TokenKind::Word, u"big"),
        Tok(TokenKind::Space, u" "), Tok(TokenKind::Word, u"dog"), Bare(kEndPOSNounPhrase),
        Bare(kEndPOSLiteral), Bare(TokenKind::EndOfSentence)},
       {{0x8041, 0, 7}}},
      {"a setting around a literal pair takes the flag as well",
       {Tok(TokenKind::Word, u"a"), Bare(kPOSNoun), Bare(kPOSLiteral), Tok(TokenKind::Word, u"x"),
        Bare(kEndPOSLiteral), Bare(kEndPOSNoun), Bare(TokenKind::EndOfSentence)},
       {{0x8001, 1, 2}}},
      {"a literal over other words stays apart",
       {Bare(kPOSLiteral), Tok(TokenKind::Word, u"big"), Bare(kEndPOSLiteral),
        Tok(TokenKind::Space, u" "), Bare(kPOSNoun), Tok(TokenKind::Word, u"dog"),
        Bare(kEndPOSNoun), Bare(TokenKind::EndOfSentence)},
       {{0x8000, 0, 3}, {1, 4, 7}}},
      {"an end marker with no open span is dropped",
       {Bare(kEndPOSAdjective), Tok(TokenKind::Word, u"red"), Bare(kPOSNoun),
        Tok(TokenKind::Word, u"x"), Bare(kEndPOSNoun), Bare(kEndPOSNoun),
        Bare(TokenKind::EndOfSentence)},
       {{1, 3, 4}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Collected collected = Collect(row.items);
    // The order counts too: the spans are listed as they close, so a nested setting comes before
    // the one around it.
    EXPECT_EQ(collected.spans, row.spans);
    // Marker tokens are never passed on.
    EXPECT_EQ(collected.tokens.find("POS"), std::string::npos) << collected.tokens;
  }
}

TEST(SentenceCollection, EachSentenceStartsWithNoSpans) {
  DriverRig rig({Bare(kPOSNoun), Tok(TokenKind::Word, u"a"), Bare(kEndPOSNoun),
                 Bare(TokenKind::EndOfSentence), Tok(TokenKind::Word, u"b"),
                 Bare(TokenKind::EndOfSentence)});
  std::vector<TokenId> tokens;
  bool translatable = false;
  rig.driver.CollectSentence(tokens, translatable);
  EXPECT_EQ(rig.driver.POSSpans().size(), 1u);
  // The test empties just its own token list. The span of the first sentence has to be removed by
  // the driver when it begins the second.
  tokens.clear();
  rig.driver.CollectSentence(tokens, translatable);
  EXPECT_TRUE(rig.driver.POSSpans().empty());
}

TEST(SentenceCollection, TheWordsUnderSettingsGoIntoTheWordMap) {
  DriverRig rig({Tok(TokenKind::Word, u"The"), Tok(TokenKind::Space, u" "), Bare(kPOSLiteral),
                 Bare(kPOSNounPhrase), Tok(TokenKind::Word, u"big"), Tok(TokenKind::Space, u" "),
                 Bare(kPOSNoun), Tok(TokenKind::Word, u"dog"), Bare(kEndPOSNoun),
                 Bare(kEndPOSNounPhrase), Bare(kEndPOSLiteral), Tok(TokenKind::Period, u"."),
                 Bare(TokenKind::EndOfSentence)});
  POSWordMap words;
  // The map must be in place before the sentence is collected, since that is the call that fills
  // it.
  rig.driver.SetPOSWordMap(&words);
  std::vector<TokenId> tokens;
  bool translatable = false;
  rig.driver.CollectSentence(tokens, translatable);

  // The map is keyed by token serial, which depends on the order the rig made its tokens. Keying
  // by text instead lets the test name the words.
  std::map<std::u16string, uint16_t> byText;
  for (const auto& [serial, code] : words) {
    const char16_t* text = nullptr;
    // A token id carries its serial above the low eight bits, so shifting the serial left by 8
    // gives an id that the text store can look up.
    ASSERT_TRUE(rig.texts.GetText(serial << 8, &text));
    byText[text] = code;
  }
  // The innermost setting names the word; the literal stretch around both flags them.
  EXPECT_EQ(byText, (std::map<std::u16string, uint16_t>{{u"big", 0x8041}, {u"dog", 0x8001}}));
}

}  // namespace
