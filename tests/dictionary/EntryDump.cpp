// Test support: a text dump of an entry read through the dictionary model.
#include "EntryDump.h"

#include <cstring>
#include <sstream>

#include "core/handles/BidirectionalIterator.h"
#include "core/model/FinePOS_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"

namespace {

// Writes entries as text by asking the model, not the compiled image, so dumps of two dictionaries
// can be compared as strings. The walk goes from the dictionary to its entries, their fine POSes
// and the paraphrases of each, using the model's iterators. Each handle supplies a representation
// and an index, and the values are read from that pair. Small helpers join lists with commas and
// format argument frames.
template <class T>
std::string Join(const T& values) {
  std::ostringstream out;
  bool first = true;
  for (const auto& value : values) {
    out << (first ? "" : ",") << value;
    first = false;
  }
  return out.str();
}

std::string Frame(const ArgumentFrame& frame) {
  std::ostringstream out;
  for (const ArgumentSlotInfo& slot : frame.slots) {
    out << "[" << int{slot.flags} << ":";
    for (std::size_t i = 0; i < slot.CodeCount(); ++i) out << (i == 0 ? "" : ",") << slot.codes[i];
    // The length is capped at kWordSize, so a word that fills its array without a closing zero is
    // not read past the end.
    const auto word = [](const char* text) {
      return std::string(text, strnlen(text, ArgumentSlotInfo::kWordSize));
    };
    out << ":" << word(slot.words[0]);
    // The second word is shown only if the first is not empty.
    if (slot.words[0][0] != '\0') out << "/" << word(slot.words[1]);
    out << "]";
  }
  return out.str();
}

}  // namespace

std::string DumpWholeEntry(const Entry_EX& entry) {
  std::ostringstream out;
  EntryRep_EX* rep = entry.GetRep();
  out << entry.GetHeadword() << " (" << rep->GetHeadwordLength() << ")\n";
  for (ForwardIterator<FinePOS_EX> fine = rep->GetFinePOSes(); !fine.AtEnd(); fine.Advance()) {
    const FinePOS_EX f = fine.Current();
    // An index has meaning only together with the representation of the same handle, so both are
    // taken from f and not from the entry passed in. The paraphrase loop below does the same with
    // its own handle.
    EntryRep_EX* r = f.GetRep();
    const uint32_t fp = f.GetIndex();
    const FinePOSCodes codes = r->GetCodes(fp);
    out << "  pos " << r->GetGrammarSymbol(fp) << " primed=" << r->IsPrimed(fp)
        << " lexical=" << r->GetLexicalFlag(fp) << " priority=" << r->GetPriority(fp)
        << " blocked=" << r->IsBlocked(fp) << " hidden=" << r->IsHidden(fp)
        << " flags=" << r->CannotBeginSent(fp) << r->CannotEndSent(fp)
        << r->CannotBeginAndEndSent(fp) << " pvalues=" << r->GetPValue(fp, false) << ","
        << r->GetPValue(fp, true) << " codes=" << codes.Get(0) << "|" << codes.Get(1) << "|"
        << codes.Get(2) << " base=" << r->GetCFBase(fp).GetRep()->GetHeadword()
        << (r->GetCFBase(fp).GetIndex() == fp ? "(self)" : "");
    out << " cfs=";
    for (ForwardIterator<FinePOS_EX> cf = r->GetCFs(fp); !cf.AtEnd(); cf.Advance()) {
      out << cf.Current().GetRep()->GetHeadword() << ";";
    }
    out << " features=" << r->GetFeatureCount(fp) << ":";
    for (const FeatureSetting& setting : r->GetFeatures(fp)) {
      out << setting.feature << "=" << setting.value << ";";
    }
    out << "\n";
    for (ForwardIterator<Paraphrase_EX> para = r->GetParaphrases(fp); !para.AtEnd();
         para.Advance()) {
      const Paraphrase_EX pa = para.Current();
      EntryRep_EX* q = pa.GetRep();
      const uint32_t p = pa.GetIndex();
      // The owner field compares the fine POS of the paraphrase with the CF base of the one being
      // dumped, not with that one itself. Paraphrases reached through a CF member can therefore
      // print 1 although they belong to the base.
      out << "    paraphrase key=" << q->GetTranslationKey(p)
          << " pvalue=" << q->GetParaphrasePValue(p) << " pos=" << q->GetTranslationPOS(p)
          << " blocked=" << q->IsParaphraseBlocked(p)
          << " owner=" << (q->GetParaphraseFinePOS(p).GetIndex() == r->GetCFBase(fp).GetIndex())
          << " frame=" << Frame(q->GetArgumentFrame(p))
          << " mask=" << Join(q->GetFeatureMask(p).words)
          << " dialects=" << Join(q->GetTranslationDialects(p))
          << " pattern=" << q->GetTransferPattern(p) << " code=" << q->GetTranslationCode(p)
          << " keys=" << Join(q->GetTranslationInflectionKeys(p)) << " forms=";
      // All four keys are asked for, whether or not they are among the keys listed before, so the
      // answer for a key without a form of its own is compared too.
      for (uint32_t key = 0; key < 4; ++key) out << q->GetTranslationInflection(p, key) << "|";
      out << "\n";
    }
  }
  return out.str();
}

std::string DumpDictionary(const Dictionary_EX& dictionary) {
  std::string dump;
  // Entries are joined in iteration order, so equal dumps also mean the same order of entries.
  for (BidirectionalIterator<Entry_EX> it = dictionary.BeginEntries(); !it.AtEnd(); it.Advance()) {
    dump += DumpWholeEntry(it.Current());
  }
  return dump;
}
