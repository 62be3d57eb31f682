// The sentence ender of the English chain: ends sentences at English punctuation, abbreviations,
// initials, company names, headings, list items, label lines and bullets, and consults the word
// lists and idioms of the job's dictionaries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/pipeline/TokenId.h"
#include "english/EnglishSentenceEnder.h"

class AlmightyIdiomInterface_;

// Every end it decides is closed with an "EndOfSentence" token. Without dictionaries every word
// list is absent and sentences still end by punctuation and layout; an absent list never fails a
// decision.
class EnglishSentenceEndFinder : public EnglishSentenceEnder {
public:
  EnglishSentenceEndFinder();
  ~EnglishSentenceEndFinder() override;

  // Copies the handles and builds the word lists from them, in order.
  void SetDictionaries(const std::vector<Dictionary_EX>& dictionaries) override;
  // Whether "Newline" tokens can end sentences (on at construction; markup chains switch it off
  // outside "PRE" blocks).
  void SetParagraphRules(bool on) override;
  // Builds the lookup dictionary from the dictionary list and asks it for its word lists.
  void RebuildWordLists();

protected:
  // Counts flushes and rebuilds the word lists every 100.
  void ProcessLookahead() override;
  // A sentence that ends anywhere but at an explicit end or the end of input gets a new
  // "EndOfSentence".
  void FlushUpTo(std::size_t end) override;
  bool IsSentenceEnd(std::size_t position, std::size_t* end) override;
  // Balances the quotes, then collapses a run of explicit ends into the last one.
  std::size_t BalanceQuotes(std::size_t end) override;

private:
  bool Decide(std::size_t p, std::size_t* end);
  bool DecidePeriod(std::size_t q, std::size_t* end);
  bool DecideNewline(std::size_t p, std::size_t* end);
  bool DecideCloser(std::size_t p, std::size_t* end);

  bool ContinueFollows(std::size_t p);
  // lowerCaseMayFollow: a lower-case word after p does not rule the end out (the caller has
  // found it to be a name that begins the next sentence).
  bool AcceptsEndBefore(std::size_t p, bool lowerCaseMayFollow = false);
  bool LowerCaseNameBeginsSentence(std::size_t q, std::size_t n);
  bool IsInIdiom(std::size_t p);
  bool IsInitialsBefore(std::size_t q);
  bool CanUseUpPeriod(std::size_t p);
  bool IsNonFinalWord(std::size_t p);
  bool IsAcronymLike(std::size_t p);
  bool IsCommonFollower(std::size_t n);
  bool LineIsShort(std::size_t p);
  bool IsLabelLine(std::size_t p);
  bool NextLineIsListItem(std::size_t p);
  bool AtLineStart();

  // The position's text, and with a "." added when a "Period" follows it directly.
  bool ListedWithOptionalPeriod(std::size_t p, bool (EnglishSentenceEndFinder::*listed)(
                                                   std::u16string_view));
  bool IsCannotBeginSent(std::u16string_view word);
  bool IsCannotEndSent(std::u16string_view word);
  // The texts of positions from to to (inclusive), runs of blank tokens as one space, trimmed.
  std::u16string JoinedText(std::size_t from, std::size_t to);
  bool IsWideSpaceAt(std::size_t position);
  bool StartsLowerCase(std::size_t position);
  bool StartsUpperCase(std::size_t position);
  bool IsPunctuationAt(std::size_t position);

  std::vector<Dictionary_EX> dictionaries_;
  std::optional<Dictionary_EX> lookup_;
  AlmightyIdiomInterface_* idioms_ = nullptr;
  CannotBeginSentInterface_* cannotBeginSent_ = nullptr;
  CannotEndSentInterface_* cannotEndSent_ = nullptr;
  CannotBeginAndEndSentInterface_* cannotBeginAndEndSent_ = nullptr;
  CanUseUpPeriodInterface_* canUseUpPeriod_ = nullptr;
  SingleWordsWithPeriodsInterface_* singleWordsWithPeriods_ = nullptr;
  LowerCaseWordsInterface_* lowerCaseWords_ = nullptr;
  bool paragraphRules_ = true;
  uint32_t flushCount_ = 0;
};

// Whether a sentence's tokens end with a sentence mark: the last token that is not an
// "EndOfSentence", "EOF" or "SkippedSent" is a "Newline", "QuestionMark", "ExclamationMark" or
// "Period", or a "CloseQuote", "CloseParen" or "CloseBracket" right after one of the last three.
bool EndsWithSentenceMark(const std::vector<TokenId>& tokens);
