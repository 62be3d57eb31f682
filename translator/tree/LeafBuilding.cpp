/*
 * Fills nodes of a parse tree with the text, word class and codes of a chosen reading. BuildLeaf
 * decides between the reading handed in and one attached to the chart cell of the same span, and
 * SetLeafTranslation writes the winner into the node, falling back to source text or a headword
 * when the translation is empty. Building a leaf can also replace the cell's attached reading, so
 * the order in which leaves are built can matter. FreezeForcedSpans works on subtrees instead: a
 * marked node gets its source text in place of anything built from its children.
 */
#include "translator/tree/LeafBuilding.h"

#include <algorithm>
#include <memory>

#include "core/model/Entry_EX.h"
#include "core/text/WideNarrow.h"
#include "dictionary/rulesets/AffixEntryAcceptorRep.h"
#include "dictionary/model/EntryRep_EX.h"
#include "translator/chart/ChartCell.h"
#include "translator/lexical/EntryPreference.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/matching/BroadCategory.h"
#include "translator/matching/SymbolClasses.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool SameReading(const FinePOS_EX& a, const FinePOS_EX& b) {
  return a.GetSharedRep() == b.GetSharedRep() && a.GetIndex() == b.GetIndex();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "VI" or "VT" and two digits, like "VI04".
bool IsNumberedVerbSymbol(std::string_view name) {
  // The length test comes first, so the four indexes stay in range: "VI04" passes, "VI4" and
  // "VI041" do not.
  return name.size() == 4 && name[0] == 'V' && (name[1] == 'I' || name[1] == 'T') &&
         IsDigit(name[2]) && IsDigit(name[3]);
}

}  // namespace

std::string BracedSourceText(const ParseNode& node, const SentenceState& state) {
  return WideToNarrowString(state.BracedSourceText(node.FirstWord(), node.lastWord).c_str());
}

// Uses only the last word of the node's span, and an empty text when that index lies past the
// sentence. Whatever follows the marker in the translation is kept as a suffix.
std::string SurfaceFormText(std::string_view translation, const ParseNode& node,
                            const SentenceState& state) {
  std::string text = node.lastWord < state.words.size() ? state.words[node.lastWord].text : std::string();
  // A special word ("zxjBULLET") stands for a mark of the source, which goes out as written.
  if (text.starts_with("zxj")) {
    text = WideToNarrowString(state.BracedSourceText(node.lastWord, node.lastWord).c_str());
    // Strips the outer pair of braces, so "{*}" gives "*"; the size test keeps the unsigned
    // subtraction from wrapping.
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
  }
  // The minimum keeps substr from throwing when the translation is shorter than the marker.
  text += translation.substr(std::min(translation.size(), kUseSurfaceForm.size()));
  // The sentence writer drops the braces of a copied source text ("{FILE}"); a word that is
  // itself in braces ("{n,m}") is braced once more so that it goes out as written. A name of
  // code read as a guessed verb ("size_header") is braced too: no Spanish verb ending may cut it.
  const bool codeNameVerb = IsLexicalVerbSymbol(ParseNodeSymbolName(node.symbol)) &&
                            text.size() >= 2 && text.find('_') != std::string::npos;
  // "{n,m}" becomes "{{n,m}}" and "size_header" becomes "{size_header}". The size test also guards
  // front() and back(), which are undefined on an empty string.
  if (codeNameVerb || (text.size() >= 2 && text.front() == '{' && text.back() == '}')) {
    text = "{" + text + "}";
  }
  return text;
}

void BuildHeadwordLeaf(ParseNode& node, const FinePOS_EX& reading) {
  const std::string_view name = ParseNodeSymbolName(node.symbol);
  std::string headword;
  if (!name.empty() && name[0] == 'V') {
    // A verb is shown by the headword of its base form, "be" for "are"; other categories keep the
    // headword of the reading itself.
    const FinePOS_EX base = reading.GetRep()->GetCFBase(reading.GetIndex());
    headword = Entry_EX(base.GetRep()).GetHeadword();
  } else {
    headword = Entry_EX(reading.GetRep()).GetHeadword();
  }
  SetNodeString(node.text, headword.c_str());
  // A symbol that matches none of these prefixes leaves posClass as it was.
  if (name.starts_with("N")) {
    node.posClass = 3;
  } else if (name.starts_with("V")) {
    node.posClass = 6;
  } else if (name.starts_with("ADJ")) {
    node.posClass = 2;
  }
}

