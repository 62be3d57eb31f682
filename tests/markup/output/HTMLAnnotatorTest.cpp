// Putting the source markup back among translated words: the tracker records each source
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

// A token of a translation: its text, the index of the source token it came from (-1: none), and
// whether it is that source token itself, passed on unchanged as the core passes blanks and
// untranslated words.
struct Target {
  std::u16string text;
  int from = -1;
  bool passed = false;
};

// One sentence: its source tokens ("<" or "&" markup, " " a space, anything else a word; the
// terminator is added) and its translations (more than one for the alternates chain), each
// ending with the sentence's terminator.
struct SentencePlan {
  std::vector<std::u16string> source;
  std::vector<std::vector<Target>> translations;
  bool withRecords = true;
  int terminatorKind = TokenKind::EndOfSentence;
};

// Hands out the translations of the plans one at a time, as a core does: records each plan's
// source sentence in the tracker just before its first translation goes out, and each
// translation's records in the store just before the translation itself.
class TranslatedSentences : public Producer {
 public:
  TranslatedSentences(MarkupTokenMaker& make, MarkupStateTracker& tracker,
                      AlternatesStore& alternates, std::vector<SentencePlan> plans)
      : make_(make), tracker_(tracker), alternates_(alternates), plans_(std::move(plans)) {}

  TokenId* NextToken(TokenId* out) override {
    if (queue_.empty()) Translate();
    if (queue_.empty()) {
      *out = make_.MakeWithoutText(TokenKind::EndOfInput);
      return out;
    }
    *out = queue_.front();
    queue_.erase(queue_.begin());
    return out;
  }

 private:
  void Translate() {
    while (plan_ < plans_.size() && translation_ >= plans_[plan_].translations.size()) {
      ++plan_;
      translation_ = 0;
    }
    if (plan_ >= plans_.size()) return;
    const SentencePlan& plan = plans_[plan_];
    if (translation_ == 0) Record(plan);
    std::vector<AlternateRecord> records;
    for (const Target& target : plan.translations[translation_++]) {
      if (target.passed) {
        queue_.push_back(source_[static_cast<std::size_t>(target.from)]);
        continue;
      }
      const TokenId word = make_.Word(target.text);
      queue_.push_back(word);
      if (target.from < 0) continue;
      AlternateRecord record;
      record.sourceTokens = {source_[static_cast<std::size_t>(target.from)]};
      record.targetTokens = {word};
      records.push_back(record);
    }
    queue_.push_back(source_.back());
    if (plan.withRecords) alternates_.Add(GetTokenSerial(source_.back()), records);
  }

  void Record(const SentencePlan& plan) {
    source_.clear();
    for (const std::u16string& text : plan.source) {
      if (text.starts_with(u"<") || text.starts_with(u"&")) {
        source_.push_back(make_.Tag(text));
      } else if (text == u" ") {
        source_.push_back(make_.Space());
      } else {
        source_.push_back(make_.Word(text));
      }
    }
    source_.push_back(make_.MakeWithoutText(plan.terminatorKind));
    for (const TokenId token : source_) tracker_.AddToken(token);
  }

