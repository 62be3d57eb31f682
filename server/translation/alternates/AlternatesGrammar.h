// The grammar that alternate words read: its symbol classes give the high-level part of speech
// of a category, its tree rules inflect a chosen word.
#pragma once

#include <cstdint>

class GrammarTables;

// The built-in grammar, loaded on first use and kept for the life of the process. Throws what
// loading throws.
const GrammarTables& AlternatesGrammar();

// The high-level part of speech of a grammar symbol by the grammar's symbol classes (27 noun to
// 35 interjection), or 65535 for none.
uint16_t HighLevelPOSOfSymbol(uint16_t symbol);
