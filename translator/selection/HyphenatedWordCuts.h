// Where a sentence read in pieces is not cut: inside a hyphenated word. The words of
// "base-files" or "non-exercise" cut apart are translated each alone and written back with a
// stray hyphen between pieces ("basar -los archivos").
#pragma once

#include <cstdint>
#include <vector>

#include "translator/sentence/SentenceWord.h"

// Whether a cut before word index `word` falls beside a hyphen written between two words with
// no blank on either side.
bool CutsHyphenatedWord(const std::vector<SentenceWord>& words, uint32_t word);
