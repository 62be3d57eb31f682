// Three small dictionaries of a job (a system, a technical and a user-like one), a sentence state
// loaded from English text through the real chain or from hand-made words, and a readable dump
// of the chart that lexical analysis fills.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/composite/MakeCompositeLookupDictionary.h"
#include "support/PreparedSentences.h"
#include "support/SentenceDump.h"
#include "support/TempDirectory.h"
#include "support/TestEntryBuilder.h"
#include "translator/chart/ChartCell.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

// The system dictionary (number 1): phrases, a period-final abbreviation, nouns with frames and
// features, companion codes.
inline constexpr char kSystemSource[] = R"(
dictionary-number 1
entry "New York"
  pos N codes="SSSC1101110U0__"
    paraphrase pos=N
      frame subject flags=1 codes=40,41
      dialect common code=NFS0
        form 0 "Nueva York"
entry New
  pos ADJ
    paraphrase pos=A
      dialect common
        form 0 nuevo
entry York
  pos N codes="SSSC1101110U0__"
    paraphrase pos=N
      dialect common
        form 0 York
entry U.S.
  pos N codes="SSSC1101110U0__"
    paraphrase pos=N
      dialect common
        form 0 "EE. UU."
entry us
  pos PRN
    paraphrase pos=P
      dialect common
        form 0 nosotros
entry US
  pos N codes="SSSC1101110U0__"
    paraphrase pos=N
      dialect common
        form 0 "EE. UU."
entry the
  pos ART
    paraphrase
      dialect common
        form 0 el
entry a
  pos ART
    paraphrase
      dialect common
        form 0 un
entry is
  pos BE
    paraphrase
      dialect common
        form 0 es
entry in
  pos PREP
    paraphrase
      dialect common
        form 0 en
entry at
  pos PREP
    paraphrase
      dialect common
        form 0 en
entry from
  pos PREP codes=from_to
    paraphrase
      dialect common
        form 0 desde
entry to
  pos PREP codes=to_x,from_to
    paraphrase
      dialect common
        form 0 hasta
  pos PREP codes="","odd_pair"
    paraphrase
      dialect common
        form 0 a
  pos PREP codes="","from_till"
    paraphrase
      dialect common
        form 0 para
entry bank
  pos N codes="SSSC1101110M0__"
    feature 7 1
    paraphrase pos=N
      frame subject flags=1 codes=30,31
      dialect common
        form 0 banco
  pos N codes="SSSC1101110M0__"
    feature 7 2
    paraphrase pos=N
      dialect common
        form 0 orilla
entry river
  pos N codes="SSSC1101110M0__"
    feature 12 3
    paraphrase pos=N
      dialect common
        form 0 río
entry cell
  pos N codes="SSSC1101110M0__"
    feature 3 1
    paraphrase pos=N
      frame subject flags=1 codes=20,21,22,23,24,25,26,27
      dialect common
        form 0 celda
  pos N codes="SSSC1101110M0__"
    paraphrase pos=N
      frame subject flags=1 codes=28,21
      dialect common
        form 0 "célula"
entry memory
  pos N codes="SSSC1101110M0__"
    paraphrase pos=N
      frame subject flags=1 codes=50
      dialect common
        form 0 memoria
entry big
  pos ADJ
    paraphrase pos=A
      dialect common
        form 0 grande
entry saw
  pos VT01
    paraphrase pos=V
      dialect common
        form 0 vio
entry we
  pos PRN
    paraphrase pos=P
      dialect common
        form 0 nosotros
entry meet
  pos VT01
    paraphrase pos=V
      dialect common
        form 0 reunimos
entry pair
  pos PREP codes=odd_pair
    paraphrase
      dialect common
        form 0 par
entry well-known
  pos ADJ
    paraphrase pos=A
      dialect common
        form 0 conocido
entry it
  pos PRN
    paraphrase pos=P
      dialect common
        form 0 ello
entry runs
  pos N codes="SPSC1101110M0__"
    paraphrase pos=N
      dialect common
        form 0 carreras
  pos VI01 codes="S1"
    paraphrase pos=V
      dialect common
        form 0 corre
entry make
  pos N codes="SSSC1101110M0__"
    paraphrase pos=N
      dialect common
        form 0 marca
  pos VT01 codes="P1"
    paraphrase pos=V
      dialect common
        form 0 hacer
)";

