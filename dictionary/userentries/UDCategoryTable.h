// The categories of user-dictionary entries: which grammar-code row a form of an entry takes,
// chosen from what the user picked in the entry editor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// What a category is chosen by.
struct UDCategoryKey {
  // 1 adjective, 2 adverb, 3 noun, 4 verb, 5 conjunction, 6 preposition, 7 prepositional phrase.
  uint32_t pos;
  // Nouns: 0 singular, 1 plural. Verbs: 0 base, 1 past, 2 past participle, 3 third person
  // singular, 4 gerund. 0 for the other parts of speech.
  uint32_t form;
  // 1 transitive, 2 with preposition, 3 with particle, 4 with particle and preposition,
  // 5 intransitive, 6 with preposition, 7 with particle, 8 with particle and preposition,
  // 9 reporting; 0 when not a verb.
  uint32_t verbType;
  // 1 adjectival, 2 adverbial; 0 when not a preposition.
  uint32_t prepositionType;
  // 1 plain, 2 with preposition; 0 when not an adjective.
  uint32_t adjectiveType;

  bool operator==(const UDCategoryKey&) const = default;
};

struct UDCategoryRow {
  UDCategoryKey key;
  // 0 adjective or prepositional phrase, 1 adverb, 2 noun, 3 verb, 4 conjunction, 5 adjectival
  // preposition, 6 adverbial preposition. Describes the row; the lookup ignores it.
  uint32_t wordClass;
  // Name of the grammar-code row the category's entries take their codes from.
  const char* grammarCodeRow;
  // 1 for the transitive and reporting verb rows. Describes the row; the lookup ignores it.
  uint8_t transitive;
  // 0 not a past form; 1 a form of a verb whose past and past participle differ; 2 the past and
  // past participle in one form.
  uint32_t pastFormKind;
  // 0 not a noun row; 1 proper noun; 2 common noun.
  uint32_t nounKind;
};

inline constexpr std::size_t kUDCategoryCount = 65;
inline constexpr std::size_t kUDSourceFormCount = 5;

// All categories; a category is a row number. Constant data: safe to read from any thread.
std::span<const UDCategoryRow, kUDCategoryCount> UDCategoryTable();

// The choices of one user-dictionary entry, as its editor records them.
struct UDCategoryChoices {
  uint32_t pos = 0;
  uint32_t verbType = 0;
  uint32_t subTypeB = 0;  // the preposition type
  uint32_t adjectiveType = 0;
  // Narrow source forms by form index; "" where the entry has none.
  std::array<std::string, kUDSourceFormCount> sourceForms;
};

// The category of the entry's source form formIndex. A verb with a past participle form (form 2
// not empty) takes the "_PAST" and "_PPL_ONLY" rows, one without takes the combined "_PPL" row for
// form 1; a noun form that starts with an ASCII capital takes the proper-noun rows, any other the
// common-noun rows. Nothing when no category fits the choices (a verb without a verb type, a form
// index outside the part of speech, ...): the caller must report the entry as invalid.
[[nodiscard]] std::optional<uint32_t> LookupUDCategory(const UDCategoryChoices& choices,
                                                       uint32_t formIndex);

// The headword without the preposition and particle words that the row's category puts at its
// end: one word for an adjective with preposition and for verb types 2, 3 and 6, two for verb
// types 4 and 8, none otherwise. Words are separated by single spaces (U+0020); a headword with
// fewer spaces than words to drop comes back whole.
std::string DropTrailingWordsByCode(std::string headword, const UDCategoryRow& row);
