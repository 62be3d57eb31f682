// What the alternate-word generator reads off a dictionary sense.
#include "server/translation/alternates/AlternateWordCandidate.h"

#include <optional>

#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"
#include "core/symbols/PublicSymbolTable.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/codes/FinePOSCodes.h"
#include "platform/CodePage.h"
#include "platform/UnicodeChar.h"
#include "translator/lexical/ReadingFacts.h"
#include "server/translation/alternates/AlternatesGrammar.h"
#include "translator/matching/SymbolClasses.h"

namespace {

// A missing row or character reads as NUL.
char CodeAt(const FinePOSCodes& codes, std::size_t row, std::size_t at) {
  const std::string_view text = codes.Get(row);
  return at < text.size() ? text[at] : '\0';
}

// The tests run in a fixed order and the first that fits decides: a row 0 of "V1G" gives 4, not 3,
// because the third character is read before the second. A result of 0 matters most, since
// MergeDuplicates never gives away a verb whose sub is 0.
int32_t VerbInflectionSub(const FinePOSCodes& codes) {
  // A row of exactly three characters passes; CodeAt then reads NUL as the fourth, so the 'D' test
  // below fails.
  if (codes.Get(0).size() < 3) return 0;
  if (CodeAt(codes, 0, 2) == 'I') return 0;
  if (CodeAt(codes, 0, 2) == 'G') return 4;
  if (CodeAt(codes, 0, 1) == '1') return 3;
  if (CodeAt(codes, 0, 3) == 'D' && CodeAt(codes, 0, 1) != '2') return 2;
  return 1;
}

}  // namespace

std::string TranslationTextOf(const Paraphrase_EX& paraphrase) {
  EntryRep_EX& rep = *paraphrase.GetRep();
  const std::vector<uint32_t> keys = rep.GetTranslationInflectionKeys(paraphrase.GetIndex());
  // An empty result makes Collect leave the paraphrase out.
  if (keys.empty()) return {};
  return rep.GetTranslationInflection(paraphrase.GetIndex(), keys.front());
}

int16_t CategoryOf(const FinePOS_EX& finePOS) { return CategoryValueOf(finePOS); }

uint32_t PublicSourcePOSOf(const FinePOS_EX& finePOS) {
  return SymbolToPublicId(CategoryOf(finePOS));
}

uint16_t DictionaryNumberOfSense(const FinePOS_EX& finePOS) {
  // Only the low 16 bits remain, so numbers 0x10003 and 3 both come out as 3.
  return static_cast<uint16_t>(DictionaryNumberOf(finePOS) & 0xFFFF);
}

InflectionKind InflectionKindOf(const FinePOS_EX& finePOS) {
  const FinePOSCodes codes = GrammarCodesOf(finePOS);
  // MergeDuplicates asks two things of the result: whether all five numbers are zero and whether
  // sub is zero. A new case must be chosen with both in mind.
  switch (HighLevelPOSOfSymbol(static_cast<uint16_t>(CategoryOf(finePOS)))) {
    case HighLevelPOS::Noun:
      return {3, CodeAt(codes, 0, 0) == 'P' ? 1 : 0, 0, 0, 0};
    case HighLevelPOS::Verb:
      return {4, VerbInflectionSub(codes), 5, 0, 0};
    case HighLevelPOS::Adjective:
      return {1, 0, 0, 0, 1};
    case HighLevelPOS::PrepositionalPhrase:
      return {7, 0, 0, 0, 0};
    case HighLevelPOS::Adverb:
      return {2, 0, 0, 0, 0};
    case HighLevelPOS::Preposition:
      // Position 3 of row 1 is tested before position 4, so a row with '1' in both gives 1 as the
      // fourth number. With neither, the preposition counts as not inflecting.
      if (CodeAt(codes, 1, 3) == '1') return {6, 0, 0, 1, 0};
      if (CodeAt(codes, 1, 4) == '1') return {6, 0, 0, 2, 0};
      return {};
    case HighLevelPOS::Conjunction:
      return {5, 0, 0, 0, 0};
    default:
      return {};
  }
}

std::string HeadwordOf(const FinePOS_EX& finePOS) { return Entry_EX(finePOS.GetRep()).GetHeadword(); }

std::string SourceTextOf(const FinePOS_EX& finePOS) {
  std::string text = HeadwordOf(finePOS);
  const FinePOSCodes codes = GrammarCodesOf(finePOS);
  for (std::size_t row = 1; row <= 2; ++row) {
    const std::string_view code = codes.Get(row);
    // The emptiness test must come first, since front() on an empty view is undefined. A row such
    // as "0010" adds nothing to the text.
    if (code.empty() || code.front() < 'a' || code.front() > 'z') continue;
    text += ' ';
    for (const char c : code) text += c == '_' ? ' ' : c;
  }
  return text;
}

std::vector<std::string> InflectedFormHeadwords(const FinePOS_EX& finePOS) {
  std::vector<std::string> headwords;
  for (ForwardIterator<FinePOS_EX> forms = finePOS.GetRep()->GetCFs(finePOS.GetIndex());
       !forms.AtEnd(); forms.Advance()) {
    // Each form may sit in an entry of its own, so the headword is read through the form's handle
    // and not through finePOS.
    headwords.push_back(HeadwordOf(forms.Current()));
  }
  return headwords;
}

bool IsDemotedSense(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) {
  return paraphrase.GetRep()->IsParaphraseBlocked(paraphrase.GetIndex()) ||
         finePOS.GetRep()->IsBlocked(finePOS.GetIndex());
}

bool IsSpanishUpper(char byte) {
  // Callers pass NUL for an empty word, which therefore counts as not upper case.
  if (byte == '\0') return false;
  const std::optional<std::u16string> wide =
      platform::MultiByteToWide(platform::CP_WINDOWS_1252, std::string(1, byte));
  return wide && wide->size() == 1 && platform::IsWideUpper((*wide)[0]);
}

AlternateWordCandidate MakeCandidate(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                                     int32_t politeness, int32_t imperativePlurality) {
  AlternateWordCandidate candidate(finePOS, paraphrase);
  candidate.sourceText = SourceTextOf(finePOS);
  // The comparison detects added particles, not spaces: a headword that itself holds a space stays
  // single-word when no row adds text.
  candidate.multiWord = candidate.sourceText != HeadwordOf(finePOS);
  candidate.politeness = politeness;
  candidate.imperativePlurality = imperativePlurality;
  return candidate;
}
