// An HTML document through a translating chain with the markup stages at its hooks, as a markup
// job wires them: the state recorder before the sentence driver, the annotator among the output
// stages after it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/text/WideNarrow.h"
#include "english/EnglishSentenceEnder.h"
#include "grammar/GrammarBuilder.h"
#include "markup/HTMLNoTranslateFilter.h"
#include "markup/HTMLRefSubstituter.h"
#include "markup/HTMLSentenceEnder.h"
#include "markup/MarkupSchemeReader.h"
#include "markup/NoTranslateFilter.h"
#include "markup/SGMLMarkupTags.h"
#include "markup/SGMLTokenizer.h"
#include "markup/output/HTMLAnnotator.h"
#include "markup/output/HTMLCharSetFilter.h"
#include "markup/output/HTMLStartOfBodyFilter.h"
#include "markup/output/HTMLTagTranslator_EX.h"
#include "markup/output/NoTranslateExpander.h"
#include "markup/state/HTMLStateRecorder.h"
#include "markup/state/MarkupStateTracker.h"
#include "support/PipelineSpies.h"
#include "translator/BasicTranslator.h"
#include "translator/EnglishStages.h"
#include "translator/POSRetriever.h"
#include "translator/driver/EtoJTranslator.h"
#include "translator/driver/ParsingCoreSteps.h"
#include "translator/lexical/LexicalFixture.h"

namespace {

// Puts the markup stages into the hooks of BasicTranslator and checks the Spanish HTML that comes
// out at the far end. The document enters as one token, is split up at the source hook, passes the
// no-translate stages and the markup sentence ender, and reaches the state recorder just before
// translation. The output stages then put the tags around the translated words. Recorder and
// annotator share one tracker, and the no-translate span filter and the expander share one
// compound database, so each pair must be given the same object.
class MarkupTranslationChain : public BasicTranslator {
 public:
  // The upstream pointers given here are provisional, null for several stages, because Chain sets
  // the producer again when a hook runs. The shared objects must be right from the start;
  // references_ gets its second user only in ConnectStages.
  MarkupTranslationChain(Producer* source, TerminalConsumer* sink, const DecorePrefs& prefs,
                         const std::vector<std::u16string>& startContext)
      : BasicTranslator(source, sink, prefs),
        tracker_(&tags_, GetTokenTextStore(), GetTokenIdAllocator()),
        tokenizer_(source, &tags_, GetTokenIdAllocator(), GetTokenTextStore()),
        substituter_(&tokenizer_, &tags_, GetTokenIdAllocator(), GetTokenTextStore(),
                     &references_, /*substituteNamed=*/true),
        brackets_(nullptr, &tags_, GetTokenIdAllocator(), GetTokenTextStore()),
        spans_(&brackets_, GetTokenIdAllocator(), &noTranslate_),
        ender_(&spans_, &tags_, GetTokenIdAllocator()),
        recorder_(nullptr, &tags_, GetTokenIdAllocator(), GetTokenTextStore(), &tracker_),
        posRetriever_(nullptr, GetTokenIdAllocator()),
        charSet_(nullptr, &tags_, GetTokenIdAllocator(), GetTokenTextStore()),
        annotator_(&charSet_, &tags_, GetTokenIdAllocator(), GetTokenTextStore(),
                   GetAlternates(), &tracker_),
        tagTranslator_(nullptr, &tags_, GetTokenIdAllocator(), GetTokenTextStore(),
                       /*preferences=*/nullptr, /*errorInterface=*/nullptr),
        startOfBody_(nullptr, &tags_, GetTokenIdAllocator(), GetTokenTextStore()),
        expander_(nullptr, GetTokenIdAllocator(), &noTranslate_) {
    SetSentenceEnderParagraphRules(*GetSentenceEndFinder(), false);
    tracker_.SetInitialContext(startContext);
    tags_.SetTokenTextStore(GetTokenTextStore());
    if (auto* finder = dynamic_cast<EnglishSentenceEnder*>(GetSentenceEndFinder()))
      finder->SetMarkupTags(&tags_);
  }

  // The stages took the address of tags_ in the constructor, so the scheme has to be read into
  // that same object.
  void OnStart() override {
    MarkupSchemeReader reader;
    reader.Read(tags_, "builtin://HTMLMarkup", GetTokenTextStore(), nullptr);
  }
  // The base class connects its own stages first. Then its tokenizer, which is not tokenizer_,
  // gets the database that substituter_ was built with, and the annotator gets the tokens of the
  // tags already open before the document starts.
  void ConnectStages() override {
    BasicTranslator::ConnectStages();
    SetTokenizerCompoundDatabase(*GetTokenizer(), &references_);
    std::vector<TokenId> open;
    tracker_.OpenTagTokens(open);
    annotator_.SetContextTokens(open);
  }
  Producer* HookSource(Producer* p) override { return Chain(Chain(p, tokenizer_), substituter_); }
  Producer* HookBeforeSentenceEnder(Producer* p) override {
    return Chain(Chain(Chain(p, brackets_), spans_), ender_);
  }
  Producer* HookBeforeTranslator(Producer* p) override { return Chain(p, recorder_); }
  // The list order is the data order: annotator_ reads from charSet_, and expander_ stands last,
  // so the five stages ahead of it work on tokens it has not yet expanded.
  Producer* HookOutput(Producer* p) override {
    for (Filter* stage : std::initializer_list<Filter*>{&posRetriever_, &charSet_, &annotator_,
                                                        &tagTranslator_, &startOfBody_, &expander_})
      p = Chain(p, *stage);
    return p;
  }

