// A word in small letters in quotes where a manual names a value, a command or a keyword is the
// literal the reader types, kept as written:
//   "The subcommand "help" provides an overview on available commands." (gpg(1))
//   "The variable can be set to "warn", in which case Git will only warn" (git-config(1))
//   "Defaults to "replace"." (systemd.unit(5))
// The places: after the noun that says what it is ("the command "clean"", "keyid-format
// "none""), after a colon ("one optional argument: "sensitive""), after "set to", "defaults
// to", "a value of" and "marked as", and the values listed after one of them ("The WHEN
// argument defaults to 'always' and can also be 'auto' or 'never'.", ls --help). A quoted term
// elsewhere ("To "modify" a work means", '"control" means') is a word of the prose, which the
// grammar translates.
#include <string_view>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool NamesALiteral(std::string_view text) {
  static constexpr std::string_view kNouns[] = {
      "command", "subcommand", "keyword", "argument", "value", "option",
      "mode",    "string",     "field",   "tag",      "flag",  "format"};
  return EqualsAnyNoCaseAscii(text, kNouns);
}

// The noun or its plural ("Valid values are:").
bool NamesLiterals(std::string_view text) {
  if (text.ends_with('s')) text.remove_suffix(1);
  return NamesALiteral(text);
}

// The word before a preposition that makes what follows a value: "set to", "a value of".
bool IntroducesAValue(std::string_view preposition, std::string_view before) {
  static constexpr std::string_view kBeforeTo[] = {"set", "defaults", "default", "equal",
                                                   "equals", "changed"};
  static constexpr std::string_view kBeforeOf[] = {"value", "values"};
  static constexpr std::string_view kBeforeAs[] = {"marked", "specified", "given"};
  if (preposition == "to") return EqualsAnyNoCaseAscii(before, kBeforeTo);
  if (preposition == "of") return EqualsAnyNoCaseAscii(before, kBeforeOf);
  if (preposition == "as") return EqualsAnyNoCaseAscii(before, kBeforeAs);
  return false;
}

}  // namespace

void LexicalAnalysisContext::KeepQuotedValuesAsWritten(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  // The closing quote of the last value kept, or 0: a list goes on after it.
  uint16_t lastClose = 0;
  const auto continuesList = [&](uint16_t open) {
    if (lastClose == 0) return false;
    uint16_t k = static_cast<uint16_t>(open - 1);
    while (k > lastClose && (words[k].text == "," || words[k].text == "or" ||
                             words[k].text == "and" || words[k].Kind() == TokenKind::Number)) {
      --k;
    }
    // "defaults to 'always' and can also be 'auto' or 'never'": the others it may be.
    return k == lastClose || words[open - 1].text == "be";
  };
  for (uint16_t w = 1; w + 2 < count; ++w) {
    const auto word = static_cast<uint16_t>(w + 1);
    const std::string& text = words[word].text;
    if (words[w].text != SpecialWord::kOpenQuote || words[w].followedByBlank ||
        words[word].Kind() != TokenKind::Word || words[word].followedByBlank || text.empty() ||
        text.front() < 'a' || text.front() > 'z' || words[w + 2].text != SpecialWord::kCloseQuote) {
      continue;
    }
    const std::string& before = words[w - 1].text;
    // After a colon only where the clause before it names values ("one optional argument:",
    // "Valid values are:"), not after reported speech ("The doctor said: "rest" is ...").
    bool afterColonOfValues = false;
    for (int k = w - 2; before == ":" && k >= 0 && k >= w - 5; --k) {
      if (NamesLiterals(words[k].text)) afterColonOfValues = true;
    }
    const bool valuePlace =
        NamesALiteral(before) || afterColonOfValues ||
        (w >= 2 && IntroducesAValue(before, words[w - 2].text)) || continuesList(w);
    if (!valuePlace) continue;
    Cell(0, word).FreeItems();
    AddCodeTextSpan(word, word, recognisedForms);
    w = static_cast<uint16_t>(w + 2);
    lastClose = w;
  }
}
