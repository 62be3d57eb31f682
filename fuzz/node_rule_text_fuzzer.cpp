// Fuzz target: any bytes as a word's node rule text are either read and applied to a small tree,
// or refused with a reason; the tree stays well linked either way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/symbols/GrammarSymbolNames.h"
#include "translator/transfer/NodeRuleText.h"
#include "translator/tree/ParseNode.h"

namespace {

ParseNode* Leaf(const char* symbol, const char* text) {
  auto* node = new ParseNode;
  node->symbol = static_cast<uint32_t>(FindGrammarSymbol(symbol));
  SetNodeString(node->text, text);
  return node;
}

// Every back link points at the node whose first-child or next link holds the node.
void CheckLinks(const ParseNode* node) {
  for (; node != nullptr; node = node->next) {
    if (node->firstChild != nullptr && node->firstChild->back != node) std::abort();
    if (node->next != nullptr && node->next->back != node) std::abort();
    CheckLinks(node->firstChild);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
  ParseNode* root = Leaf("NP", "");
  ParseNode* carrier = Leaf("N", "casa");
  ParseNodeSetFirstChild(root, carrier);
  ParseNode* previous = carrier;
  for (const char* symbol : {"OPENQ", "ADJ", "ART", "ADV", "ADJ"}) {
    ParseNode* next = Leaf(symbol, "x");
    ParseNodeSetNextSibling(previous, next);
    previous = next;
  }
  SetNodeString(carrier->ruleText, text.c_str());
  bool reported = false;
  ApplyNodeRules(root,
                 [&](std::string_view, std::string_view reason) { reported = !reason.empty(); });
  const ParsedNodeRule parsed = ParseNodeRuleText(text);
  if (!parsed.error.empty() && !text.empty() && !reported) std::abort();
  CheckLinks(root);
  DeleteParseNode(root);
  return 0;
}
