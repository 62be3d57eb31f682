// A word in capitals that stands alone among small letters is the placeholder of a command's
// help, the name of a value the reader supplies: "WHEN is never, always, or auto" (ls --help),
// "with -l, WORD determines which time to show" (ls --help), "copy all SOURCE arguments into
// DIRECTORY" (cp --help), "prompt according to WHEN" (rm --help), "SIZE may be followed by the
// following multiplicative suffixes" (sort --help), "Change the mode of each FILE to MODE"
// (chmod --help). It names a thing, so it reads as the dictionary's noun (or question word) and
// nothing else; the output keeps its capitals ("ordena por PALABRA", "cada ARCHIVO").
//
// Only a word the dictionary does not spell in capitals, and only one with noun and question-word
// readings: capitals for emphasis fall on other words ("at least ONE of", "should NOT", "ALL
// of"), acronyms are spelt in capitals in the dictionary ("PDF"), a heading before its colon
// has no small word beside it ("WARNING: ..."), and a run of capitals is shouted text ("NO
// WARRANTY").
#include <string_view>

#include "core/model/Entry_EX.h"
#include "core/pipeline/TokenKind.h"
#include "dictionary/model/EntryRep_EX.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiLetter(char c) { return IsSmallLetter(c) || (c >= 'A' && c <= 'Z'); }

// Two letters or more, none of them small ("NON-INFRINGEMENT", "FILE").
bool IsWrittenInCapitals(std::string_view text) {
  int capitals = 0;
  for (const char c : text) {
    if (IsSmallLetter(c)) return false;
    if (c >= 'A' && c <= 'Z') ++capitals;
  }
  return capitals >= 2;
}

bool IsCapitalsNameSymbol(std::string_view symbol) { return symbol == "ALLCAPWORD"; }

bool IsNounOrQuestionWordSymbol(std::string_view symbol) {
  return IsNounSymbol(symbol) || symbol == "WHQ";
}

// The word classes that capitals stress in prose: determiners, pronouns, numbers, adverbs, the
// negation, prepositions and the auxiliaries.
bool IsStressedWordSymbol(std::string_view symbol) {
  static constexpr std::string_view kSymbols[] = {"ART", "DET", "PRN", "NUMBER", "ADV",
                                                  "NEG", "PREP", "BE",  "HAVE"};
  for (const std::string_view stressed : kSymbols) {
    if (symbol == stressed) return true;
  }
  return symbol.starts_with("AUX");
}

// The words after which only a verb stands: "not", the auxiliaries and modals ("do not
// SHOUT", "you must COPY it"). "to" is left out: it is also the preposition ("a link to
// TARGET", ln --help).
bool IsMarkBeforeVerbSymbol(std::string_view symbol) {
  return symbol == "NEG" || symbol.starts_with("AUX");
}

bool IsNotCapitalsNameSymbol(std::string_view symbol) { return !IsCapitalsNameSymbol(symbol); }

bool IsNotNounOrQuestionWordSymbol(std::string_view symbol) {
  return !IsNounOrQuestionWordSymbol(symbol);
}

}  // namespace

// Whether the dictionary spells the word in capitals itself, as it does an acronym ("PDF").
bool LexicalAnalysisContext::HasCapitalsEntry(uint16_t word) const {
  const ChartCell& cell = Cell(0, word);
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (!cell.Items[k].IsLexical()) continue;
    const FinePOS_EX reading = ReadingOf(cell.Items[k]);
    const char* symbol = SymbolNameOf(reading);
    if (symbol == nullptr || IsCapitalsNameSymbol(symbol)) continue;
    if (Entry_EX(reading.GetRep()).GetHeadword() == State->words[word].text) return true;
  }
  return false;
}

void LexicalAnalysisContext::ReadCapitalPlaceholdersAsNouns() {
  const std::vector<SentenceWord>& words = State->words;
  const int count = WordCount();
  const auto isWord = [&](int w) {
    return w >= 0 && w < count && words[w].Kind() == TokenKind::Word && !words[w].text.empty() &&
           IsAsciiLetter(words[w].text.front());
  };
  // The first word of a sentence counts as small: prose capitalises it ("Copy SOURCE to DEST").
  const auto isSmallWord = [&](int w) {
    return isWord(w) && (IsSmallLetter(words[w].text.front()) ||
                         (w == 0 && words[w].text.size() > 1 && IsSmallLetter(words[w].text[1])));
  };
  // The nearest word on one side, past marks: capitals there make a run of shouted words, also
  // across commas ("conditions of TITLE, NON-INFRINGEMENT, MERCHANTABILITY").
  const auto nearestWordIsCapitals = [&](int w, int step) {
    for (w += step; w >= 0 && w < count; w += step) {
      if (isWord(w)) return IsWrittenInCapitals(words[w].text);
      if (words[w].Kind() != TokenKind::Word) return false;
    }
    return false;
  };
  for (int w = 0; w < count; ++w) {
    if ((words[w].wordFlags & kAllCapsReadingFlag) == 0) continue;
    if (nearestWordIsCapitals(w, -1) || nearestWordIsCapitals(w, 1) ||
        (!isSmallWord(w - 1) && !isSmallWord(w + 1))) {
      continue;
    }
    const auto word = static_cast<uint16_t>(w);
    // After a participle ("in the given FORMAT", date --help) the word stays the noun that the
    // participle follows in Spanish ("el formato dado").
    if (w > 0 && HasReadingWhere(static_cast<uint16_t>(w - 1), IsLexicalVerbSymbol) &&
        (words[w - 1].text.ends_with("ed") || words[w - 1].text.ends_with("en"))) {
      continue;
    }
    // Where only a verb stands, a verb in capitals is stressed, not named.
    if (w > 0 && HasReadingWhere(word, IsLexicalVerbSymbol) &&
        HasReadingWhere(static_cast<uint16_t>(w - 1), IsMarkBeforeVerbSymbol)) {
      continue;
    }
    if (!HasReadingWhere(word, IsNounOrQuestionWordSymbol) ||
        HasReadingWhere(word, IsStressedWordSymbol) || !HasReadingWhere(word, IsCapitalsNameSymbol) ||
        HasCapitalsEntry(word)) {
      continue;
    }
    // After a bare noun ("use quoting style WORD", ls --help) the grammar joins no name to it
    // (only after an article: clause-structure/manual-shapes/names-after-nouns.grammar), and the
    // dictionary's noun makes a compound with it instead.
    if (w > 0 && ReadsOnlyAs(static_cast<uint16_t>(w - 1), IsNounSymbol) &&
        (w < 2 || !HasReadingWhere(static_cast<uint16_t>(w - 2), IsDeterminerSymbol))) {
      continue;
    }
    // Beside a noun it is the name of the thing the noun is ("the LICENSE file", "see the file
    // NEWS", "each SOURCE argument", "of type TYPE"): a file's or a value's name, kept as
    // written, where the dictionary's noun would make a compound of the two ("el archivo de
    // LICENCIA", "las NOTICIAS de archivo").
    const auto isSmallNoun = [&](int n) {
      return isSmallWord(n) && HasReadingWhere(static_cast<uint16_t>(n), IsNounSymbol);
    };
    // So is a name that Spanish writes as English does ("PostScript or PDF designed for").
    if (isSmallNoun(w - 1) || isSmallNoun(w + 1) ||
        !HasOwnTranslation(word, IsNounOrQuestionWordSymbol)) {
      DropReadingsWhere(word, IsNotCapitalsNameSymbol);
      continue;
    }
    DropReadingsWhere(word, IsNotNounOrQuestionWordSymbol);
  }
}
