// The Spanish sentence of a parse tree: its nodes' texts in pre-order with Spanish spacing and
// capitalisation.
#pragma once

#include <span>
#include <string>

struct ParseNode;
struct SentenceWord;

// Joins the texts of the tree (code page 1252) and records in every node where its text lies:
// targetStart where its own piece begins, targetEnd after its subtree's text. The root's
// targetEnd is the length of the result. With capitaliseFirst the first word, past any opening
// marks, gets a capital (Spanish mapping of code page 1252). The word after an opening quote gets
// one too, unless sourceWords (the sentence's words, which the nodes' word indexes count) write
// the quoted word in small letters.
std::string GenerateSentenceText(ParseNode* root, bool capitaliseFirst,
                                 std::span<const SentenceWord> sourceWords = {});
