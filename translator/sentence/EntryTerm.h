// The term that opens an entry of a list, then its header in capitals ("suid SUID saved user
// ID.", "bsdtime TIME accumulated cpu time", ps(1); "gnu GNU tar 1.13.x format", tar(1)).
#pragma once

#include <span>

#include "translator/sentence/SentenceWord.h"

// Whether the words open with such a term and header, and a description after them. The term is
// small letters, digits and "_" with a letter; the header capitals, digits and "_", and its
// letters spell the term, shortened or whole, in the term's order ("CLS" of "class", "TIME" of
// "bsdtime"); a header of one letter is the term's first ("f F flags ..."). So a verb before a
// placeholder ("use SIZE for the buffer", "put SIZE bytes per file") is no term.
bool OpensWithEntryTerm(std::span<const SentenceWord> words);
