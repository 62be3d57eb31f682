// The Spanish text and alignment records of a sentence whose parse tree is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "translator/output/AlignmentRecord.h"
#include "translator/output/AlignmentRecords.h"

struct ParseNode;
class SentenceState;

// The sentence's text (capitalised unless the state continues a sentence, code page 1252) and
// its records, offsets in narrow characters of the target and source texts.
void GenerateTargetOfTree(ParseNode* tree, const SentenceState& state, std::string& targetText,
                          std::vector<AlignmentRecord>& records);

// The first node in pre-order built from a forest node whose source extent (start of its first
// word, end of its last) is [start, end]; null when there is none.
const ParseNode* FindNodeOfExtent(const ParseNode* root, const SentenceState& state, uint16_t start,
                                  uint16_t end);
