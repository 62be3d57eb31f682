// The chart edits made after the readings are in: islands for the client's part-of-speech
// settings, the commitment of the user's class-5 readings with the protection of the words they
// cover, and the commitment of class-4 readings when one best parse is wanted.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "dictionary/model/SameFinePOS.h"
#include "translator/lexical/EntryPreference.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/matching/BroadCategory.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Marks a start word with no class-5 span. As the largest uint16_t it never counts as ending
// before another span, so RetargetClass5Spans searches such entries again too.
constexpr uint16_t kNoClass5Span = 0xFFFF;
// Either flag on a crossing cell is enough to stop a class-4 span from being committed.
constexpr uint16_t kForcingCrossingFlags = kCellHasClass4ItemFlag | kCellIslandFlag;

// The categories of the readings a setting offers for its span, by the code's low byte.
std::vector<const char*> SetPOSCategories(uint16_t code) {
  // Only the low byte chooses the categories; the whole code goes into the cell's
  // RequiredCategory. A code not listed gives no categories, so its span still becomes an island
  // but gets no forced reading.
  switch (code & 0xFF) {
    case 1:
      return {"N_SETPOS"};
    case 2:
      return {"VI01_SETPOS", "VT01_SETPOS"};
    case 3:
      return {"ADJ_SETPOS"};
    case 4:
      return {"ADV_SETPOS"};
    case 5:
      return {"AUX_SETPOS"};
    case 6:
      return {"CONJ_SETPOS"};
    case 0x41:
      return {"NP_SETPOS"};
    case 0x42:
      return {"VP_SETPOS"};
    case 0x43:
      return {"PP_SETPOS"};
    case 0x44:
      return {"ADJP_SETPOS"};
    case 0x45:
      return {"ADVP_SETPOS"};
    case 0x81:
      return {"NP_SETPOS", "VP_SETPOS", "ADJP_SETPOS"};
    default:
      return {};
  }
}

// The first word whose start (or end) offset is value.
std::optional<uint16_t> FindWordAtOffset(uint16_t value, bool useEnd, const SentenceState& state) {
  for (size_t i = 0; i < state.words.size(); ++i) {
    const SentenceWord& word = state.words[i];
    if ((useEnd ? word.end : word.start) == value) return static_cast<uint16_t>(i);
  }
  return std::nullopt;
}

// For the static cell actions, which have no analysis object and reach the chart through the state
// they are handed.
ChartCell& CellIn(SentenceState& state, uint16_t extra, uint16_t lastWord) {
  return state.cells[ChartCellIndex(extra, lastWord)];
}

// CompareEntryPreference is given copies so that the cells keep their own readings; a cell without
// one passes null.
std::unique_ptr<FinePOS_EX> CopyOf(const std::unique_ptr<FinePOS_EX>& reading) {
  return reading ? std::make_unique<FinePOS_EX>(*reading) : nullptr;
}

}  // namespace

uint16_t LexicalAnalysisContext::WordIndexAtOffset(uint16_t value, bool useEnd,
                                                   const SentenceState& state) {
  // Returns 0 both for a match on the first word and for no match. Callers that must tell these
  // apart need FindWordAtOffset, as ForceSetPOS does.
  return FindWordAtOffset(value, useEnd, state).value_or(0);
}

// Calls action on the cells whose span stands in one of the chosen relations to the given one. A
// span is named by its last word and by extra, the words it has beyond its first, so extra 2 and
// lastWord 4 mean words 2 to 4. Shorter spans come first, and a nonzero result from action ends
// the walk and is returned.
int32_t LexicalAnalysisContext::ForEachRelatedCell(uint16_t extra, uint16_t lastWord, bool contains,
                                                   bool crosses, bool inside, bool equal,
                                                   RelatedCellAction action, void* argument) {
  const int count = WordCount();
  const int r0 = lastWord - extra;
  const int r1 = lastWord;
  for (int e = 0; e < count; ++e) {
    const int highest = std::min(e + r1, count - 1);
    // These bounds skip spans that share no word with the given one, and starting at e or later
    // keeps c0 from going negative. For words 2 to 3 of six and e = 1, j runs from 2 to 4: spans
    // 1-2, 2-3 and 3-4.
    for (int j = std::max(r0, e); j <= highest; ++j) {
      const int c0 = j - e;
      const int c1 = j;
      const bool same = c0 == r0 && c1 == r1;
      const bool related =
          (contains && !same && c1 >= r1 && c0 <= r0) ||
          (crosses && ((c0 < r0 && r0 < c1 && c1 < r1) || (r0 < c0 && c0 < r1 && r1 < c1))) ||
          (inside && !same && r1 >= c1 && r0 <= c0) || (equal && same);
      if (!related) continue;
      const int32_t result =
          action(static_cast<uint16_t>(e), static_cast<uint16_t>(j), *State, argument);
      if (result != 0) return result;
    }
  }
  return 0;
}

