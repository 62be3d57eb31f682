// What a sentence too much for the core in one go exceeds, and where it is cut into pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "platform/CodePage.h"
#include "translator/driver/SentencePieces.h"

namespace {

// Tokens from a sketch: runs of letters are words, "," a "Word" of its own, and each other
// character a token of its kind.
struct Sketch {
  explicit Sketch(std::u16string_view text) {
    for (size_t i = 0; i < text.size();) {
      size_t j = i + 1;
      int kind = TokenKind::Word;
      const char16_t c = text[i];
      if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
        // Only letters join into longer tokens. Two blanks in a row stay two Space tokens, so a
        // test that needs one long blank has to call Add.
        while (j < text.size() &&
               ((text[j] >= u'a' && text[j] <= u'z') || (text[j] >= u'A' && text[j] <= u'Z')))
          ++j;
      } else {
        switch (c) {
          case u' ':
            kind = TokenKind::Space;
            break;
          case u'\n':
            kind = TokenKind::Newline;
            break;
          case u';':
            kind = TokenKind::Semicolon;
            break;
          case u'.':
            kind = TokenKind::Period;
            break;
          case u'(':
            kind = TokenKind::OpenParen;
            break;
          case u')':
            kind = TokenKind::CloseParen;
            break;
          case u'-':
            kind = TokenKind::Dash;
            break;
          default:
            kind = TokenKind::Word;
            break;
        }
      }
      Add(kind, text.substr(i, j - i));
      i = j;
    }
  }

  void Add(int kind, std::u16string_view text) {
    TokenId token = 0;
    ids.NewToken(&token, kind);
    texts.SetText(token, text.data(), static_cast<uint32_t>(text.size()));
    tokens.push_back(token);
  }

  // The pieces' texts separated by "|"; a piece kept as it is is marked with "*".
  std::string Cut(const SentenceLimits& limits) {
    std::string out;
    // Where the next piece has to begin, starting at 0. With the check after the loop, this shows
    // that the ranges cover every token once and in order.
    size_t expected = 0;
    for (const SentencePiece& piece : CutSentenceIntoPieces(tokens, &texts, limits)) {
      EXPECT_EQ(piece.begin, expected) << "the pieces leave a gap or overlap";
      expected = piece.end;
      if (!out.empty()) out += '|';
      if (piece.tooLongToken) out += '*';
      for (size_t i = piece.begin; i < piece.end; ++i) {
        const char16_t* text = nullptr;
        int length = 0;
        texts.GetTextAndLength(tokens[i], &text, &length);
        out += platform::Utf16ToUtf8(std::u16string_view(text, static_cast<size_t>(length)));
      }
    }
    EXPECT_EQ(expected, tokens.size()) << "the pieces do not reach the end";
    return out;
  }

  TokenIdAllocator ids;
  TokenTextStore texts;
  std::vector<TokenId> tokens;
};

// The defaults of 1000 keep the other counts out of play in short rows, so that the word limit
// alone decides. A row about placed tokens or the preferred length passes its own value.
SentenceLimits Limits(size_t words, size_t placed = 1000, size_t preferred = 1000) {
  SentenceLimits limits;
  limits.maxWords = words;
  limits.maxPlacedTokens = placed;
  limits.preferredPiecePlacedTokens = preferred;
  limits.maxPiecePlacedTokens = 1000;
  return limits;
}

TEST(SentencePieces, WhereSentencesAreCut) {
  struct Row {
    const char* what;
    std::u16string text;
    SentenceLimits limits;
    const char* pieces;
  };
  // With five characters allowed, "toolong" has seven. The blank before it belongs to its piece,
  // so the expected text is "* toolong" and not "*toolong".
  SentenceLimits shortTokens = Limits(100);
  shortTokens.maxTokenLength = 5;
  // A limit first decides whether to cut at all. "a b, c d." has five words, since the comma
  // counts and the period does not, and stays whole under a limit of 5; "a b c, d e." has six and
  // is cut after its comma, which lies past the preferred length of 3.
  const Row rows[] = {
      {"within the limits", u"a b, c d.", Limits(5), "a b, c d."},
      {"at the first comma past the preferred length", u"a b c, d e f, g h i, j k.",
       Limits(6, 1000, 3), "a b c,| d e f,| g h i,| j k."},
      {"the last piece too", u"a b c, d e.", Limits(5, 1000, 3), "a b c,| d e."},
      {"a semicolon before a comma", u"a, b; c, d e f g", Limits(6), "a, b;| c, d e f g"},
      {"fixed spans without punctuation", u"a b c d e f g", Limits(3), "a b c| d e f| g"},
      {"before a word that opens a clause", u"a b and c d", Limits(4), "a b| and c d"},
      {"after a closing bracket", u"a (b c) d e", Limits(3), "a (b c)| d e"},
      {"at a line break", u"a b\nc d", Limits(3), "a b|\nc d"},
      {"a token too long goes alone", u"a toolong b", shortTokens, "a|* toolong| b"},
      {"placed tokens count as words do", u"((((((", Limits(100, 4), "((((|(("},
      {"pieces are shorter than sentences", u"a b c d e f g",
       [] {
         // Seven words exceed the sentence limit of 4, so the text is cut, and the pieces are then
         // held to 3 placed tokens where the word limit would still allow "a b c d".
         SentenceLimits limits = Limits(4);
         limits.maxPiecePlacedTokens = 3;
         return limits;
       }(),
       "a b c| d e f| g"},
      {"blanks open the next piece", u"a  ,   b", Limits(2), "a  ,|   b"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Sketch(row.text).Cut(row.limits), row.pieces);
  }
}

