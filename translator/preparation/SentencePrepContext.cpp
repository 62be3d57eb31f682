/*
 * Turns the tokens of one sentence into the list of words that later stages work on, each with its
 * offsets in the narrow text. PrepareSentenceTokens keeps the tokens and runs a fixed chain of
 * passes over one word list: the first builds it, the later ones add, drop, swap or relabel words
 * in place. Offsets are fixed when a word is built, so a pass that changes a text leaves its
 * position alone, and a word's text can differ in length from its span. Some passes look back at
 * the tokens as well as the words.
 */
#include "translator/preparation/SentencePrepContext.h"

#include <string_view>
#include <utility>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenTextStore.h"
#include "core/text/WideNarrow.h"
#include "english/TokenTexts.h"
#include "translator/preparation/SentenceTooLong.h"
#include "translator/preparation/SpecialWords.h"

namespace {

// Word offsets are 16 bits wide.
constexpr uint32_t kMaxNarrowOffset = UINT16_MAX;

// Punctuation and word kinds except the blanks.
bool IsWordLikeKind(int kind) {
  // Blanks are handled apart: a tab or newline becomes a word only in the places
  // BuildSentenceWords picks, and a space only adds its width.
  return IsPunctuationOrWordKind(kind) && kind != TokenKind::Newline && kind != TokenKind::Space &&
         kind != TokenKind::Tab;
}

// AppendFinalLineBreakWord steps back over these to find the last real token.
bool IsSentenceEndKind(int kind) {
  return kind == TokenKind::EndOfSentence || kind == TokenKind::EndOfInput ||
         kind == TokenKind::SkippedSent;
}

// The marks that end a sentence by themselves or right before a closing quote or bracket.
bool IsFinalMarkKind(int kind) {
  return kind == TokenKind::QuestionMark || kind == TokenKind::ExclamationMark ||
         kind == TokenKind::Period;
}

// Plain comparisons, so a byte from 0x80 up is no letter, whether char is signed or not.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// U+2022 and U+00B7 in the narrow (code page 1252) text.
bool IsBulletCharacterText(const std::string& text) { return text == "\x95" || text == "\xB7"; }

// Throws instead of wrapping: 65535 still fits, while 65536 would turn into 0 and place the word
// at the sentence start.
uint16_t CheckedOffset(uint32_t offset) {
  if (offset > kMaxNarrowOffset) throw SentenceTooLong();
  return static_cast<uint16_t>(offset);
}

// A zero-width word at offset.
SentenceWord ZeroWidthWord(TokenId token, const char* text, uint16_t offset) {
  SentenceWord word;
  word.token = token;
  word.text = text;
  word.start = offset;
  word.end = offset;
  return word;
}

}  // namespace

SentencePrepContext::SentencePrepContext(TokenIdAllocator* allocator) : allocator_(allocator) {}

// Both interfaces are fetched from the stored dictionary, since the parameter has been moved from
// by then. They are replaced together, so neither is left over from an earlier dictionary.
void SentencePrepContext::SetDictionary(Dictionary_EX dictionary) {
  dictionary_.emplace(std::move(dictionary));
  grammaticalForms_ = dictionary_->GetGrammaticalFormWordsInterface();
  lowerCaseWords_ = dictionary_->GetLowerCaseWordsInterface();
}

bool SentencePrepContext::IsGrammaticalFormWord(const std::string& text) const {
  return grammaticalForms_ != nullptr && grammaticalForms_->IsListed(text.c_str());
}

bool SentencePrepContext::IsLowerCaseWord(const std::string& text) const {
  return lowerCaseWords_ != nullptr && lowerCaseWords_->IsListed(text.c_str());
}

