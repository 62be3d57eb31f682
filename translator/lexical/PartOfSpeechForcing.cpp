// Part-of-speech settings and priority lattice edits: their chart edits come with the stage that
// applies the client's settings; until then the chart passes through unchanged.
#include "translator/lexical/LexicalAnalysisContext.h"

void LexicalAnalysisContext::ForceSetPOS(Dictionary_EX) {}

void LexicalAnalysisContext::EditPriorityLattice() {}

void LexicalAnalysisContext::CommitClass4Readings() {}
