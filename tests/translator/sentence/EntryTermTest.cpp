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
    bool term;
  };
  const Row rows[] = {
      {"suid SUID saved user ID", true},
      {"class CLS scheduling class", true},   // the header shortens the term
      {"bsdtime TIME accumulated time", true},
      {"ag_id AGID the identifier", true},     // "_" in the term
      {"f F flags of the process", true},      // one letter, the term's first
      {"state S see s", true},
      {"sgi_p P processor", false},            // one letter, not the first
      {"use SIZE for the buffer", false},      // a verb before a placeholder
      {"put SIZE bytes per file", false},
      {"args COMMAND command with arguments", false},
      {"Size SIZE of the file", false},        // the term is capitalised
      {"size Size of the file", false},        // the header is not in capitals
      {"size SIZE", false},                    // no description
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(OpensWithEntryTerm(WordsOf(row.line)), row.term);
  }
}

}  // namespace
