// Dictionary entries for unknown words.
#include "dictionary/unknown/UnknownWordEntries.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/CaseFolding.h"
#include "core/model/FinePOS_EX.h"
#include "core/text/StringUtilities.h"
#include "dictionary/morphology/AffixRule.h"
#include "dictionary/morphology/AffixTemplate.h"
#include "dictionary/codes/ArgumentFrame.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/unknown/FillFromGrammarCode.h"
#include "dictionary/model/FindOrAddEntry.h"
#include "dictionary/codes/FinePOSCodes.h"
#include "dictionary/unknown/SurfaceFormTranslation.h"

namespace {

// Makes dictionary entries for a word by guessing its grammar. DeriveCodesForUnknownWord first
// tries affix templates, falls back on rows chosen by the word's ending, and adds a proper noun
// for a capitalised word. Guesses from rows go through AddCodedEntry to CreateCodedEntry, which
// finds an unused row by name, drops repeated guesses and fills the new records. The UsedRowSet
// passed along holds what one step has already used, so calls that share a set do not repeat a
// guess.
struct EndingGroup {
  const char* ending;  // null for the group of words with none of the endings
  const char* rows[7];
};

// Tried in order; the first ending the word has wins, so "ings" takes the "s" group.
constexpr EndingGroup kEndingGroups[] = {
    {"s", {"N_S", "VI01_S", "VT01_S", "ADJ_S", "ADV_S"}},
    {"ed", {"N_ED", "VI01_ED_1", "VT01_ED_1", "VI01_ED_2", "VT01_ED_2", "ADJ_ED", "ADV_ED"}},
    {"ing",
     {"N_ING", "VI01_ING_1", "VT01_ING_1", "VI01_ING_2", "VT01_ING_2", "ADJ_ING", "ADV_ING"}},
    {"ly", {"N_LY", "VI01_LY", "VT01_LY", "ADJ_LY", "ADV_LY"}},
    {nullptr, {"N_GENERIC", "VI01_GENERIC", "VT01_GENERIC", "ADJ_GENERIC", "ADV_GENERIC"}},
};

// The name, primed flag and p-values are not compared, so rows that differ only in these count as
// one guess.
bool SameGuess(const GrammarCodeRecord& a, const GrammarCodeRecord& b) {
  if (GrammarCodeSymbol(a) != GrammarCodeSymbol(b)) return false;
  if (std::strcmp(a.translationCode, b.translationCode) != 0) return false;
  for (int k = 0; k < 3; ++k) {
    if (std::strcmp(a.codes[k], b.codes[k]) != 0) return false;
  }
  return true;
}

// The rows of the grammar-code table by name, rows of one name in table order: every guess for an
// unknown word looks its row up by name.
struct RowOfName {
  std::string_view name;
  std::size_t row;
  // Ordering equal names by row makes {name, 0} sort no later than any row of that name, so
  // lower_bound lands on the first of them.
  friend bool operator<(const RowOfName& a, const RowOfName& b) {
    return a.name != b.name ? a.name < b.name : a.row < b.row;
  }
};

const std::vector<RowOfName>& RowsByName() {
  // Built on the first call and shared afterwards; the names are views into the table's own text,
  // not copies.
  static const std::vector<RowOfName> rows = [] {
    std::vector<RowOfName> sorted;
    const auto table = GrammarCodeTable();
    for (std::size_t i = 0; i < table.size(); ++i) sorted.push_back({table[i].name, i});
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }();
  return rows;
}

// The frame a derivation template builds on: a nominal subject, empty object slots.
const ArgumentFrame& NominalSubjectFrame() {
  static const ArgumentFrame frame = [] {
    ArgumentFrame f;
    f.Subject().flags = ArgumentSlotInfo::kNominal;
    return f;
  }();
  return frame;
}

}  // namespace

