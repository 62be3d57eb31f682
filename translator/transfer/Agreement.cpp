/*
 * Makes Spanish phrases and words agree in gender, number and person. One pass works up the tree
 * and gives a phrase a noun feature string combined from its children; the other entry point turns
 * a description such as "gen=f,num=p" into a form number and replaces a leaf's text with that
 * form. In the feature strings, position 1 holds gender, 2 number and 4 person.
 */
#include "translator/transfer/Agreement.h"

#include <map>
#include <vector>

#include "core/model/Paraphrase_EX.h"
#include "translator/transfer/TreeWalk.h"
#include "translator/tree/LeafBuilding.h"
#include "translator/tree/ParseNode.h"

namespace {

const std::map<std::string, uint32_t, std::less<>> kGenderValues = {{"m", 0}, {"f", 1}};
const std::map<std::string, uint32_t, std::less<>> kNumberValues = {{"s", 0}, {"p", 1}};

}  // namespace

// A letter without a template is its own feature string; a class past the letter table gives an
// empty one.
std::string FeatureTemplate(uint32_t posClass) {
  static const std::map<char, std::string> kTemplates = {
      {'N', "NMS0_0_0"}, {'A', "A0_B0___"}, {'P', "P__"},
      {'R', "R_"},       {'Y', "Y_"},       {'V', "Va000000000000_"},
      {'C', "C_"},       {'E', "E_"},       {'D', "D_"},
      {'I', "I"},        {'J', "J"},        {'U', "U"},
      {'W', "W_1S_"},    {'Q', "Q"}};
  if (posClass >= kPartOfSpeechLetters.size()) return {};
  const char letter = kPartOfSpeechLetters[posClass][0];
  const auto it = kTemplates.find(letter);
  return it != kTemplates.end() ? it->second : std::string(1, letter);
}

// Bit 0 is feminine, bit 1 plural: "gen=f,num=p" gives 1 + 2 = 3, and an empty description gives
// 0, masculine singular. Unknown keys or values change nothing, and a later pair overrides an
// earlier one.
uint32_t AgreementBits(std::string_view description) {
  uint32_t bits = 0;
  size_t start = 0;
  while (start <= description.size()) {
    size_t end = description.find(',', start);
    if (end == std::string_view::npos) end = description.size();
    const std::string_view pair = description.substr(start, end - start);
    const size_t eq = pair.find('=');
    if (eq != std::string_view::npos) {
      const std::string_view key = pair.substr(0, eq);
      const std::string_view value = pair.substr(eq + 1);
      if (key == "gen") {
        if (auto it = kGenderValues.find(value); it != kGenderValues.end())
          bits = (bits & ~1u) | it->second;
      } else if (key == "num") {
        if (auto it = kNumberValues.find(value); it != kNumberValues.end())
          bits = (bits & ~2u) | (it->second << 1);
      }
    }
    start = end + 1;
  }
  return bits;
}

// Children are visited before their parent, so a phrase combines features that its inner phrases
// have already received.
void ApplyPhraseAgreement(const TransferTables& tables, ParseNode* root) {
  ForEachPostOrder(root, [&](ParseNode* node) {
    if ((node->flags & kNodeSourceWordsFlag) != 0 || node->transferCode == 0 ||
        node->transferCode == 65535)
      return;
    if (node->transferCode >= tables.synthesisRules.size()) return;
    const SynthesisRule& rule = tables.synthesisRules[node->transferCode];
    if (rule.elementCount <= 1) return;
    char gender = 0, number = 0, person = 0;
    int numberCount = 0;
    ParseNode* child = node->firstChild;
    // Only an element of a child class uses up a child, so the two lists stay in step. The rule's
    // last element is not read.
    for (uint16_t e = 0; e + 1 < rule.elementCount && child != nullptr; ++e) {
      const SynthesisElement& element = tables.elements[rule.firstElement + e];
      if (element.elementClass < kElementChildFirst || element.elementClass > kElementChildLast)
        continue;
      ParseNode* matched = child;
      child = child->next;
      const std::string& f = matched->features;
      // A short string (the lexicon's "NFS0") gives the positions it has; a missing person
      // position reads as none.
      if (f.size() < 3 || f[0] != 'N') continue;
      // These bits differ from those of AgreementBits: here 1 asks for gender, 2 for person and 4
      // for number.
      if ((element.agreementBits & 1) != 0) {
        const char g = f[1];
        // The first child's gender is taken as it is; after that only feminine with feminine stays
        // F, and F with M gives M.
        gender = gender == 0                   ? g
                 : (gender == 'M' || g == 'M') ? 'M'
                 : (gender == 'F' || g == 'F') ? 'F'
                                               : 'M';
      }
      if ((element.agreementBits & 4) != 0) {
        // One contributor passes on its own number; a second makes the phrase plural, even when
        // both are singular.
        number = ++numberCount == 1 ? f[2] : 'P';
      }
      if ((element.agreementBits & 2) != 0) {
        const char p = f.size() > 4 ? f[4] : '_';
        // First person outranks second, and second outranks the rest: '2' joined with '1' gives
        // '1'.
        person = person == 0                   ? p
                 : (person == '1' || p == '1') ? '1'
                 : (person == '2' || p == '2') ? '2'
                                               : '_';
      }
    }
    // When no child contributed, the node keeps the features it had.
    if (gender == 0 && number == 0 && person == 0) return;
    // Starts from masculine singular without person, so two feminine singular nouns that give
    // gender and number yield "NFP0_0_0".
    std::string features = "NMS0_0_0";
    if (gender != 0) features[1] = gender;
    if (number != 0) features[2] = number;
    if (person != 0) features[4] = person;
    node->features = features;
  });
}

void ApplyAgreementForm(ParseNode& node, std::string_view description) {
  // A word without a dictionary sense (a hyphenated sequence read whole) or passed on as written
  // (an unknown adjective) has no forms: it keeps its text rather than losing it.
  if (!node.sense) return;
  if (node.sense->translation.GetTranslationInflection(0).starts_with(kUseSurfaceForm)) return;
  std::string form = node.sense->translation.GetTranslationInflection(AgreementBits(description));
  // With no such form listed, the node keeps its present text.
  if (form.empty()) return;
  SetNodeString(node.text, form.c_str());
}
