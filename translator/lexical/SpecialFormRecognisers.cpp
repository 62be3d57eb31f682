// Readings for words that no dictionary reading covers: numbers, internet addresses, telephone
// numbers, initials, identifiers, all-capitals words, and the unknown words.
#include <string>
#include <vector>

#include "core/text/StringUtilities.h"
#include "core/pipeline/TokenKind.h"
#include "core/text/WideNarrow.h"
#include "dictionary/codes/ArgumentFrame.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/unknown/FillFromGrammarCode.h"
#include "dictionary/model/FindOrAddEntry.h"
#include "dictionary/unknown/SurfaceFormTranslation.h"
#include "dictionary/unknown/UnknownWordEntries.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/NumberForms.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool BeginsWithAsciiCapital(const std::string& text) {
  return !text.empty() && text.front() >= 'A' && text.front() <= 'Z';
}

// The frame every initial sequence's translation gets: built on first use, kept to the end.
const ArgumentFrame& InitialSequenceFrame() {
  static const ArgumentFrame frame = ParseArgumentFrame("N human product organization all");
  return frame;
}

}  // namespace

Paraphrase_EX AddRecognisedReading(Dictionary_EX dictionary, const std::string& headword,
                                   const std::string& translation, const char* category) {
  const Entry_EX entry = FindOrAddEntry(dictionary, headword);
  const FinePOS_EX reading = entry.GetRep()->AddFinePOS();
  const Paraphrase_EX paraphrase = reading.GetRep()->AddParaphrase(reading.GetIndex());
  if (!ApplyGrammarCodeByName(reading, paraphrase, headword, translation, category)) {
    throw std::logic_error(std::string("no grammar-code row \"") + category + "\"");
  }
  return paraphrase;
}

void LexicalAnalysisContext::AddWordReading(uint16_t word, Dictionary_EX dictionary,
                                            const std::string& translation, const char* category) {
  const Paraphrase_EX paraphrase =
      AddRecognisedReading(dictionary, State->words[word].text, translation, category);
  AddLexicalItem(paraphrase.GetFinePOS(), word, 0, false);
}

void LexicalAnalysisContext::AddCodeTextSpan(uint16_t first, uint16_t last,
                                             Dictionary_EX dictionary, const char* category) {
  const std::string written = WideToNarrowString(State->BracedSourceText(first, last).c_str());
  const std::string headword = written.substr(1, written.size() - 2);
  const Paraphrase_EX paraphrase = AddRecognisedReading(dictionary, headword, written, category);
  const uint16_t extra = static_cast<uint16_t>(last - first);
  ClearRelatedCells(extra, last, /*contains=*/false, /*crosses=*/true, /*inside=*/true,
                    /*equal=*/false);
  AddLexicalItem(paraphrase.GetFinePOS(), first, extra, false);
}

void LexicalAnalysisContext::ReportUnknownWord(uint16_t word) const {
  if (State->unknownWordCallback == nullptr) return;
  const SentenceWord& w = State->words[word];
  State->unknownWordCallback(w.text.c_str(), w.start, State->unknownWordData);
}

bool LexicalAnalysisContext::IsWordCovered(uint16_t word) const {
  const uint16_t count = WordCount();
  for (uint16_t extra = 0; extra < count; ++extra) {
    const uint16_t lowest = word > extra ? word : extra;
    for (uint32_t last = lowest; last <= uint32_t{word} + extra && last < count; ++last) {
      if (Cell(extra, static_cast<uint16_t>(last)).ItemCount != 0) return true;
    }
  }
  return false;
}

