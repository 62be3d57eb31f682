// Sentence preparation over sentences cut by the chain's real scanner and segmentation: the word
// records with their narrow offsets, special words and marks, the word groups and the prepared
// phrases.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/model/CapabilityNames.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "core/model/WordListInterfaces.h"
#include "support/CapabilityDictionaryRep.h"
#include "support/PreparedSentences.h"
#include "translator/preparation/SentencePrepContext.h"
#include "translator/preparation/SentenceTooLong.h"

namespace {

// Runs sentence preparation on short texts and compares text dumps of the result with expected
// ones written by hand. In most tests a row gives the input and its expected words, spans and
// phrases, and CheckRows sends it through PreparedSentences; a row that leaves out spans or
// phrases demands that there are none. One test prepares the same text with and without a
// dictionary to show what the word lists change. The HandMadeSentence tests go round the scanner:
// they build tokens from their own allocator and text store and call PrepareSentenceTokens
// directly.
struct Row {
  const char* what;
  const char16_t* text;
  const char* words;
  const char* spans = "";
  const char* phrases = "";
};

void CheckRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PreparedSentences run(row.text);
    // A row must make exactly one sentence. The assertion leaves CheckRows at the first row that
    // does not, so the access to element 0 below is valid, but the rows after it are then not
    // checked.
    ASSERT_EQ(run.sentences.size(), 1u);
    const PreparedSentence& sentence = run.sentences[0];
    // Adds the sentence's tokens to the message of a failing row, which helps to tell a different
    // cut by the scanner from a different treatment in preparation.
    SCOPED_TRACE(run.TokenDump(sentence));
    EXPECT_EQ(sentence.Words(), row.words);
    EXPECT_EQ(sentence.Spans(), row.spans);
    EXPECT_EQ(sentence.Phrases(), row.phrases);
  }
}

