// The part-of-speech table of the import.
#include "tools/lexicon/PartOfSpeechMapping.h"

namespace {

// Turns an English part-of-speech tag into what the import needs for it, by a linear search of a
// constant table. An entry names either a grammar-code row or, as det and ij do, its own symbol
// and translation code.
constexpr PartOfSpeechMapping kMappings[] = {
    {"n", "sb.", "", "", SpanishFormKind::kNoun},
    {"np", "PN_SING", "", "", SpanishFormKind::kProperNoun},
    {"adj", "adj.", "", "", SpanishFormKind::kAgreeing},
    {"vblex", "trans.", "", "", SpanishFormKind::kVerb},
    {"adv", "adv.", "", "", SpanishFormKind::kInvariable},
    {"preadv", "adv.", "", "", SpanishFormKind::kInvariable},
    {"pr", "PREP_Adverbial", "", "", SpanishFormKind::kInvariable},
    {"cnjcoo", "CONJ", "", "", SpanishFormKind::kInvariable},
    {"cnjsub", "CONJ", "", "", SpanishFormKind::kInvariable},
    {"cnjadv", "CONJ", "", "", SpanishFormKind::kInvariable},
    {"det", "", "DET", "A", SpanishFormKind::kAgreeing},
    {"ij", "", "INTERJ", "I", SpanishFormKind::kInvariable},
};

}  // namespace

const PartOfSpeechMapping* FindPartOfSpeechMapping(std::string_view tag) {
  // The whole tag must match, so "adv" does not find "preadv". The pointer leads into the static
  // table, so it stays valid and is not the caller's to free.
  for (const PartOfSpeechMapping& mapping : kMappings)
    if (mapping.tag == tag) return &mapping;
  return nullptr;
}