// The order matters. The emphasis pass needs the literal asterisks and the blank flags of the
// fresh words. The line break is added before trailing tabs are dropped, and that pass looks
// behind it. Final punctuation is handled after both, as it expects a closing quote to be the very
// last word. New words are appended to whatever the list already holds.
void SentencePrepContext::PrepareSentenceTokens(std::vector<SentenceWord>& words,
                                                std::vector<SentenceSpan24>& spans,
                                                std::vector<SentenceText20>& phrases,
                                                const std::vector<TokenId>& tokens) {
  tokens_ = tokens;
  BuildSentenceWords(words);
  AbsorbEmphasisMarks(words);
  AppendFinalLineBreakWord(words);
  ReplaceKindsBySpecialWords(words);
  DropTrailingTabWords(words);
  SplitTimeSuffixes(words);
  AbsorbPeriods(words);
  MarkSentenceFinalPunctuation(words);
  MarkCapitalizedInText(words);
  MarkAllCapitalWords(words);
  CollectCapitalizedSequences(words, spans);
  MarkHyphenCompounds(words);
  MarkColonsWithoutSpace(words, phrases);
}

bool SentencePrepContext::IsMarked(TokenId token) const {
  return markedTokens != nullptr && markedTokens->count(GetTokenSerial(token)) != 0;
}

bool SentencePrepContext::IsBlank(TokenId token) const { return IsBlankToken(token, texts_); }

// Returns false and leaves text as it was when there is no text store or the token has no text.
bool SentencePrepContext::NarrowText(TokenId token, std::string* text) const {
  const char16_t* wide = nullptr;
  if (texts_ == nullptr || !texts_->GetText(token, &wide)) return false;
  *text = WideToNarrowString(wide);
  return true;
}

// Measured in narrow characters, because word offsets count those and not UTF-16 units. A token
// without text has width 0.
uint32_t SentencePrepContext::NarrowLength(TokenId token) const {
  const char16_t* wide = nullptr;
  if (texts_ == nullptr || !texts_->GetText(token, &wide)) return 0;
  // ASCII narrows unit for unit (the blanks this is mostly asked about are), so only other
  // texts are narrowed to be measured.
  std::size_t length = 0;
  while (wide[length] != 0 && wide[length] < 0x80) ++length;
  // The scan stopped at the terminator, so the whole text is ASCII.
  if (wide[length] == 0) return static_cast<uint32_t>(length);
  return static_cast<uint32_t>(WideToNarrowString(wide).size());
}

