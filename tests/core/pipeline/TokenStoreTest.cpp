// The text pool, the token text store, the component database and the part-of-speech records.
#include "core/pipeline/TokenTextStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/SentenceTokensDatabase.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenRecordStore.h"
#include "core/pipeline/WideTextPool.h"

namespace {

// Keeps the order of the free list, which is the order Allocate searches, so the expected vectors
// below check position as well as size.
std::vector<uint32_t> SpanSizes(const WideTextPool& pool) {
  std::vector<uint32_t> sizes;
  for (const auto& span : pool.GetFreeSpans()) sizes.push_back(span.count);
  return sizes;
}

// A new block holds 16384 characters, so taking 10 leaves a span of 16374. Taking 16373 of those
// would leave 1, and a remainder under 3 is dropped from the free list instead of being kept as a
// span.
TEST(WideTextPool, CarvesShortTextsFromOneBlock) {
  WideTextPool pool;
  char16_t* first = pool.Allocate(10);
  EXPECT_EQ(pool.GetBlockCount(), 1u);
  EXPECT_EQ(SpanSizes(pool), std::vector<uint32_t>{16374});

  char16_t* rest = pool.Allocate(16373);
  EXPECT_EQ(rest, first + 10);
  EXPECT_EQ(pool.GetBlockCount(), 1u);
  EXPECT_TRUE(pool.GetFreeSpans().empty()) << "a 1-character remainder is given away";
}

// The cases sit on both sides of the cut-off for keeping a remainder: 16384 - 16381 = 3 stays as a
// span, while 16384 - 16382 = 2 does not. A request of 40000 gets a block with nothing left over,
// and a request of 0 still creates a block but uses none of it.
TEST(WideTextPool, LargeRequestsGetABlockOfTheirOwnSize) {
  struct Case {
    uint32_t count;
    std::vector<uint32_t> spans;
  };
  for (const Case& c : {Case{16381, {3}}, Case{16382, {}}, Case{16384, {}}, Case{40000, {}},
                        Case{0, {16384}}}) {
    WideTextPool pool;
    pool.Allocate(c.count);
    EXPECT_EQ(pool.GetBlockCount(), 1u) << c.count;
    EXPECT_EQ(SpanSizes(pool), c.spans) << c.count;
  }
}

// Builds the spans 5 (in block A) and 20 (in block B), in that order.
class PoolWithTwoSpans : public ::testing::Test {
protected:
  // 16384 - 16379 leaves 5 in the first block. The next request, 16364, does not fit in 5, so it
  // opens a second block and leaves 20 there. The tests find the free spans by adding the
  // allocated length to blockA or blockB.
  void SetUp() override {
    blockA = pool.Allocate(16379);
    blockB = pool.Allocate(16364);
    ASSERT_EQ(SpanSizes(pool), (std::vector<uint32_t>{5, 20}));
  }
  WideTextPool pool;
  char16_t* blockA = nullptr;
  char16_t* blockB = nullptr;
};

// Taking 4 from the span of 5 would leave 1, so the whole span goes off the list. The second
// request for 4 comes out of the span of 20 and leaves 16.
TEST_F(PoolWithTwoSpans, ASpanThatWouldKeepFewerThanThreeIsTakenWhole) {
  EXPECT_EQ(pool.Allocate(4), blockA + 16379);
  EXPECT_EQ(SpanSizes(pool), std::vector<uint32_t>{20});
  // First fit now starts at the span that was second.
  EXPECT_EQ(pool.Allocate(4), blockB + 16364);
  EXPECT_EQ(SpanSizes(pool), std::vector<uint32_t>{16});
}

// Taking 2 from 5 leaves 3, just enough to keep, and the span then starts 2 characters later, at
// blockA + 16381. The request for 6 skips it and cuts 20 down to 14. The request for 3 uses it up
// exactly, so only the 14 remains.
TEST_F(PoolWithTwoSpans, ASpanThatKeepsThreeIsShrunkFromTheFront) {
  EXPECT_EQ(pool.Allocate(2), blockA + 16379);
  EXPECT_EQ(SpanSizes(pool), (std::vector<uint32_t>{3, 20}));
  EXPECT_EQ(pool.Allocate(6), blockB + 16364) << "the first span that fits, not the first span";
  EXPECT_EQ(pool.Allocate(3), blockA + 16381);
  EXPECT_EQ(SpanSizes(pool), std::vector<uint32_t>{14});
}

// Neither 5 nor 20 can hold 100, so a third block is opened and its span of 16384 - 100 = 16284
// goes to the end of the list. Clear drops the blocks and the spans together.
TEST_F(PoolWithTwoSpans, ARequestNoSpanHoldsStartsANewBlockAndKeepsTheOldSpans) {
  pool.Allocate(100);
  EXPECT_EQ(pool.GetBlockCount(), 3u);
  EXPECT_EQ(SpanSizes(pool), (std::vector<uint32_t>{5, 20, 16284}));
  pool.Clear();
  EXPECT_EQ(pool.GetBlockCount(), 0u);
  EXPECT_TRUE(pool.GetFreeSpans().empty());
}

// Builds a token by hand, with the serial above the low byte and the kind in it: Token(5, 23) is
// 0x517. The kind is not masked, so it must lie in 0 to 255 or it would change the serial; the
// serial must fit in 24 bits.
TokenId Token(uint32_t serial, int kind) { return (serial << 8) | static_cast<uint32_t>(kind); }

// A caller may hold a pointer from GetText across later SetText calls. Replacing a text must
// therefore write the new one elsewhere and leave the old characters in place; overwriting them
// would change what `before` reads.
TEST(TokenTextStore, ReplacingATextKeepsOldPointersReadable) {
  TokenTextStore store;
  const TokenId word = Token(5, TokenKind::Word);
  store.SetText(word, u"first", 5);
  const char16_t* before = nullptr;
  ASSERT_TRUE(store.GetText(word, &before));

  store.SetText(word, u"second text", 11);
  const char16_t* after = nullptr;
  ASSERT_TRUE(store.GetText(word, &after));
  EXPECT_EQ(std::u16string(after), u"second text");
  EXPECT_EQ(std::u16string(before), u"first");

  // Many more texts, enough for new blocks, move nothing.
  for (uint32_t serial = 100; serial < 3000; ++serial) store.SetText(Token(serial, 23), u"filler text", 11);
  // The loop stored 2900 texts of 11 characters, 31900 in all before terminators, so both pointers
  // have outlived a good deal of growth.
  EXPECT_EQ(std::u16string(before), u"first");
  EXPECT_EQ(std::u16string(after), u"second text");
}

TEST(TokenTextStore, SerialsFarApartAndAtTheEdgesOfTheRange) {
  TokenTextStore store;
  // Neighbours around the store's internal groupings, the first serial, the highest a token can
  // carry, and serials never given a text between them.
  const uint32_t serials[] = {0, 1, 4095, 4096, 4097, 8191, 1u << 20, (1u << 24) - 1};
  // The last letter depends on the serial, so neighbours differ: 4095, 4096 and 4097 end in n, o
  // and p. A lookup that landed one slot off would return the wrong letter.
  for (const uint32_t serial : serials) {
    const std::u16string text = u"text " + std::u16string(1, static_cast<char16_t>(u'a' + serial % 26));
    store.SetText(Token(serial, TokenKind::Word), text.data(), static_cast<uint32_t>(text.size()));
  }
  for (const uint32_t serial : serials) {
    SCOPED_TRACE(serial);
    const char16_t* text = nullptr;
    ASSERT_TRUE(store.GetText(Token(serial, TokenKind::Word), &text));
    EXPECT_EQ(std::u16string(text),
              u"text " + std::u16string(1, static_cast<char16_t>(u'a' + serial % 26)));
  }
  // Most of these lie right beside a stored serial, while 12288 is 3 * 4096 and far from any of
  // them. Both a gap among stored texts and a stretch that was never written must read as absent.
  for (const uint32_t absent : {2u, 4098u, 12288u, (1u << 24) - 2, (1u << 20) + 1}) {
    // Starting from a non-null pointer shows that a failed GetText sets the output to null and
    // does not merely leave it.
    const char16_t* text = u"sentinel";
    EXPECT_FALSE(store.GetText(Token(absent, TokenKind::Word), &text)) << absent;
    EXPECT_EQ(text, nullptr);
  }
}

TEST(TokenTextStore, AReaderOnAnotherThreadSeesNoTextOrAllOfIt) {
  // Readers take no lock: while one thread writes texts across new pages, another reads them,
  // and every text it finds must be complete.
  TokenTextStore store;
  constexpr uint32_t kCount = 20000;
  const std::u16string text = u"a whole text";
  std::atomic<bool> wrong{false};
  std::thread reader([&] {
    uint32_t seen = 0;
    // The reader asks for serials in the order the writer stores them and spins on the next one
    // until it appears. It ends because the writer stores every serial from 1 to kCount, or
    // earlier at the first wrong text.
    while (seen < kCount && !wrong) {
      const char16_t* found = nullptr;
      int length = 0;
      // A miss only means the writer has not got there yet, so the same serial is tried again
      // without counting it.
      if (!store.GetTextAndLength(Token(seen + 1, TokenKind::Word), &found, &length)) continue;
      if (std::u16string(found, static_cast<std::size_t>(length)) != text) wrong = true;
      ++seen;
    }
  });
  for (uint32_t serial = 1; serial <= kCount; ++serial)
    store.SetText(Token(serial, TokenKind::Word), text.data(), static_cast<uint32_t>(text.size()));
  // The reader uses the store, the text and the flag by reference, so it must finish before they
  // go out of scope and before the flag is checked.
  reader.join();
  EXPECT_FALSE(wrong);
}

// The store looks only at the serial and ignores the kind byte, so a token whose kind changes
// under the same serial keeps its text.
TEST(TokenTextStore, TokensWithOneSerialShareTheirText) {
  TokenTextStore store;
  store.SetText(Token(9, TokenKind::Word), u"May", 3);
  const char16_t* text = nullptr;
  ASSERT_TRUE(store.GetText(Token(9, TokenKind::Number), &text));
  EXPECT_EQ(std::u16string(text), u"May");
}

TEST(TokenTextStore, EmptyTextsAndInnerZeros) {
  TokenTextStore store;
  // A null pointer is accepted when the length is 0. The token then has a text, an empty
  // terminated one, which is different from having none.
  store.SetText(Token(1, TokenKind::Word), nullptr, 0);
  const char16_t* text = nullptr;
  int length = -1;
  ASSERT_TRUE(store.GetTextAndLength(Token(1, TokenKind::Word), &text, &length));
  EXPECT_EQ(length, 0);
  EXPECT_EQ(text[0], u'\0');

  // The length is passed explicitly because building the string from the literal alone would stop
  // at the inner zero.
  const std::u16string withZero(u"ab\0cd", 5);
  store.SetText(Token(2, TokenKind::Word), withZero.data(), 5);
  ASSERT_TRUE(store.GetTextAndLength(Token(2, TokenKind::Word), &text, &length));
  EXPECT_EQ(length, 2) << "the length counts up to the first zero";
  // Reads six units: the five that were stored and the terminator after them.
  EXPECT_EQ(std::u16string(text, 6), std::u16string(u"ab\0cd\0", 6)) << "everything was copied";

  // A caller that does not need the length may pass null for it.
  EXPECT_TRUE(store.GetTextAndLength(Token(2, TokenKind::Word), &text, nullptr));

  // Null with a non-zero length is refused before anything is stored, so the serial still has no
  // text afterwards.
  EXPECT_THROW(store.SetText(Token(3, TokenKind::Word), nullptr, 4), std::invalid_argument);
  EXPECT_FALSE(store.GetText(Token(3, TokenKind::Word), &text));
}

// On a miss the text pointer is set to null, while the length and the comparison result keep the
// caller's values. Callers must go by the return value and not by those two outputs.
TEST(TokenTextStore, ATokenWithoutTextLeavesTheOutputsAlone) {
  TokenTextStore store;
  const char16_t* text = u"sentinel";
  int length = 77;
  bool equal = true;
  EXPECT_FALSE(store.GetText(Token(4, 23), &text));
  EXPECT_EQ(text, nullptr);
  text = u"sentinel";
  EXPECT_FALSE(store.GetTextAndLength(Token(4, 23), &text, &length));
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(length, 77);
  EXPECT_FALSE(store.TextEquals(Token(4, 23), u"x", &equal));
  EXPECT_TRUE(equal);
}

TEST(TokenTextStore, TextEqualsComparesExactly) {
  TokenTextStore store;
  store.SetText(Token(1, TokenKind::Word), u"Word", 4);
  struct Case {
    const char16_t* other;
    bool equal;
  };
  for (Case c : {Case{u"Word", true}, Case{u"word", false}, Case{u"Words", false},
                 Case{u"Wor", false}, Case{nullptr, false}}) {
    // Starts as the opposite of the expected answer, so the check passes only if TextEquals writes
    // it.
    bool equal = !c.equal;
    // The return value says whether the token has a text; the comparison goes into the output.
    // That is why a null `other` returns true with `equal` set to false.
    EXPECT_TRUE(store.TextEquals(Token(1, TokenKind::Word), c.other, &equal));
    EXPECT_EQ(equal, c.equal);
  }
  EXPECT_TRUE(store.TextEquals(Token(1, TokenKind::Word), u"Word", nullptr));
}

// Lists are keyed by serial alone. The second SetComponents uses another kind with serial 7 and is
// ignored, since a list is already there; AddComponent, in contrast, still appends to it.
TEST(CompoundTokenDatabase, TheFirstListOfASerialStays) {
  CompoundTokenDatabase database;
  const TokenId compound = Token(7, TokenKind::Word);
  database.SetComponents(compound, {Token(1, 23), Token(2, 23)});
  database.SetComponents(Token(7, TokenKind::Number), {Token(3, 23)});

  std::vector<TokenId> parts;
  ASSERT_TRUE(database.GetComponents(compound, parts));
  EXPECT_EQ(parts, (std::vector<TokenId>{Token(1, 23), Token(2, 23)}));

  database.AddComponent(compound, Token(4, 19));
  ASSERT_TRUE(database.GetComponents(Token(7, TokenKind::EndOfSentence), parts));
  EXPECT_EQ(parts, (std::vector<TokenId>{Token(1, 23), Token(2, 23), Token(4, 19)}));
}

TEST(CompoundTokenDatabase, ATokenWithoutAListLeavesTheOutputAlone) {
  CompoundTokenDatabase database;
  std::vector<TokenId> parts{Token(9, 9)};
  EXPECT_FALSE(database.GetComponents(Token(1, 23), parts));
  EXPECT_EQ(parts, std::vector<TokenId>{Token(9, 9)});

  // Adding to a token without a list starts one.
  database.AddComponent(Token(1, 23), Token(2, 23));
  // A successful read replaces what the vector held: Token(9, 9) is gone and only the stored list
  // remains.
  ASSERT_TRUE(database.GetComponents(Token(1, 23), parts));
  EXPECT_EQ(parts, std::vector<TokenId>{Token(2, 23)});
}

// The calls go through a base class pointer, and the derived database follows the same rules: the
// first list of a serial stays, and AddComponent starts a list where there is none.
TEST(SentenceTokensDatabase, KeepsEachSentenceUnderItsEndToken) {
  std::unique_ptr<CompoundTokenDatabase> database = std::make_unique<SentenceTokensDatabase>();
  const TokenId end = Token(4, TokenKind::EndOfSentence);
  const std::vector<TokenId> sentence{Token(1, 23), Token(2, 21), Token(3, 18), end};
  database->SetComponents(end, sentence);
  database->SetComponents(end, {Token(9, 23)});
  database->AddComponent(Token(8, TokenKind::EndOfSentence), Token(5, 23));

  std::vector<TokenId> read;
  ASSERT_TRUE(database->GetComponents(end, read));
  EXPECT_EQ(read, sentence);
  ASSERT_TRUE(database->GetComponents(Token(8, TokenKind::EndOfSentence), read));
  EXPECT_EQ(read, std::vector<TokenId>{Token(5, 23)});
}

// The first Insert stores two records and the second only one. Find then returns a single record,
// so nothing is merged by mask or by token.
TEST(TokenRecordStore, InsertReplacesTheWholeValue) {
  TokenRecordStore store;
  store.Insert(4, {{0x01, {Token(1, 23), Token(2, 23)}}, {0x02, {Token(3, 23)}}});
  store.Insert(4, {{0x08, {Token(5, 23)}}});
  const auto* records = store.Find(4);
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ((*records)[0].posMask, 0x08);
  EXPECT_EQ((*records)[0].tokens, std::vector<TokenId>{Token(5, 23)});

  // The argument refers to the vector the store already holds under this key. Insert must cope
  // with that; emptying the old value before copying would lose the records. The results are
  // fetched again with Find instead of through the earlier pointer.
  store.Insert(4, *records);  // its own value
  ASSERT_EQ(store.Find(4)->size(), 1u);
  EXPECT_EQ((*store.Find(4))[0].tokens, std::vector<TokenId>{Token(5, 23)});

  EXPECT_EQ(store.Find(5), nullptr);
  store.Clear();
  EXPECT_EQ(store.Find(4), nullptr);
}

}  // namespace
