// A whole compiled dictionary as plain values: what the dictionary compiler lays out.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Texts are code page 1252 bytes without NUL bytes. An empty optional text (a transfer pattern,
// a translation code, a form text) is stored as "no text" and reads back as "".

// Where a fine POS stands in the description: its entry (in entry order) and its position among
// the entry's fine parts of speech.
struct FinePOSPlace {
  uint32_t entry = 0;
  uint32_t finePOS = 0;
  auto operator<=>(const FinePOSPlace&) const = default;
};

struct FeatureItemDescription {
  uint32_t feature = 0;  // 1 to 80
  uint16_t value = 0;
  bool operator==(const FeatureItemDescription&) const = default;
};

// One argument slot: flags bits 0-2, up to eight non-zero semantic-class codes, up to two words
// of at most 12 bytes (a second word needs a first).
struct ArgumentSlotDescription {
  uint8_t flags = 0;
  std::vector<uint16_t> codes;
  std::string firstWord;
  std::string secondWord;
  bool operator==(const ArgumentSlotDescription&) const = default;
};

// Subject, first object, second object.
struct ArgumentFrameDescription {
  std::array<ArgumentSlotDescription, 3> slots;
  bool operator==(const ArgumentFrameDescription&) const = default;
};

struct FormDescription {
  uint32_t key = 0;  // inflection key; bits 0-1 select the form
  std::string text;
  bool operator==(const FormDescription&) const = default;
};

// One dialect's rendering of a paraphrase (a dialect record).
struct RenderingDescription {
  uint8_t dialect = 0;  // 0 to 7
  std::string transferPattern;
  std::string translationCode;
  std::vector<FormDescription> forms;  // 1 to 4, in order
  // With fewer than four forms: what the fourth slot, the fallback of the form search, holds. An
  // absent fallback leaves the slot zero (key 0, no text).
  std::optional<FormDescription> fallback;
  bool operator==(const RenderingDescription&) const = default;
};

struct ParaphraseDescription {
  int32_t translationKey = 0;
  int16_t pValue = 0;
  uint16_t translationPOS = 0;  // 0 to 511
  bool blocked = false;
  std::optional<ArgumentFrameDescription> argumentFrame;
  std::optional<std::array<uint32_t, 3>> featureMask;  // the bitset; bits 80-95 stay 0
  std::vector<RenderingDescription> renderings;         // up to 255
  bool operator==(const ParaphraseDescription&) const = default;
};

struct FinePOSDescription {
  uint16_t grammarSymbol = 0;  // 0 to 32767
  uint8_t priority = 0;        // 0 to 7
  bool primed = false;
  bool lexicalFlag = false;
  bool hidden = false;
  bool blocked = false;
  bool cannotBeginSent = false;
  bool cannotEndSent = false;
  bool cannotBeginAndEndSent = false;
  int16_t firstPValue = 0;
  int16_t secondPValue = 0;
  std::array<std::string, 3> codes;  // at most 24 characters each
  // Set: this fine POS is a member of the CF group whose base stands there (a base itself). The
  // chain runs from the base through its members in description order.
  std::optional<FinePOSPlace> cfBase;
  // Only on a CF base.
  std::vector<FeatureItemDescription> features;   // up to 255
  std::vector<ParaphraseDescription> paraphrases;  // up to 63
  bool operator==(const FinePOSDescription&) const = default;
};

struct EntryDescription {
  std::string headword;  // also its key
  std::vector<FinePOSDescription> finePOSes;  // up to 254
  bool operator==(const EntryDescription&) const = default;
};

struct IdiomDescription {
  std::string text;
  uint32_t value = 0;
  bool operator==(const IdiomDescription&) const = default;
};

struct CompiledDictionaryDescription {
  uint16_t dictionaryNumber = 0;
  std::array<uint32_t, 3> categoryMask{};  // bits 80-95 stay 0
  uint32_t keptWord = 0;
  std::vector<EntryDescription> entries;  // in entry (enumeration) order
  bool hasAlmightyIdiomTable = false;     // set by any idiom, or on its own for an empty table
  std::array<std::vector<IdiomDescription>, 8> almightyIdioms;  // by punctuation kind
  std::vector<std::string> grammaticalFormWords;  // sorted by the writer
  bool operator==(const CompiledDictionaryDescription&) const = default;
};
