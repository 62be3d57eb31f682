// The composite that wraps raw dictionaries in rewriting dictionaries itself and can trace each
// entry a lookup hands out back to the entry its member dictionary stores.
#pragma once

#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"

// Every member is a RewritingDictionary_EX_Rep. Browsing and alternate-word callers switch origin
// tracking on after building it, look up, and map the entries they get to the stored ones.
class RewritingCompositeDictionaryRep_XX : public CompositeDictionaryRep_EX {
 public:
  // members must be rewriting dictionaries (WrapInRewritingDictionaries).
  explicit RewritingCompositeDictionaryRep_XX(std::vector<Dictionary_EX> members);
  ~RewritingCompositeDictionaryRep_XX() override;

  // On: every member gets an empty origin map unless it has one (which keeps its records). Off:
  // every member's map and records are dropped.
  void SetOriginTracking(bool on);
  bool GetOriginTracking() const { return originTracking_; }

  // Asks the members in order which one owns the entry (its wrapped or its temporary
  // dictionary); that member answers: the entry itself when it is a stored entry, the stored
  // entry recorded for it when it was rebuilt. An entry no member owns answers itself.
  Entry_EX FindOriginalEntry(const Entry_EX& entry);

 private:
  bool originTracking_ = false;
};

// Each dictionary wrapped by MakeRewritingDictionary, in the same order.
std::vector<Dictionary_EX> WrapInRewritingDictionaries(
    const std::vector<Dictionary_EX>& dictionaries);

// A rewriting composite over the dictionaries, wrapped; origin tracking off.
Dictionary_EX MakeRewritingCompositeDictionary(const std::vector<Dictionary_EX>& dictionaries);

// The rewriting composite behind a handle; std::bad_cast for any other kind of dictionary.
RewritingCompositeDictionaryRep_XX& AsRewritingComposite(const Dictionary_EX& dictionary);