// All checks come before the first change, so a call that returns nothing leaves the dictionary
// and usedRows as they were. Repeated calls with one name move on through its rows: if rows 5 and
// 6 share a name and 5 is used, the next call considers 6.
std::optional<Paraphrase_EX> CreateCodedEntry(const char* word, const char* translation,
                                              const char* rowName, Dictionary_EX dictionary,
                                              UsedRowSet& usedRows) {
  if (word == nullptr || rowName == nullptr) return std::nullopt;
  const auto table = GrammarCodeTable();
  // The first row of the name not used yet.
  const auto& byName = RowsByName();
  // The table size is no valid row number and so stands for "not found".
  std::size_t found = table.size();
  const std::string_view name(rowName);
  for (auto at = std::lower_bound(byName.begin(), byName.end(), RowOfName{name, 0});
       at != byName.end() && at->name == name; ++at) {
    if (!usedRows[at->row]) {
      found = at->row;
      break;
    }
  }
  if (found == table.size()) return std::nullopt;
  const GrammarCodeRecord& row = table[found];
  // _Find_first and _Find_next are libstdc++ extensions that return the bitset's size when no
  // further bit is set, which ends the loop, at once for an empty set.
  for (std::size_t i = usedRows._Find_first(); i < table.size(); i = usedRows._Find_next(i)) {
    if (SameGuess(table[i], row)) return std::nullopt;
  }
  // From here on the row counts as used, even if the dictionary then refuses the entry by
  // throwing.
  usedRows.set(found);

  const Entry_EX entry = FindOrAddEntry(dictionary, word);
  const FinePOS_EX finePOS = entry.GetRep()->AddFinePOS();
  // The paraphrase is attached by the fine part of speech's index, so that record has to be made
  // first.
  const Paraphrase_EX paraphrase = entry.GetRep()->AddParaphrase(finePOS.GetIndex());
  // A null translation becomes an empty one, because a std::string must not be built from a null
  // pointer.
  FillFromGrammarCode(finePOS, paraphrase, word, translation == nullptr ? "" : translation, row);
  return paraphrase;
}

void AddCodedEntry(std::vector<Paraphrase_EX>& output, const char* word, const char* rowName,
                   Dictionary_EX dictionary, UsedRowSet& usedRows) {
  if (std::optional<Paraphrase_EX> made = CreateCodedEntry(
          word, kUseSurfaceFormTranslation, rowName, std::move(dictionary), usedRows)) {
    output.push_back(*made);
  }
}

void AddProperNounEntry(std::vector<Paraphrase_EX>& output, const char* word,
                        Dictionary_EX dictionary) {
  if (word == nullptr) return;
  // The set starts empty, so this guess is not checked against entries that earlier steps made for
  // the word.
  UsedRowSet usedRows;
  AddCodedEntry(output, word, WordEndsWith(word, "s") ? "PN_PL" : "PN_SING", std::move(dictionary),
                usedRows);
}

void AddSingularNameEntry(std::vector<Paraphrase_EX>& output, const char* word,
                          Dictionary_EX dictionary) {
  if (word == nullptr) return;
  UsedRowSet usedRows;
  AddCodedEntry(output, word, "PN_SING", std::move(dictionary), usedRows);
}

void AddSuffixClassEntries(std::vector<Paraphrase_EX>& output, const char* word,
                           Dictionary_EX dictionary) {
  if (word == nullptr) return;
  // A copy is lowered, and the entries are filed under it: "Walked" is entered as "walked" with
  // the rows of the "ed" group.
  std::string lower(word);
  MakeLowerNarrow(lower);
  // One set serves the whole group, so two of its rows with the same symbol and codes give a
  // single entry.
  UsedRowSet usedRows;
  for (const EndingGroup& group : kEndingGroups) {
    if (group.ending != nullptr && !WordEndsWith(lower.c_str(), group.ending)) continue;
    for (const char* row : group.rows) {
      // Groups with fewer than seven names have null pointers in the remaining places.
      if (row != nullptr) AddCodedEntry(output, lower.c_str(), row, dictionary, usedRows);
    }
    // Only one group is used. The last one has a null ending and takes any word that reaches it.
    return;
  }
}

