// Word texts that stand for layout and punctuation; the grammar and the dictionaries know them by
// these names. The prefix "zxj" marks such a word.
#pragma once

namespace SpecialWord {
inline constexpr char kPrefix[] = "zxj";
inline constexpr char kLineBreak[] = "zxjCR";
inline constexpr char kTab[] = "zxjTAB";
inline constexpr char kDash[] = "zxjDASH";
inline constexpr char kHyphen[] = "zxqHYPHEN";
inline constexpr char kOpenQuote[] = "zxjOPENQ";
inline constexpr char kCloseQuote[] = "zxjCLOSEQ";
inline constexpr char kBullet[] = "zxjBULLET";
inline constexpr char kMinus[] = "zxjMINUS";
inline constexpr char kPlus[] = "zxjPLUS";
inline constexpr char kDotDot[] = "zxjDOTDOT";
inline constexpr char kPeriodOrNothing[] = "zxjPRDor0";
inline constexpr char kExclamationOrNothing[] = "zxjEXMRKor0";
inline constexpr char kExclamationOrPeriod[] = "zxjEXMRKorPRD";
inline constexpr char kQuestionOrNothing[] = "zxjQMARKor0";
inline constexpr char kQuestionOrPeriod[] = "zxjQMARKorPRD";
inline constexpr char kColonWithoutSpace[] = "zxjCOLON_NOSPACE";  // a prepared phrase
}  // namespace SpecialWord