// A word that is added rather than read has no width: in the first row "here" ends at 18 and zxjCR
// stands at 18-18. The same holds for a final mark repeated after a closing quote. In "Stop." the
// period at 14-15 becomes zxjPRDor0, the quote takes 15-16, and a new period follows at 16-16.
TEST(SentencePreparation, SpecialWordsAndTheTokenKindsThatMakeThem) {
  // In the last row the comma of "good," is at 20 in the text and the quote at 21. The two words
  // change places but the offsets do not: the quote gets 20-21 and the comma 21-22, so offsets
  // still rise from word to word.
  CheckRows({
      {"a line break added to a sentence without a final mark", u"No final mark here\n",
       "No 0-2 b | final 3-8 b | mark 9-13 b | here 14-18 | zxjCR 18-18"},
      {"Dash", u"He is -- I think -- right.\n",
       "He 0-2 b | is 3-5 b | zxjDASH 6-8 b | I 9-10 b f=04 | think 11-16 b | zxjDASH 17-19 b | "
       "right 20-25 | . 25-26"},
      {"NonClosingHyphen", u"pre- and post-war years\n",
       "pre 0-3 | zxqHYPHEN 3-4 b | and 5-8 b | post 9-13 h=1/0 | - 13-14 | war 14-17 b h=0/1 | "
       "years 18-23 | zxjCR 23-23"},
      {"OpenQuote and CloseQuote", u"Go \u201cnow\u201d please\n",
       "Go 0-2 b | zxjOPENQ 3-4 | now 4-7 | zxjCLOSEQ 7-8 b | please 9-15 | zxjCR 15-15"},
      {"Bullet", u"* Item one\n", "zxjBULLET 0-1 b | Item 2-6 b f=04 | one 7-10 | zxjCR 10-10"},
      {"a bullet sign first is the list bullet", u"\u2022 Item one\n",
       "zxjBULLET 0-1 b | Item 2-6 b f=04 | one 7-10 | zxjCR 10-10"},
      {"a bullet sign inside the sentence is a sign of the text", u"Press \u00B7 now\n",
       "Press 0-5 b | \\xB7 6-7 b | now 8-11 | zxjCR 11-11"},
      {"Minus and Plus", u"The value -5 and +3 here.\n",
       "The 0-3 b | value 4-9 b | zxjMINUS 10-11 | 5 11-12 b | and 13-16 b | zxjPLUS 17-18 | "
       "3 18-19 b | here 20-24 | . 24-25"},
      {"three periods: DOTDOT over two, the last a word, no line break after it", u"He waited...\n",
       "He 0-2 b | waited 3-9 | zxjDOTDOT 9-11 | . 11-12"},
      {"spaced periods: DOTDOT over two and the blank, the third absorbed inside the sentence",
       u"He waited . . . and left.\n",
       "He 0-2 b | waited 3-9 b | zxjDOTDOT. 10-15 b | and 16-19 b | left 20-24 | . 24-25"},
      {"two periods: DOTDOT over the first, the second absorbed", u"Wait.. what?\n",
       "Wait 0-4 | zxjDOTDOT. 4-6 b | what 7-11 | ? 11-12"},
      {"a period before a closing quote", u"She said \"Stop.\"\n",
       "She 0-3 b | said 4-8 b | zxjOPENQ 9-10 | Stop 10-14 | zxjPRDor0 14-15 | "
       "zxjCLOSEQ 15-16 | . 16-16"},
      {"an exclamation mark before a closing quote", u"She said \"Stop!\"\n",
       "She 0-3 b | said 4-8 b | zxjOPENQ 9-10 | Stop 10-14 | zxjEXMRKor0 14-15 | "
       "zxjCLOSEQ 15-16 | zxjEXMRKorPRD 16-16"},
      {"a question mark before a closing quote", u"She asked \"Why?\"\n",
       "She 0-3 b | asked 4-9 b | zxjOPENQ 10-11 | Why 11-14 | zxjQMARKor0 14-15 | "
       "zxjCLOSEQ 15-16 | zxjQMARKorPRD 16-16"},
      {"DOTDOT, then PRDor0 before the quote", u"He waited...\"\n",
       "He 0-2 b | waited 3-9 | zxjDOTDOT 9-11 | zxjPRDor0 11-12 | zxjCLOSEQ 12-13 | . 13-13"},
      {"a final mark before a quote inside the sentence stays", u"\"Is it?\" he asked\n",
       "zxjOPENQ 0-1 | Is 1-3 b | it 4-6 | ? 6-7 | zxjCLOSEQ 7-8 b | he 9-11 b | asked 12-17 | "
       "zxjCR 17-17"},
      {"commas go after closing quotes; the positions keep their offsets",
       u"the result was \"good,\" \"very good,\" she said.\n",
       "the 0-3 b | result 4-10 b | was 11-14 b | zxjOPENQ 15-16 | good 16-20 | zxjCLOSEQ 20-21 | "
       ", 21-22 b | zxjOPENQ 23-24 | very 24-28 b | good 29-33 | zxjCLOSEQ 33-34 | , 34-35 b | "
       "she 36-39 b | said 40-44 | . 44-45"},
  });
}

// A tab that makes no word still counts in the offsets. After "One," the comma ends at 4 and "Two"
// starts at 5, with the tab between them. In the last row "tabs" ends at 13, yet the added line
// break stands at 15-15, behind both dropped tabs.
TEST(SentencePreparation, TabRules) {
  CheckRows({
      {"a tab between words", u"Name\tValue here\n",
       "Name 0-4 b | zxjTAB 4-5 | Value 5-10 b f=04 | here 11-15 | zxjCR 15-15"},
      {"none after a comma", u"One,\tTwo here\n",
       "One 0-3 | , 3-4 b | Two 5-8 b f=04 | here 9-13 | zxjCR 13-13"},
      {"none after a colon", u"Total:\t5 items\n",
       "Total 0-5 | : 5-6 b | 5 7-8 b | items 9-14 | zxjCR 14-14"},
      {"none before the first word", u"\tStart here\n", "Start 1-6 b | here 7-11 | zxjCR 11-11"},
      {"none right before a line break; the final line break is a word", u"Name\t\nnext line\n",
       "Name 0-4 b | next 6-10 b | line 11-15 b | zxjCR 15-15"},
      {"trailing tabs are dropped before the added line break", u"Trailing tabs\t\t\n",
       "Trailing 0-8 b | tabs 9-13 b | zxjCR 15-15"},
  });
}