bool AddDerivationTemplateEntries(std::vector<Paraphrase_EX>& output, const char* word,
                                  Dictionary_EX dictionary) {
  if (word == nullptr) return false;
  bool made = false;
  // NextAffixRuleResult keeps its place in the cursor between calls, so it must start at 0 and
  // live outside the loop.
  uint32_t cursor = 0;
  for (;;) {
    std::string result;
    const AffixTemplate* affixTemplate = nullptr;
    NextAffixRuleResult(cursor, word, result, affixTemplate);
    if (result.empty()) return made;
    // A result without a derivation-only template is skipped, but the walk goes on, as a later one
    // may still qualify.
    if (affixTemplate == nullptr || !affixTemplate->IsDerivationOnly()) continue;

    const Entry_EX entry = FindOrAddEntry(dictionary, word);
    EntryRep_EX& rep = *entry.GetRep();
    // Each accepted template gets its own fine part of speech and paraphrase, so a word with two
    // such templates has two added.
    const FinePOS_EX finePOS = rep.AddFinePOS();
    const Paraphrase_EX paraphrase = rep.AddParaphrase(finePOS.GetIndex());
    const uint32_t fp = finePOS.GetIndex();
    const uint32_t p = paraphrase.GetIndex();

    rep.SetGrammarSymbol(fp, static_cast<int16_t>(affixTemplate->NewPOSSymbol()));
    rep.SetPrimed(fp, affixTemplate->NewPOSIsPrimed());
    const int16_t pValue = affixTemplate->PValueOr(0);
    rep.SetPValue(fp, pValue, /*second=*/false);
    rep.SetPValue(fp, pValue, /*second=*/true);
    FinePOSCodes codes;
    for (int k = 0; k < 3; ++k) affixTemplate->RewriteCode(codes.fields[k], "", k);
    rep.SetCodes(fp, &codes);

    rep.SetTranslationInflection(p, /*key=*/0,
                                 affixTemplate->ExpandTranslationTemplate("", word, ""));
    rep.SetTransferPattern(p, affixTemplate->ExpandTransferPattern(""));
    rep.SetTranslationPOS(p, affixTemplate->TranslationPOSOr(0));
    ArgumentFrame frame;
    affixTemplate->BuildArgumentFrame(frame, NominalSubjectFrame());
    rep.SetArgumentFrame(p, &frame);

    output.push_back(paraphrase);
    made = true;
  }
}

void DeriveCodesForUnknownWord(std::vector<Paraphrase_EX>& output, const char* word,
                               bool noSuffixClasses, Dictionary_EX dictionary) {
  if (word == nullptr) return;
  // The template step runs in any case, being the left operand; the ending step follows only if it
  // made nothing. With noSuffixClasses set and no template, "Walked" gets just the proper noun.
  if (!AddDerivationTemplateEntries(output, word, dictionary) && !noSuffixClasses) {
    AddSuffixClassEntries(output, word, dictionary);
  }
  // For an empty word the first character is the terminator, so no proper noun is made.
  if (word[0] >= 'A' && word[0] <= 'Z') AddProperNounEntry(output, word, dictionary);
}

bool WordEndsWith(const char* word, const char* suffix) {
  if (word == nullptr || suffix == nullptr) return false;
  const std::size_t wordLength = std::strlen(word);
  const std::size_t suffixLength = std::strlen(suffix);
  // Without this test the unsigned subtraction below would wrap and point outside the word. For
  // "BOOKS" and "s" the offset is 5 - 1 = 4, which leaves "S" to compare.
  if (suffixLength > wordLength) return false;
  return FirstWordMatchesUpperCase(word + (wordLength - suffixLength), suffix);
}
