// Readings for word groups: hyphenated compounds and runs of capitalised words, and the marks on
// spans that cut through a compound.
#include <algorithm>
#include <optional>
#include <vector>

#include "core/text/WideNarrow.h"
#include "dictionary/model/EntryRep_EX.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/NumberForms.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// The categories a hyphenated compound of words may be read as, in this order.
constexpr const char* kHyphenSequenceCategories[] = {"N_HYPHEN", "VI01_HYPHEN", "VT01_HYPHEN",
                                                     "ADJ_HYPHEN", "ADV_HYPHEN"};

bool BeginsAlphanumerically(const std::string& text) {
  if (text.empty()) return false;
  const char c = text.front();
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool BeginsWithDigit(const std::string& text) {
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

}  // namespace

void ScaleReadingWeight(const FinePOS_EX& reading, int factor) {
  EntryRep_EX* rep = reading.GetRep();
  const int32_t scaled = int32_t{rep->GetPValue(reading.GetIndex(), /*second=*/false)} * factor;
  // Weights are 16 bits; a product beyond them keeps the extreme value.
  const int32_t kept = std::clamp<int32_t>(scaled, INT16_MIN, INT16_MAX);
  rep->SetPValue(reading.GetIndex(), static_cast<int16_t>(kept), /*second=*/false);
}

void LexicalAnalysisContext::FindHyphenSequences() {
  const std::vector<SentenceWord>& words = State->words;
  std::optional<uint16_t> groupStart;
  uint32_t digits = 0;
  for (uint16_t w = 0; w < WordCount(); ++w) {
    const SentenceWord& word = words[w];
    if (word.hyphenStarts != 0) {
      groupStart = w;
      digits = 0;
    }
    if (groupStart) digits += CountAsciiDigits(word.text);
    if (word.hyphenEnds == 0 || !groupStart) continue;
    const std::string& startText = words[*groupStart].text;
    if (!BeginsAlphanumerically(startText) || !BeginsAlphanumerically(word.text)) continue;
    // "10-20" and "3-yr" count as numbers; "3-year" is a compound of words.
    const bool numeric = digits >= 2 || (BeginsWithDigit(startText) && word.text.size() < 3);
    SentenceSpan24 group;
    group.kind = numeric ? kNumericHyphenSequenceSpan : kHyphenSequenceSpan;
    group.text = WideToNarrowString(State->BracedSourceText(*groupStart, w).c_str());
    group.first = static_cast<int16_t>(*groupStart);
    group.last = static_cast<int16_t>(w);
    State->spans.push_back(std::move(group));
  }
}

void LexicalAnalysisContext::AddHyphenSequenceReading(const SentenceSpan24& group,
                                                      const char* category,
                                                      Dictionary_EX dictionary) {
  const FinePOS_EX reading =
      AddRecognisedReading(dictionary, kHyphenSequenceHeadword, group.text, category).GetFinePOS();
  ScaleReadingWeight(reading, group.last - group.first + 1);
  AddLexicalItem(reading, static_cast<uint16_t>(group.first),
                 static_cast<uint16_t>(group.last - group.first), false);
}

void LexicalAnalysisContext::RecogniseCapitalisedSequences(Dictionary_EX recognisedForms) {
  std::vector<SequenceMark> marks(WordCount());
  SequenceMarks = &marks;
  // Copies: the readings added below do not change the groups, but the list is the state's.
  const std::vector<SentenceSpan24> groups = State->spans;
  for (const SentenceSpan24& group : groups) {
    // A group outside the sentence's words names no cell.
    if (group.first < 0 || group.last < group.first || group.last >= WordCount()) continue;
    const uint16_t first = static_cast<uint16_t>(group.first);
    const uint16_t last = static_cast<uint16_t>(group.last);
    const uint16_t extra = static_cast<uint16_t>(last - first);
    if (group.kind == kHyphenSequenceSpan || group.kind == kNumericHyphenSequenceSpan) {
      ++marks[first].starts;
      ++marks[last].ends;
      // A dictionary entry of the whole compound keeps the span to itself.
      if (Cell(extra, last).ItemCount != 0) continue;
      if (group.kind == kHyphenSequenceSpan) {
        for (const char* category : kHyphenSequenceCategories) {
          AddHyphenSequenceReading(group, category, recognisedForms);
        }
      } else {
        AddHyphenSequenceReading(group, "N_HYPHEN", recognisedForms);
      }
    } else if (group.kind == kCapitalisedSequenceSpan) {
      const FinePOS_EX reading =
          AddRecognisedReading(recognisedForms, kCapitalisedSequenceHeadword, "", "N_CAPSEQ")
              .GetFinePOS();
      ScaleReadingWeight(reading, extra);
      AddLexicalItem(reading, first, extra, /*spanFlag=*/true);
    }
  }
  MarkHyphenSequenceBoundaries();
  SequenceMarks = nullptr;
}

void LexicalAnalysisContext::MarkHyphenSequenceBoundaries() {
  const std::vector<SequenceMark>& marks = *SequenceMarks;
  const int count = WordCount();
  int cursor = -1;
  const auto advance = [&]() { return ++cursor < count; };
  int lastEnd = -1;
  while (advance()) {
    if (marks[cursor].starts == 0) continue;
    const int start = cursor;
    bool ended = false;
    while (!ended) {
      if (!advance()) return;
      ended = marks[cursor].ends != 0;
    }
    const int end = cursor;
    // The longest item ending at the compound's first word.
    int before = start;
    while (before >= 0 &&
           Cell(static_cast<uint16_t>(before), static_cast<uint16_t>(start)).ItemCount == 0) {
      --before;
    }
    if (before < 0) continue;
    const int a = start - before;
    if (a <= lastEnd) return;
    // The longest item starting at its last word.
    int after = count - 1 - end;
    while (after >= 0 &&
           Cell(static_cast<uint16_t>(after), static_cast<uint16_t>(end + after)).ItemCount == 0) {
      --after;
    }
    if (after < 0) continue;
    const int b = end + after;
    lastEnd = b;
    while (cursor < b) {
      if (!advance()) break;
      if (marks[cursor].starts != 0) return;
    }
    for (int x = 0; x < a; ++x) {
      Cell(static_cast<uint16_t>(start - x), static_cast<uint16_t>(start)).Flags |=
          kCellCutsHyphenSequenceFlag;
    }
    for (int y = b + 1; y < count; ++y) {
      Cell(static_cast<uint16_t>(y - end), static_cast<uint16_t>(y)).Flags |=
          kCellCutsHyphenSequenceFlag;
    }
  }
}
