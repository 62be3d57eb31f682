// English texts through the segmentation stages: the sentences found and the tokens re-kinded,
// each text without and with the dictionaries' word lists and idiom records.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SegmentationHarness.h"
#include "dictionary/CompiledDictionaryFixture.h"
#include "platform/CodePage.h"
#include "support/FakeMarkupTags.h"
#include "support/TempDirectory.h"

namespace {

// The word lists the rows consult: non-final titles, a word that cannot begin a sentence,
// lower-case words, words that take up a period, and two idioms around punctuation.
constexpr const char* kListsSource =
    "dictionary-number 1\n"
    "idiom period \"Dr. No\" 2\n"
    "idiom exclamation-mark \"Yahoo! Inc\" 5\n"
    "entry mr.\n  pos N no-end\n"
    "entry vs.\n  pos PREP no-end\n"
    "entry And\n  pos CONJ no-begin\n"
    "entry the\n  pos ART\n"
    "entry then\n  pos ADV\n"
    "entry etc.\n  pos ADV\n";

struct Row {
  const char* text;
  const char* sentences;  // without word lists
  const char* rekinded;
  // With the word lists, when they change the outcome.
  const char* sentencesWithLists = nullptr;
  const char* rekindedWithLists = nullptr;
};

const Row kRows[] = {
    // Abbreviations and titles.
    {"Mr. Smith arrived.", "Mr. | Smith arrived.", "", "Mr. Smith arrived."},
    {"It costs 5 vs. 6 now.", "It costs 5 vs. | 6 now.", "", "It costs 5 vs. 6 now."},
    {"See fig. 3 for details.", "See fig. 3 for details.", ""},
    {"We met at 10 a.m. EST today.", "We met at 10 a.m. EST today.", ""},
    {"We met at 10 a.m. Then we ate.", "We met at 10 a.m. | Then we ate.", ""},
    {"Foo Inc. All rights reserved.", "Foo Inc. | All rights reserved.", ""},
    {"Ask J. Smith now.", "Ask J. Smith now.", ""},
    {"The U.S. Army came.", "The U.S. Army came.", ""},
    {"He left the U.S. The army stayed.", "He left the U.S. | The army stayed.", ""},
    {"He left the U.S. The Army stayed.", "He left the U.S. | The Army stayed.", "",
     "He left the U.S. The Army stayed."},
    {"He came. And then left.", "He came. | And then left.", "", "He came. And then left."},
    {"Acme Inc. Vice President Jones spoke.", "Acme Inc. Vice President Jones spoke.", ""},
    {"He cited etc. (NASA) data.", "He cited etc. (NASA) data.", ""},
    // A sign may begin a sentence only when it is "$", and then only when the number before the
    // period does not take it up.
    {"It cost 5. $3 more.", "It cost 5. $3 more.", "", "It cost 5. | $3 more."},
    {"It cost 5. %3 more.", "It cost 5. %3 more.", ""},
    {"I saw Dr. No today.", "I saw Dr. | No today.", "", "I saw Dr. No today."},
    {"I work at Yahoo! Inc is big.", "I work at Yahoo! | Inc is big.", "",
     "I work at Yahoo! Inc is big."},
    {"It rained.\nthe end", "It rained.\nthe end", "", "It rained. | the end"},
    // A name written in lower case begins a sentence after a full stop that closes an ordinary
    // word (only the word lists tell abbreviations apart); after an abbreviation, initials, a
    // roman item number or a number, and before a function word, the sentence goes on.
    {"It documents rm. rm removes files.", "It documents rm. rm removes files.", "",
     "It documents rm. | rm removes files."},
    {"(It may link to compress.) zcat reads it.", "(It may link to compress.) zcat reads it.", "",
     "(It may link to compress.) | zcat reads it."},
    {"Keep files, folders etc. unless told.", "Keep files, folders etc. unless told.", ""},
    {"They compare old vs. new files.", "They compare old vs. new files.", ""},
    {"Use a filter, e.g. sed or awk.", "Use a filter, e.g. sed or awk.", ""},
    {"The rights in part ii. moral rights stay.", "The rights in part ii. moral rights stay.", ""},
    {"They paid 5. later they left.", "They paid 5. later they left.", ""},
    {"It lists the files. and then stops.", "It lists the files. and then stops.", ""},
    {"It ends with the word rm. done", "It ends with the word rm. done", ""},
    // An option written with its value begins a sentence as a name does.
    {"It sets the journal code. barrier=none disables it.",
     "It sets the journal code. barrier=none disables it.", "",
     "It sets the journal code. | barrier=none disables it."},
    {"He said \"It is done.\" then left.", "He said \"It is done.\" then left.",
     "\"=CloseQuote"},
    // Layout: numbered headings, heading words, title and label lines, lists, blank lines.
    {"1. Introduction\nText here.", "1. Introduction | Text here.", ""},
    {"Chapter 3. The Start\nIt began.", "Chapter 3. The Start | It began.", ""},
    {"Sec. 3. Scope\nIt applies.", "Sec. 3. Scope | It applies.", ""},
    {"A-1. Parts\nThey fit.", "A-1. Parts | They fit.", ""},
    {"Short Title\nThe body text goes on here.", "Short Title | The body text goes on here.", ""},
    {"Name:\nJohn Smith", "Name: | John Smith", ""},
    {"the list has\n1. one\n2. two", "the list has | 1. one | 2. two", ""},
    {"First paragraph\nstill going\n\nSecond one", "First paragraph\nstill going | Second one",
     ""},
    {"Items:\n\u2022 One\n\u2022 Two", "Items: | \u2022 One | \u2022 Two", ""},
    {"Items:\n- One\n- Two", "Items: | - One | - Two", ""},
    // An item mark at a line start begins a sentence whatever the item's first word.
    {"Items:\n\u2022 one\n\u2022 two", "Items: | \u2022 one | \u2022 two", ""},
    {"Shopping list\n- apples\n- red wine", "Shopping list | - apples | - red wine", ""},
    {"to buy:\n* milk\n\t* eggs", "to buy: | * milk | * eggs", ""},
    {"steps\n1) mix\n2) bake", "steps | 1) mix | 2) bake", ""},
    {"Whereas they agree;\nWhereas they sign;\nNow therefore",
     "Whereas they agree; | Whereas they sign; | Now therefore", ""},
    {"They agree;\nThey sign.", "They agree;\nThey sign.", ""},
    {"Intro line\n---\nAfter it", "Intro line | --- | After it", ""},
    // Quotes and explicit markers.
    {"He asked \"why?\" Then he left.", "He asked \"why?\" | Then he left.", "\"=CloseQuote"},
    {"He asked \"why?\" then left.", "He asked \"why?\" then left.", "\"=CloseQuote"},
    {"He said \"Go home.\" Then he left.", "He said \"Go home.\" Then he left.", "\"=CloseQuote",
     "He said \"Go home.\" | Then he left."},
    {"(Really?) Yes.", "(Really?) | Yes.", ""},
    {"One%END%two", "One | two", ""},
    {"One%END%%END%%END%two", "One%END%%END% | two",
     "%END%=IgnoredEndOfSentence %END%=IgnoredEndOfSentence"},
    {"%END%One", "%END%One", "%END%=IgnoredEndOfSentence"},
    {"Stop here. %CONT%and go on.", "Stop here. %CONT%and go on.", ""},
    {"One%END%%CONT%two", "One%END%%CONT%two", "%END%=IgnoredEndOfSentence"},
    {"No final period", "No final period", ""},
    // Quote-closer decisions.
    {"I don't know.", "I don't know.", "'t=Word"},
    {"The U.S.'s role.", "The U.S.'s role.", "'s=Word"},
    {"He is 5' 10\" tall.", "He is 5' 10\" tall.", "'=Word \"=CloseQuote"},
    {"We use .NET now.", "We use .NET now.", ""},
    {"a well-known fact", "a well-known fact", "-=Word"},
    {"It is -5 or +5 or 3 - 2.", "It is -5 or +5 or 3 - 2.", "-=Minus"},
    {"A and- B", "A and- B", "-=NonClosingHyphen"},
    {"x+y and a*b", "x+y and a*b", "+=Word *=Word"},
    {"\n* first\n* second", "* first | * second", ""},
};

class SentenceSegmentation : public ::testing::Test {
protected:
  TempDirectory directory_;
  std::vector<Dictionary_EX> lists_{OpenCompiledSource(directory_, kListsSource)};
};

TEST_F(SentenceSegmentation, Table) {
  for (const Row& row : kRows) {
    for (const bool withLists : {false, true}) {
      SCOPED_TRACE(std::string(row.text) + (withLists ? " (with lists)" : ""));
      SegmentationOptions options;
      if (withLists) options.dictionaries = &lists_;
      const Segmentation result = Segment(row.text, options);
      const char* sentences = withLists && row.sentencesWithLists ? row.sentencesWithLists
                                                                  : row.sentences;
      const char* rekinded = withLists && row.rekindedWithLists ? row.rekindedWithLists
                                                                : row.rekinded;
      EXPECT_EQ(result.sentences, sentences);
      EXPECT_EQ(result.rekinded, rekinded);
      // Nothing is dropped, duplicated or left outside a sentence.
      EXPECT_EQ(platform::Utf16ToUtf8(result.joined), row.text);
      EXPECT_EQ(result.unterminated, "");
    }
  }
}

}  // namespace
