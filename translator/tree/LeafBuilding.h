// The Spanish text of word nodes and of spans frozen to a forced category.
#pragma once

#include <string>
#include <string_view>

#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "translator/tree/ParseNode.h"

class SentenceState;

// The translation that stands for the word itself.
inline constexpr std::string_view kUseSurfaceForm = "zxqUSE_SURFACE_FORM";

// Fills a word node from its reading and translation; when lexical analysis attached a
// preferred reading to the node's span, that reading's first translation may be used instead
// (with the node flag that says so), and a reading the attached one does not outrank replaces it
// for later words of the span.
void BuildLeaf(ParseNode& node, const FinePOS_EX& reading, const Paraphrase_EX& translation,
               SentenceState& state);

// The node's text, part-of-speech classes, features and rule text from the translation; an
// empty translation gives the English headword instead.
void SetLeafTranslation(ParseNode& node, const Paraphrase_EX& translation, const FinePOS_EX& reading,
                        const SentenceState& state);

// The English headword as the node's text: for verbs the headword of the reading's group base.
void BuildHeadwordLeaf(ParseNode& node, const FinePOS_EX& reading);

// The text of the node's last word followed by what the translation has after the surface-form
// marker ("zxqUSE_SURFACE_FORMs" gives the word with "s").
std::string SurfaceFormText(std::string_view translation, const ParseNode& node,
                            const SentenceState& state);

// Every node of the trees from node on whose span was forced to a category its parse agrees
// with becomes one node with the braced source text of its words (and "su-" for verbs, "ni" for
// adverbs), without children and without transfer.
void FreezeForcedSpans(ParseNode* node, const SentenceState& state);

// The braced source text of a node's words, in code page 1252.
std::string BracedSourceText(const ParseNode& node, const SentenceState& state);
