// Turns a bilingual English-Spanish transducer, the Spanish generator and the English analyser,
// printed as ATT text, into a dictionary source (docs/dictionary-source-format.md).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What a headword of a hand-written lexicon keeps from the import. A word the hand-written
// lexicon gives as a noun alone ("park") still takes the imported verb, and a verb alone ("plan")
// the imported noun, under entries of their own.
struct CoreHeadword {
  // Every imported reading stays out: an entry of the headword has no reading (written to keep
  // the import out), or a reading of a closed class (an article, a pronoun, an auxiliary, a
  // preposition, a conjunction, a determiner ...), which the hand-written lexicon writes whole.
  bool hidesAll = false;
  // Otherwise the open parts of speech it gives itself, as the grammar symbols that the import
  // writes for them ("N", "VT01" for every verb, "ADJ", "ADV", "INTERJ"): imported readings of
  // these stay out, and so do imported prepositions, conjunctions and determiners.
  std::set<std::string> symbols;
  // The id= of its first noun reading that is a CF base, empty when it has none, and that
  // reading's p-values.
  std::string nounLabel;
  std::array<int, 2> nounPValues = {0, 0};
};
using CoreHeadwords = std::map<std::string, CoreHeadword>;

// The printed transducers and our own data. Each name is used in messages ("NAME:LINE: ...").
struct LexiconImportInputs {
  std::string bilingualName = "bilingual";
  std::string bilingual;  // English lexical form -> Spanish lexical form
  std::string spanishGeneratorName = "spanish-generator";
  std::string spanishGenerator;  // Spanish lexical form -> Spanish word
  std::string englishAnalyserName = "english-analyser";
  std::string englishAnalyser;  // English word -> English lexical form
  std::string overridesName = "overrides";
  std::string overrides;  // "english<pos> = spanish" lines choosing a default translation
  // Headwords that a hand-written lexicon defines, with the parts of speech it keeps to itself.
  CoreHeadwords coreHeadwords;
  // The Spanish verbs that the hand-written lexicon translates into (UTF-8 infinitives): their
  // conjugations are imported beside those of the imported verbs.
  std::vector<std::string> coreSpanishVerbs;
  // The Spanish verbs whose forms it gives itself ("verb-forms"): their tables are left to it.
  std::vector<std::string> coreConjugatedVerbs;
};

// For each English lexical form ("key<n>"), the Spanish lexical forms in the order in which the
// bilingual lookup gives them; the first is the default translation.
using BilingualOrder =
    std::function<std::vector<std::vector<std::string>>(const std::vector<std::string>& forms)>;

struct LexiconImportCounts {
  std::map<std::string, std::size_t> pairsByPOS;  // by the English part-of-speech tag
  std::size_t pairs = 0;
  std::size_t multiwordPairs = 0;
  std::size_t keysWithSeveralTranslations = 0;
  std::size_t pairsLeftOut = 0;        // parts of speech we do not import (numbers, pronouns)
  std::size_t pairsWithoutForms = 0;   // the Spanish generator knows no form
  std::size_t pairsNotCodePage1252 = 0;
  std::size_t pairsLeftToCore = 0;
  // Plurals of the core lexicon's nouns that the import writes joined to them: those the import
  // lists for the same noun ("lives") and those spelt like an imported verb's third person
  // ("parks"). Without a label on the core noun they stay out, and so does the third person.
  std::size_t corePluralsJoined = 0;
  std::size_t corePluralsWithoutLabel = 0;
  std::size_t spanishForms = 0;
  std::size_t spanishLemmas = 0;
  std::size_t conjugatedVerbs = 0;  // Spanish verbs whose forms are written ("verb-forms")
  std::size_t conjugatedForms = 0;
  std::size_t implausibleForms = 0;  // generated verb forms left out (see PlausibleConjugatedForm)
  std::size_t conjugationsLeftToCore = 0;
  std::size_t englishForms = 0;
  std::size_t entries = 0;
  std::size_t readings = 0;     // fine parts of speech that carry translations
  std::size_t inflections = 0;  // English inflected forms joined to a reading's CF group
  std::size_t spellings = 0;    // other spellings of a headword joined to its CF group
  std::size_t respelled = 0;    // headwords written in the spelling that the variant rules reach
  std::size_t overridesApplied = 0;
  std::vector<std::string> unusedOverrides;
  std::vector<std::string> skippedSections;  // "NAME section N: why"
};

struct LexiconImportResult {
  std::string source;
  LexiconImportCounts counts;
};

// Throws LexiconImportError for malformed input; never writes anything itself.
LexiconImportResult ImportLexicon(const LexiconImportInputs& inputs, const BilingualOrder& order);

// The counts as the importer prints them, several lines.
std::string DescribeCounts(const LexiconImportCounts& counts);

// The headwords of the "entry" lines of a dictionary source, for LexiconImportInputs.
std::vector<std::string> SourceHeadwords(const std::string& source);

// The headwords of a dictionary source with what each keeps from the import (CoreHeadword).
CoreHeadwords SourceCoreHeadwords(const std::string& source);

// The Spanish verbs of a dictionary source: the first word of every form of a rendering whose
// translation code begins with "V_" (after a reflexive "se "), when it is an infinitive (-ar,
// -er, -ir, -ír); each once, in source order.
std::vector<std::string> SourceSpanishVerbs(const std::string& source);

// The infinitives of a dictionary source's "verb-forms" statements (UTF-8), in source order.
std::vector<std::string> SourceConjugatedVerbs(const std::string& source);

// Whether a generated form (UTF-8) keeps what every form of its slot keeps in Spanish: the
// ending of its person ("-s" for tú, "-mos" for nosotros, "-n" for ellos ...), the spelling of
// the stem's last consonant before "e" in verbs in -car, -gar, -zar and -guar ("busqué",
// "llegue", "empiece", "averigüe"), and the infinitive's stem in the present of nosotros and
// vosotros ("mostramos"). The lexical data has a few forms that break these ("mortificé",
// "muestramos", "despertemo"); the import leaves them to the rules.
bool PlausibleConjugatedForm(std::string_view infinitive, std::size_t slot, std::string_view form);

// The first word of a Spanish infinitive of several words when it is the verb (it ends in -ar,
// -er or -ir) and the other words can stand in a transfer pattern (plain letters, digits, blanks
// and hyphens, starting with a lower-case letter, at most 60 characters): "tener lugar" gives
// "tener" and rest "lugar". Otherwise the whole infinitive, and rest empty.
std::string SplitVerbOfSeveralWords(const std::string& infinitive, std::string& rest);
