// The alignment records of a generated sentence: where each piece that stands for source words
// lies in the output and in the source, and which dictionary its translation came from.
#pragma once

#include <vector>

#include "translator/output/AlignmentRecord.h"

struct ParseNode;
class SentenceState;

// One record per node with the source-words flag and non-empty target and source spans, in
// pre-order, after GenerateSentenceText has placed the texts. The alignment kind has 4 added
// when a learned weight was applied to the reading of the node's forest node.
std::vector<AlignmentRecord> BuildAlignmentRecords(const ParseNode* root, const SentenceState& state);

// The dictionary number that a node's record names: 0 without a sense; the number of the
// dictionary of the node's translation (for a reading chosen through its span's attached reading,
// the attached reading's first translation); 30002 for an unknown word and 30001 for a
// recognised form.
uint16_t AlignmentDictionaryNumber(const ParseNode& node, const SentenceState& state);
