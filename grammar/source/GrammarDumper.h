// Prints compiled grammar tables back as grammar source.
#pragma once

#include <string>

class GrammarTables;

// The source of a grammar, such that compiling it gives the same image byte for byte. Anonymous
// symbols are named by their codes (~15000 ...), values by their ids (v1 ...). Throws
// GrammarLoadError when the tables hold something the source language cannot say (a rule outside
// every symbol block, flag bits or kept fields the compiler never sets, a feature program word
// that is no instruction, value records with stray words, a position's spare word).
std::string DumpGrammarSource(const GrammarTables& grammar);
