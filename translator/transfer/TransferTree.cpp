/*
 * Runs the transfer passes over one tree in place, each reading what the pass before it left, so
 * their order is part of the result. The alternate-path flag picks a short route with a single run
 * of the main tree rules. Otherwise nodes are dissolved, the first tree rules, agreement,
 * synthesis, conversions and node rules follow, and the main tree rules come last. The sentence
 * state supplies the settings and is also handed to the conversions and main rules.
 */
#include "translator/transfer/TransferTree.h"

#include "grammar/GrammarTables.h"
#include "translator/scoring/SemanticClasses.h"
#include "translator/sentence/SentenceState.h"
#include "translator/transfer/Agreement.h"
#include "translator/transfer/PresenceBitmap.h"
#include "translator/transfer/ConversionCodes.h"
#include "translator/transfer/Synthesis.h"
#include "translator/transfer/TransferTrace.h"
#include "translator/transfer/TreeRuleIndex.h"
#include "translator/transfer/TreeRules.h"
#include "translator/transfer/TreeWalk.h"

void TransferTree(const TransferTables& tables, const SemanticClasses* classes,
                  SentenceState& state, ParseNode* root, const NodeRuleReport& report,
                  const TreeRuleIndexes* indexes, TransferTrace* trace) {
  if (root == nullptr) return;
  const auto done = [&](std::string_view pass) {
    if (trace != nullptr) trace->PassDone(pass, *root);
  };
  const TreeRuleIndex* mainIndex = indexes != nullptr ? &indexes->main : nullptr;
  const TreeRuleIndex* firstIndex = indexes != nullptr ? &indexes->first : nullptr;
  // This route returns early: dissolving, agreement, synthesis, conversions and node rules are all
  // skipped.
  if ((state.flags & kAlternatePathFlag) != 0) {
    if (state.showGLOMs == 0) {
      ForEachPreOrder(root, [](ParseNode* node) {
        if (node->symbol == kSymbolGlom) SetNodeString(node->text, "||");
      });
    }
    // No shared headwords are passed, since this is the only run of rules on this route.
    ApplyMainTreeRules(tables, root, state.politeness, state.imperativePlurality, state.showGLOMs,
                       true, nullptr, mainIndex, &state.conjugations, trace);
    done("main tree rules, one term each");
    return;
  }
  DissolveAnonymousNodes(root);
  done("anonymous nodes dissolved");
  // Both runs of tree rules meet mostly the same senses: their headwords are looked up once.
  NodeHeadwords headwords;
  ApplyFirstTreeRules(tables, root, state.politeness, state.imperativePlurality, classes,
                      firstIndex, trace, &headwords);
  done("first tree rules");
  ApplyPhraseAgreement(tables, root);
  done("phrase agreement");
  ApplySynthesis(tables, root);
  // Runs after synthesis because the empty markers it fills are put in there.
  FillSlots(root);
  done("synthesis");
  // Two full walks, 0 and then 1: the second sees the tree as the first left it.
  ApplyConversionCodes(tables, root, 0, &state);
  ApplyConversionCodes(tables, root, 1, &state);
  done("conversions");
  ApplyNodeRules(root, report);
  done("node rules");
  ApplyMainTreeRules(tables, root, state.politeness, state.imperativePlurality, state.showGLOMs,
                     false, nullptr, mainIndex, &state.conjugations, trace, &headwords);
  done("main tree rules");
}

void TransferSentenceTree(const GrammarTables& grammar, SentenceState& state, ParseNode* root,
                          const NodeRuleReport& report, const TreeRuleIndexes* indexes,
                          const SemanticClasses* classes, TransferTrace* trace) {
  if (classes != nullptr) {
    TransferTree(grammar.Transfer(), classes, state, root, report, indexes, trace);
    return;
  }
  // Lives on the stack until the transfer returns. It is built anew on each such call, so a caller
  // with many sentences does better to pass its own.
  const SemanticClasses own(grammar.Contents());
  TransferTree(grammar.Transfer(), &own, state, root, report, indexes, trace);
}
