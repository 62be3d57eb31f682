// Token values, the token allocator, the kind registry and the kind predicates.
#include "core/pipeline/TokenIdAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "core/pipeline/TokenId.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenKindRegistry.h"
#include "core/pipeline/TokenSerialsExhausted.h"
#include "core/pipeline/TokenTextStore.h"

namespace {

// A token is the serial shifted left by 8 with the kind below it: serial 1 with kind 23 gives
// 0x117, serial 2 with kind 2 gives 0x202. NewToken returns the pointer it was given, so a call
// can be dereferenced on the spot.
TEST(TokenIdAllocator, PutsTheKindInTheLowByteAndCountsSerialsFromOne) {
  TokenIdAllocator allocator;
  TokenId token = 0;
  EXPECT_EQ(allocator.NewToken(&token, TokenKind::Word), &token);
  EXPECT_EQ(token, 0x117u);
  allocator.NewToken(&token, TokenKind::EndOfSentence);
  EXPECT_EQ(token, 0x202u);
  allocator.NewToken(&token, 0x1FF);  // only the low byte of the kind counts
  EXPECT_EQ(token, 0x3FFu);
  EXPECT_EQ(GetTokenKind(token), 0xFF);
  EXPECT_EQ(GetTokenSerial(token), 3u);

  // The counter belongs to the allocator object, so serials are unique only among tokens from the
  // same allocator.
  TokenIdAllocator nextChain;
  nextChain.NewToken(&token, TokenKind::Word);
  EXPECT_EQ(GetTokenSerial(token), 1u) << "every chain starts again at 1";
}

TEST(TokenIdAllocator, FailsTheJobInsteadOfReusingSerials) {
  // The argument is the last serial that counts as used, so the first token gets the one after it,
  // kMaxSerial itself.
  TokenIdAllocator allocator(TokenIdAllocator::kMaxSerial - 1);
  TokenId token = 0;
  allocator.NewToken(&token, TokenKind::Word);
  EXPECT_EQ(token, 0xFFFFFF17u) << "the last 24-bit serial is still handed out";

  // A value NewToken would not produce here, to show that a throwing call leaves the output
  // untouched.
  token = 7;
  EXPECT_THROW(allocator.NewToken(&token, TokenKind::Word), TokenSerialsExhausted);
  EXPECT_EQ(token, 7u);
  // The failed call must not let the counter wrap round to 0, or this one would hand out serials
  // already in use.
  EXPECT_THROW(allocator.NewToken(&token, TokenKind::Word), TokenSerialsExhausted)
      << "and keeps failing";

  EXPECT_THROW(TokenIdAllocator(TokenIdAllocator::kMaxSerial + 1), std::invalid_argument);
}

// Each thread uses its own index as the kind, so a token also shows which thread asked for it. If
// serial and kind were mixed up between threads, the kind check below would fail.
TEST(TokenIdAllocator, ThreadsNeverGetTheSameSerial) {
  TokenIdAllocator allocator;
  constexpr int kThreads = 4;
  constexpr int kPerThread = 5000;
  // Sized before the threads start, so the outer vector never moves, and each thread appends only
  // to its own element. No lock is needed around the results.
  std::vector<std::vector<TokenId>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&allocator, &made, t] {
      for (int i = 0; i < kPerThread; ++i) {
        TokenId token = 0;
        made[t].push_back(*allocator.NewToken(&token, t));
      }
    });
  }
  for (auto& thread : threads) thread.join();

  std::set<uint32_t> serials;
  for (int t = 0; t < kThreads; ++t) {
    for (TokenId token : made[t]) {
      EXPECT_EQ(GetTokenKind(token), t);
      serials.insert(GetTokenSerial(token));
    }
  }
  // 20000 distinct serials with a lowest of 1 and a highest of 20000 leave no room for a duplicate
  // or a gap.
  EXPECT_EQ(serials.size(), static_cast<std::size_t>(kThreads * kPerThread));
  EXPECT_EQ(*serials.begin(), 1u);
  EXPECT_EQ(*serials.rbegin(), static_cast<uint32_t>(kThreads * kPerThread));
}

