// A manual names its sections by their headings in capitals, and prose refers to them by that
// name beside the word "section": "See the UNUSUAL FILENAMES section for information about how
// unusual characters in filenames are handled" (find(1)), "see section STANDARDS CONFORMANCE
// below" (find(1)), "The following conventions apply to the SYNOPSIS section" (man(1)), "See the
// SEARCH PATH section of manpath(5)" (man(1)), "in the EXPANSION section" (bash(1)). The heading
// is a name kept as written ("la sección UNUSUAL FILENAMES"), never the words it is made of.
// So is a heading named with "above" or "below" after a preposition: "See the discussion in
// DECRYPTION above" (unzip(1)), "the discussion of LESSEDIT in PROMPTS below" (less(1)), "see
// HISTORY EXPANSION below" (bash(1)).
// A heading may be quoted, and the words around it need no article then: 'see "SPECIFYING
// REVISIONS" section in gitrevisions(7)' (git-diff(1)), 'See the "DYNAMIC ENGINE" section below
// for details' (openssl's README-ENGINES), 'the syntax documented in systemd.time(7), section
// "PARSING TIMESTAMPS"' (systemd.exec(5)). Unquoted it may follow a possessive or "see": "see git
// help mergetool's BACKEND SPECIFIC HINTS section" (git-config(1)), "see UNIT FILE LOAD PATH
// section below for more details" (systemd.unit(5)).
#include <algorithm>
#include <string_view>

#include "core/pipeline/TokenKind.h"
#include "core/text/StringUtilities.h"
#include "dictionary/model/EntryRep_EX.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Headings run to a few words; a longer run of capitals is shouted text, not a name. Bounded by
// quotes or by "the" and "section", a heading may run longer ("the INTEROPERABILITY WITH OTHER
// OPENPGP PROGRAMS section", gpg(1)).
constexpr int kMaxHeadingWords = 4;
constexpr int kMaxBoundedHeadingWords = 6;

bool IsSectionWord(std::string_view text) { return text == "section" || text == "sections"; }

bool PointsAcrossTheManual(std::string_view text) { return text == "above" || text == "below"; }

// The words that refer to a heading before it: "in DECRYPTION above", "see OPTIONS below".
bool RefersToAHeading(std::string_view text) {
  static constexpr std::string_view kWords[] = {"in", "see", "under", "on", "from"};
  return EqualsAnyNoCaseAscii(text, kWords);
}

// The words that open a heading named before "section": "the NAME section", "see NAME section",
// "the manual's NAME section".
bool OpensAHeadingBeforeSection(std::string_view text) {
  return EqualsNoCaseAscii(text, "the") || EqualsNoCaseAscii(text, "see") || text == "'s";
}

bool IsNotCapitalsNameSymbol(std::string_view symbol) { return symbol != "ALLCAPWORD"; }

}  // namespace

void LexicalAnalysisContext::ReadSectionNamesInCapitalsAsNames(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const int count = WordCount();
  const auto isCapitalsWord = [&](int w) {
    return w >= 0 && w < count && words[w].Kind() == TokenKind::Word &&
           (words[w].wordFlags & kAllCapitalsFlag) != 0;
  };
  const auto isText = [&](int w, std::string_view text) {
    return w >= 0 && w < count && words[w].text == text;
  };
  for (int section = 0; section < count; ++section) {
    const bool pointer = PointsAcrossTheManual(words[section].text);
    if (!IsSectionWord(words[section].text) && !pointer) continue;
    // "the NAME section", "in NAME above": the run between the article or the preposition and
    // the word; '"NAME" section': the run inside the quotes before it.
    const bool quotedBefore = !pointer && isText(section - 1, SpecialWord::kCloseQuote);
    const int bound = quotedBefore ? section - 1 : section;
    int first = bound;
    while (first > 0 && isCapitalsWord(first - 1)) --first;
    int last = bound - 1;
    int maxWords = kMaxHeadingWords;
    bool quoted = false;
    if (pointer) {
      if (first == section || first == 0 || !RefersToAHeading(words[first - 1].text)) continue;
    } else if (quotedBefore && first < bound && isText(first - 1, SpecialWord::kOpenQuote)) {
      quoted = true;
    } else if (!quotedBefore && first < bound && first > 0 &&
               OpensAHeadingBeforeSection(words[first - 1].text)) {
      maxWords = kMaxBoundedHeadingWords;
    } else {
      // "section NAME", 'section "NAME"': the run after the word.
      const bool quotedAfter = isText(section + 1, SpecialWord::kOpenQuote);
      first = quotedAfter ? section + 2 : section + 1;
      last = first - 1;
      while (isCapitalsWord(last + 1)) ++last;
      if (quotedAfter) {
        if (!isText(last + 1, SpecialWord::kCloseQuote)) continue;
        quoted = true;
      }
    }
    if (quoted) maxWords = kMaxBoundedHeadingWords;
    if (last < first || last - first + 1 > maxWords) continue;
    // A quoted heading is one name with its quotes, which it keeps ('la sección "PRETTY
    // FORMATS"'); read as a quoted phrase, it would go with the words around it instead.
    // The weight grows with the words of the heading, not with its quotes.
    const int weightFactor = std::max(1, last - first);
    if (quoted) {
      --first;
      ++last;
    }
    const auto start = static_cast<uint16_t>(first);
    const auto end = static_cast<uint16_t>(last);
    if (first == last) {
      if (HasReadingWhere(start, [](std::string_view symbol) { return symbol == "ALLCAPWORD"; })) {
        DropReadingsWhere(start, IsNotCapitalsNameSymbol);
      } else if (pointer) {
        // A heading that is an English word ("DECRYPTION") gets no capitals reading of its own.
        Cell(0, start).FreeItems();
        AddWordReading(start, recognisedForms, words[start].text, "N_ALLCAPWORD");
      }
      continue;
    }
    // A run of words is one name over its whole span, in place of the readings of its words
    // and of the phrases among them ("SEARCH PATH").
    for (uint16_t w = start; w <= end; ++w) {
      for (uint16_t from = start; from <= w; ++from)
        Cell(static_cast<uint16_t>(w - from), w).FreeItems();
    }
    const auto extra = static_cast<uint16_t>(end - start);
    const FinePOS_EX reading =
        AddRecognisedReading(recognisedForms, kCapitalisedSequenceHeadword, "", "N_CAPSEQ")
            .GetFinePOS();
    ScaleReadingWeight(reading, weightFactor);
    AddLexicalItem(reading, start, extra, /*spanFlag=*/true);
  }
}