// When a suffix is split off, the number keeps the whole width and the suffix gets none: "10am"
// gives 10 at 8-12 and am at 12-12. Code that finds a word's text by its offsets therefore gets
// "10am" for the number and nothing for the suffix. The separate "p.m." of the last row is an
// ordinary word with its own range, 10-14.
TEST(SentencePreparation, TimeSuffixes) {
  CheckRows({
      {"an hour with am", u"Meet at 10am today.\n",
       "Meet 0-4 b | at 5-7 b | 10 8-12 b m=C0 | am 12-12 | today 13-18 | . 18-19"},
      {"above 24 only the split mark; the suffix word as written", u"at 1130PM and 0030am today.\n",
       "at 0-2 b | 1130 3-9 b m=40 | PM 9-9 f=0C | and 10-13 b | 0030 14-20 b m=40 | am 20-20 | "
       "today 21-26 | . 26-27"},
      {"a.m and pm are split off the hour before them; a lone am is not",
       u"at 7a.m and 11pm and am here.\n",
       "at 0-2 b | 7 3-7 b m=C0 | a.m 7-7 | and 8-11 b | 11 12-16 b m=C0 | pm 16-16 | and 17-20 b | "
       "am 21-23 b | here 24-28 | . 28-29"},
      {"a separate p.m. keeps its period", u"Meet at 5 p.m. today.\n",
       "Meet 0-4 b | at 5-7 b | 5 8-9 b | p.m. 10-14 b | today 15-20 | . 20-21"},
  });
}

// The removed asterisks leave gaps in the offsets: in "*all*" they are at 4 and 8, and the word
// keeps 5-8. The word also takes over the blank that follows the closing asterisk, so "all" has b,
// while "old", which is followed by a parenthesis, has none. Where the rule does not apply, the
// asterisks stay as words of their own.
TEST(SentencePreparation, EmphasisAsterisksComeOffTheirWord) {
  CheckRows({
      {"one word between asterisks", u"Use *all* files.\n",
       "Use 0-3 b | all 5-8 b m=20 | files 10-15 | . 15-16"},
      {"before a mark and after a parenthesis", u"Keep (*old*), now.\n",
       "Keep 0-4 b | ( 5-6 | old 7-10 m=20 | ) 11-12 | , 12-13 b | now 14-17 | . 17-18"},
      {"not inside a product, nor around two words", u"Take 2*x*y or *two words* now.\n",
       "Take 0-4 b | 2 5-6 | * 6-7 | x 7-8 | * 8-9 | y 9-10 b | or 11-13 b | * 14-15 | "
       "two 15-18 b | words 19-24 | * 24-25 b | now 26-29 | . 29-30"},
      {"not in a pattern that goes on after the asterisk", u"List *g*.h files.\n",
       "List 0-4 b | * 5-6 | g 6-7 | * 7-8 | .h 8-10 b | files 11-16 | . 16-17"},
  });
}

// An absorbed period widens its word: "approx." is one word at 18-25. A period that stays apart is
// a word of its own, as in "etc" at 17-20 and "." at 20-21. The third row has both cases side by
// side: "cf." takes its period, while "p" before the parenthesis does not.
TEST(SentencePreparation, PeriodsAbsorbedIntoAbbreviations) {
  CheckRows({
      {"in mid-sentence", u"it weighs about 5 approx. units here.\n",
       "it 0-2 b | weighs 3-9 b | about 10-15 b | 5 16-17 b | approx. 18-25 b | units 26-31 b | "
       "here 32-36 | . 36-37"},
      {"at the end of the sentence it stays a word", u"We bought apples etc.\n",
       "We 0-2 b | bought 3-9 b | apples 10-16 b | etc 17-20 | . 20-21"},
      {"not before a closing parenthesis", u"see it (cf. p.) now.\n",
       "see 0-3 b | it 4-6 b | ( 7-8 | cf. 8-11 b | p 12-13 | . 13-14 | ) 14-15 b | now 16-19 | "
       ". 19-20"},
      {"not a period that ends a list number", u"1. Introduction to the topic\n",
       "1 0-1 | . 1-2 b | Introduction 3-15 b f=04 | to 16-18 b | the 19-22 b | topic 23-28 | "
       "zxjCR 28-28"},
  });
}

