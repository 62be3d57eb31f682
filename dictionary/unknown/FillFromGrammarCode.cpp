// Filling new dictionary records from grammar-code rows.
#include "dictionary/unknown/FillFromGrammarCode.h"

#include <cstring>
#include <string_view>

#include "dictionary/codes/ArgumentFrame.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/codes/FinePOSCodes.h"

namespace {

// The code of the grammar symbol "N".
constexpr uint32_t kNounSymbol = 22;

// Only the first byte is tested, so a word that starts with an accented capital gives false, as
// does an empty one.
bool BeginsWithAsciiCapital(const std::string& word) {
  return !word.empty() && word[0] >= 'A' && word[0] <= 'Z';
}

}  // namespace

void FillFromGrammarCode(FinePOS_EX finePOS, Paraphrase_EX paraphrase, const std::string& word,
                         const std::string& translation, const GrammarCodeRecord& row) {
  // Both handles may belong to one entry, as they do when CreateCodedEntry calls; fine and para
  // are then the same object, and the indexes fp and p pick the record to change.
  EntryRep_EX& fine = *finePOS.GetRep();
  const uint32_t fp = finePOS.GetIndex();
  const uint32_t symbol = GrammarCodeSymbol(row);
  fine.SetGrammarSymbol(fp, static_cast<int16_t>(symbol));
  fine.SetPrimed(fp, row.primed != 0);
  fine.SetPValue(fp, row.pValue, /*second=*/false);
  fine.SetPValue(fp, 0, /*second=*/true);
  // The whole string must equal "#"; a longer code that merely starts with it is kept. The view
  // points into word or row, which both outlive the call to Make.
  const std::string_view first =
      std::strcmp(row.codes[0], "#") == 0 ? std::string_view(word) : std::string_view(row.codes[0]);
  const FinePOSCodes codes = FinePOSCodes::Make(first, row.codes[1], row.codes[2]);
  fine.SetCodes(fp, &codes);

  EntryRep_EX& para = *paraphrase.GetRep();
  const uint32_t p = paraphrase.GetIndex();
  para.SetTranslationPOS(p, GrammarCodeTranslationPOS(row));
  para.SetTranslationCode(p, row.translationCode);
  para.SetTranslationInflection(p, /*key=*/0, translation);
  // Rows of other symbols leave the paraphrase's frame untouched. For a noun row, "Berlin" gets
  // the named-noun frame and "table" the plain one.
  if (symbol == kNounSymbol) {
    para.SetArgumentFrame(p, BeginsWithAsciiCapital(word) ? &NamedNounFrame() : &PlainNounFrame());
  }
}

bool ApplyGrammarCodeByName(FinePOS_EX finePOS, Paraphrase_EX paraphrase, const std::string& word,
                            const std::string& translation, const char* rowName) {
  const GrammarCodeRecord* row = FindGrammarCodeRecord(rowName);
  if (row == nullptr) return false;
  FillFromGrammarCode(finePOS, paraphrase, word, translation, *row);
  return true;
}
