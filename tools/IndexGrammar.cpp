// index-grammar IMAGE INDEX: builds the tree-rule indexes of a grammar image and saves them
// (TreeRuleIndexImage.h), so that a program holding both restores the indexes at start-up
// instead of building them.
#include <cstdio>
#include <exception>

#include "grammar/GrammarImageFile.h"
#include "translator/transfer/TreeRuleIndex.h"
#include "translator/transfer/TreeRuleIndexImage.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: index-grammar IMAGE INDEX\n");
    return 2;
  }
  try {
    const std::unique_ptr<const GrammarTables> grammar = LoadGrammarImageFile(argv[1]);
    const TreeRuleIndexes indexes(grammar->Transfer());
    WriteGrammarImageFile(argv[2], SaveTreeRuleIndexes(indexes));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "index-grammar: %s\n", e.what());
    return 1;
  }
  return 0;
}
