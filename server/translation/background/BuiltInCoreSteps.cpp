// The server's sentence core over the built-in grammar.
#include "server/translation/background/BuiltInCoreSteps.h"

#include <memory>

#include "core/features/FeatureNameTable.h"
#include "grammar/GrammarTables.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "translator/driver/EtoJTranslator.h"
#include "translator/driver/ParsingCoreSteps.h"

namespace {

// The grammar and the steps over it live together for the rest of the process.
struct BuiltInCore {
  BuiltInCore() : grammar(LoadBuiltInGrammar()), steps((Prepare(*grammar), *grammar)) {}

  static void Prepare(const GrammarTables& loaded) {
    loaded.SupplyFeatureNames(FeatureNameTable::Instance());
  }

  std::unique_ptr<const GrammarTables> grammar;
  ParsingCoreSteps steps;
};

BuiltInCore& TheBuiltInCore() {
  // Initialisation of a function-local static is thread-safe, and one that throws is retried.
  static BuiltInCore core;
  return core;
}

}  // namespace

const GrammarTables& BuiltInGrammarTables() { return *TheBuiltInCore().grammar; }

SentenceCoreSteps& BuiltInCoreSteps() { return TheBuiltInCore().steps; }

void InstallBuiltInCoreSteps(CoreTranslator* core) {
  if (auto* driver = dynamic_cast<EtoJTranslator*>(core)) driver->SetCoreSteps(&BuiltInCoreSteps());
}