  MarkupTokenMaker& make_;
  MarkupStateTracker& tracker_;
  AlternatesStore& alternates_;
  std::vector<SentencePlan> plans_;
  std::size_t plan_ = 0;
  std::size_t translation_ = 0;
  std::vector<TokenId> source_;  // of the current plan, its terminator last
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

const Target kGap{u" "};

TEST(HTMLAnnotatorTest, ATranslationInTheSourceOrderGetsEveryTagWhereItStood) {
  // "The <b>house</b> is big": the blank gaps of the translation stand on the side of each tag
  // where the source had its blank.
  EXPECT_EQ(Annotate({{{u"The", u" ", u"<b>", u"house", u"</b>", u" ", u"is", u" ", u"big"},
                       {{{u"La", 0}, kGap, {u"casa", 3}, kGap, {u"es", 6}, kGap, {u"grande", 8}}}}}),
            "La| |<b>|casa|</b>| |es| |grande|#2");
  // Markup before the first word and after the last one, and empty elements, stay in place.
  EXPECT_EQ(Annotate({{{u"<a name=x>", u"</a>", u"Hello", u"<br>", u"world", u"<img src=a>"},
                       {{{u"Hola", 2}, {u"mundo", 4}}}}}),
            "<a name=x>|</a>|Hola|<br>|mundo|<img src=a>|#2");
  // Without a blank next to the tags in the source, a gap goes after the end tags.
  EXPECT_EQ(Annotate({{{u"<b>", u"red", u"</b>", u"<i>", u"car", u"</i>"},
                       {{{u"rojo", 1}, kGap, {u"coche", 4}}}}}),
            "<b>|rojo|</b>| |<i>|coche|</i>|#2");
}

TEST(HTMLAnnotatorTest, AWordMovedAcrossMarkupStaysInsideTheElementsOfItsSourceWord) {
  // "the <b>red</b> car": the adjective moves behind the noun and takes its B element with it;
  // the noun goes in front of the element, outside it as in the source.
  EXPECT_EQ(Annotate({{{u"<p>", u"the", u" ", u"<b>", u"red", u"</b>", u" ", u"car"},
                       {{{u"el", 1}, kGap, {u"coche", 7}, kGap, {u"rojo", 4}}}}}),
            "<p>|el| |coche| |<b>|rojo|</b>|#2");
  // Words from inside and outside B in turn: B is still written once, in its place.
  EXPECT_EQ(Annotate({{{u"<b>", u"one", u"</b>", u" ", u"two"},
                       {{{u"dos", 4}, kGap, {u"uno", 1}, kGap, {u"dos", 4}}}}}),
            "dos| |<b>|uno|</b>| |dos|#2");
}

TEST(HTMLAnnotatorTest, AnUntranslatedSentenceComesBackAsItWasWritten) {
  // The core passed every token through; end tags that closed nothing and unclosed start tags
  // come back too, and no end tag is made up.
  const std::vector<std::u16string> source = {u"<p>",  u"one", u"</i>", u" ", u"<B class=x>",
                                              u"two", u"</p>", u"</p>"};
  std::vector<Target> passed;
  for (int i : {1, 3, 5}) passed.push_back({u"", i, true});
  EXPECT_EQ(Annotate({{source, {passed}}}), "<p>|one|</i>| |<B class=x>|two|</p>|</p>|#2");
  // The same without records at all.
  EXPECT_EQ(Annotate({{source, {passed}, /*withRecords=*/false}}),
            "<p>|one|</i>| |<B class=x>|two|</p>|</p>|#2");
}

TEST(HTMLAnnotatorTest, ElementsOpenAcrossSentencesAreWrittenOnce) {
  EXPECT_EQ(Annotate({{{u"<p>", u"one", u" ", u"<b>", u"two"},
                       {{{u"uno", 1}, kGap, {u"dos", 4}}}},
                      {{u"three", u"</b>", u" ", u"four", u"</p>"},
                       {{{u"tres", 0}, kGap, {u"cuatro", 3}}}}}),
            "<p>|uno| |<b>|dos|#2|tres|</b>| |cuatro|</p>|#2");
}

TEST(HTMLAnnotatorTest, TheStartContextIsNotWrittenAgain) {
  EXPECT_EQ(Annotate({{{u"Hello", u"</p>", u"<p>", u"world"},
                       {{{u"Hola", 0}, kGap, {u"mundo", 3}}}}},
                     {u"<body>", u"<p>", u""}),
            "Hola|</p>| |<p>|mundo|#2");
}

TEST(HTMLAnnotatorTest, OtherTerminatorsEndASentenceToo) {
  SentencePlan skipped{{u"<b>", u"long", u"</b>"}, {{{u"", 1, true}}}, /*withRecords=*/false,
                       TokenKind::SkippedSent};
  EXPECT_EQ(Annotate({skipped, {{u"next"}, {{{u"siguiente", 0}}}}}),
            "<b>|long|</b>|#39|siguiente|#2");
}

TEST(HTMLAnnotatorTest, EveryAlternateOfASentenceIsWrittenWithItsMarkup) {
  const std::vector<SentencePlan> plans = {
      {{u"<b>", u"red", u"</b>", u" ", u"car"},
       {{{u"rojo", 1}, kGap, {u"coche", 4}}, {{u"coche", 4}, kGap, {u"rojo", 1}}}}};
  EXPECT_EQ(Annotate<HTMLAltTransAnnotator>(plans),
            "<b>|rojo|</b>| |coche|#2|coche| |<b>|rojo|</b>|#2");
  EXPECT_EQ(Annotate(plans), Annotate<HTMLAltTransAnnotator>(plans));
}

}  // namespace
