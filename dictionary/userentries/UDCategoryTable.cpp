// The user-dictionary category rows, the category lookup and the trimming of headwords.
#include "dictionary/userentries/UDCategoryTable.h"

namespace {

// Within each verb family the rows run base, third person, past, participle only, gerund, and
// last the combined past and participle.
// clang-format off
constexpr UDCategoryRow kUDCategoryRows[kUDCategoryCount] = {
    {{1, 0, 0, 0, 1}, 0, "UD_ADJ", 0, 0, 0},
    {{1, 0, 0, 0, 2}, 0, "ADJ_PREP", 0, 0, 0},
    {{2, 0, 0, 0, 0}, 1, "UD_ADV", 0, 0, 0},
    {{3, 0, 0, 0, 0}, 2, "UD_N", 0, 0, 2},
    {{3, 1, 0, 0, 0}, 2, "UD_PL_N", 0, 0, 2},
    {{3, 0, 0, 0, 0}, 2, "UD_PN_SING", 0, 0, 1},
    {{3, 1, 0, 0, 0}, 2, "UD_PN_PL", 0, 0, 1},
    {{4, 0, 5, 0, 0}, 3, "UD_INTR", 0, 0, 0},
    {{4, 3, 5, 0, 0}, 3, "UD_INTR_3RD", 0, 0, 0},
    {{4, 1, 5, 0, 0}, 3, "INTR_PAST", 0, 1, 0},
    {{4, 2, 5, 0, 0}, 3, "INTR_PPL_ONLY", 0, 1, 0},
    {{4, 4, 5, 0, 0}, 3, "UD_INTR_GERUND", 0, 0, 0},
    {{4, 1, 5, 0, 0}, 3, "UD_INTR_PPL", 0, 2, 0},
    {{4, 0, 1, 0, 0}, 3, "UD_TRANS", 1, 0, 0},
    {{4, 3, 1, 0, 0}, 3, "TRANS_3RD", 1, 0, 0},
    {{4, 1, 1, 0, 0}, 3, "TRANS_PAST", 1, 1, 0},
    {{4, 2, 1, 0, 0}, 3, "TRANS_PPL_ONLY", 1, 1, 0},
    {{4, 4, 1, 0, 0}, 3, "UD_TRANS_GERUND", 1, 0, 0},
    {{4, 1, 1, 0, 0}, 3, "UD_TRANS_PPL", 1, 2, 0},
    {{4, 0, 6, 0, 0}, 3, "INTR_PREP_INF", 0, 0, 0},
    {{4, 3, 6, 0, 0}, 3, "INTR_PREP_3RD", 0, 0, 0},
    {{4, 1, 6, 0, 0}, 3, "INTR_PREP_PAST", 0, 1, 0},
    {{4, 2, 6, 0, 0}, 3, "INTR_PREP_PPL_ONLY", 0, 1, 0},
    {{4, 4, 6, 0, 0}, 3, "INTR_PREP_GERUND", 0, 0, 0},
    {{4, 1, 6, 0, 0}, 3, "INTR_PREP_PPL", 0, 2, 0},
    {{4, 0, 2, 0, 0}, 3, "TRANS_PREP_INF", 1, 0, 0},
    {{4, 3, 2, 0, 0}, 3, "TRANS_PREP_3RD", 1, 0, 0},
    {{4, 1, 2, 0, 0}, 3, "TRANS_PREP_PAST", 1, 1, 0},
    {{4, 2, 2, 0, 0}, 3, "TRANS_PREP_PPL_ONLY", 1, 1, 0},
    {{4, 4, 2, 0, 0}, 3, "TRANS_PREP_GERUND", 1, 0, 0},
    {{4, 1, 2, 0, 0}, 3, "TRANS_PREP_PPL", 1, 2, 0},
    {{4, 0, 7, 0, 0}, 3, "INTR_PART_INF", 0, 0, 0},
    {{4, 3, 7, 0, 0}, 3, "INTR_PART_3RD", 0, 0, 0},
    {{4, 1, 7, 0, 0}, 3, "INTR_PART_PAST", 0, 1, 0},
    {{4, 2, 7, 0, 0}, 3, "INTR_PART_PPL_ONLY", 0, 1, 0},
    {{4, 4, 7, 0, 0}, 3, "INTR_PART_GERUND", 0, 0, 0},
    {{4, 1, 7, 0, 0}, 3, "INTR_PART_PPL", 0, 2, 0},
    {{4, 0, 3, 0, 0}, 3, "TRANS_PART_INF", 1, 0, 0},
    {{4, 3, 3, 0, 0}, 3, "TRANS_PART_3RD", 1, 0, 0},
    {{4, 1, 3, 0, 0}, 3, "TRANS_PART_PAST", 1, 1, 0},
    {{4, 2, 3, 0, 0}, 3, "TRANS_PART_PPL_ONLY", 1, 1, 0},
    {{4, 4, 3, 0, 0}, 3, "TRANS_PART_GERUND", 1, 0, 0},
    {{4, 1, 3, 0, 0}, 3, "TRANS_PART_PPL", 1, 2, 0},
    {{4, 0, 8, 0, 0}, 3, "INTR_PART_PREP_INF", 0, 0, 0},
    {{4, 3, 8, 0, 0}, 3, "INTR_PART_PREP_3RD", 0, 0, 0},
    {{4, 1, 8, 0, 0}, 3, "INTR_PART_PREP_PAST", 0, 1, 0},
    {{4, 2, 8, 0, 0}, 3, "INTR_PART_PREP_PPL_ONLY", 0, 1, 0},
    {{4, 4, 8, 0, 0}, 3, "INTR_PART_PREP_GERUND", 0, 0, 0},
    {{4, 1, 8, 0, 0}, 3, "INTR_PART_PREP_PPL", 0, 2, 0},
    {{4, 0, 4, 0, 0}, 3, "TRANS_PART_PREP_INF", 1, 0, 0},
    {{4, 3, 4, 0, 0}, 3, "TRANS_PART_PREP_3RD", 1, 0, 0},
    {{4, 1, 4, 0, 0}, 3, "TRANS_PART_PREP_PAST", 1, 1, 0},
    {{4, 2, 4, 0, 0}, 3, "TRANS_PART_PREP_PPL_ONLY", 1, 1, 0},
    {{4, 4, 4, 0, 0}, 3, "TRANS_PART_PREP_GERUND", 1, 0, 0},
    {{4, 1, 4, 0, 0}, 3, "TRANS_PART_PREP_PPL", 1, 2, 0},
    {{4, 0, 9, 0, 0}, 3, "INTR_REPORTING_INF", 1, 0, 0},
    {{4, 3, 9, 0, 0}, 3, "INTR_REPORTING_3RD", 1, 0, 0},
    {{4, 1, 9, 0, 0}, 3, "INTR_REPORTING_PAST", 1, 1, 0},
    {{4, 2, 9, 0, 0}, 3, "INTR_REPORTING_PPL_ONLY", 1, 1, 0},
    {{4, 4, 9, 0, 0}, 3, "INTR_REPORTING_GERUND", 1, 0, 0},
    {{4, 1, 9, 0, 0}, 3, "INTR_REPORTING_PPL", 1, 2, 0},
    {{5, 0, 0, 0, 0}, 4, "CONJ", 0, 0, 0},
    {{6, 0, 0, 1, 0}, 5, "PREPADJ", 0, 0, 0},
    {{6, 0, 0, 2, 0}, 6, "PREPADV", 0, 0, 0},
    {{7, 0, 0, 0, 0}, 0, "PP", 0, 0, 0},
};
// clang-format on

bool StartsWithAsciiCapital(const std::string& text) {
  // An empty form counts as uncapitalised, so LookupUDCategory leaves it to the common-noun rows.
  // Only the bytes A to Z pass: an accented capital in code page 1252 falls outside the range
  // whether char is signed or not.
  return !text.empty() && text[0] >= 'A' && text[0] <= 'Z';
}

// How many trailing words the category's headwords carry beyond the word itself.
int TrailingWordCount(const UDCategoryKey& key) {
  // The numbers are those of the keys in kUDCategoryRows, so a change to the codes there must be
  // made here as well. Only the ADJ_PREP row has this pair of values.
  if (key.pos == 1 && key.adjectiveType == 2) return 1;
  if (key.pos == 4) {
    switch (key.verbType) {
      case 2:
      case 3:
      case 6:
        return 1;
      case 4:
      case 8:
        return 2;
      default:
        break;
    }
  }
  return 0;
}

}  // namespace