void SetLeafTranslation(ParseNode& node, const Paraphrase_EX& translation, const FinePOS_EX& reading,
                        const SentenceState& state) {
  EntryRep_EX& rep = *translation.GetRep();
  // Set before the early returns, so that a leaf showing source text or a headword carries the
  // code too.
  node.features = rep.GetTranslationCode(translation.GetIndex());
  const std::string text = GetFinePOSTranslation(translation);
  if (text.empty() && Entry_EX(reading.GetRep()).GetHeadword() == kCapitalisedSequenceHeadword) {
    // A run of capitalised words is a name with no Spanish of its own and no headword to show:
    // it stays as written (the output drops the braces of source text).
    SetNodeString(node.text, BracedSourceText(node, state).c_str());
    node.posClass = 3;
    return;
  }
  if (text.empty()) {
    BuildHeadwordLeaf(node, reading);
    return;
  }
  if (text.starts_with(kUseSurfaceForm)) {
    SetNodeString(node.text, SurfaceFormText(text, node, state).c_str());
  } else {
    SetNodeString(node.text, text.c_str());
  }
  node.posClass = node.posClass2 = rep.GetTranslationPOS(translation.GetIndex());
  const std::string ruleText = rep.GetTransferPattern(translation.GetIndex());
  if (!ruleText.empty()) SetNodeString(node.ruleText, ruleText.c_str());
}

void BuildLeaf(ParseNode& node, const FinePOS_EX& reading, const Paraphrase_EX& translation,
               SentenceState& state) {
  const uint32_t cellIndex = ChartCellIndex(node.lengthMinusOne, node.lastWord);
  ChartCell* cell = cellIndex < state.cells.size() ? &state.cells[cellIndex] : nullptr;
  if (cell == nullptr || !cell->AttachedReading) {
    SetLeafTranslation(node, translation, reading, state);
    return;
  }
  // This must be a copy: the cell's reading may be replaced below, which destroys the object it
  // points to.
  const FinePOS_EX attached = *cell->AttachedReading;
  const std::vector<Paraphrase_EX> attachedTranslations = TranslationsOf(attached);
  if (attachedTranslations.empty()) {
    SetLeafTranslation(node, translation, reading, state);
    return;
  }
  const Paraphrase_EX& attachedTranslation = attachedTranslations.front();
  const bool same = SameReading(attached, reading);
  // The swap affects only later lookups of this cell; this leaf is still decided by the copy taken
  // above.
  if (!same && CompareEntryPreference(std::make_unique<FinePOS_EX>(attached),
                                      std::make_unique<FinePOS_EX>(reading), state) == 0) {
    // Later words of the span go with this word's reading.
    cell->AttachedReading = std::make_unique<FinePOS_EX>(reading);
  }
  const int priority = EffectivePriorityClass(attached, state.honorPriority1 != 0,
                                              state.honorPriority2 != 0);
  // Class 5 wins without a category check, and its flag is set even when both readings are the
  // same.
  if (priority == 5) {
    SetLeafTranslation(node, attachedTranslation, attached, state);
    node.flags |= kNodeAttachedClass5Flag;
  } else if (MatchesBroadCategory(attached, reading)) {
    SetLeafTranslation(node, attachedTranslation, attached, state);
    if (!same) node.flags |= kNodeAttachedReadingFlag;
  } else {
    // The broad categories differ, so the attached reading cannot stand in for this one and no
    // flag is set.
    SetLeafTranslation(node, translation, reading, state);
  }
}

// Siblings are walked by the loop and children by recursion. A marked node is not descended into,
// so marks below it have no effect.
void FreezeForcedSpans(ParseNode* node, const SentenceState& state) {
  for (; node != nullptr; node = node->next) {
    if ((node->flags & kNodeForcedCategoryFlag) == 0) {
      FreezeForcedSpans(node->firstChild, state);
      continue;
    }
    std::string text = BracedSourceText(*node, state);
    node->transferCode = 65535;
    const std::string_view name = ParseNodeSymbolName(node->symbol);
    const uint16_t symbol = static_cast<uint16_t>(node->symbol);
    const bool named = node->symbol < kFirstAnonymousSymbol;
    // The class lookup is only for named symbols, while the spelling test applies to any symbol. A
    // verb span "{FILE}" becomes "{FILE}su-".
    if ((named && CategoryInClass(6, symbol)) || IsNumberedVerbSymbol(name)) {
      text += "su-";
      node->posClass = 6;
    }
    if (named && name.starts_with("ADV")) text += "ni";
    // Runs after the verb test, so a symbol in both classes ends with posClass 3 but keeps the
    // suffix.
    if (node->symbol != 0 && named && CategoryInClass(12, symbol)) node->posClass = 3;
    SetNodeString(node->text, text.c_str());
    if (node->firstChild != nullptr) DeleteParseNode(node->firstChild);
  }
}