// The numbers after the colon of a span are the indexes of its first and last word, both included.
// In the first row "Bank" is word 3 and "London" word 9, so 3:3-9 leaves out "on" and "Monday". A
// capitalised word on its own makes no span, as "Bank" in the second row and "Paris" in the last
// show. A word can belong to a span without being marked f=04: "The" in "(The Big Book)" is word
// 2, where the span 3:2-4 begins.
TEST(SentencePreparation, CapitalisedRuns) {
  CheckRows({
      {"names joined by & and of; a day name ends the run and the trailing connector goes",
       u"We visited the Bank of America & Trust of London on Monday.\n",
       "We 0-2 b | visited 3-10 b | the 11-14 b | Bank 15-19 b f=04 | of 20-22 b | "
       "America 23-30 b f=04 | & 31-32 b | Trust 33-38 b f=04 | of 39-41 b | London 42-48 b f=04 | "
       "on 49-51 b | Monday 52-58 f=04 | . 58-59",
       "3:3-9"},
      {"two connectors in a row end the run", u"the Bank of the river is wide\n",
       "the 0-3 b | Bank 4-8 b f=04 | of 9-11 b | the 12-15 b | river 16-21 b | is 22-24 b | "
       "wide 25-29 | zxjCR 29-29"},
      {"initials with their periods count", u"we met J. Smith and A.B. Jones here.\n",
       "we 0-2 b | met 3-6 b | J. 7-9 b f=04 | Smith 10-15 b f=04 | and 16-19 b | A.B. 20-24 b "
       "f=04 | "
       "Jones 25-30 b f=04 | here 31-35 | . 35-36",
       "3:2-3 3:5-6"},
      {"capitals throughout: all-capital words, none capitalised in running text",
       u"THE BIG TITLE\n", "THE 0-3 b f=08 | BIG 4-7 b f=08 | TITLE 8-13 f=08 | zxjCR 13-13",
       "3:0-2"},
      {"the first word after an opening parenthesis is not marked",
       u"Read (The Big Book) and (the small one) today.\n",
       "Read 0-4 b | ( 5-6 | The 6-9 b | Big 10-13 b f=04 | Book 14-18 f=04 | ) 18-19 b | "
       "and 20-23 b | ( 24-25 | the 25-28 b | small 29-34 b | one 35-38 | ) 38-39 b | "
       "today 40-45 | . 45-46",
       "3:2-4"},
      {"nor the first word after a colon", u"Note: Paris is calm.\n",
       "Note 0-4 | : 4-5 b | Paris 6-11 b | is 12-14 b | calm 15-19 | . 19-20"},
  });
}

// A compound is not merged: its parts and hyphens stay separate words, and only the outer parts
// carry h, 1/0 on the first and 0/1 on the last. In "state-of-the-art" these are "state" and
// "art"; "of" and "the" have no h. A line break after the hyphen still takes up one character, so
// "inter-" ends at 10 and "national" starts at 11.
TEST(SentencePreparation, HyphenatedCompounds) {
  CheckRows({
      {"two compounds, the second over three hyphens", u"a well-known state-of-the-art design\n",
       "a 0-1 b | well 2-6 h=1/0 | - 6-7 | known 7-12 b h=0/1 | state 13-18 h=1/0 | - 18-19 | "
       "of 19-21 | - 21-22 | the 22-25 | - 25-26 | art 26-29 b h=0/1 | design 30-36 | zxjCR 36-36"},
      {"a hyphen before a line break joins", u"the inter-\nnational news is here.\n",
       "the 0-3 b | inter 4-9 h=1/0 | - 9-10 b | national 11-19 b h=0/1 | news 20-24 b | "
       "is 25-27 b | here 28-32 | . 32-33"},
      {"a blank on either side joins nothing; after a blank a hyphen starts an option", u"the co - op and the co -op and co- op here.\n",
       "the 0-3 b | co 4-6 b | zxjDASH 7-8 b | op 9-11 b | and 12-15 b | the 16-19 b | co 20-22 b "
       "| "
       "-op 23-26 b | and 27-30 b | co 31-33 | zxqHYPHEN 33-34 b | op 35-37 b | "
       "here 38-42 | . 42-43"},
      {"a number joined to a word is one word", u"see a 1- or 2-step plan\n",
       "see 0-3 b | a 4-5 b | 1 6-7 | zxqHYPHEN 7-8 b | or 9-11 b | 2-step 12-18 b | "
       "plan 19-23 | zxjCR 23-23"},
  });
}

