// Origin tracking over a composite of rewriting dictionaries.
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"

#include <utility>

#include "dictionary/composite/RewritingDictionary_EX_Rep.h"

RewritingCompositeDictionaryRep_XX::RewritingCompositeDictionaryRep_XX(
    std::vector<Dictionary_EX> members)
    : CompositeDictionaryRep_EX(std::move(members)) {}

RewritingCompositeDictionaryRep_XX::~RewritingCompositeDictionaryRep_XX() = default;

void RewritingCompositeDictionaryRep_XX::SetOriginTracking(bool on) {
  originTracking_ = on;
  for (const Dictionary_EX& member : GetMembers()) {
    RewritingDictionary_EX_Rep& rewriting = AsRewriting(member);
    if (on) {
      // A lookup takes a weak reference to the member's map when it begins, so one begun while
      // there was no map records nothing, even if tracking starts before it ends.
      rewriting.StartOriginTracking();
    } else {
      // Dropping the map also ends recording for lookups still under way, whose weak references no
      // longer lock.
      rewriting.StopOriginTracking();
    }
  }
}

Entry_EX RewritingCompositeDictionaryRep_XX::FindOriginalEntry(const Entry_EX& entry) {
  for (const Dictionary_EX& member : GetMembers()) {
    RewritingDictionary_EX_Rep& rewriting = AsRewriting(member);
    // The first owner's answer is final: a rebuilt entry without a record comes back as itself,
    // and no later member is asked.
    if (rewriting.IsOwnEntry(entry)) return rewriting.OriginalEntry(entry);
  }
  return entry;
}

std::vector<Dictionary_EX> WrapInRewritingDictionaries(
    const std::vector<Dictionary_EX>& dictionaries) {
  std::vector<Dictionary_EX> wrapped;
  wrapped.reserve(dictionaries.size());
  for (const Dictionary_EX& dictionary : dictionaries) {
    wrapped.push_back(MakeRewritingDictionary(dictionary));
  }
  return wrapped;
}

Dictionary_EX MakeRewritingCompositeDictionary(const std::vector<Dictionary_EX>& dictionaries) {
  return Dictionary_EX(
      new RewritingCompositeDictionaryRep_XX(WrapInRewritingDictionaries(dictionaries)));
}

// The reference does not keep the representation alive; a handle must outlive its use.
RewritingCompositeDictionaryRep_XX& AsRewritingComposite(const Dictionary_EX& dictionary) {
  return dynamic_cast<RewritingCompositeDictionaryRep_XX&>(*dictionary.GetRep());
}
