// Options and other pieces of code written one after another in quotes are a command line, one
// name kept as written with its quotes, however many pieces it holds:
//   "A shortcut for "--pty --same-dir --wait --collect --service-type=exec $SHELL""
//   (systemd-run(1))
//   "a specific user's user bus: "--user --machine=lennart@.host"" (systemctl(1))
//   "This is a shorthand for "--pretty=oneline --abbrev-commit" used together." (git-rev-list(1))
// A word of prose among them ("--pty" or "--wait") leaves the quotes to the grammar.
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

void LexicalAnalysisContext::AddQuotedCommandLineReadings(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t open = 0; open + 3 < count; ++open) {
    if (words[open].text != SpecialWord::kOpenQuote || words[open].followedByBlank) continue;
    uint16_t close = static_cast<uint16_t>(open + 1);
    while (close < count && words[close].Kind() == TokenKind::InternetName) ++close;
    // Two pieces at least, the last one right before the closing quote.
    if (close - open < 3 || close >= count || words[close].text != SpecialWord::kCloseQuote ||
        words[close - 1].followedByBlank) {
      continue;
    }
    AddCodeTextSpan(open, close, recognisedForms);
    open = close;
  }
}
