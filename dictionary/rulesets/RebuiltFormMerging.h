// Keeps one copy of each rebuilt fine part of speech in a rewriting dictionary's temporary
// dictionary, however often the same word is looked up.
#pragma once

#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"

// True when a and b, fine parts of speech of one dictionary, carry the same fields, the same
// features, and either are both CF bases with paraphrases equal in order (every field and every
// dialect rendering) or are both members of the very same CF base. Learning weights do not count.
bool SameFormContent(const FinePOS_EX& a, const FinePOS_EX& b);

// rebuilt has just been made in entry (an entry of an editable dictionary). When another fine POS
// of the entry has the same content (and, with basesOnly, both are CF bases), that one is kept:
// it takes over rebuilt's learning weights, so it reflects the weights just copied, rebuilt is
// removed, and the earlier copy is returned. Otherwise rebuilt is returned.
FinePOS_EX KeepEarlierCopy(const Entry_EX& entry, const FinePOS_EX& rebuilt, bool basesOnly);

// What KeepEarlierCopy does to the learning weights of kept, a CF base rebuilt from found before,
// when a rebuild of found is merged into it: each paraphrase takes the weight that the rebuild
// copied from found's paraphrase, or loses its own when there was none. False, with nothing
// changed, for a weight that cannot be set (the rebuild would throw on it): the caller rebuilds.
bool TakeOverCopiedWeights(const FinePOS_EX& found, const FinePOS_EX& kept);
