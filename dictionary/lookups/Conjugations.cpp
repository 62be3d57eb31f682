/*
 * Stores the 53 forms of a Spanish verb as one packed text in a hidden dictionary entry and reads
 * single forms back. On the way in, ConjugationEntry calls PackConjugation; on the way out,
 * Conjugations::Find locates the entry and UnpackConjugatedForm cuts out one slot. Both ways share
 * the headword prefix, the translation code and the slot numbers, so a change to one of these
 * makes tables already stored unreadable or shifts their forms. The packed text leaves out the
 * letters a form shares with its infinitive, so unpacking needs the same infinitive that was used
 * for packing.
 */
#include "dictionary/lookups/Conjugations.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/codes/CodeAlphabet.h"
#include "dictionary/model/EntryRep_EX.h"

namespace {

constexpr std::string_view kHeadwordPrefix = "zxqVERB ";
// The translation code that marks a packed table, so that no other translation is read as one.
constexpr std::string_view kTableCode = "V_FORMS";
constexpr char kSlotSeparator = '|';
// A packed form begins with 'A' plus the number of the infinitive's characters it keeps.
constexpr std::size_t kMostKept = 25;

// Indexed by the value of SpanishTense, so the names must stand in the order of the enumerators.
constexpr std::array<std::string_view, kSpanishTenseCount> kTenseNames = {
    "present",     "preterite",           "imperfect",
    "future",      "conditional",         "present-subjunctive",
    "imperfect-subjunctive", "imperative", "gerund",
    "participle"};

constexpr std::size_t kPersons = 6;
// The finite tenses are the first eight enumerators, so an index below this one is finite. 8 * 6
// slots, 1 gerund and 4 participles make the 53 of kConjugationSlots.
constexpr std::size_t kFiniteTenses = 8;

}  // namespace

std::size_t SpanishTenseFormCount(SpanishTense tense) {
  switch (tense) {
    case SpanishTense::kGerund:
      return 1;
    case SpanishTense::kParticiple:
      return 4;
    default:
      return kPersons;
  }
}

// The preterite (index 1) starts at slot 6 and the imperative (index 7) at 42; the gerund is slot
// 48 and the participle starts at 49.
std::size_t SpanishTenseFirstSlot(SpanishTense tense) {
  const auto index = static_cast<std::size_t>(tense);
  if (index < kFiniteTenses) return index * kPersons;
  return tense == SpanishTense::kGerund ? GerundSlot() : ParticipleSlot(false, false);
}

std::string_view SpanishTenseName(SpanishTense tense) {
  return kTenseNames[static_cast<std::size_t>(tense)];
}

std::optional<SpanishTense> SpanishTenseNamed(std::string_view name) {
  for (std::size_t i = 0; i < kTenseNames.size(); ++i)
    if (kTenseNames[i] == name) return static_cast<SpanishTense>(i);
  return std::nullopt;
}

// The third person plural of the preterite is 1 * 6 + 2 + 3 = slot 11. The gerund and the
// participle give nothing here, as they have no person.
std::optional<std::size_t> FiniteFormSlot(SpanishTense tense, int person, bool plural) {
  const auto index = static_cast<std::size_t>(tense);
  if (index >= kFiniteTenses || person < 1 || person > 3) return std::nullopt;
  if (tense == SpanishTense::kImperative && person == 1 && !plural) return std::nullopt;
  return index * kPersons + static_cast<std::size_t>(person - 1) + (plural ? 3 : 0);
}

std::size_t GerundSlot() { return kFiniteTenses * kPersons; }

// Gives 49 to 52; the feminine plural is 48 + 1 + 1 + 2 = 52, the last slot of the table.
std::size_t ParticipleSlot(bool feminine, bool plural) {
  return GerundSlot() + 1 + (feminine ? 1 : 0) + (plural ? 2 : 0);
}

bool IsStorableConjugatedForm(std::string_view form) {
  return !form.empty() && form.find_first_of(" \t\r\n|") == std::string_view::npos;
}

std::string ConjugationHeadword(std::string_view infinitive) {
  std::string headword(kHeadwordPrefix);
  headword += infinitive;
  return headword;
}

