#include "translator/transfer/TransferTree.h"

#include "grammar/GrammarTables.h"
#include "translator/scoring/SemanticClasses.h"
#include "translator/sentence/SentenceState.h"
#include "translator/transfer/Agreement.h"
#include "translator/transfer/ConversionCodes.h"
#include "translator/transfer/Synthesis.h"
#include "translator/transfer/TreeRuleIndex.h"
#include "translator/transfer/TreeRules.h"
#include "translator/transfer/TreeWalk.h"

void TransferTree(const TransferTables& tables, const SemanticClasses* classes,
                  SentenceState& state, ParseNode* root, const NodeRuleReport& report,
                  const TreeRuleIndexes* indexes) {
  if (root == nullptr) return;
  const TreeRuleIndex* mainIndex = indexes != nullptr ? &indexes->main : nullptr;
  const TreeRuleIndex* firstIndex = indexes != nullptr ? &indexes->first : nullptr;
  if ((state.flags & kAlternatePathFlag) != 0) {
    if (state.showGLOMs == 0) {
      ForEachPreOrder(root, [](ParseNode* node) {
        if (node->symbol == kSymbolGlom) SetNodeString(node->text, "||");
      });
    }
    ApplyMainTreeRules(tables, root, state.politeness, state.imperativePlurality, state.showGLOMs,
                       true, nullptr, mainIndex, &state.conjugations);
    return;
  }
  DissolveAnonymousNodes(root);
  ApplyFirstTreeRules(tables, root, state.politeness, state.imperativePlurality, classes,
                      firstIndex);
  ApplyPhraseAgreement(tables, root);
  ApplySynthesis(tables, root);
  FillSlots(root);
  ApplyConversionCodes(tables, root, 0, &state);
  ApplyConversionCodes(tables, root, 1, &state);
  ApplyNodeRules(root, report);
  ApplyMainTreeRules(tables, root, state.politeness, state.imperativePlurality, state.showGLOMs,
                     false, nullptr, mainIndex, &state.conjugations);
}

void TransferSentenceTree(const GrammarTables& grammar, SentenceState& state, ParseNode* root,
                          const NodeRuleReport& report, const TreeRuleIndexes* indexes,
                          const SemanticClasses* classes) {
  if (classes != nullptr) {
    TransferTree(grammar.Transfer(), classes, state, root, report, indexes);
    return;
  }
  const SemanticClasses own(grammar.Contents());
  TransferTree(grammar.Transfer(), &own, state, root, report, indexes);
}
