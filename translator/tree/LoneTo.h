// A "to" that a sentence read in pieces leaves on its own.
#pragma once

#include "translator/tree/ParseNode.h"

// In the row of pieces under root (symbol "GLOMTOP", once JoinFragmentPieces has made the row), a
// piece that is the infinitive's "to" alone, with no verb phrase after it, becomes the preposition
// "a": "equivalent to [abcd]", "bug reports to: <address>", "input to or produced as output
// from". A whole parse stays as it is.
void SayLoneToAsPreposition(ParseNode* root);
