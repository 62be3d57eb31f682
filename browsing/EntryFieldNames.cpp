// The entry schema's name tables and the text of semantic atoms.
#include "browsing/EntryFieldNames.h"

#include "core/text/WideNarrow.h"

#include <array>
#include <span>

namespace {

// Keeps the entry schema's vocabulary in one static table, one row per part of speech, and answers
// name queries from it. The three ForPOS functions find a row through FindRow and copy one of its
// lists, so a part of speech missing from the table yields an empty list, not an error. The spans
// of a row point at the constant arrays below, which have static storage. The last two functions
// convert the atoms of a semantic slot between a list and a single text.
struct POSNameRow {
  std::u16string_view pos;
  std::span<const char16_t* const> source;
  std::span<const char16_t* const> translation;
  std::span<const char16_t* const> slots;
};

constexpr const char16_t* kNoun[] = {u"Singular", u"Plural"};
constexpr const char16_t* kVerbSource[] = {u"Infinitive", u"Past", u"Past Participle",
                                           u"3rd Person", u"Present Participle"};
// Has one name more than the source list, the base form in front, so the two verb lists cannot be
// matched by index: "Past" is at 1 there and at 2 here.
constexpr const char16_t* kVerbTranslation[] = {u"Verb Base Form",  u"Infinitive",
                                                u"Past",            u"Past Participle",
                                                u"3rd Person",      u"Present Participle"};
constexpr const char16_t* kAdjective[] = {u"Adjective Base Form"};
constexpr const char16_t* kAdverb[] = {u"Adverb Base Form"};
constexpr const char16_t* kPreposition[] = {u"Preposition Base Form"};
constexpr const char16_t* kConjunction[] = {u"Conjunction Base Form"};
constexpr const char16_t* kPrepositionalPhrase[] = {u"Prepositional Phrase Base Form"};
constexpr const char16_t* kSpecial[] = {u"Special POS"};

constexpr const char16_t* kOneSlot[] = {u"1"};
constexpr const char16_t* kTwoSlots[] = {u"1", u"2"};
constexpr const char16_t* kThreeSlots[] = {u"1", u"2", u"3"};

// Row order is visible to callers, because EntryPOSNames lists the rows as they stand. An empty
// last column means the part of speech has no semantic slots.
const std::array<POSNameRow, 8>& Rows() {
  static const std::array<POSNameRow, 8> rows = {{
      {u"Noun", kNoun, kNoun, kOneSlot},
      {u"Verb", kVerbSource, kVerbTranslation, kThreeSlots},
      {u"Adjective", kAdjective, kAdjective, kTwoSlots},
      {u"Adverb", kAdverb, kAdverb, {}},
      {u"Preposition", kPreposition, kPreposition, kOneSlot},
      {u"Conjunction", kConjunction, kConjunction, {}},
      {u"Prepositional Phrase", kPrepositionalPhrase, kPrepositionalPhrase, {}},
      {u"Special", kSpecial, kSpecial, {}},
  }};
  return rows;
}

const POSNameRow* FindRow(std::u16string_view pos) {
  for (const POSNameRow& row : Rows()) {
    if (row.pos == pos) return &row;
  }
  return nullptr;
}

std::vector<std::u16string> ToStrings(std::span<const char16_t* const> names) {
  return std::vector<std::u16string>(names.begin(), names.end());
}

// White space as the C library classifies it for codes below 128.
bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

const std::vector<std::u16string>& EntryPOSNames() {
  static const std::vector<std::u16string> names = [] {
    std::vector<std::u16string> all;
    for (const POSNameRow& row : Rows()) all.emplace_back(row.pos);
    return all;
  }();
  return names;
}

std::vector<std::u16string> SourceInflectionNamesForPOS(std::u16string_view posName) {
  const POSNameRow* row = FindRow(posName);
  return row ? ToStrings(row->source) : std::vector<std::u16string>();
}

std::vector<std::u16string> TranslationInflectionNamesForPOS(std::u16string_view posName) {
  const POSNameRow* row = FindRow(posName);
  return row ? ToStrings(row->translation) : std::vector<std::u16string>();
}

std::vector<std::u16string> SemanticSlotNamesForPOS(std::u16string_view sourcePosName) {
  const POSNameRow* row = FindRow(sourcePosName);
  return row ? ToStrings(row->slots) : std::vector<std::u16string>();
}

std::vector<std::u16string> SemanticAtomsFromText(const char* text) {
  std::vector<std::u16string> atoms;
  if (text == nullptr) return atoms;
  const std::string_view rest(text);
  std::size_t at = 0;
  while (true) {
    while (at < rest.size() && IsAsciiSpace(rest[at])) ++at;
    const std::size_t start = at;
    while (at < rest.size() && !IsAsciiSpace(rest[at])) ++at;
    // Nothing was consumed after the white space, so the text is at its end. An empty or blank
    // text leaves here too, with no atoms.
    if (at == start) return atoms;
    const std::string token(rest.substr(start, at - start));
    // Discards the atoms already gathered as well: "a automatic b" gives an empty list. The match
    // is exact, so "Automatic" stays an ordinary atom.
    if (token == "automatic") return {};
    atoms.push_back(NarrowToWideString(token.c_str()));
  }
}

std::u16string SemanticAtomsToText(const std::vector<std::u16string>& atoms) {
  // SemanticAtomsFromText reads this word back as an empty list, so the empty case survives a
  // round trip. An atom containing a space does not: it comes back as two.
  if (atoms.empty()) return kAutomaticSemantics;
  std::u16string text;
  for (const std::u16string& atom : atoms) {
    if (!text.empty()) text += u' ';
    text += atom;
  }
  return text;
}