// The span points at constant static data, so it stays valid for the whole run. LookupUDCategory
// answers with positions in this same array, so moving or inserting a row renumbers the categories
// after it.
std::span<const UDCategoryRow, kUDCategoryCount> UDCategoryTable() { return kUDCategoryRows; }

std::optional<uint32_t> LookupUDCategory(const UDCategoryChoices& choices, uint32_t formIndex) {
  // No category has a form index past the last source form.
  if (formIndex >= kUDSourceFormCount) return std::nullopt;
  // For a verb without a participle form, asking for form 2 finds nothing: the rows with form 2
  // are all of past kind 1, which the loop then skips.
  const bool separateParticiple = choices.pos == 4 && !choices.sourceForms[2].empty();
  // The bound check above must come first, because formIndex is used here to index the five source
  // forms. The result matters only for noun rows, since the others have noun kind 0.
  const bool capitalised = StartsWithAsciiCapital(choices.sourceForms[formIndex]);
  const UDCategoryKey wanted = {choices.pos, formIndex, choices.verbType, choices.subTypeB,
                                choices.adjectiveType};
  for (uint32_t i = 0; i < kUDCategoryCount; ++i) {
    const UDCategoryRow& row = kUDCategoryRows[i];
    // This names the kind to reject, not the one wanted; rows with kind 0 pass. For verb type 1
    // and form 1, rows 15 (TRANS_PAST) and 18 (UD_TRANS_PPL) have equal keys: a filled participle
    // form rejects kind 2 and gives 15, an empty one rejects kind 1 and gives 18.
    if (row.pastFormKind == (separateParticiple ? 2u : 1u)) continue;
    // Singular nouns share one key in rows 3 and 5. "Paris" rejects the common row 3 and reaches
    // 5, while "table" stops at 3.
    if (row.nounKind == (capitalised ? 2u : 1u)) continue;
    // All five key fields must agree, so a noun that still carries a nonzero verb type finds no
    // row. After the two skips above, no two remaining rows have the same key, so the order of the
    // scan does not affect the answer.
    if (row.key == wanted) return i;
  }
  return std::nullopt;
}

std::string DropTrailingWordsByCode(std::string headword, const UDCategoryRow& row) {
  const int count = TrailingWordCount(row.key);
  if (count == 0) return headword;
  std::size_t cut = headword.size();
  for (int i = 0; i < count; ++i) {
    // Each pass looks only before the space the previous pass found.
    if (cut == 0) return headword;
    // Starting one before cut keeps the search from finding the same space again, and the check
    // above keeps cut - 1 from wrapping at 0. For "look forward to" with verb type 4, cut goes
    // from 15 to 12 and then to 4, which leaves "look".
    cut = headword.rfind(' ', cut - 1);
    // The headword is not shortened until every space has been found, so "put up" with two words
    // to drop comes back as "put up", not "put".
    if (cut == std::string::npos) return headword;
  }
  headword.resize(cut);
  return headword;
}
