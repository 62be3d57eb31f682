// The stemming rules and class suffixes of the word-class guess.
#include "dictionary/unknown/GuessPOSFromEnding.h"

#include <cstring>

#include "dictionary/morphology/SuffixPattern.h"
#include "dictionary/unknown/UnknownWordEntries.h"

namespace {

// Guesses a word's class by rewriting its ending with one stemming rule after another and looking
// at what is left. A rule either brings its own classes or needs the rewritten word to end in a
// listed suffix that shares a class with it. Control moves to the next rule whenever one fails to
// apply or yields no class, so the order of both tables shapes the result. For "cities", "ies"
// becomes "y", and "city" ends in "ity", which gives noun with the base form "city".
struct StemmingRule {
  const char* match;
  const char* replacement;
  uint16_t classMask;
  // The rewritten word must end in a class suffix that shares a class with the rule.
  bool checkSuffix;
};

constexpr uint16_t kAdj = kWordClassAdjective;
constexpr uint16_t kAdv = kWordClassAdverb;
constexpr uint16_t kNoun = kWordClassNoun;
constexpr uint16_t kVerb = kWordClassVerb;

// Order matters: the first rule that answers wins.
constexpr StemmingRule kStemmingRules[] = {
    {"", "", kAdj | kAdv | kNoun | kVerb, true},
    {"ings", "ing", kNoun, false},
    {"ies", "y", kNoun | kVerb, true},
    {"es", "", kNoun | kVerb, true},
    {"s", "", kNoun | kVerb, true},
    {"ing", "e", kVerb, true},
    {"VWCing", "VWC", kVerb, false},
    {"VCing", "VCe", kVerb, false},
    {"ing", "", kVerb, false},
    {"ed", "e", kVerb, true},
    {"eed", "eed", kNoun, false},
    {"ied", "y", kVerb, false},
    {"VCed", "VCe", kVerb, false},
    {"ed", "", kVerb, false},
};

// Suffixes must be in lower case, since WordEndsWith folds capitals of the word only.
struct SuffixClass {
  const char* suffix;
  uint16_t classMask;
};

// Searched in this order; the first fitting suffix decides.
constexpr SuffixClass kSuffixClasses[] = {
    {"ic", kAdj},     {"rd", kNoun},    {"ance", kNoun}, {"ence", kNoun}, {"sce", kVerb},
    {"duce", kVerb},  {"like", kAdj},   {"able", kAdj},  {"ible", kAdj},  {"scope", kNoun},
    {"wise", kAdv},   {"yte", kNoun},   {"esque", kAdj}, {"ize", kVerb},  {"ish", kAdj},
    {"al", kAdj},     {"iform", kAdj},  {"asm", kNoun},  {"ism", kNoun},  {"osm", kNoun},
    {"mycin", kNoun}, {"ion", kNoun},   {"tron", kNoun}, {"worn", kAdj},  {"ship", kNoun},
    {"meter", kNoun}, {"izer", kNoun},  {"itis", kNoun}, {"less", kAdj},  {"ness", kNoun},
    {"ous", kAdj},    {"ment", kNoun},  {"est", kAdj},   {"ist", kNoun},  {"most", kAdj},
    {"efy", kVerb},   {"ify", kVerb},   {"ogy", kNoun},  {"phy", kNoun},  {"pathy", kNoun},
    {"ly", kAdv},     {"metry", kNoun}, {"ity", kNoun},
};

// The room the rewritten word has, its terminator included.
constexpr uint32_t kStemBufferSize = 81;

}  // namespace

void GuessPOSFromEnding(const char* word, uint16_t& classMask,
                        std::optional<std::string>& baseForm) {
  // Both outputs are cleared first, so a null word or one that no rule answers never leaves the
  // caller's old values in place.
  classMask = 0;
  baseForm.reset();
  if (word == nullptr) return;
  char stemmed[kStemBufferSize];
  for (const StemmingRule& rule : kStemmingRules) {
    if (!RewriteSuffixPattern(stemmed, kStemBufferSize, word, rule.replacement, rule.match,
                              /*minimumStem=*/0)) {
      continue;
    }
    uint16_t found = 0;
    // An unchecked rule answers as soon as it applies. "qualified" fails the checked "ed" to "e"
    // rule, as "qualifie" has no listed suffix, and then gets verb and "qualify" from "ied".
    if (!rule.checkSuffix) {
      found = rule.classMask;
    } else {
      for (const SuffixClass& suffix : kSuffixClasses) {
        // A suffix without a shared class is passed over and the search goes on. "tables" cut to
        // "table" ends in "able", but that is an adjective suffix and the "s" rule allows only
        // noun and verb.
        if ((suffix.classMask & rule.classMask) != 0 && WordEndsWith(stemmed, suffix.suffix)) {
          found = suffix.classMask & rule.classMask;
          break;
        }
      }
    }
    if (found == 0) continue;
    classMask = found;
    // The first rule and the "eed" rule leave the word as it was, so they report a class without a
    // base form: "weed" is a noun with none.
    if (std::strcmp(stemmed, word) != 0) baseForm = stemmed;
    return;
  }
}
