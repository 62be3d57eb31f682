// The markup front end of a translation run over a whole HTML or SGML text, only to learn which
// tags are still open at its end.
#pragma once

#include <string>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/records/DecorePrefs.h"
#include "core/pipeline/TerminalConsumer.h"
#include "markup/HTMLNoTranslateFilter.h"
#include "markup/HTMLRefSubstituter.h"
#include "markup/HTMLSentenceEnder.h"
#include "markup/NoTranslateFilter.h"
#include "markup/SGMLMarkupTags.h"
#include "markup/SGMLTokenizer.h"
#include "markup/state/HTMLStateRecorder.h"
#include "markup/state/MarkupStateTracker.h"
#include "translator/BasicTranslator.h"
#include "translator/PassThroughFilter.h"

namespace platform {
struct IUnknown;
}

// The chain: source, SGML tokenizer, reference substituter, tokenizer, measure-unit splitter,
// no-translate bracketing and collapsing, markup sentence ender, sentence-end finder (newlines
// end no sentence), sentence retriever, state recorder, a pass-through stage where the sentence
// driver would stand, and a terminal stage that drops every token. The driver is connected to
// nothing and never pulled. What remains after a run is the tracker's state.
class SGMLStateChain : public BasicTranslator {
 public:
  // Drops every token it pulls; false at the end of input.
  class NullConsumer : public TerminalConsumer {
   public:
    ~NullConsumer() override;
    bool Consume() override;
  };
  using PassThroughTranslator = PassThroughFilter;

  // schemeLocator: "builtin://" and a name, "file:///" and a path, or empty for no scheme (no tag
  // is declared then). errorObject receives the scheme reader's reports; it may be null and is
  // not owned. source is not owned.
  SGMLStateChain(Producer* source, const DecorePrefs& prefs, std::string schemeLocator,
                 platform::IUnknown* errorObject);
  ~SGMLStateChain() override;

  // Reads the scheme when the run starts. A missing scheme file throws FileNotFoundException.
  void OnStart() override;
  void LoadScheme();

  Producer* HookSource(Producer* producer) override;
  Producer* HookBeforeSentenceEnder(Producer* producer) override;
  // Returns null: the sentence driver gets no upstream.
  Producer* HookBeforeTranslator(Producer* producer) override;
  // Ignores the driver and hands the terminal stage the pass-through stage.
  Producer* HookOutput(Producer* producer) override;

  MarkupStateTracker& Tracker() { return stateTracker_; }
  SGMLMarkupTags& Tags() { return markupTags_; }

 private:
  Producer* Chain(Producer* upstream, Filter& stage);

  std::string schemeLocator_;
  SGMLMarkupTags markupTags_;
  platform::IUnknown* errorObject_;
  MarkupStateTracker stateTracker_;
  CompoundTokenDatabase noTranslateTokens_;
  SGMLTokenizer tokenizer_;
  HTMLRefSubstituter refSubstituter_;
  HTMLNoTranslateFilter htmlNoTranslate_;
  NoTranslateFilter noTranslate_;
  HTMLSentenceEnder markupSentenceEnder_;
  HTMLStateRecorder stateRecorder_;
  NullConsumer nullConsumer_;
  PassThroughTranslator passThrough_;
};
