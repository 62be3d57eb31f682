// A word that a manual quotes with a grave accent and an apostrophe is a literal: the name of a
// file, a command, a variable or a value, kept as written and never read as the English word it
// spells:
//   "The file `NEWS' describes recent user-visible changes to `groff'." (groff's README)
//   "`configure' creates configuration files for every directory level" (gdb's README)
//   "The `Makefile' that `configure' generates" (gdb's README)
//   "There should be no output from the `cmp' invocations" (gawk's README)
// The quotes stay outside the name, so the grammar reads it as any quoted term ("el archivo
// "NEWS""). A quoted phrase of several words ("the `Reporting Bugs' section") and an adjective
// in small letters quoted before its noun ("the `current' window", top(1)), a term of the
// prose, are left to the grammar, which translates them; so is a verb quoted after the adverb
// of a split infinitive ("Bash allows users to selectively `forget' about background jobs.",
// bash's INTRO).
#include <string_view>
#include <vector>


#include "core/pipeline/TokenKind.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

void LexicalAnalysisContext::KeepGraveQuotedWordsAsWritten(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w + 2 < count; ++w) {
    const auto word = static_cast<uint16_t>(w + 1);
    if (words[w].text != SpecialWord::kOpenQuote || words[w].followedByBlank ||
        words[word].Kind() != TokenKind::Word || words[word].followedByBlank ||
        words[w + 2].text != SpecialWord::kCloseQuote || State->BracedSourceText(w, w) != u"{`}") {
      continue;
    }
    if (IsSmallLetter(words[word].text.front()) && w + 3 < count &&
        HasReadingWhere(word, [](std::string_view symbol) { return symbol == "ADJ"; }) &&
        HasNounReading(static_cast<uint16_t>(w + 3))) {
      continue;
    }
    if (w > 0 && words[w - 1].text.ends_with("ly") &&
        HasReadingWhere(static_cast<uint16_t>(w - 1),
                        [](std::string_view symbol) { return symbol == "ADV"; })) {
      continue;
    }
    Cell(0, word).FreeItems();
    AddCodeTextSpan(word, word, recognisedForms);
    w = static_cast<uint16_t>(w + 2);
  }
}