// The phrase refers to words by index, not to characters: in the first row the colon is word 4,
// which gives 4-4, while its offsets are 15-16. The colon also remains in the word list. The
// second row leaves the phrases empty and so demands that a colon with a blank after it makes
// none.
TEST(SentencePreparation, ColonsWithoutSpace) {
  CheckRows({
      {"between digit groups", u"It starts at 10:30 sharp.\n",
       "It 0-2 b | starts 3-9 b | at 10-12 b | 10 13-15 | : 15-16 | 30 16-18 b | sharp 19-24 | "
       ". 24-25",
       "", "zxjCOLON_NOSPACE:4-4"},
      {"not with a blank after it", u"Note: this is it.\n",
       "Note 0-4 | : 4-5 b | this 6-10 b | is 11-13 b | it 14-16 | . 16-17"},
  });
}

// The accented letter is part of code page 1252 and stays one character, shown as \xE9. The emoji
// covers 12-14 in UTF-16 but 12-13 here, so "smile" starts at 14 instead of 15.
TEST(SentencePreparation, OffsetsCountNarrowCharacters) {
  // Chinese characters are outside code page 1252 and become "?" each; the emoji is a surrogate
  // pair, two UTF-16 units but one "?", so every later word starts one character earlier than
  // in the UTF-16 text.
  CheckRows({
      {"outside code page 1252", u"Caf\u00e9 \u4e2d\u6587 and \U0001F600 smile ok.\n",
       "Caf\\xE9 0-4 b | ?? 5-7 b | and 8-11 b | ? 12-13 b | smile 14-19 b | ok 20-22 | . 22-23"},
  });
}

// A word list that lists the given words.
template <class Interface>
class FixedWordList : public Interface {
 public:
  explicit FixedWordList(std::set<std::string> words) : words_(std::move(words)) {}
  // Matches the exact spelling, case included, so a list with "Yesterday" does not list
  // "yesterday". The word must not be null, because a std::string is built from it for the lookup.
  bool IsListed(const char* word) override { return words_.count(word) != 0; }

 private:
  std::set<std::string> words_;
};

// Each text is prepared once without and once with the dictionary, so a difference between the two
// results can only come from the lists.
TEST(SentencePreparation, TheDictionarysWordListsDecideCapitalisation) {
  CapabilityDictionaryRep* rep = nullptr;
  // The call has to set rep, which is null before it and is used right after it to offer the
  // lists. Both lists are handed over as unique pointers, so the test keeps no hold on them.
  const Dictionary_EX dictionary = MakeCapabilityDictionary(rep, 1);
  rep->Offer<GrammaticalFormWordsInterface_>(
      kGrammaticalFormWordsInterfaceName,
      std::make_unique<FixedWordList<GrammaticalFormWordsInterface_>>(
          std::set<std::string>{"and"}));
  rep->Offer<LowerCaseWordsInterface_>(kLowerCaseWordsInterfaceName,
                                       std::make_unique<FixedWordList<LowerCaseWordsInterface_>>(
                                           std::set<std::string>{"Yesterday"}));

  struct ListRow {
    const char16_t* text;
    const char* withoutLists;
    const char* withLists;
  };
  // Without the list, "and" counts as an ordinary lower-case word and "Peace" stands out with
  // f=04. With the list no such word is left, and "Peace" loses the mark. "War" is unmarked both
  // times, being the first word.
  const ListRow rows[] = {
      // "and" is a grammatical form: the title has no ordinary lower-case word.
      {u"War and Peace\n", "War 0-3 b | and 4-7 b | Peace 8-13 f=04 | zxjCR 13-13",
       "War 0-3 b | and 4-7 b | Peace 8-13 | zxjCR 13-13"},
  };
  for (const ListRow& row : rows) {
    EXPECT_EQ(PreparedSentences(row.text).sentences.at(0).Words(), row.withoutLists);
    EXPECT_EQ(PreparedSentences(row.text, &dictionary).sentences.at(0).Words(), row.withLists);
  }

  // "Yesterday" is listed as a word written in lower case: it starts no name.
  EXPECT_EQ(PreparedSentences(u"Yesterday Paris was calm.\n").sentences.at(0).Spans(), "3:0-1");
  // Without the lists the span 3:0-1 joins "Yesterday" and "Paris". Once "Yesterday" drops out,
  // "Paris" is left alone, and a single word makes no span.
  EXPECT_EQ(PreparedSentences(u"Yesterday Paris was calm.\n", &dictionary).sentences.at(0).Spans(),
            "");
}

