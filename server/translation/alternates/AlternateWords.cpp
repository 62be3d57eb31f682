// Generating the alternatives of a source word.
#include "server/translation/alternates/AlternateWords.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

#include "core/model/DictionaryLearningInterface_.h"
#include "core/model/Entry_EX.h"
#include "core/symbols/PublicSymbolTable.h"
#include "core/text/StringUtilities.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"
#include "server/translation/alternates/OneWordSynthesis.h"
#include "server/translation/alternates/AlternatesGrammar.h"
#include "translator/matching/SymbolClasses.h"

namespace {

using Candidates = std::vector<AlternateWordCandidate>;

// The address of the shared dictionary object serves as its identity, to be compared and not
// dereferenced. Duplicates uses it, while MergeSameDictionaryDuplicates compares 16-bit dictionary
// numbers instead.
const void* DictionaryObjectOf(const FinePOS_EX& finePOS) {
  return Entry_EX(finePOS.GetRep()).GetDictionary().GetSharedRep();
}

// A absorbs B: B's sense and what B had merged go to A, and B leaves the list.
void Absorb(Candidates& list, std::size_t a, std::size_t b) {
  // The two indexes must differ, because a vector may not be inserted into itself. The reference
  // is good only until the erase below: when b is smaller than a, the absorbing candidate moves
  // down one place, and the caller's indexes past b no longer fit.
  AlternateWordCandidate& into = list[a];
  into.mergedPairs.push_back(list[b].Pair());
  into.mergedPairs.insert(into.mergedPairs.end(), list[b].mergedPairs.begin(),
                          list[b].mergedPairs.end());
  list[b].mergedPairs.clear();
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(b));
}

// The number of leading bytes on which a and b agree, counting the terminating NUL when both end
// together.
std::size_t AgreeingBytes(const std::string& a, const std::string& b) {
  // "casa" against "casa" gives 5, the four letters and the NUL, while "casas" against "casa"
  // gives 4. An exact match thus beats a longer word that merely begins the same way.
  const char* x = a.c_str();
  const char* y = b.c_str();
  std::size_t n = 0;
  while (x[n] == y[n]) {
    ++n;
    if (x[n - 1] == '\0') break;
  }
  return n;
}

// The first key not less than text, when it begins with text.
const std::string* FindKeyByPrefix(const std::set<std::string>& keys, const std::string& text) {
  // Strings that begin with text sort directly from its lower bound on, so testing one key is
  // enough. With the keys "look" and "look up", the text "look u" finds "look up", and "look up
  // at" finds nothing. The pointer refers into the set, which must outlive it.
  const auto it = keys.lower_bound(text);
  if (it == keys.end() || !it->starts_with(text)) return nullptr;
  return &*it;
}

// Equal ignoring ASCII case means equal; otherwise both first bytes upper case in Spanish, or
// neither.
bool CaseCompatible(const std::string& headword, const std::string& word) {
  // "Polish" does not suit "polish", since they differ in case alone. For "ran" and "run" only the
  // first bytes are weighed, and both are lower case, so they suit each other.
  if (EqualsNoCaseAscii(headword, word)) return headword == word;
  const char h = headword.empty() ? '\0' : headword.front();
  const char w = word.empty() ? '\0' : word.front();
  return IsSpanishUpper(h) == IsSpanishUpper(w);
}

// Works in place on the candidate list of one AlternateWords, which must outlive it. The steps
// depend on their order in Generate: GroupKeys expects the current candidate at the front, and
// AddGroupSourceForms needs the group still complete. Indexes into the list go stale with each
// merge.
class Generator {
 public:
  explicit Generator(AlternateWords& words) : words_(words), list_(words.candidates) {}

  // Makes one candidate for each paraphrase of each matching fine POS, in the order the
  // dictionaries yield them. That order matters later, because ties in FindCurrent and Stays go to
  // the earlier candidate.
  void Collect(const std::string& word, uint16_t requestedHighLevelPOS) {
    for (ForwardIterator<Entry_EX> entries = words_.lookupDictionary.LookupString(word);
         !entries.AtEnd(); entries.Advance()) {
      const Entry_EX entry = entries.Current();
      for (ForwardIterator<FinePOS_EX> fines = entry.GetRep()->GetFinePOSes(); !fines.AtEnd();
           fines.Advance()) {
        const FinePOS_EX finePOS = fines.Current();
        if (!Matches(finePOS, requestedHighLevelPOS)) continue;
        for (ForwardIterator<Paraphrase_EX> paraphrases =
                 finePOS.GetRep()->GetParaphrases(finePOS.GetIndex());
             !paraphrases.AtEnd(); paraphrases.Advance()) {
          const Paraphrase_EX paraphrase = paraphrases.Current();
          // A paraphrase that lists no form has no text to show or compare.
          if (TranslationTextOf(paraphrase).empty()) continue;
          list_.push_back(MakeCandidate(finePOS, paraphrase, words_.politeness,
                                        words_.imperativePlurality));
        }
      }
    }
  }

