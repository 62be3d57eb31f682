// The job translators of HTML and SGML documents: the plain chain with the markup stages at its
// hooks, so that a document is translated with its markup kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/records/DecorePrefs.h"
#include "markup/HTMLNoTranslateFilter.h"
#include "markup/HTMLRefSubstituter.h"
#include "markup/HTMLSentenceEnder.h"
#include "markup/NoTranslateFilter.h"
#include "markup/SGMLMarkupTags.h"
#include "markup/SGMLTokenizer.h"
#include "markup/output/HTMLAltTransAnnotator.h"
#include "markup/output/HTMLAnnotator.h"
#include "markup/output/HTMLCharSetFilter.h"
#include "markup/output/HTMLStartOfBodyFilter.h"
#include "markup/output/HTMLTagTranslator_EX.h"
#include "markup/output/NoTranslateExpander.h"
#include "markup/state/HTMLStateRecorder.h"
#include "markup/state/MarkupStateTracker.h"
#include "platform/Com.h"
#include "server/ITranslationError.h"
#include "server/translation/jobs/QBEJBTranslator.h"
#include "translator/alternates/EtoJAltTranslator.h"

// "builtin://" followed by name: the locator of a scheme (or dictionary) compiled into the
// program.
std::string AddBuiltinPrefix(std::string_view name);

// The chain, once connected:
//
//   source end -> SGML tokenizer -> reference substituter -> tokenizer -> measure-unit splitter
//     -> no-translate bracketing -> no-translate folding -> [markup sentence ender]
//     -> sentence-end finder -> sentence retriever -> state recorder -> core translator
//     -> part-of-speech retriever -> character-set filter -> annotator -> tag translator
//     -> start of body -> no-translate expansion -> sink end
//
// The markup sentence ender stands in the chain only when the client source does not deliver
// whole sentences; the sentence-end finder never lets a newline end a sentence. The markup scheme
// is read when the run starts: the built-in HTML scheme for an HTML job, otherwise the scheme
// file that the SGML catalog gives for the job's document type (none: the tag table stays empty).
// A scheme that cannot be read is reported to the error interface and the job goes on with what
// was read; a scheme file that does not exist throws FileNotFoundException out of Run. When the
// preferences name the character set the client writes the document in ("HTMLCharset"), the tag
// translator makes the document's character-set declaration name it.
//
// Built on the stack of the thread that runs the job, run once and destroyed; Cancel and
// Progress may come from another thread.
class SGMLQBEJBTranslator : public QBEJBTranslator {
 public:
  // preferences (not owned), preferencesObject, progress and errorInterface may be null; the
  // error interface receives the reports of the scheme and of the tag translator when it answers
  // ITranslationError.
  // startContext: the markup strings the document starts inside (the open tags of the text
  // before it), possibly empty.
  SGMLQBEJBTranslator(LocalPreferences* preferences, platform::IDispatch* preferencesObject,
                      const std::vector<std::u16string>& startContext, platform::IUnknown* source,
                      platform::IUnknown* sink, platform::IUnknown* progress,
                      const DecorePrefs& settings, platform::IDispatch* errorInterface);
  ~SGMLQBEJBTranslator() override;

  // Reads the markup scheme into the tag table.
  void OnStart() override;
  void ConnectStages() override;
  Producer* HookSource(Producer* producer) override;
  Producer* HookBeforeSentenceEnder(Producer* producer) override;
  Producer* HookBeforeTranslator(Producer* producer) override;
  Producer* HookOutput(Producer* producer) override;

  // The stage that puts the source markup back around the translation.
  virtual Filter* Annotator();

  // Whether the markup sentence ender stands in the chain.
  bool UsesMarkupSentenceEnds() const { return useMarkupSentenceEnds_; }
  const SGMLMarkupTags& MarkupTags() const { return markupTags_; }

 protected:
  // Connects stage to upstream, gives it the chain's stores and returns it.
  Producer* Chain(Producer* upstream, Filter& stage);

  MarkupStateTracker& StateTracker() { return stateTracker_; }
  HTMLCharSetFilter& CharSetFilter() { return charSetFilter_; }
  SGMLMarkupTags& Tags() { return markupTags_; }

 private:
  SGMLMarkupTags markupTags_;
  MarkupStateTracker stateTracker_;
  CompoundTokenDatabase noTranslateTokens_;
  CompoundTokenDatabase referenceTokens_;
  SGMLTokenizer tokenizer_;
  HTMLRefSubstituter refSubstituter_;
  HTMLNoTranslateFilter htmlNoTranslate_;
  NoTranslateFilter noTranslate_;
  HTMLSentenceEnder markupSentenceEnder_;
  HTMLStateRecorder stateRecorder_;
  HTMLCharSetFilter charSetFilter_;
  HTMLAnnotator annotator_;
  HTMLTagTranslator_EX tagTranslator_;
  HTMLStartOfBodyFilter startOfBody_;
  NoTranslateExpander noTranslateExpander_;
  bool useMarkupSentenceEnds_ = true;
  platform::IDispatch* errorInterface_;
};

// The chain of an alternate-translations request over a sentence with markup: the alternate core
// translator in the core's place, an annotator that starts every alternate from the same markup
// context, and the client's selection as a selected region.
class SGMLQBEJAltTranslator : public SGMLQBEJBTranslator {
 public:
  // No selection when either end is QBEJAltTranslationChain::kNoSelection.
  SGMLQBEJAltTranslator(LocalPreferences* preferences, platform::IDispatch* preferencesObject,
                        const std::vector<std::u16string>& startContext, platform::IUnknown* source,
                        platform::IUnknown* sink, platform::IUnknown* progress,
                        const DecorePrefs& settings, platform::IDispatch* errorInterface,
                        uint32_t selStart, uint32_t selEnd);
  ~SGMLQBEJAltTranslator() override;

  Filter* Annotator() override;
  EtoJAltTranslator& AltCore() { return altCore_; }

 private:
  EtoJAltTranslator altCore_;
  HTMLAltTransAnnotator altAnnotator_;
};
