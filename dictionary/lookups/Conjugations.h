// The conjugated forms of Spanish verbs, kept in a dictionary beside its entries: which forms a
// verb has, the entry that holds them, and finding one again.
//
// A dictionary keeps a verb's forms in an entry of their own under the headword "zxqVERB " and
// the infinitive: one hidden, blocked reading with one translation whose single form packs the
// whole table. No English word looks like that headword, so lexical analysis never meets it, and
// browsing does not offer hidden readings.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/compiled/CompiledDictionaryDescription.h"

enum class SpanishTense : uint8_t {
  kPresent,
  kPreterite,
  kImperfect,
  kFuture,
  kConditional,
  kPresentSubjunctive,
  kImperfectSubjunctive,
  kImperative,
  kGerund,
  kParticiple,
};
inline constexpr std::size_t kSpanishTenseCount = 10;

// The slots of a verb's table: six persons (1S 2S 3S 1P 2P 3P) for each of the eight finite
// tenses in the order above (the imperative's first person singular stays empty), then the
// gerund, then the participle (masculine singular, feminine singular, masculine plural, feminine
// plural).
inline constexpr std::size_t kConjugationSlots = 53;
using ConjugationTable = std::array<std::string, kConjugationSlots>;  // "" where the form is not given

// How many forms a tense has (6, the gerund 1, the participle 4) and its first slot.
std::size_t SpanishTenseFormCount(SpanishTense tense);
std::size_t SpanishTenseFirstSlot(SpanishTense tense);

// The names that sources and grammar rules use: "present", "preterite", "imperfect", "future",
// "conditional", "present-subjunctive", "imperfect-subjunctive", "imperative", "gerund",
// "participle".
std::string_view SpanishTenseName(SpanishTense tense);
std::optional<SpanishTense> SpanishTenseNamed(std::string_view name);

// The slot of a finite form (person 1 to 3) or of a participle (feminine, plural); the gerund
// has one. Nothing for a person outside 1 to 3 or the imperative's first person singular.
std::optional<std::size_t> FiniteFormSlot(SpanishTense tense, int person, bool plural);
std::size_t ParticipleSlot(bool feminine, bool plural);
std::size_t GerundSlot();

// Whether a text can stand in a table: one word, without the byte "|" (it parts the slots).
bool IsStorableConjugatedForm(std::string_view form);

// "zxqVERB " followed by the infinitive.
std::string ConjugationHeadword(std::string_view infinitive);

// The table packed into one text: the slots in order, parted by "|"; each given form is one
// letter that says how many of the infinitive's first characters it begins with ("A" none, up to
// "Z" 25) and the rest of the form. Every form must be storable (IsStorableConjugatedForm).
std::string PackConjugation(std::string_view infinitive, const ConjugationTable& forms);
// The form of a slot from a packed table, or "" when the table does not give it (or is not one).
std::string UnpackConjugatedForm(std::string_view infinitive, std::string_view packed, std::size_t slot);

// The entry that holds a verb's forms (ConjugationHeadword, a hidden and blocked VT01 reading whose
// translation, code "V_FORMS", has the packed table as its one form).
EntryDescription ConjugationEntry(std::string_view infinitive, const ConjugationTable& forms);

// The verb forms that a job's dictionaries give, asked for by infinitive (code page 1252). The
// first dictionary, and within it the first entry, that gives the slot wins. Holds handles of the
// dictionaries; used by one thread at a time.
class Conjugations {
 public:
  Conjugations() = default;  // knows no verb
  explicit Conjugations(std::vector<Dictionary_EX> dictionaries);

  // The form, or "" when no dictionary gives it.
  std::string Find(std::string_view infinitive, std::size_t slot) const;

 private:
  std::vector<Dictionary_EX> dictionaries_;
};
