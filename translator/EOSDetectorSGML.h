// The sentence-end search over HTML and SGML text: the markup stages in front of the English
// stages of the sentence-end chain.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/records/DecorePrefs.h"
#include "translator/EOSDetector.h"
#include "translator/MarkupSentenceStages.h"

// The chain: source, SGML tokenizer, reference substituter, tokenizer, measure-unit splitter,
// no-translate bracketing, no-translate collapsing, markup sentence ender, sentence-end finder
// (paragraph rules off), sentence retriever, pass-through stage, grabbing consumer. The grabbed
// text gives back the source form of references and no-translate runs through the two
// component databases.
class EOSDetectorSGML : public EOSDetector {
 public:
  // An empty schemeLocator reads no scheme. markup makes the markup stages; it is used only
  // here.
  EOSDetectorSGML(Producer* source, const DecorePrefs& prefs, std::string schemeLocator,
                  bool atLineStart, MarkupStageFactory& markup);
  ~EOSDetectorSGML() override;

  // Reads the scheme into the tag table when the run starts.
  void OnStart() override;
  // The base wiring, then the tokenizer gets the reference database.
  void ConnectStages() override;
  Producer* HookSource(Producer* producer) override;
  Producer* HookBeforeSentenceEnder(Producer* producer) override;

  void LoadScheme();

  MarkupTags* GetMarkupTags() const { return stages_->Tags(); }

 private:
  Producer* Chain(Producer* upstream, Filter& stage);

  std::string schemeLocator_;
  CompoundTokenDatabase referenceComponents_;    // database A
  CompoundTokenDatabase noTranslateComponents_;  // database B
  std::unique_ptr<MarkupSentenceStages> stages_;
};

// The built-in scheme the HTML search reads.
inline constexpr const char* kHTMLSchemeLocator = "builtin://HTMLMarkup";

// As FindNextSentenceEnd, over HTML text: skips without line tracking and reads the built-in
// HTML scheme. schemeLocator is not used.
void FindNextSentenceEndHTML(std::u16string& out, Producer* source, const DecorePrefs& prefs,
                             const std::string& schemeLocator, uint32_t startCount,
                             MarkupStageFactory& markup);
// The same over SGML text with the caller's scheme.
void FindNextSentenceEndSGML(std::u16string& out, Producer* source, const DecorePrefs& prefs,
                             const std::string& schemeLocator, uint32_t startCount,
                             MarkupStageFactory& markup);