TEST(SentencePieces, ABlankPastTheTextLimitIsAPieceOfItsOwn) {
  // The blank of 20 characters is over the text limit of 10 by itself and cannot be split, because
  // pieces are ranges of whole tokens. It comes out without the "*" that an overlong word gets.
  SentenceLimits limits;
  limits.maxTextLength = 10;
  Sketch sketch(u"a");
  sketch.Add(TokenKind::Space, std::u16string(20, u' '));
  sketch.Add(TokenKind::Word, u"b");
  EXPECT_EQ(sketch.Cut(limits), "a|" + std::string(20, ' ') + "|b");
}

TEST(SentencePieces, ALongRunOfPunctuationIsCutWithinTheLimits) {
  Sketch sketch(std::u16string(5000, u'(') + u"hello" + std::u16string(5000, u')'));
  const SentenceLimits limits;
  const std::vector<SentencePiece> pieces =
      CutSentenceIntoPieces(sketch.tokens, &sketch.texts, limits);
  // 10001 tokens at 60 to a piece, rounded up: 10060 / 60 gives 167, which leaves 41 tokens for
  // the last piece after 166 full ones.
  EXPECT_EQ(pieces.size(), (10001 + 59) / 60);
  for (const SentencePiece& piece : pieces) {
    // subspan takes a start and a length, hence the subtraction. Each piece has to pass the check
    // that the whole run would fail.
    EXPECT_EQ(
        FindSentenceExcess(std::span(sketch.tokens).subspan(piece.begin, piece.end - piece.begin),
                           &sketch.texts, limits),
        SentenceExcess::None);
  }
}

TEST(SentenceExcess, WhatASentenceExceeds) {
  // Gives n words and n blanks. Blanks are not placed tokens: 100 words with their blanks and 60
  // brackets make exactly 160.
  const auto words = [](int n) {
    std::u16string text;
    for (int i = 0; i < n; ++i) text += u"w ";
    return text;
  };
  struct Row {
    const char* what;
    std::u16string text;
    SentenceExcess excess;
  };
  // The rows sit on both sides of the default limits: 120 words, 160 placed tokens and 80
  // characters in a token. The bracket rows stop at 100 words to keep the word limit out of the
  // result.
  const Row rows[] = {
      {"120 words", words(120), SentenceExcess::None},
      {"121 words", words(121), SentenceExcess::TooManyWords},
      {"commas count as words", words(100) + std::u16string(21, u','),
       SentenceExcess::TooManyWords},
      {"160 placed tokens", words(100) + std::u16string(60, u'('), SentenceExcess::None},
      {"161 placed tokens", words(100) + std::u16string(61, u'('),
       SentenceExcess::TooManyPlacedTokens},
      {"a token of 80 characters", u"a " + std::u16string(80, u'x'), SentenceExcess::None},
      {"a token of 81 characters", u"a " + std::u16string(81, u'x'), SentenceExcess::TokenTooLong},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Sketch sketch(row.text);
    EXPECT_EQ(FindSentenceExcess(sketch.tokens, &sketch.texts, SentenceLimits{}), row.excess);
  }

  // The text limit counts narrow characters: a surrogate pair is one.
  Sketch pairs(u"a");
  // 35000 pairs are 70000 UTF-16 units, yet with the "a" they count as 35001 characters and pass;
  // the 40000 blanks then bring the count to 75001. Both go in as Space tokens, since a word of
  // that length would be reported as TokenTooLong.
  std::u16string emoji;
  for (int i = 0; i < 35000; ++i) emoji += u"\U0001F600";
  pairs.Add(TokenKind::Space, emoji);
  EXPECT_EQ(FindSentenceExcess(pairs.tokens, &pairs.texts, SentenceLimits{}), SentenceExcess::None);
  pairs.Add(TokenKind::Space, std::u16string(40000, u' '));
  EXPECT_EQ(FindSentenceExcess(pairs.tokens, &pairs.texts, SentenceLimits{}),
            SentenceExcess::TextTooLong);
}

}  // namespace