 private:
  // Returns the stage as the upstream of the next call, so nested calls run from the inside out:
  // the innermost stage is nearest the source.
  Producer* Chain(Producer* upstream, Filter& stage) {
    stage.SetProducer(upstream);
    GiveStores(stage);
    return &stage;
  }

  // Members are initialised in this order, whatever the constructor's list says, and destroyed in
  // reverse. The tags, tracker and databases therefore stay ahead of the stages that hold their
  // addresses.
  SGMLMarkupTags tags_;
  MarkupStateTracker tracker_;
  CompoundTokenDatabase references_;
  CompoundTokenDatabase noTranslate_;
  SGMLTokenizer tokenizer_;
  HTMLRefSubstituter substituter_;
  HTMLNoTranslateFilter brackets_;
  NoTranslateFilter spans_;
  HTMLSentenceEnder ender_;
  HTMLStateRecorder recorder_;
  POSRetriever posRetriever_;
  HTMLCharSetFilter charSet_;
  HTMLAnnotator annotator_;
  HTMLTagTranslator_EX tagTranslator_;
  HTMLStartOfBodyFilter startOfBody_;
  NoTranslateExpander expander_;
};

class MarkupTranslationChainTest : public testing::Test, public LexicalFixture {
 protected:
  // The rules let "the man" become an NP through np-det and "in the river" a PP, which can join
  // the noun phrase through np-pp or the verb phrase through vp-pp.
  MarkupTranslationChainTest() {
    AddUserReading("man", "N", 0, "hombre");
    AddUserReading("river", "N", 0, "r\xEDo");
    builder_.AddRule({.result = "NP", .left = "PRN", .tag = "np-prn"});
    builder_.AddRule({.result = "NP", .left = "ART", .right = "N", .tag = "np-det"});
    builder_.AddRule({.result = "PP", .left = "PREP", .right = "NP", .tag = "pp"});
    builder_.AddRule({.result = "NP", .left = "NP", .right = "PP", .tag = "np-pp"});
    builder_.AddRule({.result = "VP", .left = "VT01", .right = "NP", .tag = "vp"});
    builder_.AddRule({.result = "VP", .left = "VP", .right = "PP", .tag = "vp-pp"});
    builder_.AddRule({.result = "S", .left = "NP", .right = "VP", .tag = "s"});
    grammar_ = builder_.Build();
  }

  // The texts that reach the sink, joined.
  std::string Translate(const std::u16string& document,
                        const std::vector<std::u16string>& startContext = {}) {
    CallLog log;
    ListSource source("source", &log, {{TokenKind::Word, document}});
    CollectingTerminalConsumer sink("sink", &log);
    DecorePrefs prefs;
    prefs.dictionaries = {system_, user_};
    prefs.inputTextDomainType = 0;
    MarkupTranslationChain chain(&source, &sink, prefs, startContext);
    sink.SetTokenTextStore(chain.GetTokenTextStore());
    ParsingCoreSteps steps(*grammar_);
    // The reference cast throws std::bad_cast if the core translator is of another type. The steps
    // object is a local passed by address, so it has to live until the run below is over.
    dynamic_cast<EtoJTranslator&>(*chain.GetCoreTranslator()).SetCoreSteps(&steps);
    chain.ApplySettingsAndRun();
    std::u16string joined;
    for (const std::u16string& text : sink.texts) joined += text;
    return WideToNarrowString(joined.c_str());
  }

  GrammarBuilder builder_;
  std::unique_ptr<const GrammarTables> grammar_;
};

// The bold tags end up around "hombre", the translation of the word they enclosed, the code
// element keeps its text, and the byte 0xED of the user reading for "river" comes out as a named
// character reference.
TEST_F(MarkupTranslationChainTest, TheMarkupOfTheSourceGoesAroundTheSpanishWords) {
  EXPECT_EQ(Translate(u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                      u"charset=windows-1252\"></head><body>\n<p>We saw the <b>man</b> in the "
                      u"river.</p>\n<code>x = 1;</code></body></html>"),
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=windows-1252\"></head><body>\n<p>Nosotros vio el <b>hombre</b> en el "
            "r&iacute;o.</p>\n<code>x = 1;</code></body></html>")
      << "a chain that does not know the output's character set keeps the declaration as written";
}

// The context stands for a body and a paragraph opened before this text. The output must begin
// with "Nosotros" and not repeat those tags, while the closing paragraph tag, which the text
// itself contains, stays.
TEST_F(MarkupTranslationChainTest, AStartContextIsNotWrittenAgain) {
  EXPECT_EQ(Translate(u"We saw the man in the <i>river</i>.</p>", {u"<body>", u"<p>", u""}),
            "Nosotros vio el hombre en el <i>r&iacute;o</i>.</p>");
}

}  // namespace
