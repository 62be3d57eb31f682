// The chain of pipeline stages of a translation, and the loop that drives it.
#include "translator/BasicTranslator.h"

#include "core/pipeline/Filter.h"
#include "core/pipeline/TerminalConsumer.h"
#include "dictionary/configuration/DictionaryNumbers.h"
#include "dictionary/model/DictionaryRep_.h"
#include "translator/CoreTranslator.h"
#include "translator/EnglishStages.h"
#include "translator/POSMarkerTokens.h"

// Builds a chain of translation stages between a source and a terminal consumer, links it and
// pumps it. Stages sit in places that remember whether to delete them, and replacing a stage frees
// the old one only when it is owned. The stage setters also clear connected_, so the next Run
// links everything again before pumping. Links point backwards: each stage is told its producer,
// and Run only calls the terminal consumer at the end. Run does not call ApplySettings, so a
// caller needs ApplySettingsAndRun or a separate call beforehand.
template <class Stage>
void BasicTranslator::StagePlace<Stage>::Replace(Stage* next, bool own) {
  if (next == stage) {
    // The stage that is already here keeps its owner: deleting it first would leave the place
    // dangling, and disowning it would leak it.
    return;
  }
  if (owned != 0) delete stage;
  stage = next;
  owned = own ? 1 : 0;
}

BasicTranslator::BasicTranslator(Producer* source, TerminalConsumer* terminal,
                                 const DecorePrefs& prefs)
    : settings_(static_cast<const DecoreSettings&>(prefs)), source_(source), terminal_(terminal) {
  // The parameters come first: a dictionary list they refuse then leaves no stage behind.
  params_.dictionaryScores = BuildDictionaryScores(settings_);
  if (uint32_t count = UserLearningCountOfStrength(settings_.learningStrength); count != 0) {
    params_.SetUserLearning(count);
  }
  params_.dialogDomainFlag = settings_.dialogDomain;
  params_.speed = SpeedFromPercentage(settings_.translationSpeed);
  params_.imperativePlurality = static_cast<uint32_t>(settings_.imperativePlurality);
  params_.showGLOMs = settings_.showGLOMs;
  params_.politeness = static_cast<uint32_t>(settings_.politeness);

  // Paired with ReleasePOSMarkerTokens in the destructor, and also in the catch block, because the
  // destructor does not run when this constructor throws.
  RegisterPOSMarkerTokens();
  try {
    tokenizer_.Replace(MakeTokenizerStage(), true);
    sentenceEndFinder_.Replace(MakeSentenceEndFinderStage(), true);
    sentenceRetriever_.Replace(MakeSentenceRetrieverStage(&sentenceTokens_), true);
    translator_.Replace(MakeDefaultCoreTranslator(), true);
    AddMeasureUnitSplitter(nullptr);
  } catch (...) {
    // The places hold raw pointers and have no destructor of their own, so stages made before the
    // throw must be deleted here.
    ReleaseStages();
    ReleasePOSMarkerTokens();
    throw;
  }
}

BasicTranslator::~BasicTranslator() {
  ReleaseStages();
  ReleasePOSMarkerTokens();
}

// Also works on a half-filled chain: replacing null with null does nothing, and a stage that is
// not owned is only forgotten.
void BasicTranslator::ReleaseStages() {
  tokenizer_.Replace(nullptr, false);
  sentenceEndFinder_.Replace(nullptr, false);
  sentenceRetriever_.Replace(nullptr, false);
  translator_.Replace(nullptr, false);
  measureUnitSplitter_.Replace(nullptr, false);
}

void BasicTranslator::OnStart() {}

void BasicTranslator::ApplySettings() {
  // A subclass can leave this place empty through the protected setter. Filling it clears
  // connected_, so this has to happen before Run connects.
  if (translator_.stage == nullptr) SetCoreTranslator(nullptr);
  translator_.stage->SetHonorPriority(settings_.honorPriorityA, settings_.honorPriorityB);
  translator_.stage->SetTechnicalDomain(
      settings_.inputTextDomainType == kInputTextDomainTechnical ? 1 : 0);
}

void BasicTranslator::GiveStores(Producer& stage) {
  stage.SetTokenIdAllocator(&tokenIds_);
  stage.SetTokenTextStore(&texts_);
}