void LexicalAnalysisContext::RecogniseAllCapsWords(Dictionary_EX recognisedForms) {
  std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  // Runs of three or more all-capitals words (headings, shouted text) get no capitals readings.
  bool inRun = false;
  for (uint16_t i = 0; i < count; ++i) {
    if ((words[i].wordFlags & kAllCapitalsFlag) == 0) {
      inRun = false;
      continue;
    }
    if (inRun) continue;
    if (i + 2 < count && (words[i + 1].wordFlags & kAllCapitalsFlag) != 0 &&
        (words[i + 2].wordFlags & kAllCapitalsFlag) != 0) {
      inRun = true;
      continue;
    }
    const std::u16string source = State->BracedSourceText(i, i);
    const std::string translation = WideToNarrowString(source.c_str());
    if (!IsWordCovered(i)) ReportUnknownWord(i);
    // "see DEFAULTS", "See EXAMPLES below": a manual refers to its sections by their capitals
    // headings, which are names here, not the words they are made of.
    if (i > 0 && EqualsNoCaseAscii(words[i - 1].text, "see")) Cell(0, i).FreeItems();
    AddWordReading(i, recognisedForms, translation, "N_ALLCAPWORD");
    words[i].wordFlags |= kAllCapsReadingFlag;
  }
}

uint16_t LexicalAnalysisContext::RecogniseSpecialForms(Dictionary_EX recognisedForms,
                                                       Dictionary_EX unknownWords) {
  const uint16_t count = WordCount();
  uint16_t unknownCount = 0;
  for (uint16_t i = 0; i < count; ++i) {
    const SentenceWord& word = State->words[i];
    if (IsWordCovered(i)) {
      // A capitalised word the dictionary knows only in lower case may also be a name, except
      // where every sentence capitalises its first word ("Open files", "Number of copies").
      if (i > 0 && (word.wordFlags & kAllCapsReadingFlag) == 0 && BeginsWithAsciiCapital(word.text) &&
          (word.wordFlags & kDictionaryHasCapitalisedFlag) == 0 && !IsCommonWord(word.text)) {
        AddCapitalisedWordReadings(i, unknownWords);
      }
      continue;
    }
    if (RecogniseInitialSequence(i, unknownWords) || RecogniseNumberForms(i, recognisedForms) ||
        RecogniseInternetAddress(i, recognisedForms) || RecognisePhoneNumber(i, recognisedForms)) {
      continue;
    }
    ReportUnknownWord(i);
    if (RecogniseIdentifier(i, recognisedForms)) continue;
    ++unknownCount;
    std::vector<Paraphrase_EX> guesses;
    // Inside a sentence a capitalised unknown word is one name ("Tomás", "James"), not a plural
    // or a verb guessed from its ending.
    if (i > 0 && BeginsWithAsciiCapital(word.text)) {
      AddSingularNameEntry(guesses, word.text.c_str(), unknownWords);
    } else {
      DeriveCodesForUnknownWord(guesses, word.text.c_str(), /*noSuffixClasses=*/false,
                                unknownWords);
    }
    for (const Paraphrase_EX& guess : guesses) AddLexicalItem(guess.GetFinePOS(), i, 0, false);
  }
  return unknownCount;
}

void LexicalAnalysisContext::AddCapitalisedWordReadings(uint16_t word, Dictionary_EX dictionary) {
  if (RecogniseIdentifier(word, dictionary)) return;
  std::vector<Paraphrase_EX> guesses;
  DeriveCodesForUnknownWord(guesses, State->words[word].text.c_str(), /*noSuffixClasses=*/true,
                            dictionary);
  for (const Paraphrase_EX& guess : guesses) AddLexicalItem(guess.GetFinePOS(), word, 0, false);
}

bool LexicalAnalysisContext::RecogniseInitialSequence(uint16_t word, Dictionary_EX dictionary) {
  const std::vector<SentenceWord>& words = State->words;
  // Only a period of its own counts, not the sentence-final one nor one joined to the word.
  const bool directlyFollowedByPeriod =
      word + 1 < WordCount() && !words[word].followedByBlank && words[word + 1].text == ".";
  if (!IsInitialSequenceText(words[word].text, directlyFollowedByPeriod)) return false;
  const Paraphrase_EX paraphrase = AddRecognisedReading(
      dictionary, words[word].text, kUseSurfaceFormTranslation, "INITIALSEQUENCE");
  paraphrase.GetRep()->SetArgumentFrame(paraphrase.GetIndex(), &InitialSequenceFrame());
  AddLexicalItem(paraphrase.GetFinePOS(), word, 0, false);
  return true;
}

