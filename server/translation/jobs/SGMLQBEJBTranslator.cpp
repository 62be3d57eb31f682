// The job translators of HTML and SGML documents.
#include "server/translation/jobs/SGMLQBEJBTranslator.h"

#include "english/EnglishSentenceEnder.h"
#include "markup/MarkupSchemeReader.h"
#include "platform/ComPtr.h"
#include "server/engine/LocalPreferences.h"
#include "translator/CoreTranslator.h"
#include "translator/EnglishStages.h"

using namespace platform;

namespace {

// The job's error object as the tag translator keeps it; null when it is not one.
ComPtr<ITranslationError> AsTranslationError(IDispatch* errorInterface) {
  ComPtr<ITranslationError> errors;
  if (errorInterface != nullptr) QueryInterfaceInto(errorInterface, IID_ITranslationError, errors);
  return errors;
}

}  // namespace

std::string AddBuiltinPrefix(std::string_view name) {
  std::string locator(MarkupSchemeReader::kBuiltinPrefix);
  locator += name;
  return locator;
}

// The upstreams given here are provisional: the connection links every stage again.
SGMLQBEJBTranslator::SGMLQBEJBTranslator(LocalPreferences* preferences,
                                         IDispatch* preferencesObject,
                                         const std::vector<std::u16string>& startContext,
                                         IUnknown* source, IUnknown* sink, IUnknown* progress,
                                         const DecorePrefs& settings, IDispatch* errorInterface)
    : QBEJBTranslator(preferences, source, sink, progress, settings),
      stateTracker_(&markupTags_, GetTokenTextStore(), GetTokenIdAllocator()),
      tokenizer_(&Source(), &markupTags_, GetTokenIdAllocator(), GetTokenTextStore()),
      refSubstituter_(&tokenizer_, &markupTags_, GetTokenIdAllocator(), GetTokenTextStore(),
                      &referenceTokens_, /*substituteNamed=*/true),
      htmlNoTranslate_(nullptr, &markupTags_, GetTokenIdAllocator(), GetTokenTextStore()),
      noTranslate_(&htmlNoTranslate_, GetTokenIdAllocator(), &noTranslateTokens_),
      markupSentenceEnder_(&noTranslate_, &markupTags_, GetTokenIdAllocator()),
      stateRecorder_(GetSentenceEndFinder(), &markupTags_, GetTokenIdAllocator(),
                     GetTokenTextStore(), &stateTracker_),
      charSetFilter_(GetCoreTranslator(), &markupTags_, GetTokenIdAllocator(), GetTokenTextStore()),
      annotator_(&charSetFilter_, &markupTags_, GetTokenIdAllocator(), GetTokenTextStore(),
                 GetAlternates(), &stateTracker_),
      tagTranslator_(nullptr, &markupTags_, GetTokenIdAllocator(), GetTokenTextStore(),
                     preferencesObject, AsTranslationError(errorInterface).Get()),
      startOfBody_(&tagTranslator_, &markupTags_, GetTokenIdAllocator(), GetTokenTextStore()),
      noTranslateExpander_(&startOfBody_, GetTokenIdAllocator(), &noTranslateTokens_),
      errorInterface_(errorInterface) {
  // Text inside an untranslated element comes back with its references as the document wrote
  // them, never as the bare characters they stand for.
  noTranslateExpander_.SetReferenceTokens(&referenceTokens_);

  Sink().SetReferenceTokens(&referenceTokens_);
  Sink().SetNoTranslateTokens(&noTranslateTokens_);

  // Line breaks of a document are layout; only markup and punctuation end its sentences.
  SetSentenceEnderParagraphRules(*GetSentenceEndFinder(), false);

  stateTracker_.SetInitialContext(startContext);
  markupTags_.SetTokenTextStore(GetTokenTextStore());

  startOfBody_.SetBaseURL(Preferences() != nullptr ? Preferences()->HTMLBaseURL()
                                                   : std::u16string());
  // The document's character-set declaration names the character set the client writes it in;
  // a text that continues a document (it has a start context) is left as written. What that
  // character set cannot hold is written as numeric references.
  if (Preferences() != nullptr) {
    tagTranslator_.SetCharsetDeclaration(Preferences()->HTMLCharset());
    charSetFilter_.SetOutputCharset(Preferences()->HTMLCharset());
  }
  if (!startContext.empty()) tagTranslator_.SetInsertCharsetMeta(false);

  // A source that delivers whole sentences has ended them already.
  useMarkupSentenceEnds_ = !SourceDeliversSentences();

  if (auto* finder = dynamic_cast<EnglishSentenceEnder*>(GetSentenceEndFinder())) {
    finder->SetMarkupTags(&markupTags_);
  }
}