// Tokens made by hand, for sentence ends the chain's segmentation does not produce.
class HandMadeSentence : public ::testing::Test {
 protected:
  // With a null text the token gets a kind and a serial but no entry in the text store, which is
  // the case TokensWithoutTextAddNothing needs.
  TokenId Token(int kind, const std::u16string* text = nullptr) {
    TokenId token = 0;
    allocator_.NewToken(&token, kind);
    if (text != nullptr) texts_.SetText(token, text->data(), static_cast<uint32_t>(text->size()));
    return token;
  }
  // Lets a test write a literal in the call: it converts to a string that lives until the call is
  // over, so taking its address here is fine.
  TokenId Token(int kind, const std::u16string& text) { return Token(kind, &text); }

  // Each call uses a new context, but the allocator, the texts and the marks belong to the
  // fixture. Tokens can therefore be prepared more than once, and a token that preparation adds
  // gets its serial from the same allocator as the test's own. Spans and phrases have to be passed
  // but are dropped; only the words are returned.
  std::vector<SentenceWord> Prepare(const std::vector<TokenId>& tokens) {
    SentencePrepContext context(&allocator_);
    // The context holds a pointer to the set, so marks added between two calls count in the second
    // one.
    context.markedTokens = &marked_;
    context.SetTokenTextStore(&texts_);
    std::vector<SentenceWord> words;
    std::vector<SentenceSpan24> spans;
    std::vector<SentenceText20> phrases;
    context.PrepareSentenceTokens(words, spans, phrases, tokens);
    return words;
  }

  TokenIdAllocator allocator_;
  TokenTextStore texts_;
  // Holds token serials, not token ids; GetTokenSerial must be applied before inserting.
  std::set<uint32_t> marked_;
};

// Covers four endings: a line break straight after a word, one after a period, one after a closing
// quote, and none at all. The last check is for a sentence that has nothing but a line break.
TEST_F(HandMadeSentence, FinalLineBreaks) {
  const TokenId newline = Token(TokenKind::Newline, u"\n");
  std::vector<SentenceWord> words =
      Prepare({Token(TokenKind::Word, u"Go"), newline, Token(TokenKind::EndOfSentence)});
  EXPECT_EQ(DumpSentenceWords(words), "Go 0-2 b | zxjCR 2-2");
  // The word must refer to the token that was passed in. Its text and offsets alone would look the
  // same if a new token had been made for it.
  EXPECT_EQ(words[1].token, newline) << "the sentence's own line break";

  words = Prepare({Token(TokenKind::Word, u"Go"), Token(TokenKind::Period, u"."),
                   Token(TokenKind::Newline, u"\n"), Token(TokenKind::EndOfSentence)});
  // A final period does not suppress a line break token that the sentence really has: it still
  // becomes a word, at 3-3.
  EXPECT_EQ(DumpSentenceWords(words), "Go 0-2 | . 2-3 b | zxjCR 3-3");

  words = Prepare({Token(TokenKind::Word, u"Go"), Token(TokenKind::Period, u"."),
                   Token(TokenKind::CloseQuote, u"\""), Token(TokenKind::Newline, u"\n"),
                   Token(TokenKind::EndOfSentence)});
  EXPECT_EQ(DumpSentenceWords(words), "Go 0-2 | zxjPRDor0 2-3 | zxjCLOSEQ 3-4 b | . 4-4")
      << "a quotation's final mark ends the sentence: no line break word";

  // Made ahead of the list so that its serial is at hand for the comparison below.
  const TokenId second = Token(TokenKind::Word, u"on");
  words = Prepare({Token(TokenKind::Word, u"Go"), Token(TokenKind::Space, u" "), second,
                   Token(TokenKind::EndOfSentence)});
  EXPECT_EQ(DumpSentenceWords(words), "Go 0-2 b | on 3-5 | zxjCR 5-5");
  EXPECT_EQ(GetTokenKind(words[2].token), TokenKind::Newline);
  // No line break was passed in, so the Newline token must have been made during preparation, and
  // a later serial than that of "on" confirms it.
  EXPECT_GT(GetTokenSerial(words[2].token), GetTokenSerial(second)) << "a fresh token";

  // The line break becomes a word only behind other words; here not even zxjCR may appear.
  EXPECT_TRUE(Prepare({Token(TokenKind::Newline, u"\n"), Token(TokenKind::EndOfSentence)}).empty())
      << "a sentence without words stays empty";
}

