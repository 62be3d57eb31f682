// The markup front end of a translation run over a whole HTML or SGML text.
#include "translator/markup/SGMLStateChain.h"

#include <utility>

#include "core/pipeline/TokenKind.h"
#include "markup/MarkupSchemeReader.h"
#include "translator/EnglishStages.h"

SGMLStateChain::NullConsumer::~NullConsumer() = default;

// One pull here draws a token through the stages above, the state recorder among them; the token's
// kind matters only to tell the end of input.
bool SGMLStateChain::NullConsumer::Consume() {
  TokenId token = 0;
  GetProducer()->NextToken(&token);
  return GetTokenKind(token) != TokenKind::EndOfInput;
}

// The base keeps only the terminal stage's address here; the stage is built before any use.
SGMLStateChain::SGMLStateChain(Producer* source, const DecorePrefs& prefs,
                               std::string schemeLocator, platform::IUnknown* errorObject)
    : BasicTranslator(source, &nullConsumer_, prefs),
      schemeLocator_(std::move(schemeLocator)),
      errorObject_(errorObject),
      stateTracker_(&markupTags_, GetTokenTextStore(), GetTokenIdAllocator()),
      tokenizer_(source, &markupTags_, GetTokenIdAllocator(), GetTokenTextStore()),
      refSubstituter_(&tokenizer_, &markupTags_, GetTokenIdAllocator(), GetTokenTextStore(),
                      /*database=*/nullptr, /*substituteNamed=*/true),
      htmlNoTranslate_(nullptr, &markupTags_, GetTokenIdAllocator(), GetTokenTextStore()),
      noTranslate_(&htmlNoTranslate_, GetTokenIdAllocator(), &noTranslateTokens_),
      markupSentenceEnder_(&noTranslate_, &markupTags_, GetTokenIdAllocator()),
      stateRecorder_(nullptr, &markupTags_, GetTokenIdAllocator(), GetTokenTextStore(),
                     &stateTracker_) {
  // The stages already hold the address of this tag table, so it gets its text store here, before
  // LoadScheme fills it.
  markupTags_.SetTokenTextStore(GetTokenTextStore());
  SetSentenceEnderParagraphRules(*GetSentenceEndFinder(), false);
}

SGMLStateChain::~SGMLStateChain() = default;

// Loading at the start of the run keeps scheme errors out of the constructor; the stages see the
// tags read now because they share one table by pointer.
void SGMLStateChain::OnStart() { LoadScheme(); }

void SGMLStateChain::LoadScheme() {
  if (schemeLocator_.empty()) return;
  MarkupSchemeReader reader;
  reader.Read(markupTags_, schemeLocator_, GetTokenTextStore(), errorObject_);
}

// Returns the stage just connected, so that it can serve as the upstream of the next call. The
// stages stay members of the chain; nothing is handed over.
Producer* SGMLStateChain::Chain(Producer* upstream, Filter& stage) {
  stage.SetProducer(upstream);
  GiveStores(stage);
  return &stage;
}

Producer* SGMLStateChain::HookSource(Producer* producer) {
  producer = Chain(producer, tokenizer_);
  return Chain(producer, refSubstituter_);
}

// The two no-translate stages come before the sentence ender, which therefore sees their output
// and not the raw tokens. The first was built with a null upstream and gets its producer only
// here.
Producer* SGMLStateChain::HookBeforeSentenceEnder(Producer* producer) {
  producer = Chain(producer, htmlNoTranslate_);
  producer = Chain(producer, noTranslate_);
  return Chain(producer, markupSentenceEnder_);
}

// The recorder feeds the pass-through stage, whose address HookOutput gives out; without this link
// the terminal stage's pulls would not reach the recorder.
Producer* SGMLStateChain::HookBeforeTranslator(Producer* producer) {
  Chain(Chain(producer, stateRecorder_), passThrough_);
  return nullptr;
}

Producer* SGMLStateChain::HookOutput(Producer* /*driver*/) { return &passThrough_; }
