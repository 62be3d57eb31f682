// Constraint tests, unification, packing and description of feature bundles on fixture tables.
#include "core/features/FeatureBundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FeatureFixture.h"
#include "core/features/FeatureArena.h"
#include "core/features/FeatureNameTable.h"

namespace {

using namespace feature_fixture;
using Words = std::vector<uint16_t>;

// Runs feature-bundle operations on hand-packed words and compares the exact results. A bundle is
// a header word with three group numbers, followed by the words of those groups. The constraint
// tests read bundles directly, while Unify runs a small instruction program over a left and a
// right bundle and fills three result slots, which Merge packs into a bundle again. Op builds the
// instruction words of these programs and Group the slots they should yield. The Unify tests share
// kLeft and kRight, so changing a word there changes many expected values.
constexpr uint16_t Op(unsigned operation, unsigned mode, unsigned first, unsigned second) {
  return static_cast<uint16_t>(operation << 12 | mode << 7 | first << 5 | second);
}

// Words not given keep the slot's default. The copy does not check for room, so the list must not
// be longer than the slot's word array.
FeatureGroupSlot Group(uint16_t id, std::initializer_list<uint16_t> words) {
  FeatureGroupSlot slot;
  slot.group = id;
  std::copy(words.begin(), words.end(), slot.words.begin());
  return slot;
}

// Runs a program placed at granule 2 of a rule-component table whose first granules hold
// instructions that would fail if they were read.
struct Outcome {
  // The slots have a meaning only when this is true; the table-driven test skips them otherwise.
  bool ok = false;
  bool codeMatch = false;
  FeatureResultSlots slots;
};

Outcome Unify(const Words& program, const Words& left, const Words& right) {
  // Eight filler words make two granules of four, so operationStart 2 points to word 8, where the
  // program begins.
  Words components(8, Op(1, 1, 0, 0));
  components.insert(components.end(), program.begin(), program.end());
  // Table words also follow the program, so an instruction cut short could still read on; only
  // operationCount marks the end.
  components.resize(components.size() + 4, Op(1, 1, 0, 0));
  GrammarRuleRecord rule;
  rule.operationStart = 2;
  // Counted in words, operands included: one two-bit comparison counts as 3.
  rule.operationCount = static_cast<uint16_t>(program.size());
  Outcome run;
  // Junk in the result shows that it is cleared first.
  run.slots.fill(Group(9, {1, 2, 3, 4}));
  // Starts as true so that a run without a matching code shows that Unify clears the flag.
  run.codeMatch = true;
  run.ok = FeatureBundle::Unify(Tables(), run.slots, rule, components, left, right, &run.codeMatch);
  return run;
}

// Left: A = XNP1 (feature 0 is 3, feature 1 is 2), B = XNP2, C = the code 33.
const Words kLeft = Bundle(6, 7, 15, {0xE000, 0x1234, 0x0000, 0x1111, 0x2222, 0x3333, 33});
// Right: A = XNP1 (feature 0 is 2, feature 1 is 1), B = XPP2, C = the code 33.
const Words kRight = Bundle(6, 9, 15, {0x9000, 0x0234, 0xFFFF, 0xAAAA, 0x5555, 33});
// As kRight with the code 34.
const Words kRightOtherCode = Bundle(6, 9, 15, {0x9000, 0x0234, 0xFFFF, 0xAAAA, 0x5555, 34});

TEST(FeatureBundle, ConstraintTests) {
  struct Case {
    const char* what;
    FeatureConstraint constraint;
    Words bundle;
    // Asks only for the required bits; a forbidden bit in the bundle does not matter.
    bool subsumes;
    // Also fails on a forbidden bit, and for a code group wants the same code.
    bool compatible;
  };
  // Word 1 carries the bits kNP1Example requires in group 6, and word 5, the last of group 7, the
  // one kNP2RequireOnly requires.
  const Words np = Bundle(6, 7, 8, {0, 0x00E0, 0, 0, 0, 0x0001, 0, 0, 0});
  // An absent bundle passes only free constraints, whereas a bundle with group 0 at the
  // constrained position passes. For codes, 3 & 7 is 3, so code 7 has the bits of 3 and is
  // subsumed, but it is not equal to 3 and so not compatible; 3 & 4 is 0, so code 4 fails both.
  const Case cases[] = {
      {"no bundle, free constraint", {0, 0, 0}, {}, true, true},
      {"no bundle, constraint at A", {kNP1Example, 0, 0}, {}, false, false},
      {"no bundle, constraint at C", {0, 0, kCode3}, {}, false, false},
      {"empty bundle, free constraint", {0, 0, 0}, Bundle(0, 0, 0, {}), true, true},
      {"required bits present", {kNP1Example, 0, 0}, np, true, true},
      {"forbidden bit present",
       {kNP1Example, 0, 0},
       Bundle(6, 7, 8, {0, 0x01E0, 0, 0, 0, 0, 0, 0, 0}),
       true,
       false},
      {"required bit missing",
       {kNP1Example, 0, 0},
       Bundle(6, 7, 8, {0, 0x00C0, 0, 0, 0, 0, 0, 0, 0}),
       false,
       false},
      {"forbidden only, bit present",
       {kNP1ForbidOnly, 0, 0},
       Bundle(6, 0, 0, {0x4000, 0, 0}),
       true,
       false},
      {"forbidden only, bit absent",
       {kNP1ForbidOnly, 0, 0},
       Bundle(6, 0, 0, {0xBFFF, 0, 0}),
       true,
       true},
      {"required at B", {0, kNP2RequireOnly, 0}, np, true, true},
      {"required at B missing",
       {0, kNP2RequireOnly, 0},
       Bundle(6, 7, 8, {0, 0, 0, 0, 0, 0, 0, 0, 0}),
       false,
       false},
      {"all three positions", {kNP1Example, kNP2RequireOnly, 0}, np, true, true},
      {"code with more bits", {kCode3, 0, 0}, Bundle(15, 9, 0, {7, 0, 0}), true, false},
      {"code equal", {kCode7, 0, 0}, Bundle(15, 9, 0, {7, 0, 0}), true, true},
      {"code lacking a bit", {kCode3, 0, 0}, Bundle(15, 9, 0, {4, 0, 0}), false, false},
      // The bundle's own group decides what is compared, not the record's group.
      {"no group at the position", {kNP1Example, 0, 0}, Bundle(0, 7, 0, {0, 0, 0}), true, true},
      {"record of another group", {kNP1Example, 0, 0}, Bundle(7, 0, 0, {0, 0x00E0, 0}), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FeatureBundle::Subsumes(Tables(), c.constraint, c.bundle), c.subsumes);
    EXPECT_EQ(FeatureBundle::IsCompatible(Tables(), c.constraint, c.bundle), c.compatible);
  }
}

TEST(FeatureBundle, MalformedInputIsRejected) {
  // Groups 6 and 7 take three words each, so the header calls for 6 words and only 5 follow.
  const Words shortBundle = Bundle(6, 7, 0, {0, 0, 0, 0, 0});  // one word short
  EXPECT_THROW(FeatureBundle::Subsumes(Tables(), {0, kNP2RequireOnly, 0}, shortBundle),
               std::invalid_argument);
  // The bundle has no groups, yet an unknown constraint number throws before that could count as a
  // pass.
  EXPECT_THROW(FeatureBundle::IsCompatible(Tables(), {0xFFFF, 0, 0}, Bundle(0, 0, 0, {})),
               std::out_of_range);
  // Positions run from 0 to 2.
  EXPECT_THROW(FeatureBundle::GroupAt(Tables(), kLeft, 3), std::out_of_range);
}

TEST(FeatureBundle, UnifyOperations) {
  struct Case {
    const char* what;
    Words program;
    Words left;
    Words right;
    bool ok;
    bool codeMatch;
    FeatureResultSlots slots;
  };
  // The slot of a position that no instruction wrote. Comparing with it also shows that the junk
  // set by the helper is gone.
  const FeatureGroupSlot none;
  // Operation 1 leaves a working value that operation 4 stores at the position in its first field.
  // Mode 1 works on single two-bit features, with both feature indexes in the next two words, and
  // fails if they share no bit: 3 & 2 is 2, but 2 & 1 is 0. Mode 2 ands whole groups and goes on
  // even with nothing in common. Codes are compared whole there: 33 and 34 give 0, although their
  // bitwise and is 32. In mode 3 differing codes end the run with failure, and equal ones set the
  // code-match flag.
  const Case cases[] = {
      {"copy from the left", {Op(2, 0, 1, 1)}, kLeft, kRight, true, false,
       {none, Group(7, {0x1111, 0x2222, 0x3333}), none}},
      {"copy from the right", {Op(3, 0, 0, 1)}, kLeft, kRight, true, false,
       {Group(9, {0xAAAA, 0x5555}), none, none}},
      {"and of two groups, stored", {Op(1, 2, 0, 0), Op(4, 0, 2, 0)}, kLeft, kRight, true, false,
       {none, none, Group(6, {0x8000, 0x0234, 0x0000})}},
      {"and of equal codes", {Op(1, 2, 2, 2), Op(4, 0, 0, 0)}, kLeft, kRight, true, false,
       {Group(15, {33}), none, none}},
      {"and of different codes", {Op(1, 2, 2, 2), Op(4, 0, 0, 0)}, kLeft, kRightOtherCode, true,
       false, {Group(15, {0}), none, none}},
      {"mode 3 copies a bit-set group", {Op(1, 3, 1, 0), Op(4, 3, 1, 0)}, kLeft, kRight, true,
       false, {none, Group(7, {0x1111, 0x2222, 0x3333}), none}},
      {"mode 3 matches codes", {Op(1, 3, 2, 2), Op(4, 2, 2, 0)}, kLeft, kRight, true, true,
       {none, none, Group(15, {33})}},
      {"mode 3 code clash", {Op(1, 3, 2, 2), Op(4, 2, 2, 0)}, kLeft, kRightOtherCode, false, false,
       {none, none, none}},
      // Left feature 0 is 3, right feature 0 is 2: the value 2 sets the first bit only.
      {"two-bit values, stored", {Op(1, 1, 0, 0), 0, 0, Op(4, 1, 2, 0), 1, kSymbolNP}, kLeft,
       kRight, true, false, {none, none, Group(8, {0x2000})}},
      // Left feature 0 (3) with right feature 1 (1): the value 1 sets the second bit only.
      {"two-bit values, second bit", {Op(1, 1, 0, 0), 0, 1, Op(4, 1, 0, 0), 0, kSymbolVP}, kLeft,
       kRight, true, false, {Group(5, {0x4000}), none, none}},
      // Left feature 1 (2) with right feature 1 (1) share no bit.
      {"two-bit clash", {Op(1, 1, 0, 0), 1, 1, Op(2, 0, 0, 0)}, kLeft, kRight, false, false,
       {none, none, none}},
      {"mode above 3 ends with success",
       {Op(2, 0, 0, 0), Op(6, 4, 0, 0), Op(1, 1, 0, 0), 1, 1},
       kLeft,
       kRight,
       true,
       false,
       {Group(6, {0xE000, 0x1234, 0x0000}), none, none}},
      {"operations and modes that do nothing",
       {Op(0, 2, 0, 0), Op(5, 0, 0, 0), Op(6, 2, 1, 1), Op(7, 3, 2, 2), Op(1, 0, 3, 3)},
       kLeft,
       kRight,
       true,
       false,
       {none, none, none}},
      // Mode 1 makes any instruction three words long: the operands are not run.
      {"mode 1 operands are skipped", {Op(5, 1, 0, 0), Op(1, 1, 0, 0), 1, Op(2, 0, 0, 0)}, kLeft,
       kRight, true, false, {Group(6, {0xE000, 0x1234, 0x0000}), none, none}},
      {"one child: copy from the absent right", {Op(3, 0, 0, 0)}, kLeft, {}, true, false,
       {none, none, none}},
      {"one child: two-bit compare fails", {Op(1, 1, 0, 0), 0, 0}, kLeft, {}, false, false,
       {none, none, none}},
      {"empty program", {}, {}, {}, true, false, {none, none, none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = Unify(c.program, c.left, c.right);
    EXPECT_EQ(run.ok, c.ok);
    EXPECT_EQ(run.codeMatch, c.codeMatch);
    // A failed run is judged by ok and codeMatch alone; the slots listed for it are placeholders.
    if (c.ok) {
      for (size_t p = 0; p < 3; ++p) EXPECT_EQ(run.slots[p], c.slots[p]) << "position " << p;
    }
  }
}

TEST(FeatureBundle, UnifyWholeProgram) {
  // The order matters, because the working value is replaced by the next comparison: the 2 must be
  // stored at C before the A groups are anded. Mode 9 is above 3, so the program ends there with
  // success and the last instruction is never reached.
  const Words program = {
      Op(1, 1, 0, 0), 0, 0,          // value 3 & 2 = 2
      Op(4, 1, 2, 0), 1, kSymbolNP,  // C: XNP3 feature 1 takes it
      Op(1, 2, 0, 0),                // the two A groups anded
      Op(4, 0, 0, 0),                // go to A
      Op(2, 0, 1, 1),                // B from the left ...
      Op(3, 0, 1, 1),                // ... then from the right
      Op(1, 3, 2, 2),                // the codes match
      Op(0, 0, 0, 0), Op(1, 0, 0, 0), Op(7, 2, 1, 1),
      Op(7, 9, 0, 0),                // end
      Op(1, 3, 2, 2),                // never run
  };
  const Outcome run = Unify(program, kLeft, kRight);
  EXPECT_TRUE(run.ok);
  EXPECT_TRUE(run.codeMatch);
  EXPECT_EQ(run.slots[0], Group(6, {0x8000, 0x0234, 0x0000}));
  // The copy from the right came second, so it replaces the left's group 7 entirely, group number
  // included.
  EXPECT_EQ(run.slots[1], Group(9, {0xAAAA, 0x5555}));
  // The value 2 lands in the second two-bit feature, the bits 0010 at the top of the word, which
  // is 0x2000.
  EXPECT_EQ(run.slots[2], Group(8, {0x2000}));

  // Without a code-match flag the same program runs too.
  GrammarRuleRecord rule;
  // The program itself serves as the component table here, read from its first word, without
  // filler around it.
  rule.operationCount = static_cast<uint16_t>(program.size());
  FeatureResultSlots slots;
  EXPECT_TRUE(FeatureBundle::Unify(Tables(), slots, rule, program, kLeft, kRight));
  EXPECT_EQ(slots, run.slots);
}

TEST(FeatureBundle, UnifyRejectsMalformedPrograms) {
  FeatureResultSlots slots;
  GrammarRuleRecord rule;
  const Words table(8, 0);
  // Granule 2 starts at word 8, just past the 8 words of the table.
  rule.operationStart = 2;
  rule.operationCount = 1;
  EXPECT_THROW(FeatureBundle::Unify(Tables(), slots, rule, table, kLeft, kRight),
               std::out_of_range);
  // Granule 1 starts at word 4, and 5 words from there would need word 8, one too many.
  rule.operationStart = 1;
  rule.operationCount = 5;
  EXPECT_THROW(FeatureBundle::Unify(Tables(), slots, rule, table, kLeft, kRight),
               std::out_of_range);

  // The second operand is missing. The helper's filler follows, so it is the program's own length
  // that must stop the read.
  EXPECT_THROW(Unify({Op(1, 1, 0, 0), 0}, kLeft, kRight), std::out_of_range);
  // Position 3 is refused once an instruction uses it; the do-nothing Op(1, 0, 3, 3) above passes
  // with the same number.
  EXPECT_THROW(Unify({Op(2, 0, 3, 0)}, kLeft, kRight), std::out_of_range);
  EXPECT_THROW(Unify({Op(1, 2, 0, 3)}, kLeft, kRight), std::out_of_range);
  // Feature index 500 lies beyond the features of the group being written.
  EXPECT_THROW(Unify({Op(4, 1, 0, 0), 500, kSymbolNP}, kLeft, kRight), std::out_of_range);
}

TEST(FeatureBundle, Merge) {
  const FeatureGroupSlot none;
  std::array<uint16_t, kMaxBundleWords> out;
  GrammarRuleRecord rule;

  // With no groups and no result values not even a header word is produced.
  EXPECT_TRUE(FeatureBundle::Merge(Tables(), {none, none, none}, rule, out).empty());

  // The header 0x60F0 holds 6, 0 and 15. The empty middle position adds no words, so the code 33
  // directly follows the three words of group 6.
  const auto plain =
      FeatureBundle::Merge(Tables(), {Group(6, {1, 2, 3}), none, Group(15, {33})}, rule, out);
  EXPECT_EQ(Words(plain.begin(), plain.end()), (Words{0x60F0, 1, 2, 3, 33}));

  // A result value names the group and sets its required bits, clears its forbidden ones.
  rule.resultValues = {kNP1Example, kNP2Both, 0};
  // At A the result value turns group 9 into group 6: the fourth word is dropped and 0xFFFF loses
  // the forbidden bits 0x0110, leaving 0xFEEF. At B nothing was unified, so only the required bits
  // 0x0003 appear. C has no result value and keeps its group.
  const auto valued = FeatureBundle::Merge(
      Tables(), {Group(9, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}), none, Group(3, {0x0100})}, rule, out);
  EXPECT_EQ(Words(valued.begin(), valued.end()),
            (Words{0x6730, 0xFFFF, 0xFEEF, 0xFFFF, 0x0003, 0x0000, 0x0000, 0x0100}));

  rule.resultValues = {0, 0, kCode7};
  // A result value can fill a position that unification left empty, here with the code 7.
  const auto code = FeatureBundle::Merge(Tables(), {none, none, none}, rule, out);
  EXPECT_EQ(Words(code.begin(), code.end()), (Words{0x00F0, 7}));
}

TEST(FeatureBundle, MergedBundlesRoundTripThroughTheArena) {
  // Takes A and C from the left and B from the right, so the packed bundle mixes group sizes: 3, 2
  // and 1 words after the header.
  const Outcome run = Unify({Op(2, 0, 0, 0), Op(3, 0, 1, 1), Op(2, 0, 2, 2)}, kLeft, kRight);
  ASSERT_TRUE(run.ok);
  std::array<uint16_t, kMaxBundleWords> out;
  const auto packed = FeatureBundle::Merge(Tables(), run.slots, GrammarRuleRecord{}, out);
  FeatureArena arena(Tables());
  const uint16_t offset = arena.Store(packed);
  const auto stored = arena.Bundle(offset);
  // GroupAt has to find each group by adding up the sizes of those before it, so a wrong size
  // shows at the later positions.
  for (size_t p = 0; p < 3; ++p) {
    EXPECT_EQ(FeatureBundle::GroupAt(Tables(), stored, p), run.slots[p]);
  }
  EXPECT_EQ(FeatureBundle::GroupAt(Tables(), stored, 2), Group(15, {33}));
}

TEST(FeatureBundle, Describe) {
  const FeatureTables& tables = Tables();
  // XART: 1 at bit 0 ("0"), 2 in bits 1-2 ("S"), 0 at bit 3 ("1"), 1 at bit 4 ("0"), 5 in bits 5-7.
  EXPECT_EQ(FeatureBundle::Describe(tables, Bundle(3, 0, 0, {0xCD00}), 0), "0S105");
  // XADJ: feature 1 holds 3, which has no letter.
  EXPECT_EQ(FeatureBundle::Describe(tables, Bundle(1, 0, 0, {0xF800, 0, 0}), 0),
            "0_2" + std::string(21, '_'));
  EXPECT_EQ(FeatureBundle::Describe(tables, Bundle(0, 11, 0, {0x0002}), 1), "11111111111P");
  // A position without a group gives an empty text, and so does an absent bundle below.
  EXPECT_EQ(FeatureBundle::Describe(tables, Bundle(0, 11, 0, {0x0002}), 0), "");
  EXPECT_EQ(FeatureBundle::Describe(tables, {}, 2), "");

  const char* const compiled[] = {"about", "by"};
  FeatureNameTable names(compiled);
  // The code comes from the table itself, so the test does not depend on how codes are numbered.
  const Words pp = Bundle(15, 9, 0, {static_cast<uint16_t>(names.CodeOf("by")), 0x4000, 0});
  EXPECT_EQ(FeatureBundle::Describe(tables, pp, 0, names), "by");
  EXPECT_EQ(FeatureBundle::Describe(tables, pp, 1, names), "a" + std::string(14, '_'));
  // With a name table, a code it does not know gives an empty text and no exception.
  EXPECT_EQ(FeatureBundle::Describe(tables, Bundle(15, 0, 0, {999}), 0, names), "");
  // Without a name table, the code 0 gives this fixed text instead.
  EXPECT_EQ(FeatureBundle::Describe(tables, Bundle(15, 0, 0, {0}), 0),
            "<<FreeFeaturesBadValue>>");
  // A position past 2 throws, unlike an empty position, which gives an empty text.
  EXPECT_THROW(FeatureBundle::Describe(tables, pp, 3, names), std::out_of_range);
}

}  // namespace