// The tokens without text take no room and leave no trace: "b" starts at 1, right where "a" ends.
// Even the textless space does not count as a blank, since "a" has no b in the dump.
TEST_F(HandMadeSentence, TokensWithoutTextAddNothing) {
  const std::vector<SentenceWord> words =
      Prepare({Token(TokenKind::Word, u"a"), Token(TokenKind::Word), Token(43),
               Token(TokenKind::Space), Token(TokenKind::Word, u"b"),
               Token(TokenKind::Period, u"."), Token(TokenKind::EndOfSentence)});
  EXPECT_EQ(DumpSentenceWords(words), "a 0-1 | b 1-2 | . 2-3");
}

// Here "2", "-" and "way" are separate tokens, so preparation decides whether they form a
// compound. In HyphenatedCompounds, "2-step" comes out as a single word.
TEST_F(HandMadeSentence, AMarkedHyphenStartsNoCompound) {
  const TokenId hyphen = Token(TokenKind::Word, u"-");
  const std::vector<TokenId> tokens = {
      Token(TokenKind::Number, u"2"), hyphen, Token(TokenKind::Word, u"way"),
      Token(TokenKind::Period, u"."), Token(TokenKind::EndOfSentence)};
  EXPECT_EQ(DumpSentenceWords(Prepare(tokens)), "2 0-1 h=1/0 | - 1-2 | way 2-5 h=0/1 | . 5-6");
  // The same tokens are prepared again and only the mark is new, so the missing h values in the
  // second dump are due to it alone.
  marked_.insert(GetTokenSerial(hyphen));
  EXPECT_EQ(DumpSentenceWords(Prepare(tokens)), "2 0-1 | - 1-2 | way 2-5 | . 5-6");
}

// Tries both sides of the limit. 65534 letters and a period end exactly at 65535, the largest
// value of an unsigned 16-bit number. With two blanks instead of the period, the next word would
// start at 65536.
TEST_F(HandMadeSentence, ASentenceLongerThanTheOffsetsCanCoverIsRefused) {
  const std::u16string longest(65534, u'x');
  std::vector<SentenceWord> words =
      Prepare({Token(TokenKind::Word, longest), Token(TokenKind::Period, u"."),
               Token(TokenKind::EndOfSentence)});
  // Asserted rather than expected, because the next check reads words[1].
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1].end, 65535) << "65535 characters still fit";

  const std::vector<TokenId> tooLong = {
      Token(TokenKind::Word, longest), Token(TokenKind::Space, u"  "), Token(TokenKind::Word, u"x"),
      Token(TokenKind::EndOfSentence)};
  // This check makes sure that the exception comes at all; the try block below would pass silently
  // without one. The second call is there to read the message, which has to name the limit.
  EXPECT_THROW(Prepare(tooLong), SentenceTooLong);
  try {
    Prepare(tooLong);
  } catch (const SentenceTooLong& error) {
    EXPECT_NE(std::string(error.what()).find("65535"), std::string::npos);
  }
}

}  // namespace