TEST(TokenKindRegistry, TheProcessRegistryHoldsTheStandardNames) {
  TokenKindRegistry* registry = TokenKindRegistry::Instance();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry, TokenKindRegistry::Instance());
  struct Known {
    const char* name;
    int id;
  };
  for (Known k : {Known{"Bad", TokenKind::Bad}, Known{"EOF", TokenKind::EndOfInput},
                  Known{"EndOfSentence", TokenKind::EndOfSentence}, Known{"Number", TokenKind::Number},
                  Known{"Word", TokenKind::Word}, Known{"IgnoredEndOfSentence", 31},
                  Known{"Minus", TokenKind::Minus}, Known{"SkippedSent", TokenKind::SkippedSent},
                  Known{"EndSelectionRegion", TokenKind::EndSelectionRegion}}) {
    // Checked in both directions, since name to id and id to name can differ once an id has a
    // second name.
    EXPECT_EQ(registry->FindId(k.name), k.id) << k.name;
    EXPECT_EQ(registry->NameOf(k.id), k.name) << k.id;
  }
  // 32 is the one gap in the standard ids 0 to 42; an id without a name reads as an empty string.
  EXPECT_EQ(registry->NameOf(32), "");
  for (int id = 0; id <= 42; ++id) {
    if (id != 32) {
      EXPECT_NE(registry->NameOf(id), "") << id;
    }
  }
}

// The behaviour of registration, on a registry of the test's own so the process one stays as
// start-up made it.
class TokenKindRegistryAfterStartUp : public ::testing::Test {
protected:
  void SetUp() override { registry.RegisterStandardNames(); }
  TokenKindRegistry registry;
};

// Register returns the id the name really has, which need not be the one asked for. Asking for
// Word under 40 gives 23, and 40 keeps its own name, so callers must use the returned id.
TEST_F(TokenKindRegistryAfterStartUp, ABoundNameKeepsItsId) {
  EXPECT_EQ(registry.Register("Number", 19), 19);
  EXPECT_EQ(registry.Register("Word", 40), 23);
  EXPECT_EQ(registry.FindId("Word"), 23);
  EXPECT_EQ(registry.NameOf(40), "TokenBreak");
}

// Id 0 asks for any free id. The first new name fills the gap at 32 and the next goes to 43, just
// past the standard range. A name that is already bound gets its old id back instead of using up
// another.
TEST_F(TokenKindRegistryAfterStartUp, ANewNameWithIdZeroTakesTheSmallestFreeId) {
  EXPECT_EQ(registry.FindFreeId(), 32);
  EXPECT_EQ(registry.Register("Footnote", 0), 32);
  EXPECT_EQ(registry.NameOf(32), "Footnote");
  EXPECT_EQ(registry.Register("Endnote", 0), 43);
  EXPECT_EQ(registry.Register("Footnote", 0), 32) << "registering it again changes nothing";
}

// Several names may lead to one id, but the id keeps the name it got first. Going from Vocable to
// its id and back therefore gives Word.
TEST_F(TokenKindRegistryAfterStartUp, ASecondNameForATakenIdBindsWithoutRenamingTheId) {
  EXPECT_EQ(registry.Register("Vocable", TokenKind::Word), TokenKind::Word);
  EXPECT_EQ(registry.FindId("Vocable"), TokenKind::Word);
  EXPECT_EQ(registry.NameOf(TokenKind::Word), "Word");
}

// There is no separate error value: an unknown name gives 0, which is also an id that carries a
// name.
TEST_F(TokenKindRegistryAfterStartUp, AnUnboundNameReadsAsBad) {
  EXPECT_EQ(registry.FindId("NoSuchKind"), 0);
  EXPECT_EQ(registry.FindId("word"), 0) << "names compare byte for byte";
}

// Starts from an empty registry, so all 256 ids are open. Once they are full, FindFreeId returns
// 0, and the extra name is bound to 0 without changing the name that id already has.
TEST(TokenKindRegistry, FindFreeIdIsZeroWhenEveryIdHasAName) {
  TokenKindRegistry registry;
  for (int id = 0; id < 256; ++id) registry.Register(("Kind" + std::to_string(id)).c_str(), id);
  EXPECT_EQ(registry.FindFreeId(), 0);
  EXPECT_EQ(registry.Register("OneTooMany", 0), 0);
  EXPECT_EQ(registry.NameOf(0), "Kind0");
}

