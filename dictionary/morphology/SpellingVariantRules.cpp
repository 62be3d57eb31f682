// The spelling-variant rule tables.
#include "dictionary/morphology/SpellingVariantRules.h"

namespace {

// Two constant tables, handed out as spans, give the replacements tried inside a word and at its
// end. Row order sets the order of the variants, and a stop row works only on the infix rows below
// it.
constexpr SpellingVariantRule kInfixRules[] = {
    // "fourth" is no British spelling of "forth".
    {"ourth", nullptr, 1, 1},
    {"ae", "e", 3, 0},
    {"our", "or", 2, 0},
    {"ise", "ize", 3, 0},
};

// "Vling" matches "eling" in "traveling" and binds V to "e", so "trav" plus "elling" gives
// "travelling".
constexpr SpellingVariantRule kSuffixRules[] = {
    {"Vlling", "Vling", 0, 0},
    {"Vling", "Vlling", 0, 0},
    {"Vlled", "Vled", 0, 0},
    {"Vled", "Vlled", 0, 0},
    {"Ci", "Cuses", 6, 0},
    {"Cuses", "Ci", 0, 0},
    {"os", "oes", 0, 0},
    {"oes", "os", 0, 0},
    {"ges", "xes", 3, 0},
    {"xes", "ges", 3, 0},
    {"ces", "xes", 3, 0},
    {"xes", "ces", 3, 0},
    {"og", "ogue", 0, 0},
    {"ogue", "og", 0, 0},
    {"ogs", "ogues", 0, 0},
    {"ogues", "ogs", 0, 0},
    {"eaux", "eaus", 0, 0},
    {"eaus", "eaux", 0, 0},
    {"ae", "as", 3, 0},
    {"as", "ae", 0, 0},
    {"ising", "izing", 0, 0},
    {"isation", "ization", 0, 0},
    {"isations", "izations", 0, 0},
    {"tre", "ter", 0, 0},
    {"tres", "ters", 0, 0},
    {"tred", "tered", 0, 0},
    {"tring", "tering", 0, 0},
};

}  // namespace

std::span<const SpellingVariantRule> SpellingInfixRules() { return kInfixRules; }

// A row's index is also its bit in the caller's 64-bit mask of candidate rules.
std::span<const SpellingVariantRule> SpellingSuffixRules() { return kSuffixRules; }