  // Gives a candidate away to a later duplicate, so the survivor is the one further down. Each
  // round either advances i or shortens the list, which ends the loop. Only later candidates are
  // examined, so a duplicate standing before i never takes it.
  void MergeDuplicates(bool compareSourceTexts) {
    std::size_t i = 0;
    while (i < list_.size()) {
      const InflectionKind kindI = InflectionKindOf(list_[i].finePOS);
      // An inflecting sense with sub 0 is never given away, for instance an adjective, whose
      // numbers are 1, 0, 0, 0, 1. It can still absorb earlier candidates.
      if (!kindI.IsZero() && kindI.sub == 0) {
        ++i;
        continue;
      }
      bool absorbed = false;
      for (std::size_t j = i + 1; j < list_.size(); ++j) {
        if (!Duplicates(list_[i], list_[j], compareSourceTexts)) continue;
        const InflectionKind kindJ = InflectionKindOf(list_[j].finePOS);
        // A sense that does not inflect never absorbs another.
        if (kindJ.IsZero()) continue;
        // An i that reaches this point with numbers has a sub other than 0 and goes to any
        // inflecting duplicate: a noun with 3, 1, 0, 0, 0 goes to a later adjective of the same
        // translation. An i with all zeros goes only to a duplicate whose sub is 0.
        if (!kindI.IsZero() || kindJ.sub == 0) {
          Absorb(list_, j, i);
          absorbed = true;
          // The scan must stop here, because kindI describes a candidate that has left the list.
          break;
        }
      }
      // After an absorption the candidate that moved into place i is looked at afresh.
      if (!absorbed) ++i;
    }
  }

  // The candidate whose inflected translation agrees best with the word the client shows.
  std::optional<std::size_t> FindCurrent(const std::string& targetWord) const {
    const bool upper = IsSpanishUpper(targetWord.empty() ? '\0' : targetWord.front());
    std::optional<std::size_t> best;
    std::size_t bestAgreeing = 0;
    uint32_t bestSourcePOS = 0;
    bool bestMultiWord = false;
    for (std::size_t k = 0; k < list_.size(); ++k) {
      if (best && bestAgreeing == targetWord.size() && bestMultiWord &&
          bestSourcePOS == words_.requestedSourcePOS) {
        break;
      }
      const AlternateWordCandidate& candidate = list_[k];
      // The candidate is inflected as the client's word was, in the same target form and with the
      // same leading case, so that the bytes can be compared directly.
      const std::string text =
          InflectLikeOriginal(candidate.paraphrase, words_.targetPOS, upper, candidate.politeness,
                              candidate.imperativePlurality);
      const std::size_t agreeing = AgreeingBytes(text, targetWord);
      // The first candidate is taken whatever it agrees on, so a list that is not empty always
      // yields an index. The strict comparison leaves a tie with the earlier candidate.
      if (!best || agreeing > bestAgreeing) {
        best = k;
        bestAgreeing = agreeing;
        bestSourcePOS = PublicSourcePOSOf(candidate.finePOS);
        bestMultiWord = candidate.multiWord;
      }
    }
    return best;
  }

  // Collects the source texts that belong with the current translation. The list must not be empty
  // and the current candidate must be in front. A single-word current gives its own text alone; a
  // multi-word one adds the other multi-word texts of the same category and translation, so "give
  // up" and "give in" share a group if both translate as "ceder".
  std::set<std::string> GroupKeys() const {
    const AlternateWordCandidate& current = list_.front();
    std::set<std::string> keys = {current.sourceText};
    if (!current.multiWord) return keys;
    const int16_t category = CategoryOf(current.finePOS);
    const std::string text = TranslationTextOf(current.paraphrase);
    for (std::size_t k = 1; k < list_.size(); ++k) {
      const AlternateWordCandidate& other = list_[k];
      if (other.multiWord && CategoryOf(other.finePOS) == category &&
          TranslationTextOf(other.paraphrase) == text) {
        keys.insert(other.sourceText);
      }
    }
    return keys;
  }

