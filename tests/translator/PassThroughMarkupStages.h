// Stand-ins for the markup stages of the sentence-end search: every stage passes tokens on and
// logs its wiring, and scheme reads are logged instead of done.
#pragma once

#include <memory>
#include <string>

#include "ChainSpies.h"
#include "translator/MarkupSentenceStages.h"

// Each accessor hands out a reference to a member, so a chain wired to these stages must not
// outlive this object. The log and the tags are borrowed pointers and are never freed here.
class PassThroughMarkupStages : public MarkupSentenceStages {
public:
  // The logged names follow the accessors, not the members: the brackets stage logs as
  // HTMLNoTranslateFilter and the runs stage as NoTranslateFilter.
  PassThroughMarkupStages(CallLog* log, MarkupTags* tags)
      : log_(log),
        tags_(tags),
        sgmlTokenizer_("SGMLTokenizer", log),
        refSubstituter_("HTMLRefSubstituter", log),
        noTranslateBrackets_("HTMLNoTranslateFilter", log),
        noTranslateRuns_("NoTranslateFilter", log),
        markupEnder_("HTMLSentenceEnder", log) {}

  MarkupTags* Tags() override { return tags_; }
  Filter& SGMLTokenizer() override { return sgmlTokenizer_; }
  Filter& HTMLRefSubstituter() override { return refSubstituter_; }
  Filter& HTMLNoTranslateFilter() override { return noTranslateBrackets_; }
  Filter& NoTranslateFilter() override { return noTranslateRuns_; }
  Filter& HTMLSentenceEnder() override { return markupEnder_; }
  // Nothing is opened or parsed; the locator only ends up in the log entry, after one space.
  void ReadScheme(const std::string& locator) override { log_->push_back("ReadScheme " + locator); }

private:
  CallLog* log_;
  MarkupTags* tags_;
  LoggedStage sgmlTokenizer_;
  LoggedStage refSubstituter_;
  LoggedStage noTranslateBrackets_;
  LoggedStage noTranslateRuns_;
  LoggedStage markupEnder_;
};

class PassThroughMarkupFactory : public MarkupStageFactory {
public:
  // Without tags the stages' Tags() returns null.
  explicit PassThroughMarkupFactory(CallLog* log, MarkupTags* tags = nullptr)
      : log_(log), tags_(tags) {}

  // The arguments are noted, not used, so that a test can compare the pointers the chain passed
  // in. A second call overwrites them.
  std::unique_ptr<MarkupSentenceStages> MakeSentenceEndStages(
      TokenTextStore* texts, CompoundTokenDatabase* referenceComponents,
      CompoundTokenDatabase* noTranslateComponents) override {
    lastTexts = texts;
    lastReferenceComponents = referenceComponents;
    lastNoTranslateComponents = noTranslateComponents;
    auto stages = std::make_unique<PassThroughMarkupStages>(log_, tags_);
    // Taken before ownership goes to the caller, so the pointer is good only while the caller
    // keeps the stages.
    lastStages = stages.get();
    return stages;
  }

  PassThroughMarkupStages* lastStages = nullptr;  // owned by the chain
  TokenTextStore* lastTexts = nullptr;
  CompoundTokenDatabase* lastReferenceComponents = nullptr;
  CompoundTokenDatabase* lastNoTranslateComponents = nullptr;

private:
  CallLog* log_;
  MarkupTags* tags_;
};
