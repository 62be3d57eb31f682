// Phrasal verbs whose particle follows the object: "turn it off", "back them up", "set the value
// up". The dictionary keys them as "turn off"; the verb word is given that reading too, and the
// grammar drops the particle behind the object (verbs/joined-verbs.grammar).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/IteratorElements.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

constexpr std::array<std::string_view, 9> kParticles = {"up",   "off",  "out",  "down", "in",
                                                        "on",   "back", "away", "over"};
// Objects of one word that may stand between a verb and its particle.
constexpr std::array<std::string_view, 12> kObjectPronouns = {
    "it", "them", "him", "her", "me", "us", "this", "that", "these", "those", "everything",
    "something"};
// Words that begin a noun phrase: after a particle they make it a preposition with its own
// object ("take the book off the table"), and before a verb's object they open it.
constexpr std::array<std::string_view, 17> kDeterminers = {
    "the", "a",   "an",  "this", "that", "these", "those", "my",  "your",
    "his", "her", "its", "our",  "their", "each", "every", "all"};
// Words of a noun object after its determiner, at most.
constexpr uint16_t kMaxObjectNounWords = 2;

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// Whether text is the lower-case word, its letters in either case.
bool IsWordIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

template <std::size_t N>
bool IsOneOf(const std::array<std::string_view, N>& words, std::string_view text) {
  for (std::string_view word : words) {
    if (IsWordIgnoringCase(text, word)) return true;
  }
  return false;
}

bool IsPlainWord(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && c != '-') return false;
  }
  return true;
}

// The particle's word index after an object that starts right after the verb, or 0 when the
// words there are no short object followed by a particle.
uint16_t ParticleAfterObject(const std::vector<SentenceWord>& words, uint16_t count,
                             uint16_t verb) {
  const uint16_t objectStart = static_cast<uint16_t>(verb + 1);
  if (objectStart + 1 >= count) return 0;
  uint16_t particle = 0;
  // "this", "that", "these", "those" and "her" are a whole object ("turn this off") or open one
  // ("turning this option off").
  if (IsOneOf(kObjectPronouns, words[objectStart].text) &&
      IsOneOf(kParticles, words[objectStart + 1].text)) {
    particle = static_cast<uint16_t>(objectStart + 1);
  } else if (IsOneOf(kDeterminers, words[objectStart].text)) {
    for (uint16_t nouns = 1; nouns <= kMaxObjectNounWords; ++nouns) {
      const uint16_t at = static_cast<uint16_t>(objectStart + nouns);
      if (at + 1 >= count || !IsPlainWord(words[at].text) || IsOneOf(kParticles, words[at].text)) {
        break;
      }
      if (IsOneOf(kParticles, words[at + 1].text)) {
        particle = static_cast<uint16_t>(at + 1);
        break;
      }
    }
  }
  if (particle == 0 || particle >= count || !IsOneOf(kParticles, words[particle].text)) return 0;
  // A particle with a noun phrase of its own after it is a preposition.
  if (particle + 1 < count) {
    const std::string_view next = words[particle + 1].text;
    if (IsOneOf(kDeterminers, next) || (!next.empty() && next.front() >= '0' && next.front() <= '9')) {
      return 0;
    }
  }
  return particle;
}

bool IsAnySymbolButPreposition(std::string_view symbol) { return !IsPrepositionSymbol(symbol); }

bool IsOnOrOff(std::string_view text) {
  return IsWordIgnoringCase(text, "on") || IsWordIgnoringCase(text, "off");
}

// Words that open what follows a clause's object: a manner ("using the toggle", "with -q"), a
// place, time or condition ("in the menu", "when ...", "if ..."), or the next clause ("and ...").
constexpr std::array<std::string_view, 14> kClauseGoesOn = {
    "using", "with", "by", "in", "for", "at", "when", "if", "unless", "before", "after", "and",
    "but", "so"};

// The first word after a closing "on" or "off" and what only completes it: "or off", "or on"
// ("Turn warning messages on or off") and adverbs in -ly ("turn colors Off completely").
uint16_t SkipParticleCompletions(const std::vector<SentenceWord>& words, uint16_t count,
                                 uint16_t word) {
  if (word + 1 < count && IsWordIgnoringCase(words[word].text, "or") &&
      IsOnOrOff(words[word + 1].text)) {
    word = static_cast<uint16_t>(word + 2);
  }
  while (word < count && IsPlainWord(words[word].text) && words[word].text.size() > 4 &&
         words[word].text.ends_with("ly")) {
    ++word;
  }
  return word;
}

}  // namespace