// The technical dictionary (number 100) of subject 3: a reading the system covers for the
// subject, one that shares a system noun's translation and one that does not.
inline constexpr char kTechnicalSource[] = R"(
dictionary-number 100
category-mask 3
entry cell
  pos N codes="SSSC1101110M0__"
    paraphrase pos=N
      dialect common
        form 0 celda
  pos N codes="SSSC1101110M0__"
    paraphrase pos=N
      dialect common
        form 0 pila
entry "memory cell"
  pos N codes="SSSC1101110M0__"
    paraphrase pos=N
      dialect common
        form 0 "celda de memoria"
entry memory
  pos N codes="SSSC1101110M0__"
    paraphrase pos=N
      dialect common
        form 0 memoria
  pos VT01
    paraphrase pos=V
      dialect common
        form 0 memorizar
)";

class LexicalFixture {
 public:
  LexicalFixture()
      : system_(OpenCompiledSource(directory_, kSystemSource)),
        technical_(OpenCompiledSource(directory_, kTechnicalSource)),
        user_(MakeTemporaryDictionary()) {
    user_.GetRep()->SetDictionaryNumber(10000);
    params.dictionaryScores.Insert(10000, 0.0);
    params.dictionaryScores.Insert(1, 1.0);
    params.dictionaryScores.Insert(100, 2.0);
    params.dictionaryScores.Finish();
  }

  // An entry of the user dictionary with one reading of the symbol and priority, translated as
  // translation.
  FinePOS_EX AddUserReading(const std::string& headword, const char* symbol, int priority,
                            const std::string& translation) {
    TestEntryBuilder entry(user_, headword);
    entry.FinePOS(symbol).Paraphrase().Rendering(0, translation);
    entry.Entry().GetRep()->SetPriority(entry.CurrentFinePOS().GetIndex(), priority);
    return entry.CurrentFinePOS();
  }

  // The user dictionary's learning capability.
  DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>& UserLearning() const {
    return *user_.GetLearningInterface(/*requireAvailable=*/true);
  }

  // The job's dictionaries in preference order: system, technical, any added ones, user.
  Dictionary_EX MainDictionary() const {
    std::vector<Dictionary_EX> dictionaries = {system_, technical_};
    dictionaries.insert(dictionaries.end(), addedDictionaries.begin(), addedDictionaries.end());
    dictionaries.push_back(user_);
    return MakeCompositeLookupDictionary(dictionaries);
  }

  // A compiled dictionary of the source, looked up after the technical one.
  void AddCompiledDictionary(const char* source) {
    addedDictionaries.push_back(OpenCompiledSource(directory_, source));
  }

  // Runs the text through the chain, loads its first sentence and analyses it.
  void Analyse(const std::u16string& text) {
    const Dictionary_EX main = MainDictionary();
    prepared = std::make_unique<PreparedSentences>(text, &main);
    if (prepared->sentences.empty()) throw std::logic_error("the text gave no sentence");
    PreparedSentence& sentence = prepared->sentences.front();
    state = std::make_unique<SentenceState>(params);
    state->SetSourceTokens(prepared->Chain().GetTokenTextStore(), sentence.tokens);
    state->LoadPreparedTokens(sentence.words, sentence.spans, sentence.phrases);
    status = state->AnalyseWords(&LexicalFixture::NoteUnknown, this, main);
  }

  // Loads hand-made words and analyses them.
  void AnalyseWords(std::vector<SentenceWord> words, std::vector<SentenceSpan24> spans = {},
                    std::vector<SentenceText20> phrases = {}) {
    state = std::make_unique<SentenceState>(params);
    state->honorPriority1 = honourPriority;
    state->honorPriority2 = honourPriority;
    state->LoadPreparedTokens(std::move(words), std::move(spans), std::move(phrases));
    status = state->AnalyseWords(&LexicalFixture::NoteUnknown, this, MainDictionary());
  }

