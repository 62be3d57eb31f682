// Learning keys from the fields of a fine part of speech and a paraphrase.
#include "dictionary/learning/MakeLearningKey.h"

#include "core/model/DictionaryHandleForwarding.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "core/text/WideNarrow.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/codes/FinePOSCodes.h"
#include "platform/NumberFormat.h"

namespace {

// The empty check comes first because front() on an empty view is undefined.
bool BeginsWithLowerCaseLetter(std::string_view code) {
  return !code.empty() && code.front() >= 'a' && code.front() <= 'z';
}

std::u16string Widen(const std::string& text) { return NarrowToWideString(text.c_str()); }

}  // namespace

std::u16string ScrambleFeatureText(std::u16string_view text) {
  std::u16string scrambled(text);
  for (char16_t& unit : scrambled) {
    // With the limit at 0xD700, "n" (U+006E) becomes U+016E and U+D6FF becomes U+D7FF, the last
    // unit before the surrogates.
    if (unit < kFeatureScrambleLimit) unit = static_cast<char16_t>(unit + kFeatureScrambleAddend);
  }
  return scrambled;
}

LearningKey MakeLearningKey(FinePOS_EX finePOS, Paraphrase_EX paraphrase) {
  EntryRep_EX& entry = *finePOS.GetRep();
  const FinePOSCodes codes = entry.GetCodes(finePOS.GetIndex());

  std::string sourceText = ReadHeadword(entry);
  // Keeps the slash between kept codes and away from the headword: headword "run" with codes "vt",
  // "" and "b" gives "runvt/b".
  bool firstKept = true;
  for (std::size_t which = 0; which < FinePOSCodes::kCodeCount; ++which) {
    const std::string_view code = codes.Get(which);
    if (!BeginsWithLowerCaseLetter(code)) continue;
    if (!firstKept) sourceText += '/';
    sourceText += code;
    firstKept = false;
  }

  const int symbol = entry.GetGrammarSymbol(finePOS.GetIndex());
  const char* symbolName = GrammarSymbolName(symbol);
  std::string features = symbolName != nullptr ? symbolName : platform::FormatInt(symbol);
  features += '/';
  // Unlike in the source text, the first code is added whatever it begins with, even when empty;
  // the features then end in the slash.
  features += codes.Get(0);

  const int32_t translationKey = paraphrase.GetRep()->GetTranslationKey(paraphrase.GetIndex());
  // Scrambling comes after widening and covers the slash too, which turns into U+012F. These keys
  // must match those in existing weights files, so a change to how any field is built leaves
  // stored weights unfound.
  return LearningKey{Widen(sourceText), ScrambleFeatureText(Widen(features)),
                     Widen(platform::FormatInt(translationKey))};
}
