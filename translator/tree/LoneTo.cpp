#include "translator/tree/LoneTo.h"

#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "grammar/FragmentTable.h"

namespace {

// The word or phrase a piece holds (the only child of its "GLOM" node), or the piece itself.
ParseNode* Content(ParseNode* piece) {
  return piece->symbol == kSymbolGlom && piece->firstChild != nullptr ? piece->firstChild : piece;
}

}  // namespace

void SayLoneToAsPreposition(ParseNode* root) {
  static const int chainTop = FindGrammarSymbol(kFragmentChainTop);
  static const int to = FindGrammarSymbol("TO");
  static const int preposition = FindGrammarSymbol("PREP");
  if (root == nullptr || chainTop < 0 || to < 0 || preposition < 0 ||
      root->symbol != static_cast<uint32_t>(chainTop)) {
    return;
  }
  for (ParseNode* piece = root->firstChild; piece != nullptr; piece = piece->next) {
    ParseNode* word = Content(piece);
    if (word->symbol != static_cast<uint32_t>(to) || word->firstChild != nullptr) continue;
    // Before a verb phrase it is still the infinitive's, which the verb's rules place.
    if (piece->next != nullptr &&
        ParseNodeSymbolName(Content(piece->next)->symbol).starts_with("VP")) {
      continue;
    }
    // As a preposition no rule of the infinitive ("para" after a verb phrase) takes it.
    word->symbol = static_cast<uint32_t>(preposition);
    SetNodeString(word->text, "a");
  }
}
