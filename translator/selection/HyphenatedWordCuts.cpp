#include "translator/selection/HyphenatedWordCuts.h"

namespace {

// A hyphen joined to the words on both sides of it.
bool IsJoiningHyphen(const std::vector<SentenceWord>& words, uint32_t at) {
  return at > 0 && at + 1 < words.size() && words[at].text == "-" &&
         !words[at - 1].followedByBlank && !words[at].followedByBlank;
}

}  // namespace

bool CutsHyphenatedWord(const std::vector<SentenceWord>& words, uint32_t word) {
  if (word == 0 || word >= words.size()) return false;
  return IsJoiningHyphen(words, word - 1) || IsJoiningHyphen(words, word);
}
