// Runs English text through the translator chain's real scanner and segmentation and prepares
// each collected sentence, for tests of sentence preparation and of the stages after it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "support/PipelineSpies.h"
#include "support/SentenceDump.h"
#include "support/TokenStreamDump.h"
#include "translator/BasicTranslator.h"
#include "translator/preparation/SentencePrepContext.h"

struct PreparedSentence {
  std::vector<TokenId> tokens;  // as collected, the end token last
  std::vector<SentenceWord> words;
  std::vector<SentenceSpan24> spans;
  std::vector<SentenceText20> phrases;

  std::string Words() const { return DumpSentenceWords(words); }
  std::string Spans() const { return DumpSentenceSpans(spans); }
  std::string Phrases() const { return DumpSentencePhrases(phrases); }
};

// A chain run over one text: the chain (its stores stay readable) and each sentence that ended
// with an end-of-sentence token, prepared as the sentence driver does.
class PreparedSentences {
 public:
  // dictionary: what preparation asks for its word lists; null gives empty lists.
  explicit PreparedSentences(const std::u16string& text, const Dictionary_EX* dictionary = nullptr)
      : source_("source", &log_, {{TokenKind::Word, text}}),
        terminal_("terminal", &log_),
        chain_(&source_, &terminal_, DecorePrefs{}) {
    terminal_.SetTokenTextStore(chain_.GetTokenTextStore());
    chain_.Run();
    for (TokenId token : terminal_.tokens) {
      if (GetTokenKind(token) != TokenKind::EndOfSentence) continue;
      PreparedSentence sentence;
      if (!chain_.GetSentenceTokens()->GetComponents(token, sentence.tokens)) continue;
      SentencePrepContext context(chain_.GetTokenIdAllocator());
      context.markedTokens = chain_.GetMarkedTokens();
      if (dictionary != nullptr) context.SetDictionary(*dictionary);
      context.SetTokenTextStore(chain_.GetTokenTextStore());
      context.PrepareSentenceTokens(sentence.words, sentence.spans, sentence.phrases,
                                    sentence.tokens);
      sentences.push_back(std::move(sentence));
    }
  }

  std::string TokenDump(const PreparedSentence& sentence) {
    return DumpTokens(sentence.tokens, *chain_.GetTokenTextStore());
  }
  BasicTranslator& Chain() { return chain_; }

  std::vector<PreparedSentence> sentences;

 private:
  CallLog log_;
  ListSource source_;
  CollectingTerminalConsumer terminal_;
  BasicTranslator chain_;
};