// Empties a cell of its items and its attached reading but leaves its flags and forced readings.
// Without the attached reading the span can no longer count as class 5 or cover words.
int32_t LexicalAnalysisContext::ClearCell(uint16_t extra, uint16_t lastWord, SentenceState& state,
                                          void*) {
  ChartCell& cell = CellIn(state, extra, lastWord);
  cell.AttachedReading.reset();
  cell.ItemCount = 0;
  return 0;
}

// The argument must point to a uint16_t mask; the bits are added and none are removed.
int32_t LexicalAnalysisContext::OrCellFlags(uint16_t extra, uint16_t lastWord, SentenceState& state,
                                            void* flags) {
  CellIn(state, extra, lastWord).Flags |= *static_cast<const uint16_t*>(flags);
  return 0;
}

// The argument must be a vector with one byte for each word of the sentence. A cell without an
// attached reading marks nothing.
int32_t LexicalAnalysisContext::MarkCoveredWords(uint16_t extra, uint16_t lastWord,
                                                 SentenceState& state, void* covered) {
  if (!CellIn(state, extra, lastWord).AttachedReading) return 0;
  auto& table = *static_cast<std::vector<uint8_t>*>(covered);
  for (int w = lastWord - extra; w <= lastWord; ++w) table[w] = 1;
  return 0;
}

void LexicalAnalysisContext::ClearRelatedCells(uint16_t extra, uint16_t lastWord, bool contains,
                                               bool crosses, bool inside, bool equal) {
  ForEachRelatedCell(extra, lastWord, contains, crosses, inside, equal,
                     &LexicalAnalysisContext::ClearCell, nullptr);
}

// --- Part-of-speech settings ---

void LexicalAnalysisContext::ForceSetPOS(Dictionary_EX recognisedForms) {
  for (const POSSetting& setting : State->posSettings) {
    // The setting must begin exactly where a word starts and end exactly where a word ends, hence
    // the two different searches.
    const std::optional<uint16_t> first = FindWordAtOffset(setting.start, false, *State);
    const std::optional<uint16_t> last = FindWordAtOffset(setting.end, true, *State);
    // A setting off the word boundaries names no span: it must not land on the first word.
    if (!first || !last || *last < *first) continue;
    const uint16_t extra = static_cast<uint16_t>(*last - *first);
    ChartCell& cell = Cell(extra, *last);
    cell.Flags |= kCellIslandFlag;
    cell.RequiredCategory = setting.code;
    // Spans around or across the island lose their readings, while the cells inside it and its own
    // cell keep theirs.
    ClearRelatedCells(extra, *last, /*contains=*/true, /*crosses=*/true, /*inside=*/false,
                      /*equal=*/false);
    for (const char* category : SetPOSCategories(setting.code))
      AddSetPOSReading(cell, category, recognisedForms);
  }
}

void LexicalAnalysisContext::AddSetPOSReading(ChartCell& cell, const char* category,
                                              Dictionary_EX dictionary) {
  const Paraphrase_EX reading = AddRecognisedReading(dictionary, "SETPOS_DEF", "", category);
  // Appended rather than assigned, as one setting can offer several categories: code 2 adds a VI01
  // and a VT01 reading.
  cell.ForcedReadings.push_back(reading.GetFinePOS());
}

// --- Class-5 readings ---

int LexicalAnalysisContext::EffectiveClass(const FinePOS_EX& reading) const {
  // The switches are numbered unlike the classes they govern: honorPriority1 lets class 2 count
  // and honorPriority2 lets class 5 count.
  return EffectivePriorityClass(reading, State->honorPriority1 != 0, State->honorPriority2 != 0);
}

// Looks at the attached reading alone, not at the cell's items, so a cell emptied by ClearCell
// stops being a candidate at once.
bool LexicalAnalysisContext::HasClass5Reading(uint16_t extra, uint16_t lastWord) const {
  const ChartCell& cell = Cell(extra, lastWord);
  return cell.AttachedReading && EffectiveClass(*cell.AttachedReading) == 5;
}

// A result above zero means that the first span is preferred, and zero is a tie that each caller
// settles in its own way. The arguments are first and last words, not extras.
int32_t LexicalAnalysisContext::CompareSpanReadings(uint16_t firstStart, uint16_t firstEnd,
                                                    uint16_t secondStart,
                                                    uint16_t secondEnd) const {
  return CompareEntryPreference(
      CopyOf(Cell(static_cast<uint16_t>(firstEnd - firstStart), firstEnd).AttachedReading),
      CopyOf(Cell(static_cast<uint16_t>(secondEnd - secondStart), secondEnd).AttachedReading),
      *State);
}

