// The tag translator of a job, which keeps the job's preferences object and error sink alive.
#pragma once

#include "markup/output/HTMLTagTranslator.h"
#include "platform/ComPtr.h"
#include "server/ITranslationError.h"

// Behaves as HTMLTagTranslator. Takes a counted reference to each of the two objects (either may
// be null) and gives them back when destroyed, the error sink first.
class HTMLTagTranslator_EX : public HTMLTagTranslator {
 public:
  HTMLTagTranslator_EX(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                       TokenTextStore* store, platform::IDispatch* preferences,
                       ITranslationError* errorInterface);
  ~HTMLTagTranslator_EX() override;

 private:
  // Declared in this order so that the error sink is released first.
  platform::ComPtr<platform::IDispatch> preferences_;
  platform::ComPtr<ITranslationError> errorInterface_;
};