  // "headword CATEGORY #dictionary" with "f=XX" for item flags and "w=N" for a weight other
  // than 0.
  std::string DumpReading(const FinePOS_EX& reading) const {
    const int symbol = CategoryValueOf(reading);
    const char* name = GrammarSymbolName(symbol);
    std::string dump = Entry_EX(reading.GetRep()).GetHeadword() + ' ' +
                       (name != nullptr ? std::string(name) : std::to_string(symbol)) + " #" +
                       std::to_string(DictionaryNumberOf(reading));
    const int16_t weight = reading.GetRep()->GetPValue(reading.GetIndex(), false);
    if (weight != 0) dump += " w=" + std::to_string(weight);
    return dump;
  }

  // One line per cell with items, flags or an attached reading:
  // "(e,j) words [F=XXXX] [A=reading]: item; item".
  std::string DumpChart() const {
    std::string dump;
    const uint16_t count = state->WordCount();
    for (uint16_t e = 0; e < count; ++e) {
      for (uint16_t j = e; j < count; ++j) {
        const ChartCell& cell = state->cells[ChartCellIndex(e, j)];
        if (cell.ItemCount == 0 && cell.Flags == 0 && !cell.AttachedReading) continue;
        dump += DumpCell(static_cast<uint16_t>(j - e), j) + "\n";
      }
    }
    return dump;
  }

  // The line of the cell of the words first..last.
  std::string DumpCell(uint16_t first, uint16_t last) const {
    const uint16_t e = static_cast<uint16_t>(last - first);
    const ChartCell& cell = state->cells[ChartCellIndex(e, last)];
    std::string dump = "(" + std::to_string(e) + "," + std::to_string(last) + ") " +
                       DumpNarrowText(WordsText(first, last));
    char hex[16];
    if (cell.Flags != 0) {
      std::snprintf(hex, sizeof hex, " F=%04X", static_cast<unsigned>(cell.Flags));
      dump += hex;
    }
    if (cell.AttachedReading) dump += " A=[" + DumpReading(*cell.AttachedReading) + "]";
    dump += ":";
    for (uint16_t k = 0; k < cell.ItemCount; ++k) {
      const ChartItem& item = cell.Items[k];
      dump += (k == 0 ? " " : "; ") + DumpReading(state->EntryOfWord(item.firstIndex));
      if (item.flags != 0) {
        std::snprintf(hex, sizeof hex, " f=%02X", static_cast<unsigned>(item.flags));
        dump += hex;
      }
    }
    return dump;
  }

  // The translation text of every item of the cell, joined with "|".
  std::string TranslationsOfCell(uint16_t first, uint16_t last) const {
    const ChartCell& cell = CellOf(first, last);
    std::string texts;
    for (uint16_t k = 0; k < cell.ItemCount; ++k) {
      for (const Paraphrase_EX& p : TranslationsOf(state->EntryOfWord(cell.Items[k].firstIndex))) {
        if (!texts.empty()) texts += '|';
        texts += p.GetRep()->GetTranslationInflection(p.GetIndex(), 0);
      }
    }
    return texts;
  }

  // The texts of words first..last joined by "_".
  std::string WordsText(uint16_t first, uint16_t last) const {
    std::string text;
    for (uint16_t w = first; w <= last; ++w) {
      if (w != first) text += '_';
      text += state->words[w].text;
    }
    return text;
  }

  const ChartCell& CellOf(uint16_t first, uint16_t last) const {
    return state->cells[ChartCellIndex(last - first, last)];
  }

  static void NoteUnknown(const char* text, uint16_t start, void* data) {
    static_cast<LexicalFixture*>(data)->unknownWords.push_back(std::string(text) + "@" +
                                                               std::to_string(start));
  }

  TranslationParams params;
  std::unique_ptr<PreparedSentences> prepared;
  std::unique_ptr<SentenceState> state;
  uint16_t status = 0;
  std::vector<std::string> unknownWords;
  uint8_t honourPriority = 1;
  std::vector<Dictionary_EX> addedDictionaries;  // both HonorPriority bytes of hand-made sentences

 protected:
  TempDirectory directory_;
  Dictionary_EX system_;
  Dictionary_EX technical_;
  Dictionary_EX user_;
};

// A word of hand-made sentences; blank says whether a blank follows it.
inline SentenceWord MakeWord(const std::string& text, uint16_t start, bool blank = true) {
  SentenceWord word;
  word.text = text;
  word.start = start;
  word.end = static_cast<uint16_t>(start + text.size());
  word.followedByBlank = blank;
  return word;
}