// Every place must hold a stage by now, as each is dereferenced. The hooks run again on each
// reconnect, so an override must cope with several calls on one chain.
void BasicTranslator::ConnectStages() {
  GiveStores(*source_);

  Filter& tokenizer = *tokenizer_.stage;
  tokenizer.SetProducer(HookSource(source_));
  GiveStores(tokenizer);

  Filter& splitter = *measureUnitSplitter_.stage;
  splitter.SetProducer(&tokenizer);
  GiveStores(splitter);

  Filter& finder = *sentenceEndFinder_.stage;
  finder.SetProducer(HookBeforeSentenceEnder(&splitter));
  SetSentenceEnderDictionaries(finder, settings_.dictionaries);
  GiveStores(finder);
  // The sentence driver is given this same set below, so both stages work on one set of marks.
  SetSentenceEnderMarkedTokens(finder, &markedTokens_);

  Filter& retriever = *sentenceRetriever_.stage;
  retriever.SetProducer(&finder);
  GiveStores(retriever);

  CoreTranslator& driver = *translator_.stage;
  driver.SetProducer(HookBeforeTranslator(&retriever));
  GiveStores(driver);
  driver.SetDictionaries(settings_.dictionaries);
  driver.SetAlternatesStore(&alternates_);
  driver.SetTranslationParams(params_);
  driver.SetMarkedTokens(&markedTokens_);
  driver.SetErrorReport(&errorReport_);

  terminal_->SetProducer(HookOutput(&driver));
}

Producer* BasicTranslator::HookSource(Producer* producer) { return producer; }
Producer* BasicTranslator::HookBeforeSentenceEnder(Producer* producer) { return producer; }
Producer* BasicTranslator::HookBeforeTranslator(Producer* producer) { return producer; }
Producer* BasicTranslator::HookOutput(Producer* producer) { return producer; }

void BasicTranslator::Connect() {
  ConnectStages();
  // Set only after linking has succeeded: if it throws, the next Run links again.
  connected_ = 1;
}

bool BasicTranslator::Run() {
  if (connected_ == 0) Connect();
  OnStart();
  bool more = true;
  while (more) more = terminal_->Consume();
  return more;
}

bool BasicTranslator::ApplySettingsAndRun() {
  ApplySettings();
  return Run();
}

void BasicTranslator::SetCoreTranslator(CoreTranslator* driver) {
  if (driver == nullptr) {
    // The new driver is made before the old one is deleted, so a throw while making it leaves the
    // chain as it was.
    SetCoreTranslator(MakeDefaultCoreTranslator(), /*owned=*/true);
  } else {
    SetCoreTranslator(driver, /*owned=*/false);
  }
}

void BasicTranslator::AddMeasureUnitSplitter(Filter* splitter) {
  if (splitter == nullptr) {
    SetMeasureUnitSplitter(MakeMeasureUnitSplitterStage(), /*owned=*/true);
  } else {
    SetMeasureUnitSplitter(splitter, /*owned=*/false);
  }
}

void BasicTranslator::SetCoreTranslator(CoreTranslator* driver, bool owned) {
  translator_.Replace(driver, owned);
  // Connecting again does not give a new driver the priority bytes or the domain flag; those come
  // from ApplySettings.
  connected_ = 0;
}

void BasicTranslator::SetMeasureUnitSplitter(Filter* stage, bool owned) {
  measureUnitSplitter_.Replace(stage, owned);
  connected_ = 0;
}

void BasicTranslator::SetTokenizer(Filter* stage, bool owned) {
  tokenizer_.Replace(stage, owned);
  connected_ = 0;
}

void BasicTranslator::SetSentenceEndFinder(Filter* stage, bool owned) {
  sentenceEndFinder_.Replace(stage, owned);
  connected_ = 0;
}

void BasicTranslator::SetSentenceRetriever(Filter* stage, bool owned) {
  sentenceRetriever_.Replace(stage, owned);
  connected_ = 0;
}

// User and technical dictionaries are counted separately, in list order: a user, a system, a
// technical and another user dictionary score 1.0, 2.0, 3.0 and 1.01.
DictionaryScoreTable BasicTranslator::BuildDictionaryScores(const DecoreSettings& settings) {
  DictionaryScoreTable table;
  int userCount = 0;
  int technicalCount = 0;
  for (const Dictionary_EX& dictionary : settings.dictionaries) {
    const uint16_t number = dictionary.GetRep()->GetDictionaryNumber();
    double score = 2.0;
    switch (ClassifyDictionaryNumber(number)) {
      case 1:
        // The postfix increment gives the first one 1.0, and the first hundred stay below the 2.0
        // of a system dictionary.
        score = 1.0 + 0.01 * userCount++;
        break;
      case 2:
        score = 3.0 + 0.01 * technicalCount++;
        break;
      case 3:
      case 4:
        score = 32767.0;
        break;
      default:
        break;
    }
    table.Insert(number, score);
  }
  table.Finish();
  return table;
}
