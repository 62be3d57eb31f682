// Part-of-speech marker kinds, their codes, and the retriever stage that carries them on.
#include "translator/POSMarkerTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/pipeline/SentenceTokensDatabase.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindRegistry.h"
#include "core/pipeline/TokenRecordStore.h"
#include "english/SentenceRetriever.h"
#include "support/PipelineSpies.h"
#include "translator/POSRetriever.h"

namespace {

// One row of the expected table: the kind's id, its registered name and the part-of-speech code it
// maps to.
struct Marker {
  int kind;
  const char* name;
  uint16_t code;
};

// The kinds run from 43 to 68 without a gap. Each odd id opens a pair and the even id after it
// closes the pair with the same code, such as 43 and 44 with code 1. The parity checks below rely
// on this order.
const Marker kMarkers[] = {
    {43, "POSNoun", 1},           {44, "EndPOSNoun", 1},
    {45, "POSVerb", 2},           {46, "EndPOSVerb", 2},
    {47, "POSAdjective", 3},      {48, "EndPOSAdjective", 3},
    {49, "POSAdverb", 4},         {50, "EndPOSAdverb", 4},
    {51, "POSAuxiliary", 5},      {52, "EndPOSAuxiliary", 5},
    {53, "POSConjunction", 6},    {54, "EndPOSConjunction", 6},
    {55, "POSGroup", 0x81},       {56, "EndPOSGroup", 0x81},
    {57, "POSNounPhrase", 0x41},  {58, "EndPOSNounPhrase", 0x41},
    {59, "POSVerbPhrase", 0x42},  {60, "EndPOSVerbPhrase", 0x42},
    {61, "POSPrepPhrase", 0x43},  {62, "EndPOSPrepPhrase", 0x43},
    {63, "POSLiteral", 0x8000},   {64, "EndPOSLiteral", 0x8000},
    {65, "POSAdjPhrase", 0x44},   {66, "EndPOSAdjPhrase", 0x44},
    {67, "POSAdverbPhrase", 0x45}, {68, "EndPOSAdverbPhrase", 0x45},
};

TEST(POSMarkerTokens, KindsAreRegisteredOnceHoweverOftenRegistrationRuns) {
  // Other code in the same process may have registered already, so the test measures against this
  // value and does not assume zero.
  const int usersBefore = POSMarkerTokenUsers();
  std::vector<std::thread> threads;
  // Four threads register at the same time, and one more call follows after the join. Each call
  // must count as a user, which gives the 5 expected below, while the kinds are registered a
  // single time.
  for (int i = 0; i < 4; ++i) threads.emplace_back([] { RegisterPOSMarkerTokens(); });
  for (std::thread& thread : threads) thread.join();
  RegisterPOSMarkerTokens();
  EXPECT_EQ(POSMarkerTokenUsers(), usersBefore + 5);

  TokenKindRegistry* registry = TokenKindRegistry::Instance();
  for (const Marker& marker : kMarkers) {
    EXPECT_EQ(registry->FindId(marker.name), marker.kind) << marker.name;
    EXPECT_EQ(registry->NameOf(marker.kind), marker.name) << marker.kind;
    EXPECT_STREQ(POSMarkerKindName(marker.kind), marker.name);
  }
  // 42 and 69 lie directly outside the range, so these two checks would notice a registration that
  // ran past either end.
  EXPECT_EQ(registry->NameOf(42), "EndSelectionRegion") << "the neighbours keep their names";
  EXPECT_EQ(registry->NameOf(69), "");

  // Five releases match the five registrations above and bring the count back to where the test
  // found it.
  for (int i = 0; i < 5; ++i) ReleasePOSMarkerTokens();
  EXPECT_EQ(POSMarkerTokenUsers(), usersBefore);
  EXPECT_EQ(registry->FindId("POSNoun"), 43) << "releasing unregisters nothing";
}

TEST(POSMarkerTokens, PairsShareTheirCodeAndOtherKindsGet130) {
  for (const Marker& marker : kMarkers) {
    EXPECT_TRUE(IsPOSMarkerKind(marker.kind));
    EXPECT_EQ(IsBeginPOSMarkerKind(marker.kind), marker.kind % 2 == 1) << marker.kind;
    EXPECT_EQ(IsEndPOSMarkerKind(marker.kind), marker.kind % 2 == 0) << marker.kind;
    EXPECT_EQ(MarkerKindToPOSCode(marker.kind), marker.code) << marker.kind;
  }
  // 42 and 69 test the borders of the marker range, and 255 is the largest kind that fits the low
  // eight bits of a token id.
  for (int kind : {0, 1, 23, 42, 69, 70, 255}) {
    EXPECT_FALSE(IsPOSMarkerKind(kind)) << kind;
    EXPECT_FALSE(IsBeginPOSMarkerKind(kind)) << kind;
    EXPECT_FALSE(IsEndPOSMarkerKind(kind)) << kind;
    EXPECT_EQ(MarkerKindToPOSCode(kind), 130) << kind;
    EXPECT_EQ(POSMarkerKindName(kind), nullptr) << kind;
  }
}

TEST(POSRetriever, PassesEveryTokenOnInOrder) {
  CallLog log;
  ListSource source("source", &log,
                    {{43, u""}, {TokenKind::Word, u"run"}, {44, u""}, {TokenKind::Space, u" "},
                     {63, u"x"}, {TokenKind::Word, u"fast"}, {64, u""}, {TokenKind::Period, u"."}});
  TokenIdAllocator allocator;
  TokenTextStore store;
  // Without the two databases the stage has nowhere to record spans, so this test covers the
  // handing on of tokens alone.
  POSRetriever retriever(nullptr, &allocator);
  CollectingTerminalConsumer terminal("terminal", &log);
  WireAndPump(source, {&retriever}, terminal, allocator, store);

  std::vector<int> kinds;
  for (TokenId token : terminal.tokens) kinds.push_back(GetTokenKind(token));
  // Eight items give nine kinds, because the end of input, kind 1, also reaches the terminal.
  EXPECT_EQ(kinds, (std::vector<int>{43, 23, 44, 21, 63, 23, 64, 18, 1}));
  for (std::size_t i = 0; i < terminal.tokens.size(); ++i) {
    // The source numbers its tokens from 1 in list order. An unbroken row of serials at the
    // terminal therefore means that no token was added, lost or moved.
    EXPECT_EQ(GetTokenSerial(terminal.tokens[i]), i + 1) << "no token is made or dropped";
  }
  EXPECT_EQ(terminal.texts[1], u"run");
  // The marker of kind 63 was given a text, and it must arrive with it.
  EXPECT_EQ(terminal.texts[4], u"x");
}

TEST(POSRetriever, RecordsTheMarkedSpansOfEachSentenceUnderItsEnd) {
  CallLog log;
  // Serials follow the list: the sentence ends are tokens 12, 14 and 19.
  ListSource source("source", &log,
                    {{43, u""}, {TokenKind::Word, u"big"}, {TokenKind::Space, u" "},
                     {55, u""}, {TokenKind::Word, u"dog"}, {TokenKind::Period, u"."},
                     {56, u""}, {44, u""}, {TokenKind::Space, u" "}, {63, u""},
                     {TokenKind::Word, u"run"}, {TokenKind::EndOfSentence, u""},
                     {TokenKind::Word, u"plain"}, {TokenKind::EndOfSentence, u""},
                     {44, u""}, {47, u""}, {TokenKind::Word, u"red"}, {48, u""},
                     {TokenKind::EndOfSentence, u""}});
  TokenIdAllocator allocator;
  TokenTextStore store;
  SentenceTokensDatabase sentences;
  TokenRecordStore records;
  // Both stages share the sentence database. This one records the tokens of each sentence under
  // its end token, and stands upstream so that the entry is there when the end reaches the second
  // stage.
  SentenceRetriever retriever(nullptr, &allocator, &sentences);
  POSRetriever posRetriever(nullptr, &allocator, &sentences, &records);
  CollectingTerminalConsumer terminal("terminal", &log);
  WireAndPump(source, {&retriever, &posRetriever}, terminal, allocator, store);

  auto serials = [](const POSSpanRecord& record) {
    std::vector<uint32_t> out;
    for (TokenId token : record.tokens) out.push_back(GetTokenSerial(token));
    return out;
  };
  using Span = std::pair<uint16_t, std::vector<uint32_t>>;  // a setting code and its serials
  // Looks up the spans by the serial of a sentence end, and turns a missing entry into an empty
  // list. For end 12 the pair with code 1 runs from token 1 to 8 and holds words 2, 5 and 6; the
  // pair inside it, from 4 to 7, holds 5 and 6. The marker at 10 is not closed, so it keeps word
  // 11. The records come in the order in which the pairs open.
  auto spans = [&](uint32_t end) {
    std::vector<Span> out;
    if (const std::vector<POSSpanRecord>* found = records.Find(end)) {
      for (const POSSpanRecord& record : *found) out.push_back({record.posMask, serials(record)});
    }
    return out;
  };
  // A nested pair's words belong to both pairs, blanks to neither; a pair still open at the
  // end keeps the words it saw.
  EXPECT_EQ(spans(12), (std::vector<Span>{{1, {2, 5, 6}}, {0x81, {5, 6}}, {0x8000, {11}}}));
  // The literal marker left open in the first sentence must not carry over, or word 13 would be
  // recorded here.
  EXPECT_EQ(records.Find(14), nullptr) << "a sentence without markers records nothing";
  // Token 15 is an end marker whose begin is not in this sentence; it leaves no record, and only
  // the pair around token 17 does.
  EXPECT_EQ(spans(19), (std::vector<Span>{{3, {17}}})) << "a stray end marker closes nothing";
  // The source lists 19 tokens, and the end of input is the twentieth.
  EXPECT_EQ(terminal.tokens.size(), 20u) << "every token is handed on";
}

}  // namespace
