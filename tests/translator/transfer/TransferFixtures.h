// Shared helpers of the transfer tests: trees from the notation, nodes by child path, and word
// senses with Spanish forms.
#pragma once

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/codes/RegionalVariantTree.h"
#include "support/ParseTreeNotation.h"
#include "support/TestEntryBuilder.h"
#include "translator/tree/ParseNode.h"

// The node reached from root by child indexes ({} is the root itself).
inline ParseNode* At(ParseNode* root, std::initializer_list<int> path) {
  ParseNode* node = root;
  for (int index : path) {
    node = node->firstChild;
    for (int i = 0; i < index && node != nullptr; ++i) node = node->next;
    if (node == nullptr) throw std::logic_error("no node at that path");
  }
  return node;
}

// A dictionary word whose translation has the four gender and number forms (masculine singular
// first, as the agreement bits number them).
class SpanishWord {
 public:
  SpanishWord(const std::string& english, const char* symbol, std::vector<std::string> forms)
      : dictionary_(MakeTemporaryDictionary()), entry_(dictionary_, english) {
    entry_.FinePOS(symbol).Paraphrase().Rendering(kDialectCommon, forms.at(0), "");
    for (uint32_t key = 1; key < forms.size(); ++key) entry_.Form(key, forms[key]);
  }
  std::unique_ptr<HandlePair> Sense() const {
    return std::make_unique<HandlePair>(entry_.CurrentFinePOS(), entry_.CurrentParaphrase());
  }

 private:
  Dictionary_EX dictionary_;
  TestEntryBuilder entry_;
};
