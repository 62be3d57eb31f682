/*
 * Supplies the fallbacks behind the step interface: a default for generating a chosen parse, and a
 * shared set of steps that parses nothing.
 */
#include "translator/driver/SentenceCoreSteps.h"

SentenceCoreSteps::~SentenceCoreSteps() = default;

void SentenceCoreSteps::GenerateTargetOfChoice(SentenceState&, GraphNodePool&,
                                               std::string& targetText,
                                               std::vector<AlignmentRecord>& records) {
  // Cleared so that the caller does not take an earlier choice's text or records for this one's.
  targetText.clear();
  records.clear();
}

namespace {

// Without a parser no sentence has a usable parse, so every sentence goes on untranslated.
class NoParserCoreSteps final : public SentenceCoreSteps {
 public:
  int32_t RunParse(SentenceState&) override { return kParseRunNoUsableParse; }
  void GenerateTarget(SentenceState&, std::string& targetText,
                      std::vector<AlignmentRecord>& records) override {
    targetText.clear();
    records.clear();
  }
};

}  // namespace

SentenceCoreSteps& DefaultSentenceCoreSteps() {
  // Built at the first call and shared from then on; it has no fields, so drivers cannot disturb
  // each other.
  static NoParserCoreSteps steps;
  return steps;
}
