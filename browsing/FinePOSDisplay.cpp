// Display rules over the fine parts of speech of the dictionary model.
#include "browsing/FinePOSDisplay.h"

#include "browsing/EntryDisplayNames.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/codes/FinePOSCodes.h"

// Derives display texts from a fine part of speech, which is addressed as a rep and an index into
// it. InflectedFormsByName walks the group of inflected forms and filters it by inflection name.
// InflectionFormTexts passes each form that remains to FormTextWithParticles, which combines
// headword, grammar code name and two of the form's codes.
std::string FinePOSGrammarCodeName(const FinePOS_EX& finePOS) {
  const int16_t symbol = finePOS.GetRep()->GetGrammarSymbol(finePOS.GetIndex());
  if (symbol < 0 || symbol >= kGrammarSymbolCount) return {};
  return GrammarSymbolNames[symbol];
}

std::vector<FinePOS_EX> InflectedFormsByName(const FinePOS_EX& finePOS,
                                             std::u16string_view inflectionName) {
  std::vector<FinePOS_EX> forms;
  for (ForwardIterator<FinePOS_EX> form = finePOS.GetRep()->GetCFs(finePOS.GetIndex());
       !form.AtEnd(); form.Advance()) {
    const FinePOS_EX member = form.Current();
    if (member.GetRep()->IsHidden(member.GetIndex())) continue;
    const FinePOSCodes codes = member.GetRep()->GetCodes(member.GetIndex());
    // Selection looks at code 0 of the form; codes 1 and 2 matter later, when its text is built.
    if (InflectionNameSelectsForm(inflectionName, codes.Get(0))) forms.push_back(member);
  }
  return forms;
}

std::u16string FormTextWithParticles(const FinePOS_EX& finePOS) {
  const Entry_EX entry(finePOS.GetRep());
  const FinePOSCodes codes = finePOS.GetRep()->GetCodes(finePOS.GetIndex());
  // The argument list selects the string overload, so this is not recursion. A grammar symbol out
  // of range arrives there as an empty code name.
  return FormTextWithParticles(entry.GetHeadword(), FinePOSGrammarCodeName(finePOS), codes.Get(1),
                               codes.Get(2));
}

std::vector<std::u16string> InflectionFormTexts(const FinePOS_EX& finePOS,
                                                std::u16string_view inflectionName) {
  std::vector<std::u16string> texts;
  for (const FinePOS_EX& form : InflectedFormsByName(finePOS, inflectionName)) {
    texts.push_back(FormTextWithParticles(form));
  }
  return texts;
}