SGMLQBEJBTranslator::~SGMLQBEJBTranslator() = default;

void SGMLQBEJBTranslator::OnStart() {
  std::string locator;
  if (Preferences() != nullptr) {
    locator =
        Preferences()->IsHTML() ? AddBuiltinPrefix("HTMLMarkup") : Preferences()->SGMLSchemeURL();
  }
  if (locator.empty()) return;
  MarkupSchemeReader reader;
  reader.Read(markupTags_, locator, GetTokenTextStore(), errorInterface_);
}

void SGMLQBEJBTranslator::ConnectStages() {
  if (GetCoreTranslator() == nullptr) SetCoreTranslator(nullptr);
  BasicTranslator::ConnectStages();
  SetTokenizerCompoundDatabase(*GetTokenizer(), &referenceTokens_);
  std::vector<TokenId> context;
  stateTracker_.OpenTagTokens(context);
  // Annotator() is a Filter; both annotators take their context the same way.
  if (auto* annotator = dynamic_cast<HTMLAnnotator*>(Annotator())) {
    annotator->SetContextTokens(context);
  }
}

Producer* SGMLQBEJBTranslator::Chain(Producer* upstream, Filter& stage) {
  stage.SetProducer(upstream);
  GiveStores(stage);
  return &stage;
}

Producer* SGMLQBEJBTranslator::HookSource(Producer* producer) {
  return Chain(Chain(producer, tokenizer_), refSubstituter_);
}

Producer* SGMLQBEJBTranslator::HookBeforeSentenceEnder(Producer* producer) {
  producer = Chain(Chain(producer, htmlNoTranslate_), noTranslate_);
  if (useMarkupSentenceEnds_) producer = Chain(producer, markupSentenceEnder_);
  return producer;
}

Producer* SGMLQBEJBTranslator::HookBeforeTranslator(Producer* producer) {
  return Chain(producer, stateRecorder_);
}

Producer* SGMLQBEJBTranslator::HookOutput(Producer* producer) {
  producer = QBEJBTranslator::HookOutput(producer);
  producer = Chain(producer, charSetFilter_);
  producer = Chain(producer, *Annotator());
  producer = Chain(producer, tagTranslator_);
  producer = Chain(producer, startOfBody_);
  return Chain(producer, noTranslateExpander_);
}

Filter* SGMLQBEJBTranslator::Annotator() { return &annotator_; }

SGMLQBEJAltTranslator::SGMLQBEJAltTranslator(LocalPreferences* preferences,
                                             IDispatch* preferencesObject,
                                             const std::vector<std::u16string>& startContext,
                                             IUnknown* source, IUnknown* sink, IUnknown* progress,
                                             const DecorePrefs& settings, IDispatch* errorInterface,
                                             uint32_t selStart, uint32_t selEnd)
    : SGMLQBEJBTranslator(preferences, preferencesObject, startContext, source, sink, progress,
                          settings, errorInterface),
      altAnnotator_(&CharSetFilter(), &Tags(), GetTokenIdAllocator(), GetTokenTextStore(),
                    GetAlternates(), &StateTracker()) {
  SetCoreTranslator(&altCore_);
  if (selStart != QBEJAltTranslationChain::kNoSelection &&
      selEnd != QBEJAltTranslationChain::kNoSelection) {
    Source().SetSelections({{selStart, selEnd}});
  } else {
    Source().SetSelections({});
  }
}

SGMLQBEJAltTranslator::~SGMLQBEJAltTranslator() = default;

Filter* SGMLQBEJAltTranslator::Annotator() { return &altAnnotator_; }