  // Must run before the later merging and filtering, which can remove members of the group.
  // CheckWordMatches later compares the client's word with the forms gathered here.
  void AddGroupSourceForms(const std::set<std::string>& keys) {
    for (const std::string& key : keys) {
      for (const AlternateWordCandidate& candidate : list_) {
        if (candidate.sourceText != key) continue;
        AddForms(candidate.finePOS);
        // Senses merged earlier no longer stand in the list, so their forms are reached through
        // the absorbing candidate.
        for (const HandlePair& merged : candidate.mergedPairs) AddForms(merged.reading);
      }
    }
  }

  // After each merge the scan restarts from the beginning, because the erase has shifted the
  // indexes. Each merge shortens the list, so the passes end. Unlike Duplicates, the test ignores
  // whether a sense is switched off and what its source text is.
  void MergeSameDictionaryDuplicates(int16_t preferredCategory, const std::string& word) {
    for (;;) {
      bool merged = false;
      for (std::size_t i = 0; i < list_.size() && !merged; ++i) {
        for (std::size_t j = i + 1; j < list_.size(); ++j) {
          if (DictionaryNumberOfSense(list_[i].finePOS) != DictionaryNumberOfSense(list_[j].finePOS) ||
              TranslationTextOf(list_[i].paraphrase) != TranslationTextOf(list_[j].paraphrase)) {
            continue;
          }
          // The winner may be the later one; it then takes over the sense of the earlier one and
          // what that had merged.
          if (Stays(list_[i], list_[j], preferredCategory, word)) {
            Absorb(list_, i, j);
          } else {
            Absorb(list_, j, i);
          }
          merged = true;
          break;
        }
      }
      if (!merged) return;
    }
  }

  // Single-word candidates stay in every case. With keepGroup, a multi-word one stays when its
  // text is a key or the beginning of one: for the key "look up to", "look up" stays and "look
  // after" goes. Without keepGroup, all multi-word candidates go.
  void FilterMultiWord(bool keepGroup, const std::set<std::string>& keys) {
    std::erase_if(list_, [&](const AlternateWordCandidate& candidate) {
      if (!candidate.multiWord) return false;
      if (!keepGroup) return true;
      return !keys.contains(candidate.sourceText) &&
             FindKeyByPrefix(keys, candidate.sourceText) == nullptr;
    });
  }

  void Sort(std::size_t from, const std::set<std::string>& keys) {
    // Covers an empty list and a list that holds just the current candidate.
    if (from >= list_.size()) return;
    struct SortKey {
      bool multiWord;
      const std::string* groupKey;
      std::string sourceText;
      std::string translation;
      AlternateWordCandidate candidate;
    };
    // The translation is read once per candidate instead of in each comparison. The group keys are
    // pointers into keys, which must not change during the sort.
    std::vector<SortKey> sorted;
    for (std::size_t k = from; k < list_.size(); ++k) {
      // Braced initializers are evaluated from left to right, so the texts are copied before the
      // candidate is moved from. The candidate must therefore stay the last field of SortKey.
      sorted.push_back({list_[k].multiWord, FindKeyByPrefix(keys, list_[k].sourceText),
                        list_[k].sourceText, TranslationTextOf(list_[k].paraphrase),
                        std::move(list_[k])});
    }
    // Multi-word candidates come first, ordered by group key, source text and translation; single
    // words go by translation alone. std::sort is not stable, so candidates equal in all of these
    // may end in either order.
    std::sort(sorted.begin(), sorted.end(), [](const SortKey& a, const SortKey& b) {
      if (a.multiWord != b.multiWord) return a.multiWord;
      if (a.multiWord) {
        // A candidate whose group key is found comes before one without: this keeps the order
        // strict and weak where only one of two keys exists.
        if ((a.groupKey == nullptr) != (b.groupKey == nullptr)) return a.groupKey != nullptr;
        // The test above has made sure that both pointers are set or both are null, so one null
        // check covers the two dereferences.
        if (a.groupKey != nullptr && *a.groupKey != *b.groupKey) return *a.groupKey < *b.groupKey;
        if (a.sourceText != b.sourceText) return a.sourceText < b.sourceText;
      }
      // Strings compare by unsigned byte values, so in code page 1252 "árbol" sorts after "zorro".
      return a.translation < b.translation;
    });
    for (std::size_t k = 0; k < sorted.size(); ++k) list_[from + k] = std::move(sorted[k].candidate);
  }

