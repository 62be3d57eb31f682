// Pairing of enclosures and placing of split points over the words of a long sentence.
#include "translator/parser/IslandSpans.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/features/HitLimitException.h"
#include "grammar/GrammarTables.h"
#include "translator/parser/ChartParseState.h"
#include "translator/parser/ParseServices.h"

namespace {

// Openers met while this many are already open are not pushed.
constexpr size_t kEnclosureStack = 9;
// Lies above every word position, since marking is refused beyond kMaxIslandWords.
constexpr uint16_t kNone = 0xFFFF;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Changes ASCII letters only, so other bytes have to match exactly in EqualsIgnoringCase.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool IsAnyOf(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (text == w) return true;
  }
  return false;
}

// Marks the islands of one sentence. Enclosures are paired first, because the split search
// consults both enclosures_ and dashPairSeen_. Splits then cut the words recursively, and each cut
// marks the piece to its left. The pairing results and the trailing piece are kept in members, so
// a marker serves one sentence.
class IslandMarker {
 public:
  IslandMarker(ChartParseState& state, const SplitPatternTable& patterns, ParseServices& services)
      : state_(state), patterns_(patterns), services_(services) {}

  void Run() {
    const int n = state_.sentence.wordCount;
    // last is an exclusive end for pairing and splitting. With 60 words it is 59 when word 58
    // starts with an ASCII letter or digit or is a closer; otherwise it is 58, which also keeps
    // word 58 out of the pieces.
    int last = n - 1;
    const std::string& beforeLast = Word(n - 2);
    const bool plain = !beforeLast.empty() && static_cast<unsigned char>(beforeLast[0]) < 0x80 &&
                       (IsLetter(beforeLast[0]) || IsDigit(beforeLast[0]));
    if (!plain && !IsAnyOf(beforeLast, {")", "]", "}", "zxjCLOSEQ"})) last = n - 2;
    PairEnclosures(0, last);
    PlaceSplits(0, last, /*skipFirst=*/false, 0, last);
    // PlaceSplits marks what lies left of a split, so the piece after the final split is still
    // unmarked here. With no split, trailingEnd_ is still kNone and nothing is added; a start of 0
    // would cover the whole stretch and is skipped.
    if (trailingEnd_ == last && trailingStart_ != kNone && trailingStart_ > 0) {
      MarkIsland(trailingStart_, last - 1);
    }
  }

 private:
  const std::string& Word(int p) const { return state_.WordText(static_cast<size_t>(p)); }

  // Both ends are inclusive: words 10 to 14 go to the cell with 4 extra words ending at 14. A span
  // that crosses an island already marked is dropped, so islands nest or stay apart and the
  // earlier one wins.
  void MarkIsland(int first, int last) {
    if (first < 0 || first > last || last >= state_.sentence.wordCount) return;
    const auto extra = static_cast<uint16_t>(last - first);
    ChartCell& cell = state_.Cell(extra, static_cast<size_t>(last));
    if ((cell.Flags & kCellProtectedFlag) != 0) return;
    if (HasFlaggedCrossingCell(state_, extra, static_cast<uint16_t>(last),
                               kCellIslandFlag | kCellClass4CommittedFlag)) {
      return;
    }
    cell.Flags |= kCellIslandFlag;
  }

  // Matches openers and closers with a stack. A closer whose class differs from the top of the
  // stack is ignored and leaves the stack as it is. The dash has one form for both roles, so
  // dashOpen decides: it opens when no dash is open and otherwise tries to close.
  void PairEnclosures(int from, int to) {
    std::vector<std::pair<int, char>> stack;
    bool dashOpen = false;
    for (int p = from; p < to; ++p) {
      const std::string& t = Word(p);
      const bool dash = t == "zxjDASH";
      if (IsAnyOf(t, {"(", "[", "{", "zxjOPENQ"}) || (dash && !dashOpen)) {
        if (stack.size() < kEnclosureStack) {
          stack.emplace_back(p, EnclosureClass(t, true));
          if (dash) dashOpen = true;
        }
        continue;
      }
      if (!IsAnyOf(t, {")", "]", "}", "zxjCLOSEQ"}) && !(dash && dashOpen)) continue;
      if (stack.empty() || EnclosureClass(t, false) != stack.back().second) continue;
      const int s = stack.back().first;
      stack.pop_back();
      if (dash) {
        dashOpen = false;
        dashPairSeen_ = true;
      }
      int e = p;
      // A sentence period inside the quotes stays outside the island.
      if (t == "zxjCLOSEQ" && p > 0 && Word(p - 1) == "zxjPRDor0") e = p - 1;
      // At least two words must lie inside. An opener at 10 and a closer at 15 give the island 11
      // to 14 and the half-open range 10 to 16. If a closing quote at 15 follows a period at 14,
      // the island is 11 to 13 and the range ends at 15.
      if (e - s >= 3) {
        MarkIsland(s + 1, e - 1);
        enclosures_.emplace_back(s, e + 1);
      }
    }
  }

