// Stand-in stages and a chain subclass for tests of the translator chain: every stage and hook
// writes to a shared log, so a test can see how the chain wires, runs and destroys them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/PipelineSpies.h"
#include "translator/BasicTranslator.h"
#include "translator/CoreTranslator.h"

// A pass-through stage that also logs its destruction.
class LoggedStage : public KindChangingFilter {
public:
  LoggedStage(std::string name, CallLog* log)
      : KindChangingFilter(name, log, /*from=*/-1, /*to=*/-1), name_(std::move(name)), log_(log) {}
  ~LoggedStage() override { log_->push_back(name_ + ".~"); }

private:
  std::string name_;
  CallLog* log_;
};

// A driver that passes every token on and logs its wiring and its destruction.
class LoggedDriver : public CoreTranslator {
public:
  LoggedDriver(std::string name, CallLog* log) : name_(std::move(name)), log_(log) {}
  ~LoggedDriver() override { log_->push_back(name_ + ".~"); }

  Producer* SetProducer(Producer* upstream) override {
    log_->push_back(name_ + ".SetProducer");
    return CoreTranslator::SetProducer(upstream);
  }
  TokenId* NextToken(TokenId* out) override { return GetProducer()->NextToken(out); }

private:
  std::string name_;
  CallLog* log_;
};

// A chain whose every place holds a logged stage and whose hooks each insert one logged stage
// (when asked to), counting the calls of ConnectStages and OnStart.
class SpyChain : public BasicTranslator {
public:
  SpyChain(Producer* source, TerminalConsumer* terminal, const DecorePrefs& prefs, CallLog* log,
           bool insertAtHooks)
      : BasicTranslator(source, terminal, prefs), log_(log), insertAtHooks_(insertAtHooks) {}

  // Puts logged stages, owned by the chain, in the four fixed places.
  void UseLoggedStages() {
    SetTokenizer(new LoggedStage("tokenizer", log_), /*owned=*/true);
    SetSentenceEndFinder(new LoggedStage("finder", log_), /*owned=*/true);
    SetSentenceRetriever(new LoggedStage("retriever", log_), /*owned=*/true);
    ownedSplitter_ = new LoggedStage("splitter", log_);
    AddMeasureUnitSplitter(ownedSplitter_);
  }

  void ConnectStages() override {
    ++connectCalls;
    BasicTranslator::ConnectStages();
  }
  void OnStart() override { ++startCalls; }

  Producer* HookSource(Producer* p) override { return Insert(hook1_, "hook1", p); }
  Producer* HookBeforeSentenceEnder(Producer* p) override { return Insert(hook2_, "hook2", p); }
  Producer* HookBeforeTranslator(Producer* p) override { return Insert(hook3_, "hook3", p); }
  Producer* HookOutput(Producer* p) override { return Insert(hook4_, "hook4", p); }

  ~SpyChain() override {
    // The splitter given above is not the chain's: its giver deletes it.
    delete ownedSplitter_;
  }

  using BasicTranslator::SetCoreTranslator;
  using BasicTranslator::SetMeasureUnitSplitter;
  using BasicTranslator::SetSentenceEndFinder;
  using BasicTranslator::SetSentenceRetriever;
  using BasicTranslator::SetTokenizer;

  int connectCalls = 0;
  int startCalls = 0;
  LoggedStage* hook1_ = nullptr;
  LoggedStage* hook2_ = nullptr;
  LoggedStage* hook3_ = nullptr;
  LoggedStage* hook4_ = nullptr;

private:
  Producer* Insert(LoggedStage*& stage, const char* name, Producer* upstream) {
    if (!insertAtHooks_) return upstream;
    if (stage == nullptr) {
      stage = new LoggedStage(name, log_);
      inserted_.emplace_back(stage);
    }
    stage->SetProducer(upstream);
    GiveStores(*stage);
    return stage;
  }

  CallLog* log_;
  bool insertAtHooks_;
  LoggedStage* ownedSplitter_ = nullptr;
  std::vector<std::unique_ptr<LoggedStage>> inserted_;
};
