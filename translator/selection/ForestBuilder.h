// Best-parse selection: turns the chart items of the whole sentence into a packed, scored parse
// forest and lists the candidate parses, best first; a sentence without a parse is cut into the
// cheapest chain of fragments.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/model/Paraphrase_EX.h"
#include "translator/chart/ChartCell.h"
#include "translator/scoring/ScoringContext.h"
#include "translator/selection/ForestStore.h"

class SentenceState;

class ForestBuilder {
 public:
  static constexpr size_t kMaxSegments = 256;

  explicit ForestBuilder(SentenceState& state);

  // Fills the state's best-parse list, fragment flag and tree count.
  void SelectBestParses(ScoringContext& context);

  // The node list of item i of the cell (a, b); null when it has no analysis.
  ForestNode* BuildItemForest(uint16_t b, uint16_t a, uint16_t i, ScoringContext& context);
  ForestNode* FindOrAddNode(ForestNode*& list, const ScoredItem& item);
  // The same, a new node taking the item's readings instead of a copy of them.
  ForestNode* FindOrAddNode(ForestNode*& list, ScoredItem&& item);
  void AddDerivation(ForestNode& node, float score, ForestNode* left, ForestNode* right,
                     uint16_t rule);
  void PruneItemNodes(ForestNode*& list, uint16_t b);

  void FragmentParse(ScoringContext& context);
  // The cost of the cheapest piece the cell makes (21 for none, 11 for none but a named symbol),
  // and the parse score of its best piece, or where it makes none of its best named symbol's
  // item (0 for none).
  std::pair<uint16_t, float> FragmentCostAndScore(const ChartCell& cell) const;
  bool IsFragmentSymbol(const ChartItem& item) const;
  // (cost, first-piece length) of the words start..end - 1.
  std::pair<uint16_t, uint16_t> BestSegmentation(uint16_t start, uint16_t end);
  // Throws HitLimitException for a 257th segment.
  void CollectSegments(uint16_t start, uint16_t end);
  ForestNode* BuildSpanTop(uint16_t b, uint16_t a, ScoringContext& context);
  ForestNode* BuildFragmentChain(uint16_t b, uint16_t a, size_t k, ScoringContext& context);

  const std::vector<uint16_t>& Segments() const { return segments_; }

 private:
  ChartCell& Cell(uint32_t b, uint32_t a);
  ItemNodeList& NewList(ChartCell& cell, uint16_t itemIndex);
  // BuildItemForest, with the list of an item already built found in place: most parts of a
  // derivation are shared with others and built before, and the call cost more than the look.
  ForestNode* ItemForest(uint16_t b, uint16_t a, uint16_t i, ScoringContext& context);
  ForestDerivation& TakeDerivation();
  // AddDerivation, in line where the forest adds a derivation for every pair of parts.
  void AddDerivationInLine(ForestNode& node, float score, ForestNode* left, ForestNode* right,
                           uint16_t rule);
  void AddLeaves(const ChartItem& d, uint16_t b, uint16_t a, uint16_t cellFlags, ItemNodeList& list,
                 ScoringContext& context);
  bool SingleBest() const;
  // Whether the cell has an item of the symbol that is not excluded (and, with piece, counts as
  // a fragment piece).
  bool CellHas(const ChartCell& cell, uint32_t symbol, bool piece) const;
  // Whether some item of the cell that is not excluded counts as a fragment piece.
  bool HasPiece(const ChartCell& cell) const;
  // Whether the one-word cell has a noun reading that translates the word (not one that keeps it
  // as a name).
  bool HasDictionaryNoun(const ChartCell& cell) const;
  // Whether the span can be a noun phrase piece and its last word (the one-word cell) has a
  // reading as the third person of a verb's present.
  bool EndsInPresentVerb(const ChartCell& span, const ChartCell& word) const;
  // Whether the word can open what follows a verb: an article, a determiner, a pronoun, a
  // preposition, "to", "that", a quote, an adjective or an adverb; not a relative pronoun.
  bool StartsVerbComplement(uint32_t wordIndex);
  // Whether the pieces around the piece of the words first..last ask for a noun phrase: an
  // article or determiner alone before it, quotes around it (a term named), or a verb phrase
  // after it that lacks its subject.
  bool NeighboursAskForNounPhrase(uint16_t first, uint16_t last);

  SentenceState* state_;
  ForestStore* store_;
  std::vector<uint16_t> segments_;
  // The weight of each settled span's row of pieces, by chart cell; 0 for none.
  std::vector<uint16_t> segmentWeights_;
  // The translations of a leaf's reading and those it takes, kept from leaf to leaf with their
  // memory.
  std::vector<Paraphrase_EX> readingTranslations_;
  std::vector<Paraphrase_EX> takenTranslations_;
};

// Removes the item's record from the cell's item node lists; its nodes stay.
void DetachItemNodes(ChartCell& cell, uint16_t itemIndex);
// Releases the forest's nodes, records and the cells' node lists.
void ReleaseForest(SentenceState& state);
