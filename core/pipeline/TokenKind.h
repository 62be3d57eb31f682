// The fixed token kind numbers. Stages compare a token's low byte with these; no stage looks a
// kind up by name.
#pragma once

// Every number up to 255 is a legal kind; these are the ones the core names ("Bad", "EOF",
// "EndOfSentence", ... in the token-kind registry). 32 is legal and unnamed; 43 to 68 are the
// part-of-speech markers of the translation core and 69 to 73 the markup scanner's kinds.
namespace TokenKind {
inline constexpr int Bad = 0;
inline constexpr int EndOfInput = 1;  // registered as "EOF"
inline constexpr int EndOfSentence = 2;
inline constexpr int Separator = 3;
inline constexpr int Newline = 4;
inline constexpr int Semicolon = 5;
inline constexpr int Dash = 6;
inline constexpr int NonClosingHyphen = 7;
inline constexpr int QuestionMark = 8;
inline constexpr int ExclamationMark = 9;
inline constexpr int OpenQuote = 10;
inline constexpr int CloseQuote = 11;
inline constexpr int OpenParen = 12;
inline constexpr int CloseParen = 13;
inline constexpr int OpenBracket = 14;
inline constexpr int CloseBracket = 15;
inline constexpr int OpenBrace = 16;
inline constexpr int CloseBrace = 17;
inline constexpr int Period = 18;
inline constexpr int Number = 19;
inline constexpr int Bullet = 20;
inline constexpr int Space = 21;
inline constexpr int Tab = 22;
inline constexpr int Word = 23;
inline constexpr int SingleOpenQuote = 24;
inline constexpr int SingleCloseQuote = 25;
inline constexpr int ContinueSentence = 26;
inline constexpr int NumberSequence = 27;
inline constexpr int PhoneNumber = 28;
inline constexpr int InternetName = 29;
inline constexpr int Colon = 30;
inline constexpr int IgnoredEndOfSentence = 31;
inline constexpr int Minus = 33;
inline constexpr int Plus = 34;
inline constexpr int UserCancel = 35;
inline constexpr int StopTranslating = 36;
inline constexpr int StartTranslating = 37;
inline constexpr int NoTranslate = 38;
inline constexpr int SkippedSent = 39;
inline constexpr int TokenBreak = 40;
inline constexpr int StartSelectionRegion = 41;
inline constexpr int EndSelectionRegion = 42;
}  // namespace TokenKind
