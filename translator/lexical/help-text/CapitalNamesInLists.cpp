// Words in capitals listed with names in capitals that no dictionary knows are names of a
// program's things too, and keep their form: "with LABEL, UUID, PARTUUID or PARTLABEL on the
// device" (blkid(8)), "in the NAME, KNAME, LABEL, PARTLABEL and MOUNTPOINT columns" (lsblk(8)),
// "tags (LABEL, UUID, PARTUUID, or PARTLABEL)" (findmnt(8)). Read as the dictionary's nouns they
// would come out as Spanish words among English names ("SELLO, UUID, PARTUUID").
//
// The list stands in a sentence of small letters, its items are single words joined by commas,
// "and" or "or", three at least or two before "etc.", and a word in capitals or a hyphen right
// beside it makes a run of shouted text instead ("of TITLE, NON-INFRINGEMENT, MERCHANTABILITY,
// or FITNESS FOR A PARTICULAR PURPOSE"). Two alone are as often two placeholders of a command's
// help, which are translated ("SOURCE and DEST are the same name", cp --help).
#include <string_view>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }

// Two letters or more, all of them capitals, and nothing else ("LABEL", "PARTUUID").
bool IsCapitalsWord(std::string_view text) {
  if (text.size() < 2) return false;
  for (const char c : text) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

bool IsListJoint(std::string_view text) { return text == "," || text == "and" || text == "or"; }

bool IsCapitalsNameSymbol(std::string_view symbol) { return symbol == "ALLCAPWORD"; }

bool IsNotCapitalsNameSymbol(std::string_view symbol) { return !IsCapitalsNameSymbol(symbol); }

}  // namespace

void LexicalAnalysisContext::KeepCapitalNamesInListsAsWritten() {
  const std::vector<SentenceWord>& words = State->words;
  const int count = WordCount();
  const auto isCapitals = [&](int w) {
    return w >= 0 && w < count && words[w].Kind() == TokenKind::Word &&
           IsCapitalsWord(words[w].text);
  };
  bool smallLetters = false;
  for (int w = 0; w < count && !smallLetters; ++w) {
    smallLetters = words[w].Kind() == TokenKind::Word && !words[w].text.empty() &&
                   IsSmallLetter(words[w].text.front()) && !IsListJoint(words[w].text);
  }
  if (!smallLetters) return;
  // A name: the dictionary has nothing for it but the reading of a word in capitals, or spells it
  // in capitals itself ("ID").
  const auto isName = [&](int w) {
    const auto word = static_cast<uint16_t>(w);
    return !HasReadingWhere(word, IsNotCapitalsNameSymbol) || HasCapitalsEntry(word);
  };
  for (int w = 0; w < count; ++w) {
    if (!isCapitals(w)) continue;
    // The items of one list: words in capitals, each joined to the next by commas, "and", "or".
    std::vector<int> items{w};
    int next = w + 1;
    for (;;) {
      int joint = next;
      while (joint < count && words[joint].Kind() == TokenKind::Word &&
             IsListJoint(words[joint].text))
        ++joint;
      if (joint == next || !isCapitals(joint)) break;
      items.push_back(joint);
      next = joint + 1;
    }
    const int first = items.front();
    const int last = items.back();
    w = last;
    const bool etcAfter =
        last + 2 < count && words[last + 1].text == "," && words[last + 2].text == "etc";
    if (items.size() < 3 && !(items.size() == 2 && etcAfter)) continue;
    const auto shoutedBeside = [&](int n) {
      return n >= 0 && n < count &&
             (isCapitals(n) || words[n].Kind() == TokenKind::Dash || words[n].text == "-");
    };
    if (shoutedBeside(first - 1) || shoutedBeside(last + 1)) continue;
    bool withName = false;
    for (const int item : items) withName = withName || isName(item);
    if (!withName) continue;
    for (const int item : items) {
      const auto word = static_cast<uint16_t>(item);
      if (HasReadingWhere(word, IsCapitalsNameSymbol) && !HasCapitalsEntry(word)) {
        DropReadingsWhere(word, IsNotCapitalsNameSymbol);
      }
    }
  }
}
