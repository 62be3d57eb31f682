/*
 * Reads facts about a reading from the dictionary entry behind it: a reading leads to its entry's
 * record and to an index there, and nearly every question is put to the record with that index.
 * The verb tests build on the smaller helpers, joining the symbol's name with letters of the first
 * grammar code. Nothing is changed or cached.
 */
#include "translator/lexical/ReadingFacts.h"

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/IteratorElements.h"

uint16_t DictionaryNumberOf(const FinePOS_EX& reading) {
  return reading.GetRep()->GetDictionary().GetRep()->GetDictionaryNumber();
}

int EffectivePriorityClass(const FinePOS_EX& reading, bool honourClass2, bool honourClass5) {
  // The class is the low three bits of the stored priority; higher bits are ignored. A stored
  // class 5 comes back as 0 when honourClass5 is false.
  const int priority = reading.GetRep()->GetPriority(reading.GetIndex()) & 7;
  if ((priority == 2 && !honourClass2) || (priority == 5 && !honourClass5)) return 0;
  return priority;
}

int16_t CategoryValueOf(const FinePOS_EX& reading) {
  return reading.GetRep()->GetGrammarSymbol(reading.GetIndex());
}

FinePOSCodes GrammarCodesOf(const FinePOS_EX& reading) {
  // The pointer is null when the entry stores no codes for this reading; the codes are then asked
  // for by value.
  if (const FinePOSCodes* stored = reading.GetRep()->GetCodesPointer(reading.GetIndex())) {
    return *stored;
  }
  return reading.GetRep()->GetCodes(reading.GetIndex());
}

char FormCodeOf(const FinePOS_EX& reading) {
  const FinePOSCodes codes = GrammarCodesOf(reading);
  return codes.Get(0).empty() ? '\0' : codes.Get(0).front();
}

bool IsLexicalVerbSymbol(std::string_view symbol) {
  return symbol.starts_with("VT") || symbol.starts_with("VI");
}

const char* SymbolNameOf(const FinePOS_EX& reading) {
  return GrammarSymbolName(CategoryValueOf(reading));
}

bool IsBaseVerbReading(const FinePOS_EX& reading) {
  const char* name = SymbolNameOf(reading);
  // The null test must come first, because a string_view cannot be made from a null pointer.
  return name != nullptr && IsLexicalVerbSymbol(name) && FormCodeOf(reading) == 'P';
}

bool HasGerundFormCode(const FinePOS_EX& reading) {
  const FinePOSCodes codes = GrammarCodesOf(reading);
  const std::string_view form = codes.Get(0);
  // The length test guards the third letter, so a code of one or two letters is simply no gerund.
  return form.size() > 2 && form[2] == 'G';
}

bool IsGerundReading(const FinePOS_EX& reading) {
  const char* name = SymbolNameOf(reading);
  return name != nullptr && IsLexicalVerbSymbol(name) && HasGerundFormCode(reading);
}

std::vector<Paraphrase_EX> TranslationsOf(const FinePOS_EX& reading) {
  return IteratorElements(reading.GetRep()->GetParaphrases(reading.GetIndex()));
}

bool IsFeatureRestricted(const FinePOS_EX& reading) {
  return reading.GetRep()->GetFeatureCount(reading.GetIndex()) > 0;
}

bool IsFeatureRestricted(const Paraphrase_EX& translation) {
  return !translation.GetRep()->GetFeatureMask(translation.GetIndex()).IsClear();
}
