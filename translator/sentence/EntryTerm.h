// The term that opens an entry of a list: with its header in capitals ("suid SUID saved user ID.",
// "bsdtime TIME accumulated cpu time", ps(1)), or before a sentence ("raw Compress or uncompress a
// raw stream", xz(1); "VISUAL The name of the editor", less(1)).
#pragma once

#include <span>

#include "translator/sentence/SentenceWord.h"

// How many words the term (and its header) that open the words take: 2, 1, or 0 without one.
// - A term and its header, then a description: the term is small letters, digits and "_" with a
//   letter; the header capitals, digits and "_", and its letters spell the term, shortened or
//   whole, in the term's order ("CLS" of "class", "TIME" of "bsdtime"); a header of one letter is
//   the term's first ("f F flags ..."). So a verb before a placeholder ("use SIZE for the buffer",
//   "put SIZE bytes per file") is no term.
// - A term, then a sentence that opens with a capitalised word: the term starts with a letter and
//   is written in small letters or in capitals ("raw", "HOME", "crc32"), and is no article,
//   preposition or conjunction ("under Patent Claims", "A Boolean value"). A second capitalised
//   word makes a name, not a sentence ("under General Terms ...").
size_t EntryTermWords(std::span<const SentenceWord> words);
