// The input cut into pieces for the worker processes: where the cuts fall and what each piece
// knows of its place in the whole input.
#include "tools/translate_command/InputPieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<InputPiece> CutAll(const std::string& input, std::size_t pieceBytes, std::size_t addBytes = 5) {
  InputPieces pieces(pieceBytes);
  std::vector<InputPiece> cut;
  for (std::size_t at = 0; at < input.size(); at += addBytes) {
    pieces.Add(std::string_view(input).substr(at, addBytes));
    while (std::optional<InputPiece> piece = pieces.Next()) cut.push_back(std::move(*piece));
  }
  pieces.End();
  while (std::optional<InputPiece> piece = pieces.Next()) cut.push_back(std::move(*piece));
  return cut;
}

std::string Alphas(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\xCE\xB1";
  return text;
}

std::vector<std::string> Bytes(const std::vector<InputPiece>& pieces) {
  std::vector<std::string> bytes;
  for (const InputPiece& piece : pieces) bytes.push_back(piece.bytes);
  return bytes;
}

TEST(InputPieces, CutsAfterTheFirstBlankLinePastThePieceSize) {
  struct Case {
    const char* what;
    std::string input;
    std::size_t pieceBytes;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"paragraphs", "One two.\n\nThree.\nFour.\n\nFive.\n", 12,
       {"One two.\n\nThree.\nFour.\n\n", "Five.\n"}},
      {"a blank line of spaces and tabs, CR LF", "One.\r\n \t\r\nTwo.\r\n", 3, {"One.\r\n \t\r\n", "Two.\r\n"}},
      {"more blank lines stay with the next piece", "One.\n\n\n\nTwo.\n", 5, {"One.\n\n", "\n\nTwo.\n"}},
      {"no blank line, short", "One.\nTwo.\nThree.", 4, {"One.\nTwo.\nThree."}},
      {"a paragraph over 8 pieces: at a line end", "aaaa\nbbbb\ncccc\ndddd\neeee\nf", 2,
       {"aaaa\nbbbb\ncccc\ndddd\n", "eeee\nf"}},
      {"a line over 16 pieces: at a space", "aaaaaa bbbbbb cccccc dddddd eeeeee", 1,
       {"aaaaaa bbbbbb cccccc ", "dddddd eeeeee"}},
      {"no space: between characters, never inside one", "x" + Alphas(20), 1, {"x" + Alphas(15), Alphas(5)}},
      {"nothing", "", 4, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(CutAll(c.input, c.pieceBytes)), c.pieces) << c.what;
    // However the bytes arrive.
    EXPECT_EQ(Bytes(CutAll(c.input, c.pieceBytes, 1)), c.pieces) << c.what;
  }
}

TEST(InputPieces, AShorterAimCutsAtAnEarlierParagraphEndAndKeepsTheLimits) {
  const std::string input = "One.\n\nTwo.\n\nThree.\n\nFour.\n\n";
  InputPieces pieces(100);
  pieces.Add(input);
  // Past the paragraph ends that a longer aim passed over.
  EXPECT_FALSE(pieces.Next().has_value());
  pieces.Aim(8);
  EXPECT_EQ(pieces.Next()->bytes, "One.\n\nTwo.\n\n");
  pieces.Aim(1);
  EXPECT_EQ(pieces.Next()->bytes, "Three.\n\n");
  // No more than the largest piece, whatever is asked.
  pieces.Aim(1000);
  EXPECT_FALSE(pieces.Next().has_value());
  pieces.End();
  EXPECT_EQ(pieces.Next()->bytes, "Four.\n\n");

  // A long paragraph is still cut where the largest piece size says, not where the aim does.
  InputPieces lines(2);
  lines.Aim(1);
  lines.Add("aaaa\nbbbb\ncccc\ndddd\neeee\nf");
  EXPECT_EQ(lines.Next()->bytes, "aaaa\nbbbb\ncccc\ndddd\n");
}

TEST(InputPieces, EachPieceKnowsItsPlaceAndTheInputsLineEnds) {
  const std::vector<InputPiece> lf = CutAll("\xEF\xBB\xBFOne.\nTwo.\n\nThree.\r\n\r\nFour.", 8);
  ASSERT_EQ(lf.size(), 3u);
  EXPECT_TRUE(lf[0].inputStart);
  EXPECT_FALSE(lf[1].inputStart);
  EXPECT_EQ(lf[1].firstLine, 4u);
  EXPECT_EQ(lf[1].firstByte, 14u);
  EXPECT_EQ(lf[2].firstLine, 6u);
  EXPECT_EQ(lf[2].firstByte, 24u);
  // The first line end decides, as for the whole input in one process.
  for (const InputPiece& piece : lf) EXPECT_EQ(piece.crLfLineEnds, false);

  const std::vector<InputPiece> crLf = CutAll("One.\r\n\r\nTwo.\n\nThree.\n", 3);
  ASSERT_EQ(crLf.size(), 3u);
  for (const InputPiece& piece : crLf) EXPECT_EQ(piece.crLfLineEnds, true);
}

}  // namespace
