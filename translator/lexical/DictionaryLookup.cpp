// Chart items, and the dictionary lookup of a sentence's words and prepared phrases.
#include <cstring>

#include "core/model/DictionaryHandleForwarding.h"
#include "core/model/DictionaryLearningInterface_.h"
#include "core/features/HitLimitException.h"
#include "core/pipeline/TokenKind.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/IteratorElements.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

namespace {

constexpr char kPeriodText[] = ".";

// Told by a lookup that a longer key beginning with the looked-up one may exist.
class ReasonForFurtherLookupsHelper : public MaybeAnyLongerCallback {
 public:
  void MaybeAnyLonger() override { maybeLonger = true; }

  bool maybeLonger = false;
};

bool IsSpecialWordText(std::string_view text) {
  return text.size() >= 3 && text.compare(0, 3, SpecialWord::kPrefix) == 0;
}

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsNarrowSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (IsAsciiUpper(x)) x = static_cast<char>(x - 'A' + 'a');
    if (IsAsciiUpper(y)) y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The case mark a headword character gives a word: capitalised, lower case or none.
bool IsMixedCase(std::string_view text) {
  bool sawLower = false;
  for (const char c : text) {
    if (IsAsciiLower(c)) sawLower = true;
    if (sawLower && IsAsciiUpper(c)) return true;
  }
  return false;
}

uint8_t CaseMarkOf(char c) {
  if (IsAsciiUpper(c)) return kDictionaryHasCapitalisedFlag;
  if (IsAsciiLower(c)) return kDictionaryHasLowerCaseFlag;
  return 0;
}

// The lookup key of a word span in a fixed buffer. Keys of 256 characters or more find nothing,
// so a key that would not fit is cut: it stays far too long to find anything.
class LookupKey {
 public:
  static constexpr std::size_t kCapacity = 4096;

  void Clear() {
    length_ = 0;
    text_[0] = '\0';
  }

  void Append(std::string_view text) {
    const std::size_t room = kCapacity - 1 - length_;
    const std::size_t count = text.size() < room ? text.size() : room;
    std::memcpy(text_ + length_, text.data(), count);
    length_ += count;
    text_[length_] = '\0';
  }

  bool EndsInBlank() const { return length_ != 0 && text_[length_ - 1] == ' '; }
  bool IsEmpty() const { return length_ == 0; }
  const char* Text() const { return text_; }
  std::string_view View() const { return std::string_view(text_, length_); }

 private:
  char text_[kCapacity];
  std::size_t length_ = 0;
};

// Words glued together in the source join without a blank; special words always stand apart;
// the sentence-final period of a longer span is looked up as ".".
void BuildKey(LookupKey& key, const std::vector<SentenceWord>& words, uint16_t first,
              uint16_t last) {
  key.Clear();
  for (uint16_t w = first; w <= last; ++w) {
    const SentenceWord& word = words[w];
    const bool special = IsSpecialWordText(word.text);
    if (last > first && word.text == SpecialWord::kPeriodOrNothing) {
      key.Append(kPeriodText);
    } else {
      if (special && !key.IsEmpty() && !key.EndsInBlank()) key.Append(" ");
      key.Append(word.text);
    }
    if (w != last && (word.followedByBlank || special)) key.Append(" ");
  }
}

// Every entry the dictionary finds for the key; the lookup dictionary's composite (when the
// dictionary is one) answers texts it has looked up before from its memo.
std::vector<Entry_EX> LookUpEveryEntry(const Dictionary_EX& dictionary,
                                       CompositeDictionaryRep_EX* composite, const LookupKey& key,
                                       MaybeAnyLongerCallback* callback) {
  // Measured as Dictionary_EX::Lookup measures it.
  const std::size_t length = std::strlen(key.Text());
  if (composite == nullptr || length > kMaxLookupTextLength) {
    return IteratorElements(dictionary.Lookup(key.Text(), callback));
  }
  return composite->LookupEveryEntry(key.Text(), static_cast<uint32_t>(length), callback);
}

}  // namespace

void LexicalAnalysisContext::AddLexicalItem(const FinePOS_EX& reading, uint16_t start,
                                            uint16_t extra, bool spanFlag) {
  // Items name their reading with 16 bits.
  if (State->readings.size() > UINT16_MAX) throw HitLimitException();
  ChartCell& cell = Cell(extra, static_cast<uint16_t>(start + extra));
  if (extra >= itemExtraBound_) itemExtraBound_ = static_cast<uint16_t>(extra + 1);
  if (spanFlag) cell.Flags |= kCellSequenceSpanFlag;
  ChartItem* item = cell.NewItem();
  item->split = kLexicalItemSplit;
  item->firstIndex = static_cast<uint16_t>(State->AddEntry(reading));
  EntryRep_EX* rep = reading.GetRep();
  if (rep->IsPrimed(reading.GetIndex())) item->flags |= kItemVariantFlag;
  if (rep->GetLexicalFlag(reading.GetIndex())) item->flags |= kItemRuleMatchFlag;
  const int priority =
      EffectivePriorityClass(reading, State->honorPriority1 != 0, State->honorPriority2 != 0);
  if (priority == 4) cell.Flags |= kCellHasClass4ItemFlag;
  if (priority == 1 || priority == 4) item->flags |= kItemPreferredFlag;
  if (priority == 2 || priority == 5) item->flags |= kItemPriorityFlag;
}

