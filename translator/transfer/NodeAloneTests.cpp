/*
 * Decides the tree-rule conditions that one node's own fields can settle, and tells for each
 * condition kind which fields its verdict depends on. NodeAloneHolds picks the field and the
 * comparison by kind: code strings are compared by the helpers here, the rest by matchers from
 * other headers. FieldsReadBy must stay in step with it, since a verdict may be kept until a field
 * it reads changes.
 */
#include "translator/transfer/NodeAloneTests.h"

#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "translator/matching/Wildcard.h"
#include "translator/transfer/PresenceBitmap.h"
#include "translator/transfer/TreeRules.h"
#include "translator/tree/ParseNode.h"

namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// The relation is not transitive: S and P each accept C, and C accepts both, but S does not accept
// P.
bool CodeCharMatches(char p, char c) {
  switch (p) {
    case '&':
    case '*':
    case '@':
    case 'X':
    case 'Y':
    case 'Z':
      return true;
    case 'S':
      return c == 'S' || c == 'C';
    case 'P':
      return c == 'P' || c == 'C';
    case 'C':
      return c == 'C' || c == 'S' || c == 'P';
    default:
      return p == c;
  }
}

// A lower-case first letter on either side makes the comparison literal, without wildcards.
// Otherwise the lengths must agree: "X1" matches "T1", but not "T".
bool CodeStringMatches(std::string_view pattern, std::string_view code) {
  if ((!pattern.empty() && IsLower(pattern[0])) || (!code.empty() && IsLower(code[0])))
    return pattern == code;
  if (pattern.size() != code.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (!CodeCharMatches(pattern[i], code[i])) return false;
  }
  return true;
}

}  // namespace

bool TestsTheNodeAlone(uint8_t kind) {
  return kind == 1 || kind == 2 || kind == 11 || kind == 13 || kind == 14 || kind == 15 ||
         kind == 27;
}

bool NodeAloneHolds(const TreeRuleItem& item, const ParseNode* node, NodeHeadwords& headwords) {
  const std::string_view text = item.text;
  switch (item.kind) {
    case 1:
      return MatchNamePattern(text, ParseNodeSymbolName(node->symbol));
    case 2:
      // A parameter of 3 or more fails the condition before it can index codes.
      return item.parameter < 3 && CodeStringMatches(text, node->codes[item.parameter]);
    case 11:
      return FeaturesMatch(text, node->features);
    case 13:
      // A node without text passes only the pattern "*", whereas kind 27 fails on such a node
      // whatever its pattern.
      return node->text ? MatchNamePattern(text, node->TextView()) : text == "*";
    case 14:
    case 15:
      // The referenced headword is the entry's own.
      return node->sense && MatchNamePattern(text, headwords.Of(*node));
    case 27:
      return node->text && WildcardMatch(text, node->TextView());
    default:
      return false;
  }
}

uint8_t FieldsReadBy(uint8_t kind) {
  switch (kind) {
    case 1:
      return kNodeSymbol;
    case 2:
      return kNodeCodes;
    case 11:
      return kNodeFeatures;
    case 13:
    case 27:
      return kNodeText;
    case 14:
    case 15:
      return kTreeShape;
    case 17:
      return kNodeSymbol | kTreeShape;  // the symbols of the node's elders and siblings
    default:
      // An unlisted kind counts as reading everything, so any change outdates its verdict.
      return kEveryNodeField;
  }
}
