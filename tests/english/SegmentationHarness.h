// Test support for the English segmentation stages: runs a text through a chain that ends in the
// sentence-end finder and describes what came out, sentence by sentence.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/pipeline/TokenId.h"

class MarkupTags;

using SourceItems = std::vector<std::pair<int, std::u16string>>;

// The items a source stage hands to the tokenizer: the text, with every "<...>" cut out as a
// markup token of its own (start or end tag).
SourceItems SourceItemsOf(std::string_view utf8);

// The tokens of the items as the tokenizer stage and the measure-unit splitter give them (markup
// tokens pass unchanged).
SourceItems ScanWithFrontStages(const SourceItems& items);

// The registered name of a token kind ("Word", "CloseQuote"; the number when unnamed).
std::string KindName(int kind);

struct Segmentation {
  // Each sentence's text with its outer blanks trimmed, " | " between sentences; "" when no
  // sentence was ended.
  std::string sentences;
  // "text=Kind" for every token whose kind differs from the one the scanner gave it, and for every
  // new token with text, in output order, separated by spaces.
  std::string rekinded;
  // The texts of the tokens recorded in the marked-token set, in output order, separated by spaces.
  std::string marked;
  // All texts joined, in output order.
  std::u16string joined;
  // Every token handed out, "EOF" last.
  std::vector<TokenId> tokens;
  // What remained after the last "EndOfSentence", trimmed.
  std::string unterminated;
};

struct SegmentationOptions {
  const std::vector<Dictionary_EX>* dictionaries = nullptr;
  // With tags, paragraph rules start off as in a markup chain.
  MarkupTags* markupTags = nullptr;
};

// Runs the text through the tokenizer stage, the measure-unit splitter and the sentence-end
// finder.
Segmentation Segment(std::string_view utf8, const SegmentationOptions& options = {});

// The same for tokens given as they leave the front stages.
Segmentation SegmentTokens(const SourceItems& scanned, const SegmentationOptions& options = {});
