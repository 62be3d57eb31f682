// Test support: turns a compiled dictionary image back into the description it was written from.
#pragma once

#include "dictionary/compiled/CompiledDictionaryDescription.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"

#include <iosfwd>
#include <string>

// Reads every record of the image by the plain route (entry order, fine-POS arrays, the owning
// records named in them) into a description. Throws std::runtime_error when the records
// disagree with one another (a paraphrase owned by another record, a CF chain that is not the
// base followed by its members in entry order), which a correct writer never produces.
CompiledDictionaryDescription ReadBackDescription(const CompiledDictionaryImage& image);

// The description with its grammatical-form words in the order the writer stores them.
CompiledDictionaryDescription WithSortedGrammaticalFormWords(CompiledDictionaryDescription description);

// A readable dump, one record per line, so that failed comparisons show what differs.
std::string DumpDescription(const CompiledDictionaryDescription& description);
void PrintTo(const CompiledDictionaryDescription& description, std::ostream* out);
