// The pull pipeline bases: wiring, pumping and the two parts of a filter.
#include "core/pipeline/Filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pipeline/TerminalConsumer.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "support/PipelineSpies.h"

namespace {

// Drives a source, optional filters and a terminal stage through WireAndPump, which first connects
// the stages and then lets the terminal stage consume until it reports that it is finished. Tokens
// are pulled, not pushed: each Consume asks the stage before it, and the request travels back to
// the source. The shared call log shows the wiring order, and the pull counters show that no stage
// runs ahead. The later tests check the setters on their own and the two base parts of a filter
// object.
TEST(Pipeline, AThreeStageChainDeliversEveryTokenInOrder) {
  CallLog log;
  ListSource source("source", &log,
                    {{TokenKind::Word, u"Hello"}, {TokenKind::Word, u","}, {TokenKind::Space, u" "},
                     {TokenKind::Word, u"world"}, {TokenKind::Period, u"."}});
  KindChangingFilter filter("filter", &log, TokenKind::Space, TokenKind::Separator);
  CollectingTerminalConsumer terminal("terminal", &log);
  TokenIdAllocator allocator;
  TokenTextStore store;

  // Five tokens are delivered in six Consume calls; the sixth takes the end token and is not
  // counted in the result.
  EXPECT_EQ(WireAndPump(source, {&filter}, terminal, allocator, store), 5);

  // Stages are wired from source to terminal, each receiving its producer before its other
  // helpers. The source has no producer, and the terminal stage gets no id allocator because it
  // makes no tokens.
  EXPECT_EQ(log, (CallLog{"source.SetTokenIdAllocator", "source.SetTokenTextStore",
                          "filter.SetProducer", "filter.SetTokenIdAllocator",
                          "filter.SetTokenTextStore", "terminal.SetProducer",
                          "terminal.SetTokenTextStore"}));
  EXPECT_EQ(filter.GetProducer(), &source);
  EXPECT_EQ(terminal.GetProducer(), static_cast<Producer*>(&filter));

  // A token id carries a running number above its low byte and the kind in that byte: 0x117 and
  // 0x217 are the first two words, and 0x601 is the end token. In 0x303 the filter has changed the
  // kind while the number 3 stayed.
  EXPECT_EQ(terminal.tokens,
            (std::vector<TokenId>{0x117, 0x217, 0x303, 0x417, 0x512, 0x601}));
  EXPECT_EQ(terminal.texts, (std::vector<std::u16string>{u"Hello", u",", u" ", u"world", u"."}));
  EXPECT_EQ(terminal.consumeCalls, 6);
  EXPECT_EQ(filter.pulls, 6);
  EXPECT_EQ(source.pulls, 6) << "nothing is pulled beyond what the terminal stage asked for";
}

TEST(Pipeline, AnEmptySourceEndsTheFirstConsume) {
  CallLog log;
  ListSource source("source", &log, {});
  KindChangingFilter filter("filter", &log, TokenKind::Word, TokenKind::Number);
  CollectingTerminalConsumer terminal("terminal", &log);
  TokenIdAllocator allocator;
  TokenTextStore store;

  EXPECT_EQ(WireAndPump(source, {&filter}, terminal, allocator, store), 0);
  EXPECT_EQ(terminal.consumeCalls, 1);
  EXPECT_EQ(filter.pulls, 1);
  // Even an empty source makes one token, the end token, and it takes the first number.
  EXPECT_EQ(terminal.tokens, std::vector<TokenId>{0x101});
}

class IdleTerminal : public TerminalConsumer {
public:
  // Returns false at once, which ends the pumping after a single call without a token having been
  // asked for.
  bool Consume() override {
    ++calls;
    return false;
  }
  int calls = 0;
};

TEST(Pipeline, ATerminalStageWithNothingToDoPullsNothing) {
  CallLog log;
  ListSource source("source", &log, {{TokenKind::Word, u"unread"}});
  IdleTerminal terminal;
  TokenIdAllocator allocator;
  TokenTextStore store;
  // With an empty filter list the terminal stage is wired straight to the source.
  EXPECT_EQ(WireAndPump(source, {}, terminal, allocator, store), 0);
  EXPECT_EQ(terminal.calls, 1);
  EXPECT_EQ(source.pulls, 0);
}

TEST(Pipeline, SettersStoreAndReturnTheirArgument) {
  CallLog log;
  ListSource source("source", &log, {});
  KindChangingFilter filter("filter", &log, 0, 0);
  IdleTerminal terminal;
  TokenIdAllocator allocator;
  TokenTextStore store;

  EXPECT_EQ(filter.GetProducer(), nullptr);
  EXPECT_EQ(filter.SetProducer(&source), &source);
  EXPECT_EQ(filter.GetProducer(), &source);
  EXPECT_EQ(filter.SetTokenIdAllocator(&allocator), &allocator);
  EXPECT_EQ(filter.SetTokenTextStore(&store), &store);
  EXPECT_EQ(terminal.SetTokenTextStore(&store), &store);
  // The filter is converted to its Producer part on the way in, so the expected pointer needs the
  // same conversion.
  EXPECT_EQ(terminal.SetProducer(&filter), static_cast<Producer*>(&filter));
  // Null is accepted and returned like any other value, which disconnects the filter.
  EXPECT_EQ(filter.SetProducer(nullptr), nullptr);
}

TEST(Pipeline, AFilterDeletedThroughItsProducerPartIsDestroyedOnce) {
  CallLog log;
  int destroyed = 0;
  auto* filter = new KindChangingFilter("filter", &log, 0, 0, &destroyed);
  Producer* producerPart = filter;
  Consumer* consumerPart = filter;
  // Both pointers are cast to void* so that the bare addresses are compared; the two base types
  // are not directly comparable.
  EXPECT_NE(static_cast<void*>(producerPart), static_cast<void*>(consumerPart))
      << "the two parts lie at different places in the object";
  // The cast back to Filter has to undo the offset of the Producer part, which a plain
  // reinterpretation of the address would not do.
  EXPECT_EQ(static_cast<Filter*>(producerPart), filter);
  // Deleting through a base part needs a virtual destructor there. It must run the whole filter's
  // destructor once and free the object from its true start.
  delete producerPart;
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
