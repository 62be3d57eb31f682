// Lays out a compiled dictionary file from its description.
#pragma once

#include "dictionary/CompiledDictionaryDescription.h"

#include <cstdint>
#include <vector>

// Returns the bytes of the compiled dictionary file that the description stands for.
//
// Layout: the header, then the texts (each distinct text once), the entry-order array, the key
// and key-entry arrays, the entry records and their fine-POS offset arrays, the fine-POS records,
// code blocks, feature lists, paraphrase offset arrays, paraphrase records, dialect lists,
// dialect records, argument frames, bitsets, the almighty-idiom table and its lists, and the
// grammatical-form word array; no padding. Every entry is keyed by its headword; keys and
// grammatical-form words are sorted stably by the key order. Empty texts are stored as "no text".
//
// Throws std::invalid_argument naming the entry and field when the description breaks a limit
// of the format (counts, field widths, texts with NUL bytes, a CF base that is itself a member,
// features or paraphrases on a CF member), and std::length_error when the file would outgrow its
// 25-bit or 32-bit offsets.
std::vector<uint8_t> WriteCompiledDictionary(const CompiledDictionaryDescription& description);
