// The acceptor of an entry found through a spelling variant: hands out a copy whose p-values are
// lowered, so that readings of the word as written are preferred.
#pragma once

#include <cstdint>

#include "core/model/Entry_EX.h"
#include "dictionary/rulesets/EntryAcceptor.h"

// -2.0 * 2048, rounded down.
inline constexpr int32_t kSpellingVariantPValueDrop = 4096;

// v - 4096, held within the range of a p-value instead of wrapping.
int16_t LowerPValue(int16_t value);

class PValueLoweringEntryAcceptor : public EntryAcceptor<Entry_EX> {
 public:
  class PValueLoweringEntryAcceptorRep : public EntryAcceptor<Entry_EX>::EntryAcceptorRep_ {
   public:
    // Copies every fine POS of the found entry, with its paraphrases (or, for a CF member, its
    // CF base with the base's paraphrases), into the temporary dictionary's entry of the found
    // headword (never the found entry itself, which an inner acceptor may have rebuilt there),
    // lowers both p-values of each copy, clears its priority and answers that entry. Always true.
    // A reading already copied there in the same form is not added again; while the reading
    // and that entry are unchanged, the copy kept there is answered without a rebuild.
    bool Accept(Entry_EX& entry, const Dictionary_EX& temporaryDictionary) override;
    EntryAcceptorRep_* Clone() override { return new PValueLoweringEntryAcceptorRep; }
    bool KeepsNoCallState() const override { return true; }
    void NotifyAccepted() override {}
  };

  PValueLoweringEntryAcceptor() : EntryAcceptor<Entry_EX>(new PValueLoweringEntryAcceptorRep) {}
};

EntryAcceptor<Entry_EX> MakePValueLoweringAcceptor();