// Walks the tokens once and keeps a running offset. Blanks move the offset even where they give no
// word, so the words keep their places in the narrow text.
void SentencePrepContext::BuildSentenceWords(std::vector<SentenceWord>& words) const {
  const size_t count = tokens_.size();
  words.reserve(words.size() + count);
  // The next word-like token after position i, or count.
  auto nextWordLike = [&](size_t i) {
    // Blanks are stepped over, so periods with spaces between them still form one run.
    for (size_t j = i + 1; j < count; ++j) {
      if (IsWordLikeKind(GetTokenKind(tokens_[j]))) return j;
    }
    return count;
  };
  // Accepts count as a position, so the result of nextWordLike can be passed in unchecked.
  auto isPeriodAt = [&](size_t i) {
    return i < count && GetTokenKind(tokens_[i]) == TokenKind::Period;
  };

  // Kept in 32 bits so that CheckedOffset sees a value past 16 bits before it is cut.
  uint32_t offset = 0;
  for (size_t i = 0; i < count; ++i) {
    const TokenId token = tokens_[i];
    const int kind = GetTokenKind(token);

    if (kind == TokenKind::Period && isPeriodAt(nextWordLike(i))) {
      // A run of periods: one "zxjDOTDOT" over all but its last period, which stays a word.
      size_t secondToLast = i;
      // Moves on while another period follows the next one. For ". . ." at tokens 0 to 4 it stops
      // with secondToLast at 2; for ".." it stays at the first period.
      for (size_t next = nextWordLike(i); isPeriodAt(nextWordLike(next)); next = nextWordLike(next))
        secondToLast = next;
      uint32_t width = 0;
      // Blanks inside the run count too: for ". . ." the word covers the first three characters,
      // and the last period starts at offset 4.
      for (size_t j = i; j <= secondToLast; ++j) width += NarrowLength(tokens_[j]);
      SentenceWord word;
      word.token = WithKind(token, 32);
      word.text = SpecialWord::kDotDot;
      word.start = CheckedOffset(offset);
      offset += width;
      word.end = CheckedOffset(offset);
      words.push_back(std::move(word));
      // The loop's own step goes on right after this token, so the last period of the run comes up
      // as an ordinary word.
      i = secondToLast;
      continue;
    }

    if (IsWordLikeKind(kind)) {
      std::string text;
      // Without a text there is neither a word nor a move of the offset.
      if (!NarrowText(token, &text)) continue;
      SentenceWord word;
      word.token = token;
      word.start = CheckedOffset(offset);
      offset += static_cast<uint32_t>(text.size());
      word.end = CheckedOffset(offset);
      word.text = std::move(text);
      // Looks at the very next token only; the last token of the sentence counts as not followed
      // by a blank.
      word.followedByBlank = i + 1 < count && IsBlank(tokens_[i + 1]);
      words.push_back(std::move(word));
      continue;
    }

    const uint32_t width = NarrowLength(token);
    // A tab counts only between other things: some word must come before it, and it may be neither
    // the last token nor directly before a newline.
    if (kind == TokenKind::Tab && !words.empty() && i > 0 && i + 1 < count &&
        GetTokenKind(tokens_[i + 1]) != TokenKind::Newline) {
      // No tab word after the end of a clause or line.
      const TokenId before = tokens_[i - 1];
      const int beforeKind = GetTokenKind(before);
      const bool mayFollow = beforeKind != TokenKind::Period && beforeKind != TokenKind::Colon &&
                             beforeKind != TokenKind::Newline &&
                             !(beforeKind == TokenKind::Word && TokenTextIs(before, texts_, u","));
      if (mayFollow) {
        SentenceWord word;
        word.token = token;
        word.text = SpecialWord::kTab;
        word.start = CheckedOffset(offset);
        // The tab word spans the tab itself, unlike a line break word, which has no width; the
        // offset moves past either one below.
        word.end = CheckedOffset(offset + width);
        words.push_back(std::move(word));
      }
    } else if (kind == TokenKind::Newline && count >= 2 && i == count - 2 && !words.empty()) {
      // A line break after a quotation's final mark already ends the sentence.
      const bool afterQuotedEnd = i >= 2 && GetTokenKind(tokens_[i - 1]) == TokenKind::CloseQuote &&
                                  IsFinalMarkKind(GetTokenKind(tokens_[i - 2]));
      if (!afterQuotedEnd) {
        words.push_back(ZeroWidthWord(token, SpecialWord::kLineBreak, CheckedOffset(offset)));
      }
    }
    // Checked here as well, so a long stretch of blanks also ends in SentenceTooLong.
    offset = CheckedOffset(offset + width);
  }
}

// Gives a sentence that stops without a final mark or newline, such as a heading, a line break
// word as its end. An empty word list stays empty.
void SentencePrepContext::AppendFinalLineBreakWord(std::vector<SentenceWord>& words) const {
  if (words.empty()) return;
  size_t last = tokens_.size();
  while (last > 0 && IsSentenceEndKind(GetTokenKind(tokens_[last - 1]))) --last;
  bool endsProperly = false;
  if (last > 0) {
    const int kind = GetTokenKind(tokens_[last - 1]);
    const bool isCloser = kind == TokenKind::CloseQuote || kind == TokenKind::CloseParen ||
                          kind == TokenKind::CloseBracket;
    // A closer counts only directly after a final mark: a sentence ending in a period and a
    // closing quote is complete, one ending in "(see below)" is not.
    endsProperly = kind == TokenKind::Newline || IsFinalMarkKind(kind) ||
                   (isCloser && last >= 2 && IsFinalMarkKind(GetTokenKind(tokens_[last - 2])));
  }
  if (endsProperly) return;
  // Without an allocator the word keeps this placeholder token, which still has the Newline kind.
  TokenId lineBreak = WithKind(kNoWordToken, TokenKind::Newline);
  if (allocator_ != nullptr) allocator_->NewToken(&lineBreak, TokenKind::Newline);
  words.push_back(ZeroWidthWord(lineBreak, SpecialWord::kLineBreak, words.back().end));
}

