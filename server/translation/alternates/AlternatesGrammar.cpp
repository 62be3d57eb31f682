// The grammar of alternate words.
#include "server/translation/alternates/AlternatesGrammar.h"

#include "grammar/GrammarTables.h"
#include "server/translation/background/BuiltInCoreSteps.h"
#include "translator/matching/SymbolClasses.h"

// The copy that the job translators parse with.
const GrammarTables& AlternatesGrammar() { return BuiltInGrammarTables(); }

uint16_t HighLevelPOSOfSymbol(uint16_t symbol) {
  return CategoryHighLevelPOS(AlternatesGrammar().SymbolClasses(), symbol);
}