bool LexicalAnalysisContext::RecogniseNumberForms(uint16_t word, Dictionary_EX dictionary) {
  const SentenceWord& w = State->words[word];
  if (w.Kind() == TokenKind::NumberSequence && IsDigitsHyphenDigits(w.text)) {
    AddWordReading(word, dictionary, w.text, "DECIHYPHENDECI");
    return true;
  }
  if ((w.marks & (kHourValueMark | kTimeSuffixSplitMark)) != 0) {
    if ((w.marks & kHourValueMark) != 0) AddWordReading(word, dictionary, w.text, "N_HOURNUM");
    if ((w.marks & kTimeSuffixSplitMark) != 0) {
      AddWordReading(word, dictionary, w.text, "N_MINNUM");
      AddTimeWithSuffixReading(word, dictionary);
    }
    return true;
  }
  std::string number;
  if (IsOrdinalNumber(w.text, &number)) {
    AddWordReading(word, dictionary, number, "N_ORDNUM");
    return true;
  }
  // A year is also a number.
  bool handled = false;
  if (IsYearNumber(w.text)) {
    AddWordReading(word, dictionary, w.text, "N_YEAR");
    handled = true;
  }
  if (IsDecimalNumber(w.text)) {
    AddWordReading(word, dictionary, w.text, "N_DECINUM");
    handled = true;
  }
  return handled;
}

void LexicalAnalysisContext::AddTimeWithSuffixReading(uint16_t word, Dictionary_EX dictionary) {
  // "9AM", "3pm", "11p.m": the number and the suffix split from it are one time, written as the
  // source wrote it, so the suffix is never read as a word of its own ("am" the verb).
  if (word + 1 >= WordCount()) return;
  const SentenceWord& suffix = State->words[word + 1];
  if (suffix.token != State->words[word].token) return;
  std::string written = WideToNarrowString(State->BracedSourceText(word, word).c_str());
  // "5p.m." took the period after it into the suffix.
  if (suffix.text.ends_with('.')) written.insert(written.size() - 1, ".");
  const Paraphrase_EX paraphrase = AddRecognisedReading(
      dictionary, State->words[word].text + suffix.text, written, "N_CODE_TEXT");
  AddLexicalItem(paraphrase.GetFinePOS(), word, 1, false);
  Cell(0, static_cast<uint16_t>(word + 1)).FreeItems();
}

bool LexicalAnalysisContext::RecogniseInternetAddress(uint16_t word, Dictionary_EX dictionary) {
  const SentenceWord& w = State->words[word];
  if (w.Kind() != TokenKind::InternetName) return false;
  // A mail or web address may name a person or a site. A path, an option or a piece of code
  // ("/etc/issue", "--help", "ls(1)") is a thing the grammar reads as an identifier: it takes
  // no personal "a" and follows the noun it names ("la opción --help").
  // A name that "@" opens ("@file", "@system") is code: the mail address has a name before it.
  const bool namesPlaceOnNet = (w.text.find('@') != std::string::npos && w.text.front() != '@') ||
                               w.text.find(":/") != std::string::npos ||
                               w.text.rfind("www.", 0) == 0 || w.text.rfind("WWW.", 0) == 0;
  AddWordReading(word, dictionary, kUseSurfaceFormTranslation,
                 namesPlaceOnNet ? "N_INTERNET_ADDRESS" : "N_CODE_TEXT");
  return true;
}

bool LexicalAnalysisContext::RecognisePhoneNumber(uint16_t word, Dictionary_EX dictionary) {
  if (State->words[word].Kind() != TokenKind::PhoneNumber) return false;
  AddWordReading(word, dictionary, State->words[word].text, "N_PHONENUM");
  return true;
}

bool LexicalAnalysisContext::RecogniseIdentifier(uint16_t word, Dictionary_EX dictionary) {
  if (State->words[word].text.find_first_of("0123456789") == std::string::npos) return false;
  AddWordReading(word, dictionary, kUseSurfaceFormTranslation, "N_IDENTIFIER");
  return true;
}