uint16_t LexicalAnalysisContext::LookUpSentenceWords(Dictionary_EX mainDictionary,
                                                     Dictionary_EX recognisedForms,
                                                     Dictionary_EX unknownWords) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  LookupKey key;
  ReasonForFurtherLookupsHelper reason;
  auto* composite = dynamic_cast<CompositeDictionaryRep_EX*>(mainDictionary.GetRep());
  for (uint16_t first = 0; first < count; ++first) {
    // An address, a path, an option or a piece of code is read as written, never as a word or
    // as part of a phrase ("or -C" is no "orc").
    if (words[first].Kind() == TokenKind::InternetName) continue;
    for (uint16_t last = first;; ++last) {
      if (words[last].Kind() == TokenKind::InternetName) break;
      BuildKey(key, words, first, last);
      reason.maybeLonger = false;
      const std::vector<Entry_EX> entries = LookUpEveryEntry(mainDictionary, composite, key, &reason);
      for (const Entry_EX& entry : entries) {
        // A word written with a capital after a small letter ("PostScript", "LaTeX") is a name
        // unless the dictionary has it in just that case. The names of marks ("zxqHYPHEN") are
        // no words of the text.
        if (first == last && words[first].Kind() == TokenKind::Word &&
            IsMixedCase(words[first].text) && entry.GetHeadword() != words[first].text) {
          continue;
        }
        NoteHeadwordCase(first, static_cast<uint16_t>(last + 1), entry.GetHeadword(), key.View());
        const std::vector<FinePOS_EX> readings = IteratorElements(entry.GetRep()->GetFinePOSes());
        uint16_t extra = static_cast<uint16_t>(last - first);
        // An entry ending in a period is read without it, leaving the period free to end the
        // sentence, and inside the sentence also with it.
        if (extra > 0 && (words[last].text == kPeriodText ||
                          words[last].text == SpecialWord::kPeriodOrNothing)) {
          if (last + 1 != count) {
            for (const FinePOS_EX& reading : readings) {
              if (IsFinePOSUsable(reading)) AddLexicalItem(reading, first, extra, false);
            }
          }
          --extra;
        }
        for (const FinePOS_EX& reading : readings) {
          if (IsFinePOSUsable(reading)) AddLexicalItem(reading, first, extra, false);
        }
      }
      if (!reason.maybeLonger || last + 1 >= count) break;
    }
  }
  AddSeparatedPhrasalVerbReadings(mainDictionary);
  LookUpPreparedPhrases(mainDictionary);
  DropItemsWithoutCompanions();
  DropRejectedReadings();
  ChoosePreferredPriorityReading();
  RecogniseAllCapsWords(recognisedForms);
  AddComparativeReadings(mainDictionary, unknownWords);
  AddRepeatedActionReadings(mainDictionary, unknownWords);
  AddNotDoneParticipleReadings(mainDictionary, unknownWords);
  const uint16_t unknownCount = RecogniseSpecialForms(recognisedForms, unknownWords);
  AdjustTechnicalReadings();
  return unknownCount;
}

void LexicalAnalysisContext::NoteHeadwordCase(uint16_t first, uint16_t end,
                                              std::string_view headword, std::string_view key) {
  std::vector<SentenceWord>& words = State->words;
  if (end > words.size()) end = static_cast<uint16_t>(words.size());
  if (EqualsIgnoringAsciiCase(headword, key)) {
    std::size_t cursor = 0;
    for (uint16_t w = first; w < end; ++w) {
      if (cursor < headword.size()) words[w].wordFlags |= CaseMarkOf(headword[cursor]);
      if (w != first && words[w].text == SpecialWord::kPeriodOrNothing) {
        ++cursor;  // it stood as "." in the key
      } else {
        cursor += words[w].text.size();
        while (cursor < headword.size() && IsNarrowSpace(headword[cursor])) ++cursor;
      }
    }
    return;
  }
  // Each blank-separated token of the headword marks the word it begins on; the words glued to
  // that word in the source count as lower case. The headword may have more tokens than the
  // span has words: marking stops at the span's end.
  std::size_t cursor = 0;
  uint16_t w = first;
  while (w < end) {
    while (cursor < headword.size() && IsNarrowSpace(headword[cursor])) ++cursor;
    if (cursor >= headword.size()) break;
    words[w].wordFlags |= CaseMarkOf(headword[cursor]);
    while (cursor < headword.size() && !IsNarrowSpace(headword[cursor])) ++cursor;
    while (w < end && !words[w].followedByBlank) {
      words[w].wordFlags |= kDictionaryHasLowerCaseFlag;
      ++w;
    }
    ++w;
  }
}

bool LexicalAnalysisContext::IsFinePOSUsable(const FinePOS_EX& reading) const {
  auto* learning = reading.GetRep()->GetDictionary().GetLearningInterface(
      /*requireAvailable=*/true);
  if (learning == nullptr) return true;
  for (const Paraphrase_EX& translation : TranslationsOf(reading)) {
    if (!IsTranslationBlocked(learning, reading, translation)) return true;
  }
  return false;
}

void LexicalAnalysisContext::LookUpPreparedPhrases(Dictionary_EX mainDictionary) {
  const uint16_t count = WordCount();
  for (const SentenceText20& phrase : State->phrases) {
    // A phrase outside the sentence's words names no cell.
    if (phrase.second < phrase.first || phrase.second >= count) continue;
    for (const Entry_EX& entry : IteratorElements(mainDictionary.LookupString(phrase.text))) {
      for (const FinePOS_EX& reading : IteratorElements(entry.GetRep()->GetFinePOSes())) {
        if (IsFinePOSUsable(reading)) {
          AddLexicalItem(reading, phrase.first, static_cast<uint16_t>(phrase.second - phrase.first),
                         false);
        }
      }
    }
  }
}
