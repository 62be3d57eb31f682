/*
 * Turns a built parse tree into the sentence's text and alignment records, and finds a node by its
 * source extent. The text comes first because making it writes the target offsets into the nodes.
 */
#include "translator/output/TargetGeneration.h"

#include "translator/output/SentenceText.h"
#include "translator/sentence/SentenceState.h"
#include "translator/tree/ParseNode.h"

void GenerateTargetOfTree(ParseNode* tree, const SentenceState& state, std::string& targetText,
                          std::vector<AlignmentRecord>& records) {
  targetText = GenerateSentenceText(tree, /*capitaliseFirst=*/!state.continuesSentence, state.words);
  records = BuildAlignmentRecords(tree, state);
}

const ParseNode* FindNodeOfExtent(const ParseNode* node, const SentenceState& state, uint16_t start,
                                  uint16_t end) {
  for (; node != nullptr; node = node->next) {
    // Both word indexes are proved in range before they are used; a node whose words are out of
    // order is passed over.
    if (node->chartItem != nullptr && node->lastWord < state.words.size() &&
        node->FirstWord() <= node->lastWord && state.words[node->FirstWord()].start == start &&
        state.words[node->lastWord].end == end) {
      return node;
    }
    if (const ParseNode* found = FindNodeOfExtent(node->firstChild, state, start, end)) return found;
  }
  return nullptr;
}
