// A sentence that no parse covers whole is translated as a row of pieces (the fragment chain of
// the forest). Pieces that belong together are joined again before transfer, so that the
// transfer rules see what they see in a whole sentence: an auxiliary or a modal with the verb
// phrase after it, a verb phrase with the noun phrase before it that is its subject, even when
// an apposition, a parenthesis, quotes or an adverb stand between them, and a verb phrase after
// "and", "or" or "but" with the verb phrase it is coordinated with.
#pragma once

#include "translator/tree/ParseNode.h"

class SentenceState;

// Rewrites the fragment chain under root (symbol "GLOMTOP") into one row of pieces under root and
// joins pieces as above; a tree of a whole parse stays as it is. The words of state tell the
// English forms apart ("are" from "be").
void JoinFragmentPieces(ParseNode* root, const SentenceState& state);
