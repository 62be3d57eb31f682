// Spanish text into output tokens: pieces for records, gaps and overlaps, records past the end of
// the text, the source tokens of each piece, and the offset conversions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverDoubles.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "platform/CodePage.h"
#include "support/TokenStreamDump.h"
#include "translator/driver/OutputTokens.h"

namespace {

// The default source span is empty and names no source tokens, which suits tests that look only at
// the cutting of the target text.
AlignmentRecord Piece(uint16_t targetStart, uint16_t targetLength, uint16_t sourceStart = 0,
                      uint16_t sourceLength = 0) {
  AlignmentRecord record;
  record.targetStart = targetStart;
  record.targetLength = targetLength;
  record.sourceStart = sourceStart;
  record.sourceLength = sourceLength;
  return record;
}

// The source text is "The cats.", with "The" at 0 to 3, the blank at 3, "cats" at 4 to 8 and the
// period at 8. Source and output tokens share one allocator and one text store, so either kind can
// be dumped through texts.
class OutputTokensTest : public ::testing::Test {
 protected:
  // Source tokens "The", " ", "cats", "." and an end token without text.
  void SetUp() override {
    for (const char16_t* text : {u"The", u" ", u"cats", u"."}) {
      TokenId token = 0;
      // The period is made as a Word as well, so it shows up as "Word:." in the dumps below.
      ids.NewToken(&token, text[0] == u' ' ? TokenKind::Space : TokenKind::Word);
      texts.SetText(token, text, static_cast<uint32_t>(std::u16string_view(text).size()));
      source.push_back(token);
    }
    // Without text it takes up no room in the offsets, and no span returns it, not even one that
    // reaches far past the period.
    TokenId end = 0;
    ids.NewToken(&end, TokenKind::EndOfSentence);
    source.push_back(end);
  }

  std::vector<std::u16string> Emit(std::u16string_view target,
                                   const std::vector<AlignmentRecord>& records) {
    // The same output and alternates vectors are passed for each row of a table, and the results
    // are compared whole. The tests therefore depend on EmitOutputTokens replacing the old
    // contents and not adding to them.
    EmitOutputTokens({&ids, &texts, &output, &alternates}, target, records, source);
    std::vector<std::u16string> pieces;
    for (TokenId token : output) {
      // Gaps between records come out as Word tokens too, even when they hold only a blank.
      EXPECT_EQ(GetTokenKind(token), TokenKind::Word);
      const char16_t* text = nullptr;
      EXPECT_TRUE(texts.GetText(token, &text));
      // A failed EXPECT does not stop the test, so a missing text is turned into an empty piece
      // here and not used as a null pointer.
      pieces.emplace_back(text != nullptr ? text : u"");
    }
    return pieces;
  }

