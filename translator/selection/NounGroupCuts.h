// Where a sentence read in pieces is not cut. A cut between an article, a determiner or an
// adjective and the noun group it opens ("on the actual | cover", "different | contents") leaves
// the article or adjective in a piece of its own, untied to its noun: it neither agrees with it
// nor goes after it in Spanish.
#pragma once

#include "translator/chart/ChartCell.h"

// Whether a cut between a word and the next one falls inside a noun group: every reading of the
// word before (its one-word cell) is an article, a determiner or an adjective, and the two words
// together (their two-word cell) can be a noun phrase or a noun group.
bool CutsNounGroup(const ChartCell& wordBefore, const ChartCell& bothWords);
