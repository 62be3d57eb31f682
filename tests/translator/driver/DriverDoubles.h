// A sentence driver wired to a scripted source, with doubles for the parse and generation
// steps and a driver that reports chosen words as unknown, for tests of the sentence driver
// without the chart parser.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/records/AlternatesStore.h"
#include "core/pipeline/Producer.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "support/TokenStreamDump.h"
#include "translator/ChainErrorReport.h"
#include "translator/driver/EtoJTranslator.h"
#include "translator/driver/SentenceCoreSteps.h"
#include "translator/sentence/SentenceState.h"

// One scripted token: its kind and, unless nullopt, its text.
struct ScriptedToken {
  int kind;
  std::optional<std::u16string> text;
};

inline ScriptedToken Tok(int kind, std::u16string text) { return {kind, std::move(text)}; }
inline ScriptedToken Bare(int kind) { return {kind, std::nullopt}; }

// Makes one token per item, then "EOF" tokens (without text) for ever.
class ScriptedSource : public Producer {
 public:
  explicit ScriptedSource(std::vector<ScriptedToken> items) : items_(std::move(items)) {}

  TokenId* NextToken(TokenId* out) override {
    if (next_ == items_.size()) return GetTokenIdAllocator()->NewToken(out, TokenKind::EndOfInput);
    const ScriptedToken& item = items_[next_++];
    GetTokenIdAllocator()->NewToken(out, item.kind);
    if (item.text)
      GetTokenTextStore()->SetText(*out, item.text->data(),
                                   static_cast<uint32_t>(item.text->size()));
    return out;
  }

 private:
  std::vector<ScriptedToken> items_;
  size_t next_ = 0;
};

// What the driver's state looked like when the parse ran.
struct ParseCall {
  uint16_t speed;
  uint8_t fallbackAllowed;
  bool continuesSentence;
  // The narrow texts of the prepared words, joined by "|".
  std::string words;
};

// Each parse runs the next step of the script (the last one again when the script is used up);
// generation hands out the given target text and records.
class ScriptedCoreSteps : public SentenceCoreSteps {
 public:
  std::vector<std::function<int32_t()>> parses{[] { return kParseRunComplete; }};
  std::string target;
  std::vector<AlignmentRecord> records;
  std::function<void()> beforeGenerate;
  std::vector<ParseCall> calls;

  int32_t RunParse(SentenceState& state) override {
    std::string words;
    for (const SentenceWord& word : state.words) words += (words.empty() ? "" : "|") + word.text;
    calls.push_back({state.speed, state.fallbackAllowed, state.continuesSentence, words});
    const size_t step = std::min(calls.size() - 1, parses.size() - 1);
    return parses[step]();
  }

  void GenerateTarget(SentenceState&, std::string& text,
                      std::vector<AlignmentRecord>& out) override {
    if (beforeGenerate) beforeGenerate();
    text = target;
    out = records;
  }
};

// Records the reasons of untranslated sentences and stands in for lexical analysis: the words
// whose text is in unknownTexts, and nothing else, are unknown.
class SpyDriver : public EtoJTranslator {
 public:
  std::vector<int> untranslated;
  std::set<std::string> unknownTexts;
  // Unknown-word records reported as they stand, whatever the words are.
  std::vector<std::pair<std::string, uint16_t>> extraUnknown;

  void NoteUntranslated(int reason) override { untranslated.push_back(reason); }

  bool AnalyseWords(SentenceState& state, Dictionary_EX) override {
    for (const SentenceWord& word : state.words) {
      if (unknownTexts.count(word.text) != 0)
        NoteUnknownWord(word.text.c_str(), word.start, &UnknownWordRecords());
    }
    for (const auto& [text, start] : extraUnknown)
      NoteUnknownWord(text.c_str(), start, &UnknownWordRecords());
    return true;
  }
};

// A driver wired to a scripted source and to stores of its own.
struct DriverRig {
  explicit DriverRig(std::vector<ScriptedToken> items) : source(std::move(items)) {
    source.SetTokenIdAllocator(&ids);
    source.SetTokenTextStore(&texts);
    driver.SetProducer(&source);
    driver.SetTokenIdAllocator(&ids);
    driver.SetTokenTextStore(&texts);
    driver.SetAlternatesStore(&alternates);
    driver.SetErrorReport(&report);
    driver.SetCoreSteps(&steps);
  }

  void SetSpeed(uint16_t speed) {
    TranslationParams params = driver.GetTranslationParams();
    params.speed = speed;
    driver.SetTranslationParams(params);
  }

  // Pulls up to and including the first "EOF".
  std::vector<TokenId> PullAll() {
    std::vector<TokenId> tokens;
    TokenId token = 0;
    do {
      driver.NextToken(&token);
      tokens.push_back(token);
    } while (GetTokenKind(token) != TokenKind::EndOfInput && tokens.size() < 100000);
    return tokens;
  }

  // Pulls one sentence's worth: up to and including the first token of an ending kind.
  std::vector<TokenId> PullSentence() {
    std::vector<TokenId> tokens;
    TokenId token = 0;
    for (;;) {
      driver.NextToken(&token);
      tokens.push_back(token);
      const int kind = GetTokenKind(token);
      if (kind == TokenKind::EndOfInput || kind == TokenKind::EndOfSentence ||
          kind == TokenKind::SkippedSent)
        return tokens;
    }
  }

  std::string Dump(const std::vector<TokenId>& tokens) const { return DumpTokens(tokens, texts); }

  // The alternates stored under the token's serial; nullopt when none are.
  std::optional<std::vector<AlternateRecord>> AlternatesOf(TokenId endToken) const {
    std::vector<AlternateRecord> records;
    if (!alternates.Lookup(GetTokenSerial(endToken), records)) return std::nullopt;
    return records;
  }

  TokenIdAllocator ids;
  TokenTextStore texts;
  AlternatesStore alternates;
  ChainErrorReport report;
  ScriptedCoreSteps steps;
  ScriptedSource source;
  SpyDriver driver;
};

// "Cats sleep." ended by an end-of-sentence token.
inline std::vector<ScriptedToken> CatsSleep() {
  return {Tok(TokenKind::Word, u"Cats"), Tok(TokenKind::Space, u" "),
          Tok(TokenKind::Word, u"sleep"), Tok(TokenKind::Period, u"."),
          Bare(TokenKind::EndOfSentence)};
}
