// A manual names its sections by their headings in capitals, and prose refers to them by that
// name beside the word "section": "See the UNUSUAL FILENAMES section for information about how
// unusual characters in filenames are handled" (find(1)), "see section STANDARDS CONFORMANCE
// below" (find(1)), "The following conventions apply to the SYNOPSIS section" (man(1)), "See the
// SEARCH PATH section of manpath(5)" (man(1)), "in the EXPANSION section" (bash(1)). The heading
// is a name kept as written ("la sección UNUSUAL FILENAMES"), never the words it is made of.
#include <string_view>

#include "core/pipeline/TokenKind.h"
#include "core/text/StringUtilities.h"
#include "dictionary/model/EntryRep_EX.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Headings run to a few words; a longer run of capitals is shouted text, not a name.
constexpr int kMaxHeadingWords = 4;

bool IsSectionWord(std::string_view text) { return text == "section" || text == "sections"; }

bool IsNotCapitalsNameSymbol(std::string_view symbol) { return symbol != "ALLCAPWORD"; }

}  // namespace

void LexicalAnalysisContext::ReadSectionNamesInCapitalsAsNames(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const int count = WordCount();
  const auto isCapitalsWord = [&](int w) {
    return w >= 0 && w < count && words[w].Kind() == TokenKind::Word &&
           (words[w].wordFlags & kAllCapitalsFlag) != 0;
  };
  for (int section = 0; section < count; ++section) {
    if (!IsSectionWord(words[section].text)) continue;
    // "the NAME section": the run between the article and the word.
    int first = section;
    while (first > 0 && isCapitalsWord(first - 1)) --first;
    int last = section - 1;
    if (first == section || first == 0 || !EqualsNoCaseAscii(words[first - 1].text, "the")) {
      // "section NAME": the run after the word.
      first = section + 1;
      last = section;
      while (isCapitalsWord(last + 1)) ++last;
    }
    if (last < first || last - first + 1 > kMaxHeadingWords) continue;
    const auto start = static_cast<uint16_t>(first);
    const auto end = static_cast<uint16_t>(last);
    if (first == last) {
      if (HasReadingWhere(start, [](std::string_view symbol) { return symbol == "ALLCAPWORD"; })) {
        DropReadingsWhere(start, IsNotCapitalsNameSymbol);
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
    ScaleReadingWeight(reading, extra);
    AddLexicalItem(reading, start, extra, /*spanFlag=*/true);
  }
}
