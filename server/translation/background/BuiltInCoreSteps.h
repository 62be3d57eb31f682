// The sentence core that the server's job translators parse and generate with: the grammar
// compiled into the program (or one the program installed before its first job), loaded once per
// process.
#pragma once

#include <memory>

class CoreTranslator;
class GrammarTables;
class SentenceCoreSteps;
class SentenceTrace;

// Makes grammar the one that every job and alternates request of the process parses with, in
// place of the built-in one: for a program that brings a grammar of its own (a grammar file named
// on its command line). Only before anything has used the core: afterwards it throws
// std::logic_error and the grammar in use stays. A null grammar is refused the same way.
void InstallJobGrammar(std::unique_ptr<const GrammarTables> grammar);

// Makes every job of the process trace its sentences (a program's trace option): the core steps
// tell the trace what they do and every sentence driver what became of each sentence. The same
// conditions as InstallJobGrammar; the trace lives as long as the core.
void InstallJobTrace(std::shared_ptr<SentenceTrace> trace);

// The process's grammar with the engine's feature names, loaded with the steps below: every part
// of the server that reads the grammar shares this one copy.
const GrammarTables& BuiltInGrammarTables();

// The parsing steps over the process's grammar. Loaded and prepared on the first call from any
// thread (later callers wait for it and share the result); throws GrammarLoadError when the
// built-in image does not load, and the next call then tries again.
SentenceCoreSteps& BuiltInCoreSteps();

// Gives a sentence driver of the translation core the process's steps (and the process's trace as
// its observer); any other core translator (or null) is left as it is.
void InstallBuiltInCoreSteps(CoreTranslator* core);
