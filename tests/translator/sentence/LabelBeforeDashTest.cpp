// Which lines open with a label and a dash before what the label names.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/LabelBeforeDash.h"

namespace {

// Words of the line, split at blanks, each followed by a blank but the last; "-" alone is the
// dash between blanks, "•" the bullet, and "+" glues the words on either side ("examples + /").
std::vector<SentenceWord> WordsOf(const std::string& line) {
  std::vector<SentenceWord> words;
  std::istringstream in(line);
  for (std::string text; in >> text;) {
    if (text == "+") {
      words.back().followedByBlank = false;
      continue;
    }
    SentenceWord word;
    word.text = text == "-" ? SpecialWord::kDash : text == "•" ? SpecialWord::kBullet : text;
    word.followedByBlank = true;
    words.push_back(word);
  }
  if (!words.empty()) words.back().followedByBlank = false;
  return words;
}

TEST(LabelBeforeDash, LabelsAndWhatTheyName) {
  struct Row {
    const char* line;
    size_t dash;
  };
  const Row rows[] = {
      {"NEWS - current version number", 1},
      {"link - network device .", 1},
      {"q - quit if paths do not match", 1},
      {"examples + / - containing examples", 2},  // a label of two glued words
      {"ABOUT-NLS - description of support", 1},
      {"• normal - Shows untracked files", 2},  // after a bullet
      {"Use - to read the message", 0},         // a sentence's capitalised word
      {"Pruning - omitting files", 0},
      {"file - is read as standard input", 0},  // the dash is the value "-"
      {"10 - 20 seconds", 0},                   // a label has a letter
      {"link -", 0},                            // nothing after the dash
      {"the file is read - if it exists", 0},   // no dash right after the first token
      {"\"quoted\" - text", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(DashAfterOpeningLabel(WordsOf(row.line)), row.dash);
  }
}

}  // namespace
