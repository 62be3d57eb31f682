// The sentence-end search over HTML and SGML text.
#include "translator/EOSDetectorSGML.h"

#include <utility>

#include "core/pipeline/Filter.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenTextStore.h"
#include "translator/EnglishStages.h"

// Runs the sentence-end search over markup by hooking extra stages into the English chain: two
// right after the source and three before the sentence-end finder. Stages that replace tokens
// record the originals in two component databases, which the grabber reads to give back source
// text. Both entry points skip, build a detector and take one sentence; they differ only in the
// scheme they read.
EOSDetectorSGML::EOSDetectorSGML(Producer* source, const DecorePrefs& prefs,
                                 std::string schemeLocator, bool atLineStart,
                                 MarkupStageFactory& markup)
    : EOSDetector(source, prefs, atLineStart),
      schemeLocator_(std::move(schemeLocator)),
      stages_(markup.MakeSentenceEndStages(GetTokenTextStore(), &referenceComponents_,
                                           &noTranslateComponents_)) {
  SetSentenceEnderParagraphRules(*GetSentenceEndFinder(), false);
  Grabber().SetTokenDatabaseA(&referenceComponents_);
  Grabber().SetTokenDatabaseB(&noTranslateComponents_);
}

EOSDetectorSGML::~EOSDetectorSGML() = default;

void EOSDetectorSGML::OnStart() { LoadScheme(); }

void EOSDetectorSGML::LoadScheme() {
  if (!schemeLocator_.empty()) stages_->ReadScheme(schemeLocator_);
}

void EOSDetectorSGML::ConnectStages() {
  EOSDetector::ConnectStages();
  // This reaches only a LexTokenizer; another filter standing in that place is left as it is.
  SetTokenizerCompoundDatabase(*GetTokenizer(), &referenceComponents_);
}

Producer* EOSDetectorSGML::Chain(Producer* upstream, Filter& stage) {
  stage.SetProducer(upstream);
  GiveStores(stage);
  // The stage returned is the upstream for the next call, so the order of the calls is the order
  // in which tokens pass.
  return &stage;
}

Producer* EOSDetectorSGML::HookSource(Producer* producer) {
  producer = Chain(producer, stages_->SGMLTokenizer());
  return Chain(producer, stages_->HTMLRefSubstituter());
}

Producer* EOSDetectorSGML::HookBeforeSentenceEnder(Producer* producer) {
  // The bracketing filter must come first, since the collapsing filter works on the markers it
  // adds. The markup sentence ender then meets each run as one token.
  producer = Chain(producer, stages_->HTMLNoTranslateFilter());
  producer = Chain(producer, stages_->NoTranslateFilter());
  return Chain(producer, stages_->HTMLSentenceEnder());
}

namespace {

void FindInMarkup(std::u16string& out, Producer* source, const DecorePrefs& prefs,
                  const std::string& schemeLocator, uint32_t startCount,
                  MarkupStageFactory& markup) {
  out.clear();
  TokenIdAllocator skipIds;
  TokenTextStore skipTexts;
  // SkipToStartCount sets this to true when startCount is 0, even without line tracking, so the
  // detector below gets a fixed false instead.
  bool atLineStart = false;
  if (!SkipToStartCount(*source, startCount, /*trackLineStart=*/false, skipIds, skipTexts,
                        &atLineStart)) {
    return;
  }
  // The markup entries never start at a line start.
  EOSDetectorSGML detector(source, prefs, schemeLocator, /*atLineStart=*/false, markup);
  out = detector.NextSentenceText();
}

}  // namespace

void FindNextSentenceEndHTML(std::u16string& out, Producer* source, const DecorePrefs& prefs,
                             const std::string& /*schemeLocator*/, uint32_t startCount,
                             MarkupStageFactory& markup) {
  FindInMarkup(out, source, prefs, kHTMLSchemeLocator, startCount, markup);
}

void FindNextSentenceEndSGML(std::u16string& out, Producer* source, const DecorePrefs& prefs,
                             const std::string& schemeLocator, uint32_t startCount,
                             MarkupStageFactory& markup) {
  FindInMarkup(out, source, prefs, schemeLocator, startCount, markup);
}