// The "on" or "off" that ends a clause after an object of one or two nouns without a determiner
// ("Switch debugging on", dpkg(1); "turn dots on", zip's CHANGES; "turning attributes off",
// ncurses), or 0. Held to these two particles at a clause end, where the words before them cannot
// be a preposition's object; the end may come after "or off" and adverbs, or where the clause
// goes on with a manner, a condition or another clause ("turn colors Off completely with the `z'
// toggle", "turn idle processes Off using the `i' command toggle", top(1)).
uint16_t LexicalAnalysisContext::OnOffAfterBareObject(uint16_t verb) const {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  // Most words have no "on" or "off" two or three words on: leave them before any reading is read.
  bool particleNear = false;
  for (uint16_t at = static_cast<uint16_t>(verb + 2);
       at <= verb + kMaxObjectNounWords + 1 && at < count; ++at) {
    particleNear = particleNear || IsOnOrOff(words[at].text);
  }
  if (!particleNear) return 0;
  for (uint16_t nouns = 1; nouns <= kMaxObjectNounWords; ++nouns) {
    const uint16_t at = static_cast<uint16_t>(verb + nouns);
    if (at + 1 >= count) return 0;
    const std::string_view text = words[at].text;
    if (!IsPlainWord(text) || IsOneOf(kParticles, text) || IsOneOf(kDeterminers, text) ||
        IsOneOf(kObjectPronouns, text) || !HasReadingWhere(at, IsNounOrAdjectiveSymbol)) {
      return 0;
    }
    const uint16_t particle = static_cast<uint16_t>(at + 1);
    if (!IsOnOrOff(words[particle].text) || !HasNounReading(at)) continue;
    const uint16_t next =
        SkipParticleCompletions(words, count, static_cast<uint16_t>(particle + 1));
    if (OnlyClauseEndsFrom(next) || (next < count && IsOneOf(kClauseGoesOn, words[next].text))) {
      return particle;
    }
  }
  return 0;
}

void LexicalAnalysisContext::AddSeparatedPhrasalVerbReadings(Dictionary_EX mainDictionary) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  static const int transitiveVerb = FindGrammarSymbol("VT01");
  for (uint16_t verb = 0; verb + 2 < count; ++verb) {
    if (!IsPlainWord(words[verb].text)) continue;
    uint16_t particle = ParticleAfterObject(words, count, verb);
    // The words after the object's determiner are its nouns and adjectives: "get this cookie
    // passed on" (curl(1)) has a participle there, and no "get on".
    for (uint16_t at = static_cast<uint16_t>(verb + 2); particle != 0 && at < particle; ++at) {
      if (!HasReadingWhere(at, IsNounOrAdjectiveSymbol)) particle = 0;
    }
    const bool bareObject =
        particle == 0 && (verb == 0 || !IsOneOf(kDeterminers, words[verb - 1].text));
    if (bareObject) particle = OnOffAfterBareObject(verb);
    if (particle == 0) continue;
    const std::string key = Lowered(words[verb].text) + " " + Lowered(words[particle].text);
    std::vector<FinePOS_EX> phrasal;
    for (const Entry_EX& entry : IteratorElements(mainDictionary.LookupString(key))) {
      for (const FinePOS_EX& reading : IteratorElements(entry.GetRep()->GetFinePOSes())) {
        if (CategoryValueOf(reading) == transitiveVerb && IsFinePOSUsable(reading)) {
          phrasal.push_back(reading);
        }
      }
    }
    if (phrasal.empty()) continue;
    // The verb's plain transitive readings give way: with the particle behind its object the
    // verb is the phrasal one ("turn it off" is apagar, not girar).
    ChartCell& cell = Cell(0, verb);
    for (uint16_t k = cell.ItemCount; k-- > 0;) {
      if (CategoryValueOf(ReadingOf(cell.Items[k])) == transitiveVerb) cell.RemoveItem(k);
    }
    for (const FinePOS_EX& reading : phrasal) AddLexicalItem(reading, verb, 0, false);
    // Bare nouns between the verb and a closing particle are its object, not a compound after
    // a noun: "Turn colour output off" is a command.
    if (bareObject) DropNounReadingsOf(verb);
    // A closing particle has no object of its own: what follows it ("using the toggle") belongs
    // to the clause. Its adverb reading stays.
    const uint16_t next =
        SkipParticleCompletions(words, count, static_cast<uint16_t>(particle + 1));
    const bool clauseGoesOn = next < count && IsOneOf(kClauseGoesOn, words[next].text);
    if ((bareObject || clauseGoesOn) && HasReadingWhere(particle, IsAnySymbolButPreposition))
      DropReadingsWhere(particle, IsPrepositionSymbol);
  }
}