 private:
  // Not excluded from alternates (hidden) and of the high-level part of speech asked for.
  static bool Matches(const FinePOS_EX& finePOS, uint16_t requestedHighLevelPOS) {
    if (finePOS.GetRep()->IsHidden(finePOS.GetIndex())) return false;
    // The match is exact: a request that maps to HighLevelPOS::None finds only senses whose
    // category maps to None as well, not every sense.
    return HighLevelPOSOfSymbol(static_cast<uint16_t>(CategoryOf(finePOS))) == requestedHighLevelPOS;
  }

  bool Duplicates(const AlternateWordCandidate& a, const AlternateWordCandidate& b,
                  bool compareSourceTexts) const {
    // The enabled state comes after the cheaper tests because it searches the stored entry and the
    // learning store. It keeps a switched-off sense apart from an enabled one, since GetEnabled
    // reports only the absorbing candidate's own state.
    return TranslationTextOf(a.paraphrase) == TranslationTextOf(b.paraphrase) &&
           DictionaryObjectOf(a.finePOS) == DictionaryObjectOf(b.finePOS) &&
           words_.IsEnabled(a) == words_.IsEnabled(b) &&
           (!compareSourceTexts || a.sourceText == b.sourceText);
  }

  void AddForms(const FinePOS_EX& finePOS) {
    for (std::string& headword : InflectedFormHeadwords(finePOS)) {
      words_.sourceForms.insert(std::move(headword));
    }
  }

  // Whether a stays when a and b are same-dictionary duplicates; on a full tie a stays.
  static bool Stays(const AlternateWordCandidate& a, const AlternateWordCandidate& b,
                    int16_t preferredCategory, const std::string& word) {
    // The criteria run from strongest to weakest, and each decides only when the two differ. A
    // category of 0 means there is no preference.
    if (preferredCategory != 0) {
      const bool aPreferred = CategoryOf(a.finePOS) == preferredCategory;
      const bool bPreferred = CategoryOf(b.finePOS) == preferredCategory;
      if (aPreferred != bPreferred) return aPreferred;
    }
    // For the word "march", the headword "march" wins over "March" here, before blocking or rank
    // is considered.
    const bool aCase = CaseCompatible(HeadwordOf(a.finePOS), word);
    const bool bCase = CaseCompatible(HeadwordOf(b.finePOS), word);
    if (aCase != bCase) return aCase;
    const bool aDemoted = IsDemotedSense(a.finePOS, a.paraphrase);
    const bool bDemoted = IsDemotedSense(b.finePOS, b.paraphrase);
    if (aDemoted != bDemoted) return !aDemoted;
    const int16_t aRank = a.finePOS.GetRep()->GetPValue(a.finePOS.GetIndex(), false);
    const int16_t bRank = b.finePOS.GetRep()->GetPValue(b.finePOS.GetIndex(), false);
    if (aRank != bRank) return aRank > bRank;
    return a.paraphrase.GetRep()->GetParaphrasePValue(a.paraphrase.GetIndex()) >=
           b.paraphrase.GetRep()->GetParaphrasePValue(b.paraphrase.GetIndex());
  }

  AlternateWords& words_;
  Candidates& list_;
};

}  // namespace