  // Tests the piece from a up to but not including b against the recorded ranges. For the range 10
  // to 16, a piece 5 to 12 is refused because it ends inside, and one starting at 12 is refused
  // wherever it ends. An end exactly on 10 or 16 passes only if its MayTouch argument allows it.
  bool IsClearOfEnclosures(int a, bool aMayTouch, int b, bool bMayTouch) const {
    for (const auto& [x, y] : enclosures_) {
      if ((a == x || a == y) && !aMayTouch) return false;
      if ((b == x || b == y) && !bMayTouch) return false;
      if (a < x && x < b && b < y) return false;
      if (x < a && a < y) return false;
    }
    return true;
  }

  // Words in capitals and "*" are pattern classes; any other pattern is compared literally without
  // regard to ASCII case.
  bool WordMatches(int p, std::string_view pattern) const {
    const std::string& word = Word(p);
    if (pattern == "*") return true;
    if (pattern == "HASDIGIT") {
      for (char c : word) {
        if (IsDigit(c)) return true;
      }
      return false;
    }
    if (pattern == "*ING") {
      // The length test keeps short words out: "bring" with 5 letters fails, "string" with 6
      // passes.
      return word.size() > 5 &&
             EqualsIgnoringCase(std::string_view(word).substr(word.size() - 3), "ING");
    }
    if (pattern == "MONTH") {
      for (std::string_view month : {"January", "February", "March", "April", "May", "June", "July",
                                     "August", "September", "October", "November", "December"}) {
        if (EqualsIgnoringCase(word, month)) return true;
      }
      return false;
    }
    if (pattern == "DAYOFWEEK") {
      for (std::string_view day :
           {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}) {
        if (EqualsIgnoringCase(word, day)) return true;
      }
      return false;
    }
    if (pattern == "NN") return services_.IsNounWord(static_cast<uint16_t>(p));
    return EqualsIgnoringCase(word, pattern);
  }

  // The exception's words must lie directly before the match or directly after it. For a match of
  // 3 words at 20, a two-word exception is tested at 18 and 19 or at 23 and 24. A window that
  // leaves the sentence does not match.
  bool ExceptionMatches(const SplitPattern& exception, int p, int primaryCount) const {
    const int count = static_cast<int>(exception.WordCount());
    const int start =
        (exception.Flags() & SplitPattern::kLooksBefore) != 0 ? p - count : p + primaryCount;
    if (start < 0 || start + count > state_.sentence.wordCount) return false;
    for (int k = 0; k < count; ++k) {
      if (!WordMatches(start + k, exception.Word(static_cast<size_t>(k)))) return false;
    }
    return true;
  }

  bool IsOpenerOrColon(int p) const { return IsAnyOf(Word(p), {"zxjOPENQ", "(", "[", "{", ":"}); }

  // The result value of the first accepted primary at p, or -1; inner split when it has one.
  int MatchSplitTable(int p, int& inner) const {
    // Table order is priority. The exceptions of a primary are the records that follow it up to
    // the next primary, so reordering records changes which primary they restrict.
    for (size_t k = 0; k < patterns_.size(); ++k) {
      const SplitPattern& record = patterns_[k];
      if (record.IsException()) continue;
      if ((record.Flags() & SplitPattern::kAtClauseStart) != 0 && p > 0 &&
          !IsOpenerOrColon(p - 1)) {
        continue;
      }
      const int count = static_cast<int>(record.WordCount());
      int matched = 0;
      while (matched < count && p + matched < state_.sentence.wordCount &&
             WordMatches(p + matched, record.Word(static_cast<size_t>(matched)))) {
        ++matched;
      }
      if (matched != count) continue;
      // dashPairSeen_ is final by now, so a dash pair anywhere in the paired stretch blocks the
      // record, even one after p.
      if ((record.Flags() & SplitPattern::kNotAfterDashPair) != 0 && dashPairSeen_) continue;
      bool rejected = false;
      for (size_t x = k + 1; x < patterns_.size() && patterns_[x].IsException(); ++x) {
        if (ExceptionMatches(patterns_[x], p, count)) {
          rejected = true;
          break;
        }
      }
      if (rejected) continue;
      if (record.SplitOffset() >= 1) inner = p + record.SplitOffset();
      return record.Result();
    }
    return -1;
  }

