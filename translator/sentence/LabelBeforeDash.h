// The label that opens a line before a dash and what it names: "NEWS - current version number and
// list of user-visible changes." (flex's README), "link - network device." (ip(8)), "q - quit if
// paths do not match" (zip(1)), "• normal - Shows untracked files" (git-commit(1)).
#pragma once

#include <cstddef>
#include <span>

#include "translator/sentence/SentenceWord.h"

// The index of the dash after such a label, or 0 when the words open with none. The label is
// written as one token (its words touch), after a bullet or at the start, with a letter in it;
// it is no capitalised word of running text ("Use - to read ...", "Pruning - omitting files"),
// and the dash stands between blanks with a description after it. A dash before "to", "as",
// "is" and the like is the value "-" itself ("file - is read as standard input"), no label's.
size_t DashAfterOpeningLabel(std::span<const SentenceWord> words);
