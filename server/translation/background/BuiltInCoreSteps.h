// The sentence core that the server's job translators parse and generate with: the grammar
// compiled into the program, loaded once per process.
#pragma once

class CoreTranslator;
class GrammarTables;
class SentenceCoreSteps;

// The built-in grammar with the engine's feature names, loaded with the steps below: every part
// of the server that reads the grammar shares this one copy.
const GrammarTables& BuiltInGrammarTables();

// The parsing steps over the built-in grammar. Loaded and prepared on the first call from any
// thread (later callers wait for it and share the result); throws GrammarLoadError when the
// image does not load, and the next call then tries again.
SentenceCoreSteps& BuiltInCoreSteps();

// Gives a sentence driver of the translation core the built-in steps; any other core translator
// (or null) is left as it is.
void InstallBuiltInCoreSteps(CoreTranslator* core);
