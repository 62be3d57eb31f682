// Stand-in names for words that code page 1252 cannot hold: which tokens get one, what the names
// look like, and how the Spanish text gets the words back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "support/TokenStreamDump.h"
#include "translator/driver/NarrowStandIns.h"

namespace {

struct Sentence {
  TokenIdAllocator ids;
  TokenTextStore texts;
  std::vector<TokenId> tokens;

  TokenId Add(int kind, std::u16string text) {
    TokenId token = 0;
    ids.NewToken(&token, kind);
    texts.SetText(token, text.data(), static_cast<uint32_t>(text.size()));
    tokens.push_back(token);
    return token;
  }
};

TEST(NarrowStandIns, OnlyWordsCodePage1252CannotHoldGetANameInTheirCase) {
  Sentence s;
  const TokenId lodz = s.Add(TokenKind::Word, u"\u0141\u00F3d\u017A");  // Łódź
  s.Add(TokenKind::Space, u"\u3000");                                   // ideographic space
  s.Add(TokenKind::Word, u"caf\u00E9");                                 // café: 1252 holds it
  s.Add(TokenKind::Space, u" ");
  s.Add(TokenKind::Word, u"\u03B1\u03B2\u03B3");  // αβγ
  s.Add(TokenKind::Space, u" ");
  s.Add(TokenKind::Word, u"\u0391\u0398\u0397\u039D\u0391");  // ΑΘΗΝΑ
  s.Add(TokenKind::Space, u" ");
  s.Add(TokenKind::Word, u"\U0001F600");            // a sign: numbered in digits
  s.Add(TokenKind::NonClosingHyphen, u"\u2010");  // prepared as a special word anyway
  s.Add(TokenKind::Word, u"\u6771\u4EAC");        // 東京: letters without case
  s.Add(TokenKind::Word, u"\u2192");               // →
  s.Add(TokenKind::Period, u".");
  const std::vector<TokenId> original = s.tokens;

  NarrowStandIns standIns;
  standIns.Substitute(s.tokens, s.ids, s.texts);
  EXPECT_EQ(DumpTokens(s.tokens, s.texts),
            "Word:Qjbbbb|Space:\u3000|Word:caf\u00E9|Space: |Word:qjbbbc|Space: |Word:QJBBBF|"
            "Space: |Word:qj0003|NonClosingHyphen:\u2010|Word:Qjbbbj|Word:qj0005|Period:.");
  EXPECT_EQ(standIns.Original(s.tokens[0]), lodz);
  for (size_t i = 0; i < s.tokens.size(); ++i)
    EXPECT_EQ(standIns.Original(s.tokens[i]), original[i]);
}

TEST(NarrowStandIns, TheMarkerIsOneTheSentenceDoesNotHold) {
  Sentence s;
  s.Add(TokenKind::Word, u"Qjtest");
  s.Add(TokenKind::Word, u"aZQ");
  s.Add(TokenKind::Word, u"\u03B1");
  NarrowStandIns standIns;
  standIns.Substitute(s.tokens, s.ids, s.texts);
  EXPECT_EQ(DumpToken(s.tokens[2], s.texts), "Word:xjbbbb");
}

TEST(NarrowStandIns, TheSpanishTextGetsTheWordsBackInAnyCaseWithOffsets) {
  Sentence s;
  s.Add(TokenKind::Word, u"\u03B1\u03B2");  // αβ: qjbbbb
  s.Add(TokenKind::Word, u"\U0001F600");    // qj0001
  s.Add(TokenKind::Word, u"\u2500");        // ─: qj0002
  NarrowStandIns standIns;
  standIns.Substitute(s.tokens, s.ids, s.texts);

  struct Row {
    const char* target;
    std::u16string restored;
  };
  const Row rows[] = {
      {"Qjbbbb es qj0001.", u"\u03B1\u03B2 es \U0001F600."},
      {"QJBBBB, QJ0001", u"\u03B1\u03B2, \U0001F600"},
      // An ending the core added stays; letters before a word's name make it no name.
      {"qjbbbbs xqjbbbb", u"\u03B1\u03B2s xqjbbbb"},
      // Names of tokens written without a blank between them come back together, and a sign may
      // follow a letter or a digit as it did in the English.
      {"qj0002qj0002qjbbbbqj0001", u"\u2500\u2500\u03B1\u03B2\U0001F600"},
      {"xqj00021 2qj0002", u"x\u25001 2\u2500"},
      // A name past the sentence's count, or cut short, or of mixed digits, is text.
      {"qjbbbf qj0003 qjbbb qj00 qjb001", u"qjbbbf qj0003 qjbbb qj00 qjb001"},
      {"", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    std::vector<uint32_t> offsets;
    EXPECT_EQ(standIns.Restore(row.target, &offsets), row.restored);
    EXPECT_EQ(offsets.size(), std::string(row.target).size() + 1);
    EXPECT_EQ(offsets.back(), row.restored.size());
  }
  std::vector<uint32_t> offsets;
  standIns.Restore("Qjbbbb es qj0001.", &offsets);
  // "Qjbbbb" (0..6) becomes 2 units, " es " follows, the emoji (10..16) is 2 units.
  EXPECT_EQ(offsets[0], 0u);
  EXPECT_EQ(offsets[3], 2u);
  EXPECT_EQ(offsets[6], 2u);
  EXPECT_EQ(offsets[10], 6u);
  EXPECT_EQ(offsets[16], 8u);
  EXPECT_EQ(offsets[17], 9u);
}

TEST(NarrowStandIns, ASentenceCodePage1252HoldsIsLeftAlone) {
  Sentence s;
  s.Add(TokenKind::Word, u"Ni\u00F1os");
  s.Add(TokenKind::Word, u"\u20AC");  // the euro sign is in code page 1252
  const std::vector<TokenId> before = s.tokens;
  NarrowStandIns standIns;
  standIns.Substitute(s.tokens, s.ids, s.texts);
  EXPECT_EQ(s.tokens, before);
  EXPECT_TRUE(standIns.Empty());
  std::vector<uint32_t> offsets;
  EXPECT_EQ(standIns.Restore("qjbbbb", &offsets), u"qjbbbb");
}

}  // namespace