// Collects the senses, merges exact duplicates, finds the shown translation and moves it to the
// front, then derives the group from it. Only after that do the wider merges and the filter run,
// since they may remove candidates the group is built from. The sort comes last and fixes the
// client's order.
AlternateWords AlternateWords::Generate(const std::string& sourceWord, uint32_t sourcePOS,
                                        const std::string& targetWord, uint16_t targetPOS,
                                        const DecorePrefs& prefs) {
  AlternateWords words(MakeRewritingCompositeDictionary(prefs.dictionaries));
  words.requestedSourcePOS = sourcePOS;
  words.targetPOS = targetPOS;
  words.politeness = prefs.politeness;
  words.imperativePlurality = prefs.imperativePlurality;
  // Switched on before the first lookup, because UnderlyingPair later asks the composite for the
  // original of a rebuilt entry.
  AsRewritingComposite(words.lookupDictionary).SetOriginTracking(true);

  const int32_t sourceSymbol = PublicIdToSymbol(sourcePOS);
  const uint16_t requestedHighLevelPOS =
      sourceSymbol == 0 ? HighLevelPOS::None
                        : HighLevelPOSOfSymbol(static_cast<uint16_t>(sourceSymbol));

  const std::string word = NormalizeSpaces(sourceWord);
  // The word itself counts as a source form even when nothing is found for it.
  words.sourceForms.insert(word);

  Generator generator(words);
  // Only the form code bits are compared. When they say no alternatives, the list stays empty and
  // the steps below find nothing to do.
  if ((targetPOS & kTargetFormCodeMask) != kNoAlternatesFormCode) {
    generator.Collect(word, requestedHighLevelPOS);
  }
  // Source texts still count here, so "look" and "look up" with the same translation stay separate
  // and GroupKeys can see both.
  generator.MergeDuplicates(/*compareSourceTexts=*/true);

  const std::optional<std::size_t> current = generator.FindCurrent(targetWord);
  int16_t preferredCategory = static_cast<int16_t>(sourceSymbol);
  std::set<std::string> groupKeys;
  bool currentIsMultiWord = false;
  if (current) {
    // Moves the current candidate to the front and keeps the others in order: with index 2, a, b,
    // c, d becomes c, a, b, d.
    std::rotate(words.candidates.begin(),
                words.candidates.begin() + static_cast<std::ptrdiff_t>(*current),
                words.candidates.begin() + static_cast<std::ptrdiff_t>(*current) + 1);
    // Stored before the merges below, so it keeps naming the sense the client shows even if its
    // candidate is absorbed.
    words.currentPair = words.candidates.front().Pair();
    groupKeys = generator.GroupKeys();
    generator.AddGroupSourceForms(groupKeys);
    // The category of the shown sense replaces the requested one as the preference for merging.
    preferredCategory = CategoryOf(words.candidates.front().finePOS);
    currentIsMultiWord = words.candidates.front().multiWord;
  }
  generator.MergeSameDictionaryDuplicates(preferredCategory, word);
  generator.FilterMultiWord(currentIsMultiWord, groupKeys);
  // With source texts ignored, a phrase that passed the filter can now merge with a single word of
  // the same translation.
  generator.MergeDuplicates(/*compareSourceTexts=*/false);
  // Starting at 1 keeps the front candidate out of the sort.
  generator.Sort(current ? 1 : 0, groupKeys);
  return words;
}

std::optional<HandlePair> AlternateWords::UnderlyingPair(const HandlePair& pair) const {
  const Entry_EX entry(pair.reading.GetRep());
  const Entry_EX stored = AsRewritingComposite(lookupDictionary).FindOriginalEntry(entry);
  // The same shared object means the lookup did not rebuild the entry, so the pair already names
  // the stored sense.
  if (stored.GetSharedRep() == entry.GetSharedRep()) return pair;
  const int32_t key = pair.translation.GetRep()->GetTranslationKey(pair.translation.GetIndex());
  for (ForwardIterator<FinePOS_EX> fines = stored.GetRep()->GetFinePOSes(); !fines.AtEnd();
       fines.Advance()) {
    const FinePOS_EX finePOS = fines.Current();
    for (ForwardIterator<Paraphrase_EX> paraphrases =
             finePOS.GetRep()->GetParaphrases(finePOS.GetIndex());
         !paraphrases.AtEnd(); paraphrases.Advance()) {
      const Paraphrase_EX paraphrase = paraphrases.Current();
      // Senses are matched by translation key, not by index. The first paraphrase with the key
      // wins, whichever fine POS holds it.
      if (paraphrase.GetRep()->GetTranslationKey(paraphrase.GetIndex()) == key) {
        return HandlePair{finePOS, paraphrase};
      }
    }
  }
  return std::nullopt;
}

bool AlternateWords::IsDisabled(const HandlePair& pair) const {
  const std::optional<HandlePair> underlying = UnderlyingPair(pair);
  // A sense that cannot be traced to a stored one counts as enabled.
  if (!underlying) return false;
  const Dictionary_EX dictionary = Entry_EX(underlying->reading.GetRep()).GetDictionary();
  return IsTranslationBlocked(dictionary.GetLearningInterface(/*requireAvailable=*/true),
                              underlying->reading, underlying->translation);
}