  TokenIdAllocator ids;
  TokenTextStore texts;
  std::vector<TokenId> source;
  std::vector<TokenId> output;
  std::vector<AlternateRecord> alternates;
};

TEST_F(OutputTokensTest, PiecesAlwaysJoinToTheTargetText) {
  struct Row {
    const char* what;
    std::vector<AlignmentRecord> records;
    std::vector<std::u16string> pieces;
  };
  // "Los" is 0 to 3, "gatos" 4 to 9, "duermen" 10 to 17, and the period is at 17.
  const std::u16string target = u"Los gatos duermen.";  // 18 characters
  // Overlaps go by the sorted order. With records 0 to 9 and 4 to 14, the second keeps only 9 to
  // 14, " duer", and the rest, "men.", becomes a gap piece. A record from 10 with length 40 would
  // end at 50 and is cut at 18.
  const Row rows[] = {
      {"no records", {}, {u"Los gatos duermen."}},
      {"gaps before, between and after",
       {Piece(4, 5), Piece(10, 7)},
       {u"Los ", u"gatos", u" ", u"duermen", u"."}},
      {"records out of order are sorted",
       {Piece(10, 7), Piece(0, 3)},
       {u"Los", u" gatos ", u"duermen", u"."}},
      {"an overlap is cut at the end of the piece before",
       {Piece(0, 9), Piece(4, 10)},
       {u"Los gatos", u" duer", u"men."}},
      {"a record inside the piece before gives nothing",
       {Piece(0, 9), Piece(4, 2)},
       {u"Los gatos", u" duermen."}},
      {"a record reaching past the end is cut at the end",
       {Piece(10, 40)},
       {u"Los gatos ", u"duermen."}},
      {"a record beginning past the end",
       {Piece(4, 5), Piece(30, 4)},
       {u"Los ", u"gatos", u" duermen."}},
      {"an empty record makes no piece",
       {Piece(4, 0), Piece(4, 5)},
       {u"Los ", u"gatos", u" duermen."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::vector<std::u16string> pieces = Emit(target, row.records);
    EXPECT_EQ(pieces, row.pieces);
    std::u16string joined;
    for (const std::u16string& piece : pieces) joined += piece;
    EXPECT_EQ(joined, target);
    // Records that give no piece still get their alternates entry, so the counts match even where
    // pieces were dropped.
    EXPECT_EQ(alternates.size(), row.records.size());
  }
}

TEST_F(OutputTokensTest, EachRecordPairsItsSourceTokensWithItsPiece) {
  AlignmentRecord cats = Piece(4, 5, 4, 4);
  // The four values differ from one another, so a field copied into the wrong place would show in
  // the checks below.
  cats.dictionaryNumber = 30002;
  cats.ruleMarks = 3;
  cats.publicSymbol = 77;
  cats.alignmentKind = 5;
  // The text has 10 characters. The second record has an empty target span at 9 and the third
  // begins at 20, past the end, so neither yields a piece. Their source spans, 0 to 3 and 0 to 8,
  // are still looked up.
  Emit(u"Los gatos.", {cats, Piece(9, 0, 0, 3), Piece(20, 3, 0, 8)});
  ASSERT_EQ(alternates.size(), 3u);

  EXPECT_EQ(DumpTokens(alternates[0].sourceTokens, texts), "Word:cats");
  EXPECT_EQ(DumpTokens(alternates[0].targetTokens, texts), "Word:gatos");
  EXPECT_EQ(alternates[0].DictionaryNumber(), 30002);
  EXPECT_EQ(alternates[0].RuleMarks(), 3);
  EXPECT_EQ(alternates[0].PublicSymbol(), 77u);
  EXPECT_EQ(alternates[0].AlignmentKind(), 5u);
  // No piece: the record is kept without target tokens.
  EXPECT_EQ(DumpTokens(alternates[1].sourceTokens, texts), "Word:The");
  EXPECT_TRUE(alternates[1].targetTokens.empty());
  EXPECT_EQ(DumpTokens(alternates[2].sourceTokens, texts), "Word:The|Space: |Word:cats");
  EXPECT_TRUE(alternates[2].targetTokens.empty());
}

TEST_F(OutputTokensTest, WithoutAStoreNoAlternatesAreMade) {
  // The null pointer stands where the alternates vector goes. The text must come out all the same,
  // here as one piece that covers all of "Hola".
  EmitOutputTokens({&ids, &texts, &output, nullptr}, u"Hola", {Piece(0, 4)}, source);
  EXPECT_EQ(output.size(), 1u);
}

TEST_F(OutputTokensTest, SourceTokensOfSpan) {
  struct Row {
    uint32_t start, length;
    const char* tokens;
  };
  // The rows fit a rule by starting offset: a token belongs to a span when it starts inside it,
  // with the end left out. From 4 with length 100 the starts 4 and 8 are inside, giving "cats" and
  // the period. From 5 to 7 no token starts, so the result is empty although "cats" covers those
  // characters.
  const Row rows[] = {{0, 3, "Word:The"},
                      {3, 1, "Space: "},
                      {3, 5, "Space: |Word:cats"},
                      {4, 100, "Word:cats|Word:."},
                      {8, 1, "Word:."},
                      {5, 2, ""},
                      {9, 1, ""},
                      {0, 0, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.start) + "+" + std::to_string(row.length));
    EXPECT_EQ(DumpTokens(SourceTokensOfSpan(source, texts, row.start, row.length), texts),
              row.tokens);
  }
}

TEST_F(OutputTokensTest, SourceSpansSkipTokensWithoutTextAndKeepEmptyOnes) {
  // "ab", a marker without text, an empty text and "c": the empty text and "c" both start at 2.
  std::vector<TokenId> tokens;
  // The cast is needed because the elements of the list must all have one type, and a bare nullptr
  // has a type of its own.
  for (const char16_t* text : {u"ab", static_cast<const char16_t*>(nullptr), u"", u"c"}) {
    TokenId token = 0;
    ids.NewToken(&token, text == nullptr ? TokenKind::EndOfSentence : TokenKind::Word);
    // An empty text is stored like any other, which keeps it distinct from the marker, for which
    // nothing is stored at all.
    if (text != nullptr) {
      texts.SetText(token, text, static_cast<uint32_t>(std::u16string_view(text).size()));
    }
    tokens.push_back(token);
  }
  struct Row {
    uint32_t start, length;
    std::vector<TokenId> tokens;
  };
  // The span 0 to 2 leaves out the empty text, because that starts at 2, where the span ends. One
  // unit more takes in both the empty text and "c".
  const Row rows[] = {{0, 2, {tokens[0]}},
                      {0, 3, {tokens[0], tokens[2], tokens[3]}},
                      {2, 1, {tokens[2], tokens[3]}},
                      {1, 1, {}},
                      {2, 0, {}},
                      {3, 5, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.start) + "+" + std::to_string(row.length));
    // Compares the token ids themselves, so the empty text counts as a token in its own right.
    EXPECT_EQ(SourceTokensOfSpan(tokens, texts, row.start, row.length), row.tokens);
  }
  // The alternates of many records name the same tokens as the spans one by one.
  EmitOutputTokens({&ids, &texts, &output, &alternates}, u"xyz",
                   {Piece(0, 1, 2, 1), Piece(1, 1, 0, 3), Piece(2, 1, 1, 1)}, tokens);
  // The source spans start at 2, 0 and 1, so the lookup must cope with records whose source
  // positions go back and forth while their target positions rise.
  ASSERT_EQ(alternates.size(), 3u);
  EXPECT_EQ(alternates[0].sourceTokens, rows[2].tokens);
  EXPECT_EQ(alternates[1].sourceTokens, rows[1].tokens);
  EXPECT_EQ(alternates[2].sourceTokens, rows[3].tokens);
}

TEST(OffsetConversion, WideLengthOfNarrowPrefix) {
  EXPECT_EQ(WideLengthOfNarrowPrefix("abc", 2), 2u);
  // A prefix longer than the text counts only what is there.
  EXPECT_EQ(WideLengthOfNarrowPrefix("abc", 10), 3u);
  // Counting stops at the zero byte, so only "a" is counted. The view is given its length because
  // a plain literal would already end there.
  EXPECT_EQ(WideLengthOfNarrowPrefix(std::string_view("a\0bc", 4), 3), 1u);
  EXPECT_EQ(WideLengthOfNarrowPrefix("\x80\xe9t\xe9", 4), 4u);  // euro sign, accents
  EXPECT_EQ(WideLengthOfNarrowPrefix("", 3), 0u);
  // Every byte but 0 converts to one unit, as the code page conversion does.
  for (int byte = 1; byte < 256; ++byte) {
    // Going through all values from 1 to 255 includes the few bytes to which code page 1252
    // assigns no character. The counter is an int, as one byte could not reach the 256 that ends
    // the loop.
    const std::string text(1, static_cast<char>(byte));
    const auto wide = platform::MultiByteToWide(platform::CP_WINDOWS_1252, text);
    // This has to be an ASSERT, since the next line reads the size of the converted text.
    ASSERT_TRUE(wide.has_value()) << byte;
    EXPECT_EQ(WideLengthOfNarrowPrefix(text, 1), wide->size()) << byte;
  }
}

TEST(OffsetConversion, SurrogatePairsInTheSourceCountTwiceWhenWidened) {
  // A blank with an emoji before "cat" (blanks keep their own text): narrowed, the pair is one
  // "?".
  DriverRig rig({Tok(TokenKind::Word, u"a"), Tok(TokenKind::Space, u"\U0001F600"),
                 Tok(TokenKind::Word, u"cat"), Tok(TokenKind::Period, u"."),
                 Bare(TokenKind::EndOfSentence)});
  rig.steps.target = "un gato.";
  AlignmentRecord cat;
  cat.targetStart = 3;
  cat.targetLength = 4;
  // The blank is one character in the narrow text but two units in the wide text, so position 2
  // here corresponds to position 3 among the source tokens.
  cat.sourceStart = 2;  // "cat" in the narrow source "a?cat."
  cat.sourceLength = 3;
  rig.steps.records = {cat};
  const std::vector<TokenId> out = rig.PullSentence();
  // The only record covers "gato", from 3 to 7, so "un " and the period are gap pieces and come
  // out as Word tokens.
  EXPECT_EQ(rig.Dump(out), "Word:un |Word:gato|Word:.|EndOfSentence");
  const auto alternates = rig.AlternatesOf(out.back());
  ASSERT_TRUE(alternates);
  ASSERT_EQ(alternates->size(), 1u);
  EXPECT_EQ(rig.Dump((*alternates)[0].sourceTokens), "Word:cat");
  EXPECT_EQ(rig.Dump((*alternates)[0].targetTokens), "Word:gato");
}

TEST(OffsetConversion, NarrowTargetTextIsWidenedBeforeItIsCut) {
  DriverRig rig(CatsSleep());
  rig.steps.target = "Los ni\xf1os duermen \x80";  // n with tilde, euro sign
  AlignmentRecord ninos;
  // Offsets count bytes of the narrow text, where "niños" takes five, from 4 to 9. Each byte
  // widens to one unit, so the cut falls at the same places.
  ninos.targetStart = 4;
  ninos.targetLength = 5;
  ninos.sourceStart = 0;
  ninos.sourceLength = 4;
  rig.steps.records = {ninos};
  // The dump is in UTF-8, so the single narrow bytes F1 and 80 appear as two and three bytes. Had
  // the text been cut without being widened first, they would not read as these characters.
  EXPECT_EQ(rig.Dump(rig.PullSentence()),
            "Word:Los |Word:ni\xc3\xb1os|Word: duermen \xe2\x82\xac|EndOfSentence");
}

}  // namespace
