// Lays out a compiled dictionary file from its description.
#pragma once

#include "dictionary/compiled/CompiledDictionaryDescription.h"

#include <cstdint>
#include <vector>

// Returns the bytes of the compiled dictionary file that the description stands for.
//
// Layout: first what some field reaches through a 25-bit offset, so that it stays below that
// limit in big files: the header, the texts, the code blocks, the entry records and their
// fine-POS offset arrays, the fine-POS records, the dialect records of paraphrases with one
// rendering and the dialect arrays of those with more, the almighty-idiom table and its lists,
// the grammatical-form word array, and the entry-order, key and key-entry arrays (whose starts
// the header gives in 25 bits). Then what only whole words reach: feature lists, paraphrase
// offset arrays, paraphrase records, the other dialect records, argument frames and bitsets. No
// padding. Equal texts, code blocks, dialect records, argument frames and bitsets are stored
// once and shared by every record that uses them. Every entry is keyed by its headword; keys and
// grammatical-form words are sorted stably by the key order. Empty texts are stored as "no text".
//
// Throws std::invalid_argument naming the entry and field when the description breaks a limit
// of the format (counts, field widths, texts with NUL bytes, a CF base that is itself a member,
// features or paraphrases on a CF member), and std::length_error when the file would outgrow its
// 25-bit or 32-bit offsets.
std::vector<uint8_t> WriteCompiledDictionary(const CompiledDictionaryDescription& description);