// Settles the class-5 spans first and only then works out which words are covered, because
// commitments remove attached readings from neighbouring cells. Any attached reading that is left
// covers its words, whatever its class.
void LexicalAnalysisContext::EditPriorityLattice() {
  const uint16_t count = WordCount();
  if (count == 0) return;
  std::vector<uint16_t> class5(count, kNoClass5Span);
  std::vector<uint8_t> covered(count, 0);
  CollectClass5Spans(class5);
  CommitClass5Spans(class5);
  // Every cell lies inside the whole sentence; only those that may hold items can have an
  // attached reading.
  ForEachCell([&](ChartCell&, uint16_t extra, uint16_t last) {
    MarkCoveredWords(extra, last, *State, &covered);
  });
  ProtectCoveredRuns(covered);
}

// Fills the table so that table[s] is the last word of the preferred class-5 span beginning at
// word s, or kNoClass5Span.
void LexicalAnalysisContext::CollectClass5Spans(std::vector<uint16_t>& table) {
  std::fill(table.begin(), table.end(), kNoClass5Span);
  const uint16_t count = WordCount();
  const uint16_t extras = ItemExtraLimit();
  for (uint16_t e = 0; e < extras; ++e) {
    for (uint16_t j = e; j < count; ++j) {
      if (!HasClass5Reading(e, j)) continue;
      const uint16_t s = static_cast<uint16_t>(j - e);
      if (table[s] == kNoClass5Span) {
        table[s] = j;
        continue;
      }
      const int32_t preference = CompareSpanReadings(s, j, s, table[s]);
      // Extras grow from round to round, so at a tie the longer span replaces the shorter one.
      if (preference > 0 || (preference == 0 && j > table[s])) table[s] = j;
    }
  }
}

void LexicalAnalysisContext::CommitClass5Spans(std::vector<uint16_t>& table) {
  // The loop ends because each commitment blanks the entry of its own start, and retargeting can
  // refill only entries to the left of that start.
  for (int16_t s = SelectBestClass5Span(table); s >= 0; s = SelectBestClass5Span(table)) {
    const uint16_t start = static_cast<uint16_t>(s);
    // Read before RetargetClass5Spans blanks this entry.
    const uint16_t end = table[start];
    const uint16_t extra = static_cast<uint16_t>(end - start);
    // The committed cell itself is spared because KeepCommittedReadings needs its attached reading
    // to filter the items.
    ClearRelatedCells(extra, end, /*contains=*/true, /*crosses=*/true, /*inside=*/true,
                      /*equal=*/false);
    RetargetClass5Spans(table, start, end);
    KeepCommittedReadings(extra, end);
  }
}

int16_t LexicalAnalysisContext::SelectBestClass5Span(const std::vector<uint16_t>& table) const {
  int16_t best = -1;
  for (size_t s = 0; s < table.size(); ++s) {
    if (table[s] == kNoClass5Span) continue;
    const uint16_t start = static_cast<uint16_t>(s);
    // Only a strictly better span replaces the current best, so a tie goes to the leftmost start.
    // With no span left the result is -1, which stops CommitClass5Spans.
    if (best < 0 || CompareSpanReadings(start, table[s], static_cast<uint16_t>(best),
                                        table[static_cast<size_t>(best)]) > 0) {
      best = static_cast<int16_t>(s);
    }
  }
  return best;
}

// Takes out of the table the spans that share words with the committed one. Starts after end are
// not visited, since their spans cannot overlap it.
void LexicalAnalysisContext::RetargetClass5Spans(std::vector<uint16_t>& table, uint16_t start,
                                                 uint16_t end) {
  for (uint16_t x = 0; x <= end && x < table.size(); ++x) {
    // A span that ends before the committed one stays. With words 4 to 6 committed, an entry 1 to
    // 3 is kept, one from 5 is blanked, and one from 2 to 5 is blanked and then looks for a span
    // ending at 2 or 3.
    if (table[x] < start) continue;
    table[x] = kNoClass5Span;
    if (x >= start) continue;
    // Fall back to the most preferred class-5 span from x that ends before the committed one.
    for (uint16_t m = x; m < start; ++m) {
      if (!HasClass5Reading(static_cast<uint16_t>(m - x), m)) continue;
      // As m grows, a tie goes to the longer span, the same rule as in CollectClass5Spans.
      if (table[x] == kNoClass5Span || CompareSpanReadings(x, m, x, table[x]) >= 0) table[x] = m;
    }
  }
}

void LexicalAnalysisContext::KeepCommittedReadings(uint16_t extra, uint16_t lastWord) {
  ChartCell& cell = Cell(extra, lastWord);
  if (!cell.AttachedReading) return;
  const FinePOS_EX& attached = *cell.AttachedReading;
  uint16_t kept = 0;
  for (uint16_t i = 0; i < cell.ItemCount; ++i) {
    // Items that agree with the attached reading, exactly or by broad category, move to the front
    // in their old order. If none agrees, the cell ends with no items but keeps its attached
    // reading.
    const FinePOS_EX reading = ReadingOf(cell.Items[i]);
    if (SameFinePOS(reading, attached) || MatchesBroadCategory(reading, attached))
      cell.Items[kept++] = cell.Items[i];
  }
  cell.ItemCount = kept;
}