std::string PackConjugation(std::string_view infinitive, const ConjugationTable& forms) {
  std::string packed;
  std::size_t pendingSeparators = 0;  // empty slots at the end are left out
  for (std::size_t slot = 0; slot < kConjugationSlots; ++slot) {
    // An empty slot only adds to the separators owed, and the next given form writes them all.
    // With slots 0 and 2 given, two separators stand between the forms.
    if (slot > 0) ++pendingSeparators;
    const std::string& form = forms[slot];
    if (form.empty()) continue;
    packed.append(pendingSeparators, kSlotSeparator);
    pendingSeparators = 0;
    // The four-iterator mismatch stops at the end of the shorter text. For "hablar" and "hablo" it
    // stops after "habl", so 4 characters are kept and the form is packed as "Eo".
    const auto differs = std::mismatch(infinitive.begin(), infinitive.end(), form.begin(), form.end());
    const std::size_t kept =
        std::min(static_cast<std::size_t>(differs.first - infinitive.begin()), kMostKept);
    packed += static_cast<char>('A' + kept);
    // Appends the form from position kept to its end; kept is a start here, not a length.
    packed.append(form, kept);
  }
  return packed;
}

std::string UnpackConjugatedForm(std::string_view infinitive, std::string_view packed, std::size_t slot) {
  for (std::size_t i = 0; i < slot; ++i) {
    const std::size_t separator = packed.find(kSlotSeparator);
    // Fewer separators than slot means that the slot lies in the empty tail that packing left out.
    if (separator == std::string_view::npos) return {};
    packed.remove_prefix(separator + 1);
  }
  packed = packed.substr(0, packed.find(kSlotSeparator));
  if (packed.empty() || packed[0] < 'A' || packed[0] > static_cast<char>('A' + kMostKept)) return {};
  const auto kept = static_cast<std::size_t>(packed[0] - 'A');
  // A count beyond the infinitive cannot come from this verb's table, and a lone "A" would stand
  // for an empty form, which packing never writes.
  if (kept > infinitive.size() || (kept == 0 && packed.size() == 1)) return {};
  std::string form(infinitive.substr(0, kept));
  form += packed.substr(1);
  return form;
}

EntryDescription ConjugationEntry(std::string_view infinitive, const ConjugationTable& forms) {
  RenderingDescription rendering;
  rendering.translationCode = std::string(kTableCode);
  rendering.forms.push_back({0, PackConjugation(infinitive, forms)});
  ParaphraseDescription paraphrase;
  paraphrase.translationPOS = static_cast<uint16_t>(POSLetters.CodeOf("V"));
  paraphrase.renderings.push_back(std::move(rendering));
  FinePOSDescription reading;
  reading.grammarSymbol = static_cast<uint16_t>(FindGrammarSymbol("VT01"));
  // Find passes over readings that are not both hidden and blocked, and translations with another
  // code than kTableCode, so its tests and these values must change together.
  reading.hidden = true;
  reading.blocked = true;
  reading.paraphrases.push_back(std::move(paraphrase));
  EntryDescription entry;
  entry.headword = ConjugationHeadword(infinitive);
  entry.finePOSes.push_back(std::move(reading));
  return entry;
}

Conjugations::Conjugations(std::vector<Dictionary_EX> dictionaries)
    : dictionaries_(std::move(dictionaries)) {}

std::string Conjugations::Find(std::string_view infinitive, std::size_t slot) const {
  if (infinitive.empty() || slot >= kConjugationSlots) return {};
  const std::string headword = ConjugationHeadword(infinitive);
  for (const Dictionary_EX& dictionary : dictionaries_) {
    for (ForwardIterator<Entry_EX> it = dictionary.LookupString(headword); !it.AtEnd(); it.Advance()) {
      const Entry_EX entry = it.Current();
      if (entry.GetHeadword() != headword) continue;  // keys match regardless of case
      EntryRep_EX& rep = *entry.GetRep();
      for (ForwardIterator<FinePOS_EX> f = rep.GetFinePOSes(); !f.AtEnd(); f.Advance()) {
        const uint32_t fp = f.Current().GetIndex();
        if (!rep.IsHidden(fp) || !rep.IsBlocked(fp)) continue;
        for (ForwardIterator<Paraphrase_EX> p = rep.GetParaphrases(fp); !p.AtEnd(); p.Advance()) {
          const uint32_t index = p.Current().GetIndex();
          if (rep.GetTranslationCode(index) != kTableCode) continue;
          std::string form = UnpackConjugatedForm(infinitive, rep.GetTranslationInflection(index, 0), slot);
          // An empty result does not end the search, so a later entry or dictionary can supply a
          // slot that an earlier table leaves out.
          if (!form.empty()) return form;
        }
      }
    }
  }
  return {};
}