// Plain text stresses a word by writing it between asterisks: "consistent across *all*
// OpenSSL-based applications" (openssl's README-ENGINES), "they are ordered *after* it"
// (systemd's USERDB_AND_DESKTOPS), "will *not* have selftests if it is a non-development build"
// (gdb's README). The asterisks are no words of the sentence: they come off, the word keeps a
// mark, and its Spanish goes out between them ("*todas*"). Only one word between them, so that
// the marks cannot part when Spanish reorders the words.
void SentencePrepContext::AbsorbEmphasisMarks(std::vector<SentenceWord>& words) {
  const auto isAsterisk = [&](size_t i) { return i < words.size() && words[i].text == "*"; };
  const auto isOpener = [](const SentenceWord& word) {
    return word.Kind() == TokenKind::OpenParen || word.Kind() == TokenKind::OpenQuote ||
           word.Kind() == TokenKind::SingleOpenQuote;
  };
  for (size_t i = 0; i + 2 < words.size(); ++i) {
    // The opening asterisk must touch the word; in "a * b * c" a blank follows it, so nothing is
    // absorbed.
    if (!isAsterisk(i) || !isAsterisk(i + 2) || words[i].followedByBlank) continue;
    SentenceWord& word = words[i + 1];
    if (word.Kind() != TokenKind::Word || word.followedByBlank || word.text.empty() ||
        !IsAsciiLetter(word.text.front())) {
      continue;
    }
    // The opening asterisk must start the sentence or follow a blank, an opening quote or a
    // parenthesis, so the product "2*a*b" stays as it is.
    if (i > 0 && !words[i - 1].followedByBlank && !isOpener(words[i - 1])) continue;
    // After the closing asterisk comes a blank, the end or a mark that closes a phrase; a name
    // going on after it is a pattern ("*g*.h").
    if (i + 3 < words.size() && !words[i + 2].followedByBlank) {
      const std::string& next = words[i + 3].text;
      const bool closingMark =
          next.size() == 1 && std::string_view(",.;:!?)]\"'").find(next[0]) != std::string_view::npos;
      if (!closingMark && words[i + 3].Kind() != TokenKind::CloseQuote &&
          words[i + 3].Kind() != TokenKind::SingleCloseQuote) {
        continue;
      }
    }
    word.marks |= kEmphasisMark;
    // The closing asterisk goes away, so the word takes over its blank flag. Start and end stay,
    // which leaves the places of the asterisks as gaps between the words' offsets.
    word.followedByBlank = words[i + 2].followedByBlank;
    // The later one goes first, so that index i still names the opening asterisk. The word
    // reference must not be used after this.
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Gives words of certain kinds the fixed texts from SpecialWord, so that later passes can compare
// texts, as DropTrailingTabWords does. Only a line break has its offsets changed.
void SentencePrepContext::ReplaceKindsBySpecialWords(std::vector<SentenceWord>& words) {
  for (SentenceWord& word : words) {
    switch (word.Kind()) {
      case TokenKind::Newline:
        word.text = SpecialWord::kLineBreak;
        word.end = word.start;
        break;
      case TokenKind::Dash:
        // A bullet character is a dash to the sentence finder; the sentence's first word is its
        // list bullet, and inside the sentence it is a sign the text talks about, kept as written.
        if (IsBulletCharacterText(word.text)) {
          // The address tells the first word from the others without an index.
          if (&word == &words.front()) {
            word.text = SpecialWord::kBullet;
          } else {
            word.token = WithKind(word.token, TokenKind::Word);
          }
          break;
        }
        word.text = SpecialWord::kDash;
        break;
      case TokenKind::NonClosingHyphen:
        word.text = SpecialWord::kHyphen;
        break;
      case TokenKind::OpenQuote:
        word.text = SpecialWord::kOpenQuote;
        break;
      case TokenKind::CloseQuote:
        word.text = SpecialWord::kCloseQuote;
        break;
      case TokenKind::Bullet:
        word.text = SpecialWord::kBullet;
        break;
      case TokenKind::Tab:
        word.text = SpecialWord::kTab;
        break;
      case TokenKind::Minus:
        word.text = SpecialWord::kMinus;
        break;
      case TokenKind::Plus:
        word.text = SpecialWord::kPlus;
        break;
      default:
        break;
    }
  }
}

// Removes the tabs at the end of the sentence, also those just before a final line break: a word,
// two tabs and a line break become the word and the line break.
void SentencePrepContext::DropTrailingTabWords(std::vector<SentenceWord>& words) {
  if (words.empty()) return;
  size_t candidate = words.size() - 1;
  if (words[candidate].text == SpecialWord::kLineBreak) {
    if (candidate == 0) return;
    --candidate;
  }
  while (words[candidate].text == SpecialWord::kTab) {
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(candidate));
    // Index 0 was the last one to look at; stepping down from it would wrap around.
    if (candidate == 0) return;
    --candidate;
  }
}

// Handles quotation marks at and after punctuation. When the sentence ends in a final mark and a
// closing quote, the mark inside gets a text that allows for leaving it out, and a new mark
// follows the quote, so that either place can carry it.
void SentencePrepContext::MarkSentenceFinalPunctuation(std::vector<SentenceWord>& words) const {
  const size_t count = words.size();
  if (count >= 2 && words[count - 1].Kind() == TokenKind::CloseQuote) {
    SentenceWord& mark = words[count - 2];
    const char* markText = nullptr;
    const char* appendedText = nullptr;
    switch (mark.Kind()) {
      case TokenKind::Period:
        markText = SpecialWord::kPeriodOrNothing;
        appendedText = ".";
        break;
      case TokenKind::ExclamationMark:
        markText = SpecialWord::kExclamationOrNothing;
        appendedText = SpecialWord::kExclamationOrPeriod;
        break;
      case TokenKind::QuestionMark:
        markText = SpecialWord::kQuestionOrNothing;
        appendedText = SpecialWord::kQuestionOrPeriod;
        break;
      default:
        break;
    }
    // Any other word before the quote, such as a plain word or a comma, gets no added mark.
    if (markText != nullptr) {
      mark.text = markText;
      mark.followedByBlank = false;
      // Done last, because growing the list can invalidate the mark reference. The added word has
      // no token of its own and no width.
      words.push_back(ZeroWidthWord(kNoWordToken, appendedText, words[count - 1].end));
    }
  }

  // A comma before closing quotes goes after them; the positions keep their offsets.
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    // After a swap the comma sits at i + 1 and is looked at again in the next round, so it also
    // moves past a second closing quote.
    SentenceWord& first = words[i];
    SentenceWord& second = words[i + 1];
    if (first.Kind() != TokenKind::Word || second.Kind() != TokenKind::CloseQuote ||
        !TokenTextIs(first.token, texts_, u",")) {
      continue;
    }
    std::swap(first, second);
    // The whole words were swapped, so swapping the offsets back ties them to the places again: a
    // comma at 10 to 11 and a quote at 11 to 12 become a quote at 10 to 11 and a comma at 11 to
    // 12.
    std::swap(first.start, second.start);
    std::swap(first.end, second.end);
    // The blank flag belongs to the place as well: a blank after the quote now follows the comma.
    const bool firstBlank = first.followedByBlank;
    first.followedByBlank = second.followedByBlank;
    second.followedByBlank = firstBlank;
  }
}
