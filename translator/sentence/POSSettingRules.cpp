/*
 * Decides which grammar symbols a part-of-speech setting permits and merges new settings into a
 * sentence's list. A merge first fits the new span to whole words, then compares it with every
 * setting already there, and only then removes, adds or changes one. Conflicts return during the
 * comparison, so the list is still untouched at that point.
 */
#include "translator/sentence/POSSettingRules.h"

#include <algorithm>
#include <optional>

#include "translator/matching/SymbolClasses.h"

namespace {

// Symbols a group setting allows lie below this code.
constexpr uint16_t kGroupSymbolLimit = 14999;

// Clamps the span into the words and widens it to whole words.
void FitSpanToWords(POSSetting& s, const std::vector<SentenceWord>& words) {
  if (words.empty()) {
    s.start = 0;
    return;
  }
  const uint16_t first = words.front().start;
  const uint16_t last = words.back().end;
  s.start = std::min(std::max(s.start, first), last);
  s.end = std::min(std::max(s.end, first), last);

  // With words at 0-4 and 5-9, a span of 2-6 becomes 0-9. The new start is kept apart until the
  // loop ends because the comparisons still need the old one.
  uint16_t newStart = 0;
  for (const SentenceWord& word : words) {
    // Words of no width are passed over, so that a span never snaps to one.
    if (word.start == word.end) continue;
    if (word.start <= s.start) newStart = word.start;
    if (word.end >= s.end) {
      s.end = word.end;
      break;
    }
  }
  s.start = newStart;
}

}  // namespace

bool IsWordLevelPOSCode(uint16_t code) { return code >= 1 && code <= 6; }

bool POSSettingAllows(uint16_t code, uint16_t symbol) {
  int classNumber = -1;
  // Only the low byte picks the class; flag bits above it do not change the answer.
  switch (code & 0xFF) {
    case 1:
      classNumber = 18;
      break;
    case 2:
      classNumber = 19;
      break;
    case 3:
      classNumber = 20;
      break;
    case 4:
      classNumber = 21;
      break;
    case 5:
      classNumber = 37;
      break;
    case 6:
      classNumber = 38;
      break;
    case 65:
      classNumber = 22;
      break;
    case 66:
      classNumber = 23;
      break;
    case 67:
      classNumber = 26;
      break;
    case 68:
      classNumber = 24;
      break;
    case 69:
      classNumber = 25;
      break;
    case kPOSGroupCode:
      return symbol < kGroupSymbolLimit;
    default:
      return false;
  }
  return CategoryInClass(classNumber, symbol);
}

// Because ends are exclusive, spans that only touch are Disjoint: 0-5 against 5-9 fails c < b.
// Span 3-5 against 0-9 is Inside, and 0-6 against 5-9 is Crossing.
POSSpanRelation ComparePOSSpans(const POSSetting& s, const POSSetting& e) {
  const int a = s.start, b = s.end, c = e.start, d = e.end;
  if (a > c) {
    if (b <= d) return POSSpanRelation::Inside;
    return a < d ? POSSpanRelation::Crossing : POSSpanRelation::Disjoint;
  }
  if (a == c) {
    if (b < d) return POSSpanRelation::Inside;
    return b == d ? POSSpanRelation::Same : POSSpanRelation::Contains;
  }
  if (b < d) return c < b ? POSSpanRelation::Crossing : POSSpanRelation::Disjoint;
  return POSSpanRelation::Contains;
}

uint16_t MergePOSSetting(std::vector<POSSetting>& settings, const std::vector<SentenceWord>& words,
                         POSSetting s, POSSetting* result) {
  FitSpanToWords(s, words);

  std::optional<size_t> same;
  for (size_t i = 0; i < settings.size(); ++i) {
    const POSSetting& e = settings[i];
    switch (ComparePOSSpans(s, e)) {
      case POSSpanRelation::Crossing:
        *result = e;
        return kPOSSettingCrosses;
      case POSSpanRelation::Contains:
        // A word-level setting may not hold another setting; the Inside case below refuses the
        // reverse, a setting within a word-level one. A word-level setting inside a phrase or
        // group is fine.
        if (IsWordLevelPOSCode(s.code)) {
          *result = e;
          return kPOSSettingNestsWordLevel;
        }
        break;
      case POSSpanRelation::Same:
        // The match is only noted, since a later setting in the list may still conflict.
        same = i;
        break;
      case POSSpanRelation::Inside:
        if (IsWordLevelPOSCode(e.code)) {
          *result = e;
          return kPOSSettingNestsWordLevel;
        }
        break;
      case POSSpanRelation::Disjoint:
        break;
    }
  }

  // A removal has passed the same conflict checks as an addition. It is accepted even when no
  // setting has its span.
  if ((s.code & 0xFF) == kPOSRemoveCode) {
    if (same) {
      // The last setting fills the gap, so the order of the list is not kept.
      settings[*same] = settings.back();
      settings.pop_back();
    }
    *result = s;
    return kPOSSettingAccepted;
  }
  if (!same) {
    // The literal flag alone names no part of speech, so a new setting made from it becomes a
    // group.
    if ((s.code & kPOSLiteralFlag) != 0 && (s.code & 0xFF) == 0) s.code |= kPOSGroupCode;
    settings.push_back(s);
    *result = s;
    return kPOSSettingAccepted;
  }
  POSSetting& e = settings[*same];
  // On an existing setting the bare flag is a switch: sending it twice restores the first state.
  // Any other code replaces the low byte and keeps the flag as it stood, so a flagged 1 given code
  // 2 becomes a flagged 2.
  if (s.code == kPOSLiteralFlag) {
    e.code ^= kPOSLiteralFlag;
  } else {
    e.code = static_cast<uint16_t>((e.code & kPOSLiteralFlag) | (s.code & 0xFF));
  }
  *result = e;
  return kPOSSettingAccepted;
}
