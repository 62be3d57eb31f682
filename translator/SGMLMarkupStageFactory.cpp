// The markup stages of the sentence-end search over HTML and SGML text, made from the markup
// library.
#include "translator/SGMLMarkupStageFactory.h"

#include <string_view>

#include "markup/HTMLNoTranslateFilter.h"
#include "markup/HTMLRefSubstituter.h"
#include "markup/HTMLSentenceEnder.h"
#include "markup/MarkupSchemeReader.h"
#include "markup/NoTranslateFilter.h"
#include "markup/SGMLMarkupTags.h"
#include "markup/SGMLTokenizer.h"

namespace {

// The stage accessors share the stage classes' names, so the classes are named from the global
// scope here.
class SGMLSentenceEndStages : public MarkupSentenceStages {
 public:
  SGMLSentenceEndStages(TokenTextStore* texts, CompoundTokenDatabase* referenceComponents,
                        CompoundTokenDatabase* noTranslateComponents,
                        platform::IUnknown* errorObject)
      : texts_(texts),
        errorObject_(errorObject),
        tokenizer_(nullptr, &tags_, nullptr, texts),
        substituter_(nullptr, &tags_, nullptr, texts, referenceComponents,
                     /*substituteNamed=*/true),
        brackets_(nullptr, &tags_, nullptr, texts),
        spans_(nullptr, nullptr, noTranslateComponents),
        ender_(nullptr, &tags_, nullptr) {}

  MarkupTags* Tags() override { return &tags_; }
  Filter& SGMLTokenizer() override { return tokenizer_; }
  Filter& HTMLRefSubstituter() override { return substituter_; }
  Filter& HTMLNoTranslateFilter() override { return brackets_; }
  Filter& NoTranslateFilter() override { return spans_; }
  Filter& HTMLSentenceEnder() override { return ender_; }

  void ReadScheme(const std::string& locator) override {
    // A locator that names no built-in scheme and no file URL is a file path.
    const std::string_view view(locator);
    const bool named = view.starts_with(MarkupSchemeReader::kBuiltinPrefix) ||
                       view.starts_with(MarkupSchemeReader::kFilePrefix);
    MarkupSchemeReader reader;
    reader.Read(tags_, named ? locator : std::string(MarkupSchemeReader::kFilePrefix) + locator,
                texts_, errorObject_);
  }

 private:
  TokenTextStore* texts_;
  platform::IUnknown* errorObject_;
  SGMLMarkupTags tags_;
  ::SGMLTokenizer tokenizer_;
  ::HTMLRefSubstituter substituter_;
  ::HTMLNoTranslateFilter brackets_;
  ::NoTranslateFilter spans_;
  ::HTMLSentenceEnder ender_;
};

}  // namespace

SGMLMarkupStageFactory::SGMLMarkupStageFactory(platform::IUnknown* errorObject)
    : errorObject_(errorObject) {}

SGMLMarkupStageFactory::~SGMLMarkupStageFactory() = default;

std::unique_ptr<MarkupSentenceStages> SGMLMarkupStageFactory::MakeSentenceEndStages(
    TokenTextStore* texts, CompoundTokenDatabase* referenceComponents,
    CompoundTokenDatabase* noTranslateComponents) {
  return std::make_unique<SGMLSentenceEndStages>(texts, referenceComponents, noTranslateComponents,
                                                 errorObject_);
}
