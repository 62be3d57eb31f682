// Putting the source markup back around translated words: the tracker records each source
// sentence just before its translation reaches the annotator, as in a job chain.
#include "markup/output/HTMLAnnotator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/records/AlternatesStore.h"
#include "markup/output/HTMLAltTransAnnotator.h"
#include "markup/state/MarkupStateTracker.h"
#include "tests/support/MarkupStateHarness.h"
#include "tests/support/TokenStreamDump.h"

namespace {

// One sentence: its source tokens ("<..." markup, " " a space, anything else a word; the
// terminator is added) and its translation, each target word naming the index of the source
// token it came from (-1: none).
struct SentencePlan {
  std::vector<std::u16string> source;
  std::vector<std::pair<std::u16string, int>> target;
  bool withRecords = true;
  int terminatorKind = TokenKind::EndOfSentence;
};

// Hands out the translations of the plans; records each plan's source sentence in the tracker
// just before the first token of its translation goes out, and its records in the store.
class TranslatedSentences : public Producer {
 public:
  TranslatedSentences(MarkupTokenMaker& make, MarkupStateTracker& tracker,
                      AlternatesStore& alternates, std::vector<SentencePlan> plans)
      : make_(make), tracker_(tracker), alternates_(alternates), plans_(std::move(plans)) {}

  TokenId* NextToken(TokenId* out) override {
    if (queue_.empty() && next_ < plans_.size()) Translate(plans_[next_++]);
    if (queue_.empty()) {
      *out = make_.MakeWithoutText(TokenKind::EndOfInput);
      return out;
    }
    *out = queue_.front();
    queue_.erase(queue_.begin());
    return out;
  }

 private:
  void Translate(const SentencePlan& plan) {
    std::vector<TokenId> source;
    for (const std::u16string& text : plan.source) {
      if (text.starts_with(u"<") || text.starts_with(u"&")) {
        source.push_back(make_.Tag(text));
      } else if (text == u" ") {
        source.push_back(make_.Space());
      } else {
        source.push_back(make_.Word(text));
      }
    }
    const TokenId terminator = make_.MakeWithoutText(plan.terminatorKind);
    source.push_back(terminator);
    for (const TokenId token : source) tracker_.AddToken(token);

    std::vector<AlternateRecord> records;
    for (const auto& [text, from] : plan.target) {
      const TokenId word = make_.Word(text);
      queue_.push_back(word);
      if (from < 0) continue;
      AlternateRecord record;
      record.sourceTokens = {source[static_cast<std::size_t>(from)]};
      record.targetTokens = {word};
      records.push_back(record);
    }
    queue_.push_back(terminator);
    if (plan.withRecords) alternates_.Add(GetTokenSerial(terminator), records);
  }