  // Scans from the left and returns the first accepted split, or -1. Stretches under 11 words are
  // left whole. Matches keep 2 words away from an end made by an earlier split, but not from the
  // outer ends: for 0 to 40 within 0 to 58, p runs from 0 to 37.
  int FindSplit(int from, int to, bool skipFirst, int outerFrom, int outerTo, int& inner) const {
    inner = kNone;
    if (to - from < 11) return -1;
    const int lo = from + (from != outerFrom ? 2 : 0);
    const int hi = to - (to != outerTo ? 2 : 0);
    if (lo >= hi) return -1;
    for (int p = lo; p < hi; ++p) {
      if (p == from && skipFirst) continue;
      int matchInner = kNone;
      const int r = MatchSplitTable(p, matchInner);
      // The two calls together refuse a p on the edge of an enclosure or inside it.
      if (r >= 0 && IsClearOfEnclosures(lo, true, p, false) &&
          IsClearOfEnclosures(p, false, hi, true)) {
        // Only the accepted match's inner split counts.
        inner = matchInner;
        // The result is an offset from the match: 0 splits before its first word, and 1 at p = 20
        // makes word 20 the last of the left piece.
        return r + p;
      }
    }
    return -1;
  }

  void PlaceSplits(int from, int to, bool skipFirst, int outerFrom, int outerTo) {
    int inner = kNone;
    const int split = FindSplit(from, to, skipFirst, outerFrom, outerTo, inner);
    if (split < 0) return;
    if (split > from) {
      MarkIsland(from, split - 1);
      PlaceSplits(from, split, false, outerFrom, outerTo);
    }
    // When the split falls on from, the same match would be found again without end, so skipFirst
    // passes over that position in the next search.
    int current = split;
    if (inner != kNone) {
      PlaceSplits(split, inner, split == from, outerFrom, outerTo);
      current = inner;
    }
    // Set before the last call: a further split there moves the start to the right, and without
    // one these values stand. Values left by the calls above are overwritten.
    trailingStart_ = current;
    trailingEnd_ = to;
    PlaceSplits(current, to, current == from, outerFrom, outerTo);
  }

  ChartParseState& state_;
  const SplitPatternTable& patterns_;
  ParseServices& services_;
  bool dashPairSeen_ = false;
  std::vector<std::pair<int, int>> enclosures_;
  int trailingStart_ = kNone;
  int trailingEnd_ = kNone;
};

}  // namespace

// Looks at one character, the fourth for "zxj" words, so zxjOPENQ and zxjCLOSEQ both give 'C'.
// Ordinary words can give a class too, which is why PairEnclosures checks the text first.
char EnclosureClass(std::string_view text, bool opening) {
  const char c = text.starts_with("zxj") ? (text.size() > 3 ? text[3] : '\0')
                                         : (text.empty() ? '\0' : text[0]);
  switch (c) {
    case '(':
    case ')':
      return ')';
    case 'C':
    case 'O':
      return 'C';
    case 'D':
      return 'D';
    case '[':
    case ']':
      return ']';
    case '{':
    case '}':
      return '}';
    default:
      return opening ? 'a' : 'b';
  }
}

// Needs extra <= last < wordCount. For words 10 to 14, the first loops visit cells such as 8 to 12
// and the second such as 12 to 16. Spans that contain 10 to 14 or lie within it are not visited,
// which is what permits nesting.
bool HasFlaggedCrossingCell(const ChartParseState& state, uint16_t extra, uint16_t last,
                            uint16_t mask) {
  const int j = last;
  const int s = last - extra;
  const int n = state.sentence.wordCount;
  auto flagged = [&](int first, int end) {
    return (state.sentence
                .cells[ChartCellIndex(static_cast<uint32_t>(end - first),
                                      static_cast<uint32_t>(end))]
                .Flags &
            mask) != 0;
  };
  for (int start = 0; start < s; ++start) {
    for (int end = s; end < j; ++end) {
      if (flagged(start, end)) return true;
    }
  }
  for (int start = s + 1; start <= j; ++start) {
    for (int end = j + 1; end < n; ++end) {
      if (flagged(start, end)) return true;
    }
  }
  return false;
}

void MarkIslandSpans(ChartParseState& state, const GrammarTables& grammar,
                     ParseServices& services) {
  // Run reads the word before the last, which relies on this lower limit.
  if (state.sentence.wordCount < kMinIslandWords) return;
  if (state.sentence.wordCount > kMaxIslandWords) throw HitLimitException();
  IslandMarker(state, grammar.SplitPatterns(0), services).Run();
}
