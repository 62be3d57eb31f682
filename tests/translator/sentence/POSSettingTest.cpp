// Part-of-speech settings of a sentence: how a new setting is fitted to the words and merged
// with the settings already made, and which grammar symbols a setting allows.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "support/FixtureSymbolClassTable.h"
#include "translator/sentence/POSSettingRules.h"
#include "translator/sentence/SentenceState.h"

// These tests drive the merging of part-of-speech settings and the check of which grammar symbols
// a setting allows. The merge runs as a free function on a plain list and also through a sentence
// state that hands its list out as a copy. In each merge a new setting is first fitted to the
// offsets of the words. It is then compared with the settings already there, and the caller gets a
// status plus either the fitted setting or the one in its way. Order matters, since a setting is
// judged against those added before it. This printer stands outside the unnamed namespace so that
// gtest's argument-dependent lookup finds it for failure messages.
static void PrintTo(const POSSetting& s, std::ostream* out) {
  *out << "{0x" << std::hex << s.code << std::dec << ", " << s.start << ", " << s.end << "}";
}

namespace {

constexpr uint16_t kNoun = 1;
constexpr uint16_t kVerb = 2;
constexpr uint16_t kAdjective = 3;
constexpr uint16_t kNounPhrase = 65;
constexpr uint16_t kLiteral = kPOSLiteralFlag;

// " The big dog" plus a final line break: words at 1-4, 5-8, 9-12 and 12-12.
std::vector<SentenceWord> ThreeWords() {
  std::vector<SentenceWord> words(4);
  const char* texts[] = {"The", "big", "dog", "zxjCR"};
  // The first word starts at 1, so offset 0 lies outside the words and the clamping row can show
  // it moving to 1. Ends are exclusive: 4 is the blank after "The". The line break is the empty
  // span 12-12, so the largest end stays 12 and an offset of 90 comes back as 12.
  const uint16_t starts[] = {1, 5, 9, 12};
  const uint16_t ends[] = {4, 8, 12, 12};
  for (size_t i = 0; i < words.size(); ++i) {
    words[i].text = texts[i];
    words[i].start = starts[i];
    words[i].end = ends[i];
  }
  return words;
}

// One merge: added is offered to the list before, which must return status, fill result and leave
// the list as after. When a setting is refused, result is the earlier setting that stood in the
// way and after equals before.
struct MergeRow {
  const char* what;
  std::vector<POSSetting> before;
  POSSetting added;
  uint16_t status;
  POSSetting result;
  std::vector<POSSetting> after;
};

TEST(POSSettingMerge, Table) {
  // Spans may nest or lie apart but not cross: 5-12 against 1-8 shares only 5-8, so it is refused.
  // Nesting is also refused when the outer setting is word-level, as with a verb 1-12 around a
  // phrase 5-8, while a phrase around a verb is fine. The literal flag lifts a noun out of the
  // word-level class. A bare literal toggles the flag on a span that is already set; on a free
  // span it brings the group code with it.
  const MergeRow rows[] = {
      {"a new word-level setting", {}, {kNoun, 5, 8}, 0, {kNoun, 5, 8}, {{kNoun, 5, 8}}},
      {"offsets inside a word widen to the word",
       {},
       {kNoun, 6, 7},
       0,
       {kNoun, 5, 8},
       {{kNoun, 5, 8}}},
      {"offsets across words snap to both ends",
       {},
       {kNounPhrase, 3, 10},
       0,
       {kNounPhrase, 1, 12},
       {{kNounPhrase, 1, 12}}},
      {"offsets outside the words are clamped",
       {},
       {kNounPhrase, 0, 90},
       0,
       {kNounPhrase, 1, 12},
       {{kNounPhrase, 1, 12}}},
      {"a bare literal becomes a literal group",
       {},
       {kLiteral, 5, 8},
       0,
       {kLiteral | kPOSGroupCode, 5, 8},
       {{kLiteral | kPOSGroupCode, 5, 8}}},
      {"the literal again flips the flag off",
       {{kLiteral | kPOSGroupCode, 5, 8}},
       {kLiteral, 5, 8},
       0,
       {kPOSGroupCode, 5, 8},
       {{kPOSGroupCode, 5, 8}}},
      {"a literal on a set span flips the flag on",
       {{kNoun, 5, 8}},
       {kLiteral, 5, 8},
       0,
       {kLiteral | kNoun, 5, 8},
       {{kLiteral | kNoun, 5, 8}}},
      {"another setting on the span keeps its literal flag",
       {{kLiteral | kNoun, 5, 8}},
       {kAdjective, 5, 8},
       0,
       {kLiteral | kAdjective, 5, 8},
       {{kLiteral | kAdjective, 5, 8}}},
      {"a crossing span",
       {{kNounPhrase, 1, 8}},
       {kNoun, 5, 12},
       kPOSSettingCrosses,
       {kNounPhrase, 1, 8},
       {{kNounPhrase, 1, 8}}},
      {"a crossing span from the other side",
       {{kNounPhrase, 5, 12}},
       {kNounPhrase, 1, 8},
       kPOSSettingCrosses,
       {kNounPhrase, 5, 12},
       {{kNounPhrase, 5, 12}}},
      {"a verb around a noun phrase",
       {{kNounPhrase, 5, 8}},
       {kVerb, 1, 12},
       kPOSSettingNestsWordLevel,
       {kNounPhrase, 5, 8},
       {{kNounPhrase, 5, 8}}},
      {"a noun phrase around a verb",
       {{kVerb, 5, 8}},
       {kNounPhrase, 1, 12},
       0,
       {kNounPhrase, 1, 12},
       {{kVerb, 5, 8}, {kNounPhrase, 1, 12}}},
      {"a phrase inside a word-level setting",
       {{kNoun, 1, 12}},
       {kNounPhrase, 5, 8},
       kPOSSettingNestsWordLevel,
       {kNoun, 1, 12},
       {{kNoun, 1, 12}}},
      {"a literal noun is not word-level",
       {{kNounPhrase, 5, 8}},
       {kLiteral | kNoun, 1, 12},
       0,
       {kLiteral | kNoun, 1, 12},
       {{kNounPhrase, 5, 8}, {kLiteral | kNoun, 1, 12}}},
      {"disjoint spans",
       {{kNoun, 1, 4}},
       {kNoun, 9, 12},
       0,
       {kNoun, 9, 12},
       {{kNoun, 1, 4}, {kNoun, 9, 12}}},
      {"removal: the last setting takes the removed one's place",
       {{kNoun, 1, 4}, {kVerb, 5, 8}, {kAdjective, 9, 12}},
       {kPOSRemoveCode, 1, 4},
       0,
       {kPOSRemoveCode, 1, 4},
       {{kAdjective, 9, 12}, {kVerb, 5, 8}}},
      {"removal on a span without a setting",
       {{kNoun, 1, 4}},
       {kPOSRemoveCode, 5, 8},
       0,
       {kPOSRemoveCode, 5, 8},
       {{kNoun, 1, 4}}},
  };
  for (const MergeRow& row : rows) {
    SCOPED_TRACE(row.what);
    // The merge edits the list in place and the rows are const, so each row works on its own copy
    // and no row sees the settings of another.
    std::vector<POSSetting> settings = row.before;
    POSSetting result;
    EXPECT_EQ(MergePOSSetting(settings, ThreeWords(), row.added, &result), row.status);
    EXPECT_EQ(result, row.result);
    // The whole list is compared, order included. That is what shows a removal moving the last
    // setting into the gap: noun, verb, adjective becomes adjective, verb once the noun goes.
    EXPECT_EQ(settings, row.after);
  }
}

TEST(POSSettingMerge, WithoutWordsTheSpanStartsAtZero) {
  std::vector<POSSetting> settings;
  POSSetting result;
  // With no words to snap to, the start falls to 0 while the end stays as given, so 4-9 becomes
  // 0-9.
  EXPECT_EQ(MergePOSSetting(settings, {}, {kNoun, 4, 9}, &result), 0);
  EXPECT_EQ(result, (POSSetting{kNoun, 0, 9}));
}

TEST(POSSettingMerge, TheStateHandsOutACopyOfItsSettings) {
  SentenceState state(TranslationParams{});
  state.LoadPreparedTokens(ThreeWords(), {}, {});
  // The count and the array start out filled, so the checks below prove that an empty list
  // overwrites them with 0 and null instead of leaving them as they were.
  uint16_t count = 7;
  std::unique_ptr<POSSetting[]> copy(new POSSetting[1]);
  state.GetPOSSettings(&count, &copy);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(copy, nullptr);

  POSSetting result;
  // The offsets 6-7 are stored widened to the word 5-8, which is what the copy shows further down.
  // The copy lists the settings in the order they were added.
  ASSERT_EQ(state.AddPOSSetting({kNoun, 6, 7}, &result), 0);
  ASSERT_EQ(state.AddPOSSetting({kNounPhrase, 1, 12}, &result), 0);
  state.GetPOSSettings(&count, &copy);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(copy[0], (POSSetting{kNoun, 5, 8}));
  EXPECT_EQ(copy[1], (POSSetting{kNounPhrase, 1, 12}));
}

TEST(POSSettingAllows, BySettingClass) {
  const FixtureSymbolClassTable table = FixtureSymbolClassTable::Telling();
  // The table is declared before the object that takes its address, so it is also destroyed after
  // it.
  ScopedSymbolClassTable installed(&table);
  struct Row {
    uint16_t code;
    const char* symbol;
    bool allowed;
  };
  // One code can cover several symbols, as 5 does for AUX and BEPOS. A phrase code does not take
  // the word symbol of its class: 69 allows ADVP but not ADV. The removal code, the bare literal
  // flag, 0 and 7 do not even allow a noun.
  const Row rows[] = {
      {kNoun, "N", true},
      {kNoun, "VT01", false},
      {kVerb, "VI01", true},
      {kLiteral | kVerb, "VT01", true},  // the literal flag does not change what is allowed
      {kAdjective, "ADJ", true},
      {4, "ADV", true},
      {5, "AUX", true},
      {5, "BEPOS", true},
      {6, "CONJ", true},
      {kNounPhrase, "NP", true},
      {66, "VP", true},
      {67, "PP", true},
      {68, "ADJP", true},
      {69, "ADVP", true},
      {69, "ADV", false},
      {kPOSGroupCode, "VP", true},
      {0, "N", false},
      {kPOSRemoveCode, "N", false},
      {7, "N", false},
      {kLiteral, "N", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(POSSettingAllows(row.code, static_cast<uint16_t>(FindGrammarSymbol(row.symbol))),
              row.allowed)
        << "code " << row.code << " symbol " << row.symbol;
  }
  // The group code has an upper bound on symbol numbers: 14998 is the last one allowed.
  EXPECT_TRUE(POSSettingAllows(kPOSGroupCode, 14998));
  EXPECT_FALSE(POSSettingAllows(kPOSGroupCode, 14999));
}

}  // namespace
