// The common English words, in the fixed order the lookups scan them.
#include "core/text/CommonWords.h"

namespace {

// Negative contractions appear by their stem, the part before the apostrophe.
constexpr std::string_view kCommonWords[] = {
    "the",      "of",        "to",       "a",         "and",       "in",        "that",
    "for",      "is",        "on",       "it",        "was",       "he",        "by",
    "with",     "as",        "at",       "from",      "be",        "have",      "an",
    "but",      "are",       "has",      "his",       "they",      "will",      "its",
    "were",     "new",       "would",    "who",       "not",       "about",     "this",
    "had",      "or",        "i",        "their",     "we",        "which",     "been",
    "more",     "mr",        "one",      "other",     "than",      "up",        "also",
    "two",      "after",     "some",     "last",      "when",      "there",     "people",
    "all",      "if",        "no",       "out",       "first",     "she",       "because",
    "can",      "could",     "over",     "into",      "only",      "you",       "most",
    "her",      "may",       "what",     "three",     "many",      "so",        "any",
    "now",      "such",      "before",   "since",     "under",     "week",      "say",
    "against",  "down",      "made",     "during",    "do",        "those",     "while",
    "just",     "make",      "much",     "even",      "like",      "old",       "through",
    "our",      "off",       "former",   "still",     "get",       "where",     "between",
    "long",     "told",      "don",      "being",     "today",     "should",    "high",
    "another",  "back",      "then",     "next",      "four",      "five",      "these",
    "how",      "take",      "did",      "work",      "part",      "both",      "very",
    "several",  "among",     "each",     "think",     "until",     "use",       "however",
    "my",       "go",        "help",     "second",    "big",       "whether",   "didn",
    "six",      "yesterday", "early",    "here",      "good",      "without",   "too",
    "later",    "might",     "see",      "less",      "right",     "few",       "little",
    "number",   "must",      "know",     "put",       "far",       "half",      "come",
    "around",   "never",     "give",     "show",      "large",     "move",      "although",
    "doesn",    "once",      "near",     "run",       "mrs",       "every",     "seven",
    "away",     "whose",     "ms",       "enough",    "though",    "within",    "does",
    "isn",      "again",     "yet",      "despite",   "your",      "great",     "along",
    "find",     "often",     "eight",    "almost",    "certain",   "something", "call",
    "toward",   "really",    "start",    "wasn",      "ever",      "wouldn",    "nine",
    "why",      "soon",      "am",       "leave",     "let",       "nothing",   "instead",
    "couldn",   "behind",    "across",   "always",    "begin",     "try",       "anything",
    "turn",     "either",    "aren",     "together",  "bad",       "hasn",      "bring",
    "sure",     "tell",      "below",    "weren",     "haven",     "perhaps",   "sometimes",
    "someone",  "anyone",    "ask",      "miss",      "thus",      "beyond",    "nor",
    "write",    "everyone",  "neither",  "upon",      "finally",   "whom",      "quite",
    "none",     "except",    "hadn",     "maybe",     "everybody", "mine",      "nobody",
    "tomorrow", "yes",       "shouldn",  "therefore", "anybody",   "somebody",  "suddenly",
    "ten",      "anywhere",  "shall",    "somewhere", "beneath",   "nowhere",   "towards",
    "ours",     "theirs",    "ain",      "yours",     "hers",      "needn",     "someplace",
    "anyhow",   "mustn",     "anyplace", "oughtn",
};

}  // namespace

// The span points at the static array itself, so nothing is copied and the views stay valid for
// the whole run. Its length comes from the array, so adding an entry needs no count elsewhere.
// IsCommonWord scans from the front and stops at the first match: "the" is found on the first
// comparison, while a word that is not listed is compared with every entry down to "oughtn".
// Entries match by whole length, which is why stems carry no apostrophe: "don" matches its entry,
// but "don't" has five bytes against three and fails. Every entry must be non-empty, or the empty
// word would count as common.
std::span<const std::string_view> CommonWords() { return kCommonWords; }