  MarkupTokenMaker& make_;
  MarkupStateTracker& tracker_;
  AlternatesStore& alternates_;
  std::vector<SentencePlan> plans_;
  std::size_t next_ = 0;
  std::vector<TokenId> queue_;
};

template <class Annotator = HTMLAnnotator>
std::string Annotate(std::vector<SentencePlan> plans,
                     const std::vector<std::u16string>& context = {}) {
  MarkupTokenMaker make;
  MarkupStateTracker tracker(&make.Tags(), &make.Store(), &make.Allocator());
  AlternatesStore alternates;
  std::vector<TokenId> contextTokens;
  if (!context.empty()) {
    tracker.SetInitialContext(context);
    tracker.OpenTagTokens(contextTokens);
  }
  TranslatedSentences upstream(make, tracker, alternates, std::move(plans));
  Annotator annotator(&upstream, &make.Tags(), &make.Allocator(), &make.Store(), &alternates,
                      &tracker);
  annotator.SetContextTokens(contextTokens);
  return make.Texts(PullUntilEnd(annotator, 1000));
}

TEST(HTMLAnnotatorTest, EachWordIsPlacedInsideTheElementsOfItsSourceWord) {
  // "the red car": the adjective moves behind the noun and takes its B element with it; the
  // recorded end tag closes it at the sentence end.
  EXPECT_EQ(Annotate({{{u"<p>", u"the", u" ", u"<b>", u"red", u"</b>", u" ", u"car"},
                       {{u"el", 1}, {u" ", -1}, {u"coche", 7}, {u" ", -1}, {u"rojo", 4}}}}),
            "<p>|el| |coche| |<b>|rojo|</b>|#2");
  // Words from inside and outside B in turn: B opens before the first word from inside it and
  // closes with its recorded end tag before the first word from outside it (the gap between
  // them came from no word, so it makes no transition).
  EXPECT_EQ(Annotate({{{u"<p>", u"<b>", u"red", u"</b>", u" ", u"car", u"</p>"},
                       {{u"rojo", 2}, {u" ", -1}, {u"coche", 5}}}}),
            "<p>|<b>|rojo| |</b>|coche|</p>|#2");
  // Blanks that no word came from, ahead of the first word, go inside its elements.
  EXPECT_EQ(Annotate({{{u" ", u"<i>", u"one", u"</i>"}, {{u" ", -1}, {u"uno", 2}}}}),
            "<i>| |uno|</i>|#2");
}

TEST(HTMLAnnotatorTest, OpenElementsCarryAcrossSentences) {
  // B opens in the first sentence and closes in the second.
  EXPECT_EQ(Annotate({{{u"<p>", u"one", u" ", u"<b>", u"two"}, {{u"uno", 1}, {u" ", -1}, {u"dos", 4}}},
                      {{u"three", u"</b>", u" ", u"four", u"</p>"},
                       {{u"tres", 0}, {u" ", -1}, {u"cuatro", 3}}}}),
            "<p>|uno| |<b>|dos|#2|tres| |</b>|cuatro|</p>|#2");
}

TEST(HTMLAnnotatorTest, TheStartContextIsNotWrittenAgain) {
  EXPECT_EQ(Annotate({{{u"Hello", u"</p>", u"<p>", u"world"}, {{u"Hola", 0}, {u" ", -1}, {u"mundo", 3}}}},
                     {u"<body>", u"<p>", u""}),
            "Hola| |</p>|<p>|mundo|#2");
}

TEST(HTMLAnnotatorTest, AStartTagNeverClosedInTheSourceGetsAnEndTagMadeFromItsName) {
  // The closing P also closes the B that was never closed; B has no end tag of its own.
  EXPECT_EQ(Annotate({{{u"<p>", u"one", u" ", u"<B class=x>", u"two", u"</p>"},
                       {{u"dos", 4}, {u" ", -1}, {u"uno", 1}}}}),
            "<p>|<B class=x>|dos| |</B>|uno|</p>|#2");
}

TEST(HTMLAnnotatorTest, SingleMarkupIsWrittenOnce) {
  // A BR that is the current element when the next word arrives.
  EXPECT_EQ(Annotate({{{u"<p>", u"one", u" ", u"<br>", u"two", u"</p>"},
                       {{u"dos", 4}, {u" ", -1}, {u"uno", 1}, {u" ", -1}, {u"dos", 4}}}}),
            "<p>|<br>|dos| |uno| |dos|</p>|#2");
  // A BR attached in front of the B element that follows it: B is opened twice, BR written once.
  EXPECT_EQ(Annotate({{{u"<p>", u"one", u"<br>", u"<b>", u"two", u"</b>", u"</p>"},
                       {{u"dos", 4}, {u" ", -1}, {u"uno", 1}, {u" ", -1}, {u"dos", 4}}}}),
            "<p>|<br>|<b>|dos| |</b>|uno| |<b>|dos|</b>|</p>|#2");
}

TEST(HTMLAnnotatorTest, MarkupThatNoWordWroteGoesToTheFrontOrTheEndOfItsSentence) {
  // "Hello" gives no output: the markup before it goes to the front in document order, the end
  // tag after it to the end.
  EXPECT_EQ(Annotate({{{u"<a name=x>", u"</a>", u"<i>", u"Hello", u"</i>", u" ", u"world"},
                       {{u"mundo", 6}}}}),
            "<a name=x>|</a>|<i>|mundo|#2|</i>");
}

TEST(HTMLAnnotatorTest, ASkippedSentenceWithoutRecordsWritesItsEndAtOnceAndItsTokensLater) {
  SentencePlan skipped{{u"<b>", u"long", u"</b>"}, {{u"long", -1}}, /*withRecords=*/false,
                       TokenKind::SkippedSent};
  // The skipped sentence's end is written at once and its markup with it; its words follow with
  // the next sentence, and neither its end nor its markup is written a second time.
  EXPECT_EQ(Annotate({skipped, {{u"next"}, {{u"siguiente", 0}}}}),
            "<b>|#39|</b>|long|siguiente|#2");
}

TEST(HTMLAnnotatorTest, TheAlternatesAnnotatorStartsEverySentenceFromTheSavedContext) {
  const std::vector<SentencePlan> plans = {{{u"<b>", u"red"}, {{u"rojo", 1}}},
                                           {{u"car"}, {{u"coche", 0}}}};
  EXPECT_EQ(Annotate(plans), "<b>|rojo|#2|coche|#2");
  EXPECT_EQ(Annotate<HTMLAltTransAnnotator>(plans), "<b>|rojo|#2|<b>|coche|#2");
}

}  // namespace
