// The grammar of alternate words.
#include "server/translation/alternates/AlternatesGrammar.h"

#include <memory>
#include <mutex>

#include "grammar/GrammarTables.h"
#include "grammar/builtin/BuiltInGrammar.h"
#include "translator/matching/SymbolClasses.h"

const GrammarTables& AlternatesGrammar() {
  static std::unique_ptr<const GrammarTables> grammar;
  static std::once_flag once;
  std::call_once(once, [] { grammar = LoadBuiltInGrammar(); });
  return *grammar;
}

uint16_t HighLevelPOSOfSymbol(uint16_t symbol) {
  return CategoryHighLevelPOS(AlternatesGrammar().SymbolClasses(), symbol);
}
