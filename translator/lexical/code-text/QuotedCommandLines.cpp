// Options and other pieces of code written one after another in quotes are a command line, one
// name kept as written with its quotes, however many pieces it holds:
//   "A shortcut for "--pty --same-dir --wait --collect --service-type=exec $SHELL""
//   (systemd-run(1))
//   "a specific user's user bus: "--user --machine=lennart@.host"" (systemctl(1))
//   "This is a shorthand for "--pretty=oneline --abbrev-commit" used together." (git-rev-list(1))
// A word of prose among them ("--pty" or "--wait") leaves the quotes to the grammar.
// A quoted run that starts with a program's path or an option is a typed command line too,
// whatever words follow it, in double quotes or in the grave accent and apostrophe:
//   "argument, e.g., `./configure sun4' or `./configure decstation'." (gdb's README)
//   "any debian-tmp.deb is deleted by `./debian.rules clean'." (dpkg's changelog)
//   "o New option `-f NAME' to set the internal name of the groff font." (groff's NEWS)
//   "for example "/path/sftp-server -el debug3"." (sftp(1))
// Its words are arguments, never prose to reorder or translate.
#include <string_view>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

namespace {

// A typed command line holds a few pieces; a longer quoted run is a phrase.
constexpr uint16_t kMostCommandLinePieces = 8;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "./configure", "/usr/bin/env", "-f", "--help=recursive".
bool OpensCommandLine(std::string_view text) {
  if (text.starts_with("./")) text.remove_prefix(2);
  else if (text.starts_with("--")) text.remove_prefix(2);
  else if (text.starts_with('/') || text.starts_with('-')) text.remove_prefix(1);
  else return false;
  return !text.empty() && IsLetter(text.front());
}

}  // namespace

void LexicalAnalysisContext::AddQuotedCommandLineReadings(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t open = 0; open + 3 < count; ++open) {
    if (words[open].text != SpecialWord::kOpenQuote || words[open].followedByBlank) continue;
    uint16_t close = static_cast<uint16_t>(open + 1);
    const bool typedCommand = OpensCommandLine(words[close].text);
    if (typedCommand) {
      while (close < count && close - open <= kMostCommandLinePieces &&
             words[close].text != SpecialWord::kCloseQuote &&
             words[close].text != SpecialWord::kOpenQuote) {
        ++close;
      }
    } else {
      while (close < count && words[close].Kind() == TokenKind::InternetName) ++close;
    }
    // Two pieces at least, the last one right before the closing quote.
    if (close - open < 3 || close >= count || words[close].text != SpecialWord::kCloseQuote ||
        words[close - 1].followedByBlank) {
      continue;
    }
    // A typed command leaves its quotes to the grammar, which writes them as any quotes.
    if (typedCommand) {
      AddCodeTextSpan(static_cast<uint16_t>(open + 1), static_cast<uint16_t>(close - 1),
                      recognisedForms);
    } else {
      AddCodeTextSpan(open, close, recognisedForms);
    }
    open = close;
  }
}
