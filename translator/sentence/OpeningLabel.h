// The label that opens a line of an option list: the name the user types, then a colon and the
// sentence that describes it ("hold: Allow automatic installs ...", "remove-protected: Remove,
// even if the package is considered protected", dpkg(1)).
#pragma once

#include <cstddef>
#include <span>

#include "translator/sentence/SentenceWord.h"

// The index of the colon after such a label, or 0 when the words open with none. The label is
// one token in small letters, digits and hyphens, the colon is glued to it, and the word after
// the colon and its blank begins with a capital: the sentence proper ("bad-path: PATH is
// missing ..."). "Note: The file ..." (a heading, translated) is no such label, nor is a colon
// before small letters ("options: see below").
size_t ColonAfterOpeningLabel(std::span<const SentenceWord> words);
