// The transfer sequence that turns a sentence's English parse tree into its Spanish tree.
#pragma once

#include "grammar/TransferTables.h"
#include "translator/transfer/NodeRuleText.h"

struct ParseNode;
class GrammarTables;
class SemanticClasses;
class SentenceState;
class TransferTrace;
struct TreeRuleIndexes;

// Runs the normal sequence (or, when the state's alternate-path flag is set, the alternate one)
// on the tree under root with the state's politeness, imperative plurality and ShowGLOMs. The
// root stays the root. Node rule texts that cannot be read go to report and are not applied.
// Without semantic classes no slot holds a class. With the tables' rule indexes the tree rules
// are tried only where they can match (same result, less work). A trace is told of every tree
// rule that applies and of the tree after each pass.
void TransferTree(const TransferTables& tables, const SemanticClasses* classes,
                  SentenceState& state, ParseNode* root, const NodeRuleReport& report = {},
                  const TreeRuleIndexes* indexes = nullptr, TransferTrace* trace = nullptr);

// The step the sentence driver runs once per sentence after tree building: the grammar's
// transfer tables and semantic classes over the tree. The classes are made from the grammar
// unless the caller keeps them.
void TransferSentenceTree(const GrammarTables& grammar, SentenceState& state, ParseNode* root,
                          const NodeRuleReport& report = {},
                          const TreeRuleIndexes* indexes = nullptr,
                          const SemanticClasses* classes = nullptr,
                          TransferTrace* trace = nullptr);
