// Which lines open with the term of a list's entry and its header in capitals.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "translator/sentence/EntryTerm.h"

namespace {

// Words of the line, split at blanks, each followed by a blank but the last.
std::vector<SentenceWord> WordsOf(const std::string& line) {
  std::vector<SentenceWord> words;
  std::istringstream in(line);
  for (std::string text; in >> text;) {
    SentenceWord word;
    word.text = text;
    word.followedByBlank = true;
    words.push_back(word);
  }
  if (!words.empty()) words.back().followedByBlank = false;
  return words;
}

TEST(EntryTerm, TermsAndTheirHeaders) {
  struct Row {
    const char* line;
    size_t words;
  };
  const Row rows[] = {
      {"suid SUID saved user ID", 2},
      {"class CLS scheduling class", 2},  // the header shortens the term
      {"bsdtime TIME accumulated time", 2},
      {"ag_id AGID the identifier", 2},  // "_" in the term
      {"f F flags of the process", 2},   // one letter, the term's first
      {"state S see s", 2},
      {"sgi_p P processor", 0},        // one letter, not the first
      {"use SIZE for the buffer", 0},  // a verb before a placeholder
      {"put SIZE bytes per file", 0},
      {"args COMMAND command with arguments", 0},
      {"Size SIZE of the file", 0},  // the term is capitalised
      {"size Size of the file", 1},  // a capitalised sentence, not a header
      {"size SIZE", 0},              // no description
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(EntryTermWords(WordsOf(row.line)), row.words);
  }
}

TEST(EntryTerm, TermsBeforeASentence) {
  struct Row {
    const char* line;
    size_t words;
  };
  const Row rows[] = {
      {"raw Compress or uncompress a raw stream", 1},
      {"VISUAL The name of the editor", 1},
      {"crc32 Calculate the check", 1},
      {"under Patent Claims of such Contributor", 0},  // a function word, and a name
      {"see Section two", 0},
      {"A Boolean value", 0},
      {"30th April 1994", 0},       // the term starts with a digit
      {"Note The file", 0},         // the term is capitalised
      {"raw data is kept", 0},      // no capital after the term
      {"LZMA Utils Reference", 0},  // two capitalised words make a name
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(EntryTermWords(WordsOf(row.line)), row.words);
  }
}

}  // namespace
