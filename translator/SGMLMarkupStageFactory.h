// The markup stages of the sentence-end search over HTML and SGML text, made from the markup
// library.
#pragma once

#include <memory>

#include "translator/MarkupSentenceStages.h"

namespace platform {
struct IUnknown;
}

// Makes the SGML tokenizer, the reference substituter (named references on, recording in the
// reference database), the two no-translate stages (recording in the no-translate database)
// and the markup sentence ender, all sharing one tag table that starts empty.
class SGMLMarkupStageFactory : public MarkupStageFactory {
 public:
  // errorObject receives the problems of scheme reads; null reports nothing. Not owned; it must
  // outlive the stages made.
  explicit SGMLMarkupStageFactory(platform::IUnknown* errorObject = nullptr);
  ~SGMLMarkupStageFactory() override;

  std::unique_ptr<MarkupSentenceStages> MakeSentenceEndStages(
      TokenTextStore* texts, CompoundTokenDatabase* referenceComponents,
      CompoundTokenDatabase* noTranslateComponents) override;

 private:
  platform::IUnknown* errorObject_;
};