// The ranges leave out 0 to 2, 26, 31 and everything from 35 up. Id 32 counts even though no
// standard name is bound to it.
TEST(TokenKindPredicates, PunctuationOrWordKinds) {
  for (int kind = 0; kind < 256; ++kind) {
    bool expected = (kind >= 3 && kind <= 25) || (kind >= 27 && kind <= 30) ||
                    (kind >= 32 && kind <= 34);
    EXPECT_EQ(IsPunctuationOrWordKind(kind), expected) << kind;
  }
  EXPECT_FALSE(IsPunctuationOrWordKind(TokenKind::ContinueSentence));
  EXPECT_FALSE(IsPunctuationOrWordKind(TokenKind::IgnoredEndOfSentence));
  EXPECT_FALSE(IsPunctuationOrWordKind(TokenKind::UserCancel));
  EXPECT_TRUE(IsPunctuationOrWordKind(32));
  EXPECT_FALSE(IsPunctuationOrWordKind(-1));
}

TEST(TokenKindPredicates, ClauseBoundaries) {
  const std::vector<int> boundaryKinds{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 24, 25, 30};
  for (int kind = 0; kind < 256; ++kind) {
    // A word is judged by its text, so it cannot be tested by kind alone; the cases further down
    // cover it.
    if (kind == TokenKind::Word) continue;
    bool expected = std::find(boundaryKinds.begin(), boundaryKinds.end(), kind) != boundaryKinds.end();
    EXPECT_EQ(IsClauseBoundaryToken(static_cast<TokenId>(0x100 | kind), nullptr), expected) << kind;
  }

  TokenTextStore store;
  struct Case {
    std::u16string text;
    bool hasText;
    bool expected;
  };
  uint32_t serial = 1;
  // A word is a boundary only when its text is exactly one comma. The last case stores three units
  // but still counts, because the text is read up to its first zero. Each case takes a new serial
  // so that no text carries over.
  for (const Case& c : {Case{u",", true, true}, Case{u",,", true, false}, Case{u"", true, false},
                        Case{u";", true, false}, Case{u"", false, false},
                        Case{std::u16string(u",\0x", 3), true, true}}) {
    TokenId word = (serial++ << 8) | TokenKind::Word;
    if (c.hasText) store.SetText(word, c.text.data(), static_cast<uint32_t>(c.text.size()));
    EXPECT_EQ(IsClauseBoundaryToken(word, &store), c.expected)
        << "text of " << c.text.size() << " units, has text " << c.hasText;
  }
  TokenId comma = (serial << 8) | TokenKind::Word;
  store.SetText(comma, u",", 1);
  EXPECT_FALSE(IsClauseBoundaryToken(comma, nullptr)) << "no store";
  // Shares its serial with the comma word, so the store does find a comma for it. The answer is
  // false because of the kind, not because a text is missing.
  TokenId number = (serial << 8) | TokenKind::Number;
  EXPECT_FALSE(IsClauseBoundaryToken(number, &store)) << "the text counts for words only";
}

// The match is exact in case and length. The capital is what tells the month May from the verb,
// and neither a shortened form nor a trailing space is accepted.
TEST(TokenKindPredicates, DayAndMonthNames) {
  for (const char* name : {"Sunday", "Wednesday", "Saturday", "January", "May", "September",
                           "December"}) {
    EXPECT_TRUE(IsDayOrMonthName(name)) << name;
  }
  for (const char* word : {"may", "MAY", "Mays", "Ma", "", "Sept", "monday", "Monday "}) {
    EXPECT_FALSE(IsDayOrMonthName(word)) << word;
  }
}

TEST(TokenKindPredicates, AllUpperCaseAscii) {
  // No character breaks the rule in an empty string, so it passes. Callers that need at least one
  // letter must check for that themselves.
  EXPECT_TRUE(IsAllUpperCaseAscii(""));
  EXPECT_TRUE(IsAllUpperCaseAscii("NASA"));
  EXPECT_FALSE(IsAllUpperCaseAscii("B52"));
  EXPECT_FALSE(IsAllUpperCaseAscii("NaSA"));
  EXPECT_FALSE(IsAllUpperCaseAscii("CAF\xC9"));  // a byte above 0x7F
  EXPECT_FALSE(IsAllUpperCaseAscii("A B"));
}

}  // namespace
