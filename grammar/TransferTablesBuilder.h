// Builder calls that make transfer tables for fixtures and for the grammar compiler: tree rules
// term by term, synthesis records, conversion definitions, and classifier tries generated from
// the strings the rules use, with each rule's required presence bits derived from them.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/TransferTables.h"

class TransferTablesBuilder {
 public:
  // Tree rules go to the main table unless FirstTable() was called last.
  TransferTablesBuilder& MainTable();
  TransferTablesBuilder& FirstTable();
  TransferTablesBuilder& Rule(uint8_t maskA = 0, uint8_t maskB = 0, uint16_t grammarLine = 0);
  TransferTablesBuilder& Term(unsigned linkMode = 0, unsigned overlapMode = 0);
  TransferTablesBuilder& Condition(uint8_t kind, std::string text, uint32_t parameter = 0);
  TransferTablesBuilder& Action(uint8_t kind, std::string text, std::string secondText = {},
                                uint32_t parameter = 0, uint8_t insert = 0, uint8_t navigation = 0);

  // A synthesis record at the transfer code; missing codes below it become empty records.
  struct Element {
    uint16_t symbol = 0;
    uint8_t elementClass = 0;
    std::vector<SynthesisTerm> terms;  // placed before this element
    uint8_t agreementBits = 0;
  };
  TransferTablesBuilder& Synthesis(uint16_t transferCode, std::vector<Element> elements,
                                   std::vector<ConversionPair> pairs = {}, int16_t weight = 0);
  TransferTablesBuilder& Definition(ConversionDefinition definition);
  // The definitions of codes 1, 2, 3, 30, 35, 900, 41, 62, 60, 61 and 64.
  TransferTablesBuilder& StandardDefinitions();

  // Generates the classifiers from the strings of both rule tables and derives each rule's
  // required bits; leaves the builder empty.
  TransferTables Build();

 private:
  TreeRuleTable& Table() { return first_ ? tables_.firstRules : tables_.mainRules; }
  TreeRuleItem& AddItem(uint8_t kind, uint32_t parameter);
  // The store of the texts of both tables' items.
  TreeRuleTextStore& Texts();

  TransferTables tables_;
  std::shared_ptr<TreeRuleTextStore> texts_;
  bool first_ = false;
};

// The bit that a classifier sets for a whole word (end) or a prefix of one (pass) when fed with
// the text; 0 when the word has no such bit.
uint16_t ClassifierEndBit(const ClassifierTrie& trie, std::string_view word);
uint16_t ClassifierPassBit(const ClassifierTrie& trie, std::string_view prefix);
