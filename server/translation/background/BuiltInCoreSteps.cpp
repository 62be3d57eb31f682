// The server's sentence core over the process's grammar.
#include "server/translation/background/BuiltInCoreSteps.h"

#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>

#include "core/features/FeatureNameTable.h"
#include "grammar/GrammarTables.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "translator/driver/EtoJTranslator.h"
#include "translator/driver/ParsingCoreSteps.h"
#include "translator/driver/SentenceTrace.h"

namespace {

// A grammar installed before the core was made, and whether the core has been asked for.
struct GrammarChoice {
  std::mutex lock;
  std::unique_ptr<const GrammarTables> installed;
  std::shared_ptr<SentenceTrace> trace;
  bool taken = false;
};

GrammarChoice& TheGrammarChoice() {
  static GrammarChoice choice;
  return choice;
}

// The trace stays the choice's: it is closed (and a trace file written out) at exit. The built-in
// grammar comes with its saved tree-rule indexes (savedIndex); an installed one has none.
std::unique_ptr<const GrammarTables> TakeGrammar(SentenceTrace*& trace,
                                                 std::span<const uint8_t>& savedIndex) {
  GrammarChoice& choice = TheGrammarChoice();
  std::unique_ptr<const GrammarTables> grammar;
  {
    const std::lock_guard<std::mutex> hold(choice.lock);
    choice.taken = true;
    grammar = std::move(choice.installed);
    trace = choice.trace.get();
  }
  if (grammar) return grammar;
  savedIndex = BuiltInTreeRuleIndexImage();
  return LoadBuiltInGrammar();
}

// The grammar and the steps over it live together for the rest of the process.
struct BuiltInCore {
  BuiltInCore()
      : grammar(TakeGrammar(trace, savedIndex)),
        steps((Prepare(*grammar), *grammar), trace, savedIndex) {}

  static void Prepare(const GrammarTables& loaded) {
    loaded.SupplyFeatureNames(FeatureNameTable::Instance());
  }

  // Declared first: TakeGrammar fills them in.
  SentenceTrace* trace = nullptr;
  std::span<const uint8_t> savedIndex;
  std::unique_ptr<const GrammarTables> grammar;
  ParsingCoreSteps steps;
};

BuiltInCore& TheBuiltInCore() {
  // Initialisation of a function-local static is thread-safe, and one that throws is retried.
  // Never freed: taking tens of thousands of grammar records apart at exit would only cost
  // time.
  static BuiltInCore* const core = new BuiltInCore;
  return *core;
}

}  // namespace

void InstallJobGrammar(std::unique_ptr<const GrammarTables> grammar) {
  if (!grammar) throw std::logic_error("no grammar to install");
  GrammarChoice& choice = TheGrammarChoice();
  const std::lock_guard<std::mutex> hold(choice.lock);
  if (choice.taken) throw std::logic_error("the translation core already uses its grammar");
  choice.installed = std::move(grammar);
}

void InstallJobTrace(std::shared_ptr<SentenceTrace> trace) {
  if (!trace) throw std::logic_error("no trace to install");
  GrammarChoice& choice = TheGrammarChoice();
  const std::lock_guard<std::mutex> hold(choice.lock);
  if (choice.taken) throw std::logic_error("the translation core already runs");
  choice.trace = std::move(trace);
}

const GrammarTables& BuiltInGrammarTables() { return *TheBuiltInCore().grammar; }

SentenceCoreSteps& BuiltInCoreSteps() { return TheBuiltInCore().steps; }

void InstallBuiltInCoreSteps(CoreTranslator* core) {
  auto* driver = dynamic_cast<EtoJTranslator*>(core);
  if (driver == nullptr) return;
  BuiltInCore& builtIn = TheBuiltInCore();
  driver->SetCoreSteps(&builtIn.steps);
  if (builtIn.trace) driver->SetSentenceObserver(builtIn.trace);
}
