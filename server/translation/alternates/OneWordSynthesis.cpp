// One-word synthesis for alternate words.
#include "server/translation/alternates/OneWordSynthesis.h"

#include <memory>

#include "core/model/FinePOS_EX.h"
#include "core/model/HandlePair.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/codes/SpanishVerbForms.h"
#include "grammar/GrammarTables.h"
#include "server/translation/alternates/AlternatesGrammar.h"
#include "server/translation/alternates/AlternateWordCandidate.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/output/SentenceText.h"
#include "translator/transfer/TreeRules.h"
#include "translator/tree/ParseNode.h"

namespace {

constexpr uint32_t kSentenceSymbol = 42;  // "S"

// Frees a tree on every way out.
struct TreeOwner {
  ParseNode* root = nullptr;
  ~TreeOwner() { DeleteParseNode(root); }
};

// The word node as the core fills one from a dictionary translation.
std::unique_ptr<ParseNode> MakeWordNode(const Paraphrase_EX& paraphrase) {
  EntryRep_EX& rep = *paraphrase.GetRep();
  const uint32_t p = paraphrase.GetIndex();
  const FinePOS_EX finePOS = rep.GetParaphraseFinePOS(p);
  auto node = std::make_unique<ParseNode>();
  node->symbol = static_cast<uint16_t>(CategoryOf(finePOS));
  const FinePOSCodes codes = GrammarCodesOf(finePOS);
  for (std::size_t row = 0; row < FinePOSCodes::kCodeCount; ++row) {
    const std::string_view code = codes.Get(row);
    // Leaves room for the terminator, which string_view::copy does not write. A longer code is cut
    // to fit the row.
    const std::size_t n = std::min(code.size(), kNodeCodeSize - 1);
    code.copy(node->codes[row], n);
    node->codes[row][n] = '\0';
  }
  SetNodeString(node->text, TranslationTextOf(paraphrase).c_str());
  const std::string secondText = rep.GetTransferPattern(p);
  if (!secondText.empty()) SetNodeString(node->ruleText, secondText.c_str());
  // Only the low 9 bits of the part of speech are kept, and both fields get the same value.
  node->posClass = node->posClass2 = rep.GetTranslationPOS(p) & 0x1FF;
  node->sense = std::make_unique<HandlePair>(HandlePair{finePOS, paraphrase});
  node->features = rep.GetTranslationCode(p);
  return node;
}

// Without inflection marks the word hangs directly under the sentence node. With them an inner
// node comes between, holding a verb form node followed by the word as its sibling. A targetPOS of
// 0x2005 has a mark set and asks for form 5, while 0x0005 has none and its form is ignored.
ParseNode* BuildOneWordTree(const Paraphrase_EX& paraphrase, uint16_t targetPOS) {
  TreeOwner tree;
  tree.root = new ParseNode;
  tree.root->symbol = kSentenceSymbol;
  std::unique_ptr<ParseNode> word = MakeWordNode(paraphrase);
  if ((targetPOS & kTargetInflectionMarks) != 0) {
    uint16_t form = targetPOS & kTargetFormCodeMask;
    // The mask lets through values up to 8191, but forms end at 66. 0x2064 carries form 100 and is
    // therefore treated as form 0.
    if (form > kHighestInflectionFormCode) form = 0;
    ParseNode* inner = new ParseNode;
    // Each new node is linked into the tree before the next is allocated, so the owner can free
    // them all if an allocation throws. The word stays in its unique_ptr until it is linked.
    ParseNodeSetFirstChild(tree.root, inner);
    ParseNode* formNode = new ParseNode;
    formNode->symbol = static_cast<uint32_t>(VerbFormSymbol(form));
    ParseNodeSetFirstChild(inner, formNode);
    ParseNodeSetNextSibling(formNode, word.release());
  } else {
    ParseNodeSetFirstChild(tree.root, word.release());
  }
  // Empties the owner, whose destructor would otherwise free the tree being returned.
  return std::exchange(tree.root, nullptr);
}

}  // namespace

std::string InflectLikeOriginal(const Paraphrase_EX& paraphrase, uint16_t targetPOS, bool upper,
                                int32_t politeness, int32_t imperativePlurality) {
  try {
    // Inside the try block because the first use loads the grammar, and a failed load should also
    // end in the plain translation.
    const TransferTables& tables = AlternatesGrammar().Transfer();
    TreeOwner tree;
    tree.root = BuildOneWordTree(paraphrase, targetPOS);
    const auto polite = static_cast<uint32_t>(politeness);
    const auto plural = static_cast<uint32_t>(imperativePlurality);
    // The first rules must run before the main ones, and the text is generated from the tree they
    // leave behind.
    ApplyFirstTreeRules(tables, tree.root, polite, plural);
    ApplyMainTreeRules(tables, tree.root, polite, plural, /*showGLOMs=*/0, /*singleTermMode=*/false);
    return GenerateSentenceText(tree.root, upper);
  } catch (...) {
    // The fallback is the dictionary text as it stands: neither the form nor the upper-case
    // request is applied to it.
    return TranslationTextOf(paraphrase);
  }
}