// Joins neighbouring covered words into the longest possible runs and protects each run as one
// span. Covered bytes 0 1 1 1 0 1 give the runs 1 to 3 and 5 to 5, even if several readings make
// up the first.
void LexicalAnalysisContext::ProtectCoveredRuns(const std::vector<uint8_t>& covered) {
  uint16_t protectedFlag = kCellProtectedFlag;
  const size_t count = covered.size();
  for (size_t a = 0; a < count;) {
    if (covered[a] == 0) {
      ++a;
      continue;
    }
    size_t b = a;
    while (b + 1 < count && covered[b + 1] != 0) ++b;
    // The flag goes to the run, the cells inside it and the spans that contain it;
    // CommitClass4Readings later passes over them.
    ForEachRelatedCell(static_cast<uint16_t>(b - a), static_cast<uint16_t>(b), /*contains=*/true,
                       /*crosses=*/false, /*inside=*/true, /*equal=*/true,
                       &LexicalAnalysisContext::OrCellFlags, &protectedFlag);
    a = b + 1;
  }
}

// --- Class-4 readings ---

void LexicalAnalysisContext::CommitClass4Readings() {
  const uint16_t count = WordCount();
  // Longest spans first: committing one empties the shorter cells inside it, so their class-4
  // items are gone before their turn comes.
  for (int e = ItemExtraLimit() - 1; e >= 0; --e) {
    for (int j = e; j < count; ++j) {
      const uint16_t extra = static_cast<uint16_t>(e);
      const uint16_t last = static_cast<uint16_t>(j);
      const ChartCell& cell = Cell(extra, last);
      if ((cell.Flags & kCellProtectedFlag) != 0) continue;
      for (uint16_t i = 0; i < cell.ItemCount; ++i) {
        if (EffectiveClass(ReadingOf(cell.Items[i])) == 4) {
          // One class-4 item is enough to commit the whole cell. The loop must then stop, as the
          // call may have rewritten the items it is walking through.
          CommitClass4Span(extra, last);
          break;
        }
      }
    }
  }
}

void LexicalAnalysisContext::CommitClass4Span(uint16_t extra, uint16_t lastWord) {
  // The test reads flags, not item counts, so a crossing cell blocks the commitment even after its
  // items have been cleared. Nothing has been changed yet at this point.
  if (HasFlaggedCrossingCell(extra, lastWord, kForcingCrossingFlags)) return;
  const int first = lastWord - extra;
  // Empties the strictly shorter spans inside: for words 2 to 4 these are the three single words,
  // 2-3 and 3-4. Unlike ClearCell, it leaves their attached readings in place.
  for (int c = 0; c < extra; ++c) {
    for (int m = first + c; m <= lastWord; ++m)
      Cell(static_cast<uint16_t>(c), static_cast<uint16_t>(m)).ItemCount = 0;
  }
  ChartCell& cell = Cell(extra, lastWord);
  cell.Flags |= kCellClass4CommittedFlag;
  uint16_t kept = 0;
  for (uint16_t i = 0; i < cell.ItemCount; ++i) {
    // Packs the class-4 items to the front in their old order; the others fall away when the count
    // is cut.
    if (EffectiveClass(ReadingOf(cell.Items[i])) == 4) cell.Items[kept++] = cell.Items[i];
  }
  cell.ItemCount = kept;
}

// Tells whether a cell that shares some but not all words with the span, and has words outside it,
// carries a bit of mask. For words 2 to 4 of six it checks spans from 0 or 1 to 2 or 3, then from
// 3 or 4 to 5. A single word cannot be crossed, so both loops are empty for it.
bool LexicalAnalysisContext::HasFlaggedCrossingCell(uint16_t extra, uint16_t lastWord,
                                                    uint16_t mask) const {
  const int count = WordCount();
  const int s = lastWord - extra;
  const int j = lastWord;
  // Spans that begin before the span and end inside it, before its last word.
  for (int end = s; end < j; ++end) {
    for (int start = 0; start < s; ++start) {
      if ((Cell(static_cast<uint16_t>(end - start), static_cast<uint16_t>(end)).Flags & mask) != 0)
        return true;
    }
  }
  // Spans that begin inside it, after its first word, and end after it.
  for (int start = s + 1; start <= j; ++start) {
    for (int end = j + 1; end < count; ++end) {
      if ((Cell(static_cast<uint16_t>(end - start), static_cast<uint16_t>(end)).Flags & mask) != 0)
        return true;
    }
  }
  return false;
}
