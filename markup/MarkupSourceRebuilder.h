// Gives back the document text that the markup input stages read, from the tokens they made.
#pragma once

#include <string>
#include <unordered_set>

#include "core/pipeline/TokenId.h"

class CompoundTokenDatabase;
class TokenTextStore;

// Feed it the tokens that left the input stages, in order; Text() is then the document they
// came from. A NoTranslate token gives back its components; a text token made from a reference
// gives back the reference as written, once (a preserved reference already stands in the
// stream); any other token its own text. Used to check that no stage loses text.
class MarkupSourceRebuilder {
 public:
  // references and noTranslate are the chain's two component databases; either may be null.
  MarkupSourceRebuilder(const TokenTextStore& store, const CompoundTokenDatabase* references,
                        const CompoundTokenDatabase* noTranslate);

  void Add(TokenId token);
  const std::u16string& Text() const { return text_; }

 private:
  void AppendOwnText(TokenId token);

  const TokenTextStore& store_;
  const CompoundTokenDatabase* references_;
  const CompoundTokenDatabase* noTranslate_;
  std::unordered_set<uint32_t> written_;  // serials whose text is in text_
  std::u16string text_;
};
