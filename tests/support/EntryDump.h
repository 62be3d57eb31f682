// Compact text dumps of entries, so that tests compare readings as short strings.
#pragma once

#include <string>
#include <vector>

#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/codes/SemanticClassNames.h"

// "translation" or "translation<class class ...>" when the subject slot names classes.
inline std::string DumpParaphrase(const Paraphrase_EX& paraphrase) {
  EntryRep_EX& rep = *paraphrase.GetRep();
  std::string text = rep.GetTranslationInflection(paraphrase.GetIndex(), 0);
  const ArgumentFrame frame = rep.GetArgumentFrame(paraphrase.GetIndex());
  const ArgumentSlotInfo& subject = frame.slots[0];
  if (subject.CodeCount() > 0) {
    text += "<";
    for (std::size_t i = 0; i < subject.CodeCount(); ++i) {
      if (i > 0) text += " ";
      const char* name = SemanticClassNames.NameOf(subject.codes[i]);
      text += name != nullptr ? name : "?";
    }
    text += ">";
  }
  return text;
}

// "N PPPC1100120M0__/000000000000000/___ p=-1,2 [juguete, toy]": symbol, the three code strings,
// both p-values and the paraphrases in their order ("base=headword" for a CF member instead of
// the paraphrases).
inline std::string DumpFinePOS(const FinePOS_EX& form) {
  EntryRep_EX& rep = *form.GetRep();
  const uint32_t f = form.GetIndex();
  const char* symbol = GrammarSymbolName(rep.GetGrammarSymbol(f));
  const FinePOSCodes codes = rep.GetCodes(f);
  std::string text = std::string(symbol != nullptr ? symbol : "?") + " " +
                     std::string(codes.Get(0)) + "/" + std::string(codes.Get(1)) + "/" +
                     std::string(codes.Get(2)) +
                     " p=" + std::to_string(rep.GetPValue(f, /*second=*/false)) + "," +
                     std::to_string(rep.GetPValue(f, /*second=*/true));
  const FinePOS_EX base = rep.GetCFBase(f);
  if (base.GetIndex() != f || !base.GetRep()->Equals(&rep)) {
    return text + " base=" + Entry_EX(base.GetRep()).GetHeadword();
  }
  text += " [";
  bool first = true;
  for (ForwardIterator<Paraphrase_EX> it = rep.GetParaphrases(f); !it.AtEnd(); it.Advance()) {
    if (!first) text += ", ";
    first = false;
    text += DumpParaphrase(it.Current());
  }
  return text + "]";
}

// The headword, then one dump per fine POS in the entry's order.
inline std::vector<std::string> DumpEntry(const Entry_EX& entry) {
  std::vector<std::string> lines{entry.GetHeadword()};
  for (ForwardIterator<FinePOS_EX> it = entry.GetRep()->GetFinePOSes(); !it.AtEnd(); it.Advance()) {
    lines.push_back(DumpFinePOS(it.Current()));
  }
  return lines;
}
