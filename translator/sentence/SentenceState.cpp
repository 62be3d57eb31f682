#include "translator/sentence/SentenceState.h"

#include <algorithm>
#include <stdexcept>

#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenTextStore.h"
#include "dictionary/configuration/DictionaryNumbers.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "english/TokenTexts.h"
#include "translator/lexical/LexicalAnalysis.h"
#include "translator/selection/ForestStore.h"
#include "translator/sentence/POSSettingRules.h"

namespace {

// Unknown words that make a sentence not worth translating when they are also the majority.
constexpr uint16_t kManyUnknownWords = 5;

Dictionary_EX MakeSentenceDictionary(uint16_t number) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  dictionary.GetRep()->SetDictionaryNumber(number);
  return dictionary;
}

}  // namespace

uint16_t SentenceStatusOfUnknownWords(uint16_t unknownCount, uint16_t wordCount) {
  // The doubled count wraps at 16 bits, as the count it is compared with does.
  const uint16_t doubled = static_cast<uint16_t>(2 * unknownCount);
  if (unknownCount >= kManyUnknownWords && doubled > wordCount) return kSentenceMostlyUnknown;
  if (unknownCount > 0) return kSentenceHasUnknownWords;
  return kSentenceWordsKnown;
}

SentenceState::SentenceState(const TranslationParams& params)
    : userLearningCount(params.userLearningCount),
      userLearningWeight(params.userLearningWeight),
      politeness(params.politeness),
      imperativePlurality(params.imperativePlurality),
      topParseCount(params.topParseCount),
      dialogDomainFlag(params.dialogDomainFlag),
      fallbackAllowed(params.fallbackAllowed),
      showGLOMs(params.showGLOMs),
      speed(params.speed),
      recognisedForms(MakeSentenceDictionary(kSentenceRecognisedFormsDictionaryNumber)),
      unknownWordsDictionary(MakeSentenceDictionary(kSentenceUnknownWordsDictionaryNumber)),
      dictionaryScores(params.dictionaryScores) {
  features.Init();
}

SentenceState::~SentenceState() { ReleaseAnalysis(); }

void SentenceState::SetSourceTokens(TokenTextStore* store, const std::vector<TokenId>& tokens) {
  texts = store;
  sourceTokens = tokens;
}

void SentenceState::LoadPreparedTokens(std::vector<SentenceWord> newWords,
                                       std::vector<SentenceSpan24> newSpans,
                                       std::vector<SentenceText20> newPhrases) {
  if (newWords.size() > UINT16_MAX)
    throw std::length_error("a sentence holds more than 65535 words");
  words = std::move(newWords);
  spans = std::move(newSpans);
  phrases = std::move(newPhrases);
  wordCount = static_cast<uint16_t>(words.size());
  if (technicalDomain != 0) features.tag = FeatureVector::kTechnicalTag;
}

uint16_t SentenceState::AnalyseWords(UnknownWordCallback callback, void* data,
                                     Dictionary_EX dictionary) {
  unknownWordCallback = callback;
  unknownWordData = data;
  if (topParseCount == 1) flags |= kSingleBestParseFlag;
  const uint16_t unknown =
      AnalyseSentenceLexically(*this, dictionary, recognisedForms, unknownWordsDictionary);
  return SentenceStatusOfUnknownWords(unknown, wordCount);
}

uint16_t SentenceState::SetTopParseCount(uint16_t count) {
  const uint16_t previous = topParseCount;
  topParseCount = count;
  return previous;
}

uint32_t SentenceState::AddEntry(const FinePOS_EX& reading) {
  readings.push_back(reading);
  return static_cast<uint32_t>(readings.size() - 1);
}

std::u16string SentenceState::BracedSourceText(uint16_t firstWord, uint16_t lastWord) const {
  std::u16string braced = u"{";
  if (firstWord < words.size() && lastWord < words.size()) {
    const uint32_t firstSerial = GetTokenSerial(words[firstWord].token);
    const uint32_t lastSerial = GetTokenSerial(words[lastWord].token);
    auto token = std::find_if(sourceTokens.begin(), sourceTokens.end(),
                              [&](TokenId t) { return GetTokenSerial(t) == firstSerial; });
    const auto begin = token;
    int quoteMarks = 0;
    for (; token != sourceTokens.end(); ++token) {
      const int kind = GetTokenKind(*token);
      if (kind == TokenKind::OpenQuote || kind == TokenKind::CloseQuote) ++quoteMarks;
      if (kind == TokenKind::Newline) {
        braced += u' ';
      } else if (IsPunctuationOrWordKind(kind) && texts != nullptr) {
        const char16_t* text = nullptr;
        if (texts->GetText(*token, &text)) braced += text;
      }
      if (GetTokenSerial(*token) == lastSerial) break;
    }
    // The manuals' "`name'" is a quotation mark pair, not code: "the patterns `fo*' and `F??'
    // match the file names `Foo', `FOO'" (find(1)), "starts with `y' or `Y'" (xargs(1)).
    // A doubled pair ("``s///''", sed(1)) stands for double quotes already and stays.
    if (token != sourceTokens.end() && quoteMarks == 2 && texts != nullptr &&
        GetTokenKind(*begin) == TokenKind::OpenQuote && TokenTextIs(*begin, texts, u"`") &&
        GetTokenKind(*token) == TokenKind::CloseQuote && TokenTextIs(*token, texts, u"'")) {
      braced[1] = u'"';
      braced.back() = u'"';
    }
  }
  braced += u'}';
  return braced;
}

uint16_t SentenceState::AddPOSSetting(const POSSetting& setting, POSSetting* result) {
  return MergePOSSetting(posSettings, words, setting, result);
}

void SentenceState::GetPOSSettings(uint16_t* count, std::unique_ptr<POSSetting[]>* settings) const {
  *count = static_cast<uint16_t>(posSettings.size());
  if (posSettings.empty()) {
    settings->reset();
    return;
  }
  settings->reset(new POSSetting[posSettings.size()]);
  std::copy(posSettings.begin(), posSettings.end(), settings->get());
}

void SentenceState::ReleaseAnalysis() {
  bestParses = nullptr;
  forest.reset();
  cells.clear();
  chartArena.Reset(/*keep=*/false);
  words.clear();
  spans.clear();
  posSettings.clear();
  wordCount = 0;
}
