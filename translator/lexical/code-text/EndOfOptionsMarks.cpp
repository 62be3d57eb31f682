// Two hyphens standing alone between blanks are the mark that ends a command's options, code kept
// as written, where they follow an option of a typed command or an article or a preposition that
// names them:
//   "git log --since="2 weeks ago" -- gitk" (git-log(1))
//   "(e.g., runuser --pty -u username -- command &)." (runuser(1))
//   "Paths may need to be prefixed with -- to separate them from options" (git-log(1))
//   "If a -- separator is seen, stop reading commits" (git-log(1))
// Elsewhere they are a dash between two parts of a sentence, which the grammar reads as such.
#include <string_view>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

namespace {

// "-u", "--pty", "--since=...": an option written right before the mark or one argument before.
bool IsOption(std::string_view text) {
  if (text.starts_with("--")) text.remove_prefix(2);
  else if (text.starts_with('-')) text.remove_prefix(1);
  else return false;
  return !text.empty() && ((text.front() >= 'a' && text.front() <= 'z') ||
                           (text.front() >= 'A' && text.front() <= 'Z'));
}

}  // namespace

void LexicalAnalysisContext::KeepEndOfOptionsMarksAsWritten(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    if (words[w].text != SpecialWord::kDash || !words[w].followedByBlank ||
        !words[w - 1].followedByBlank || State->BracedSourceText(w, w) != u"{--}") {
      continue;
    }
    const auto before = static_cast<uint16_t>(w - 1);
    uint16_t option = before;
    if (!IsOption(words[option].text) && option > 0) --option;
    if (IsOption(words[option].text)) {
      // The option, its argument, the mark and the word after it are one piece of the command
      // line, never a noun group to reorder.
      const bool argumentAfter = words[w + 1].Kind() == TokenKind::Word ||
                                 words[w + 1].Kind() == TokenKind::InternetName;
      AddCodeTextSpan(option, argumentAfter ? static_cast<uint16_t>(w + 1) : w, recognisedForms);
      continue;
    }
    if (!HasReadingWhere(before, [](std::string_view symbol) {
          return symbol == "ART" || symbol == "PREP";
        })) {
      continue;
    }
    Cell(0, w).FreeItems();
    AddCodeTextSpan(w, w, recognisedForms);
  }
}
