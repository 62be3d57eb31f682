// Sentence preparation: turns the tokens of one collected sentence into the word records, word
// groups and prepared phrases that lexical analysis works on.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/pipeline/TokenId.h"
#include "core/model/WordListInterfaces.h"
#include "translator/sentence/SentenceWord.h"

class TokenIdAllocator;
class TokenTextStore;

// One per sentence, on the driver's stack. Calling order: construct, set markedTokens,
// SetDictionary, SetTokenTextStore, PrepareSentenceTokens.
class SentencePrepContext {
 public:
  // The allocator makes the token of a line break added at the end of a sentence.
  explicit SentencePrepContext(TokenIdAllocator* allocator);

  // The chain's set of token serials that end the number of a heading or list item (not owned;
  // absent counts as empty).
  const std::set<uint32_t>* markedTokens = nullptr;

  // Keeps a copy of the handle and its grammatical-form and lower-case word lists.
  void SetDictionary(Dictionary_EX dictionary);
  void SetTokenTextStore(TokenTextStore* store) { texts_ = store; }

  // Fills the three empty lists from the sentence's tokens, which end with the token that ended
  // it. Throws SentenceTooLong when the sentence's narrow text exceeds 65535 characters.
  void PrepareSentenceTokens(std::vector<SentenceWord>& words, std::vector<SentenceSpan24>& spans,
                             std::vector<SentenceText20>& phrases,
                             const std::vector<TokenId>& tokens);

  // Whether the dictionary lists the word; false without the list.
  bool IsGrammaticalFormWord(const std::string& text) const;
  bool IsLowerCaseWord(const std::string& text) const;

  // The steps of PrepareSentenceTokens in their order, each over the whole list; they read the
  // tokens that PrepareSentenceTokens copied in.
  void BuildSentenceWords(std::vector<SentenceWord>& words) const;
  void AppendFinalLineBreakWord(std::vector<SentenceWord>& words) const;
  static void AbsorbEmphasisMarks(std::vector<SentenceWord>& words);
  static void ReplaceKindsBySpecialWords(std::vector<SentenceWord>& words);
  static void DropTrailingTabWords(std::vector<SentenceWord>& words);
  static void SplitTimeSuffixes(std::vector<SentenceWord>& words);
  void AbsorbPeriods(std::vector<SentenceWord>& words) const;
  void MarkSentenceFinalPunctuation(std::vector<SentenceWord>& words) const;
  void MarkCapitalizedInText(std::vector<SentenceWord>& words) const;
  static void MarkAllCapitalWords(std::vector<SentenceWord>& words);
  void CollectCapitalizedSequences(const std::vector<SentenceWord>& words,
                                   std::vector<SentenceSpan24>& spans) const;
  void MarkHyphenCompounds(std::vector<SentenceWord>& words) const;
  static void MarkColonsWithoutSpace(const std::vector<SentenceWord>& words,
                                     std::vector<SentenceText20>& phrases);

 private:
  bool IsMarked(TokenId token) const;
  // A Newline, Space or Tab, or a Word whose text is empty or white space.
  bool IsBlank(TokenId token) const;
  // The narrow text of the token and whether it has one.
  bool NarrowText(TokenId token, std::string* text) const;
  uint32_t NarrowLength(TokenId token) const;
  void AbsorbPeriodAt(std::vector<SentenceWord>& words, size_t i) const;
  bool IsSequenceConnector(TokenId token) const;
  bool StartsHyphenCompound(const std::vector<SentenceWord>& words, size_t i) const;

  TokenIdAllocator* allocator_;
  std::vector<TokenId> tokens_;
  TokenTextStore* texts_ = nullptr;
  std::optional<Dictionary_EX> dictionary_;
  GrammaticalFormWordsInterface_* grammaticalForms_ = nullptr;
  LowerCaseWordsInterface_* lowerCaseWords_ = nullptr;
};
