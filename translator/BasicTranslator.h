// The chain of pipeline stages that turns a stream of source tokens into translated tokens, and
// the loop that drives it. Every job translator and every side chain derives from it.
#pragma once

#include <cstdint>
#include <set>

#include "core/records/AlternatesStore.h"
#include "core/records/DecorePrefs.h"
#include "core/pipeline/SentenceTokensDatabase.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenTextStore.h"
#include "translator/ChainErrorReport.h"
#include "translator/DictionaryScoreTable.h"
#include "translator/TranslationParams.h"

class CoreTranslator;
class Filter;
class Producer;
class TerminalConsumer;

// The chain, once connected:
//
//   source -> [HookSource] -> tokenizer -> measure-unit splitter -> [HookBeforeSentenceEnder]
//     -> sentence-end finder -> sentence retriever -> [HookBeforeTranslator] -> sentence driver
//     -> [HookOutput] -> terminal consumer
//
// The source and the terminal consumer belong to the caller and must outlive the chain. The
// stages between them are the chain's own unless a setter was given one it does not own. The
// allocator, the stores and the marked-token set are members, shared with every stage through
// pointers, and outlive every stage.
//
// A subclass changes the chain only through the hooks, ConnectStages, OnStart and the stage
// setters. A hook receives the producer that would feed the next fixed stage and returns the
// producer that will feed it instead: a subclass that inserts stages connects the given
// producer to its first inserted stage, gives its stages the chain's allocator and text store
// (GiveStores) and returns its last stage.
//
// A chain and its stages are used by one thread at a time.
class BasicTranslator {
 public:
  // Makes and owns the English stages and a sentence driver (unconnected) and fills the
  // translation parameters from the settings part of prefs. source and terminal are not owned.
  BasicTranslator(Producer* source, TerminalConsumer* terminal, const DecorePrefs& prefs);
  // Deletes the owned stages in the order tokenizer, sentence-end finder, sentence retriever,
  // sentence driver, measure-unit splitter; the members go after them. A subclass's own stages
  // are gone by then, so no stage may reach another in its destructor.
  virtual ~BasicTranslator();

  BasicTranslator(const BasicTranslator&) = delete;
  BasicTranslator& operator=(const BasicTranslator&) = delete;

  // Called by Run on every run, after the chain is connected and before the first pump.
  virtual void OnStart();
  // Makes a driver when there is none, then gives it the two HonorPriority bytes and the
  // technical-domain flag of the settings.
  virtual void ApplySettings();
  // Links the stages in the order above and hands out the shared stores and settings.
  virtual void ConnectStages();
  virtual Producer* HookSource(Producer* producer);
  virtual Producer* HookBeforeSentenceEnder(Producer* producer);
  virtual Producer* HookBeforeTranslator(Producer* producer);
  virtual Producer* HookOutput(Producer* producer);

  // Connects the chain unless it is connected, calls OnStart, then pumps the terminal consumer
  // until it answers false, and returns that answer. Exceptions of the stages leave Run; the
  // chain stays connected and can run again or be destroyed. Run again after it returned: it
  // connects again only if a stage was replaced in between.
  bool Run();
  bool ApplySettingsAndRun();

  // Deletes an owned driver and puts driver in its place, not owned; with null, makes and owns
  // a new default driver. The driver already in the place keeps its owner. The next Run
  // connects again.
  void SetCoreTranslator(CoreTranslator* driver);
  // The same for the measure-unit splitter.
  void AddMeasureUnitSplitter(Filter* splitter);

  // Scores the settings' dictionaries in list order: 2.0 for system and unclassified numbers,
  // 1.0 + 0.01 k for the k-th user dictionary, 3.0 + 0.01 k for the k-th technical one and
  // 32767.0 for the sentence dictionaries 30002 and 30003; then finishes the table.
  static DictionaryScoreTable BuildDictionaryScores(const DecoreSettings& settings);

  bool IsConnected() const { return connected_ != 0; }
  const DecoreSettings& GetSettings() const { return settings_; }
  const TranslationParams& GetTranslationParams() const { return params_; }
  TokenIdAllocator* GetTokenIdAllocator() { return &tokenIds_; }
  TokenTextStore* GetTokenTextStore() { return &texts_; }
  SentenceTokensDatabase* GetSentenceTokens() { return &sentenceTokens_; }
  std::set<uint32_t>* GetMarkedTokens() { return &markedTokens_; }
  AlternatesStore* GetAlternates() { return &alternates_; }
  // Sentences the driver passed on untranslated because of a damaged dictionary or a file error.
  ChainErrorReport* GetErrorReport() { return &errorReport_; }

  Producer* GetSource() const { return source_; }
  TerminalConsumer* GetTerminal() const { return terminal_; }
  Filter* GetTokenizer() const { return tokenizer_.stage; }
  Filter* GetMeasureUnitSplitter() const { return measureUnitSplitter_.stage; }
  Filter* GetSentenceEndFinder() const { return sentenceEndFinder_.stage; }
  Filter* GetSentenceRetriever() const { return sentenceRetriever_.stage; }
  CoreTranslator* GetCoreTranslator() const { return translator_.stage; }

 protected:
  // Each deletes the stage in that place when the chain owns it, puts stage there (owned or
  // not) and makes the next Run connect again. A sentence retriever given here is made with
  // the store it records sentences in (GetSentenceTokens for the chain's).
  void SetTokenizer(Filter* stage, bool owned);
  void SetSentenceEndFinder(Filter* stage, bool owned);
  void SetSentenceRetriever(Filter* stage, bool owned);
  void SetMeasureUnitSplitter(Filter* stage, bool owned);
  void SetCoreTranslator(CoreTranslator* driver, bool owned);

  // Gives a stage the chain's allocator and text store.
  void GiveStores(Producer& stage);

  // ConnectStages, then marks the chain connected, as Run does before its first pump.
  void Connect();

 private:
  // Deletes the owned stages, in the order the chain releases them.
  void ReleaseStages();

  template <class Stage>
  struct StagePlace {
    Stage* stage = nullptr;
    uint8_t owned = 0;

    void Replace(Stage* next, bool own);
  };

  // In this order, so that the members are released in the reverse: the parameters' score
  // table, the error report, the alternates, the marked tokens, the sentence tokens, the texts, the
  // allocator and last the settings' dictionary handles.
  DecoreSettings settings_;
  uint8_t connected_ = 0;
  Producer* source_;
  StagePlace<Filter> tokenizer_;
  StagePlace<Filter> sentenceEndFinder_;
  StagePlace<Filter> sentenceRetriever_;
  StagePlace<CoreTranslator> translator_;
  StagePlace<Filter> measureUnitSplitter_;
  TerminalConsumer* terminal_;
  TokenIdAllocator tokenIds_;
  TokenTextStore texts_;
  SentenceTokensDatabase sentenceTokens_;
  std::set<uint32_t> markedTokens_;
  AlternatesStore alternates_;
  ChainErrorReport errorReport_;
  TranslationParams params_;
};
