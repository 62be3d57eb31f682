// The pipeline stage that records the tokens of each sentence for the sentence driver.
#include "english/SentenceRetriever.h"

#include "core/pipeline/Producer.h"
#include "core/pipeline/SentenceTokensDatabase.h"
#include "core/pipeline/TokenKind.h"

// Pulls one token per call from upstream, hands it on and keeps a copy in current_ until the
// sentence ends.
SentenceRetriever::SentenceRetriever(Producer* upstream, TokenIdAllocator* allocator,
                                     SentenceTokensDatabase* sentences)
    : Filter(upstream), sentences_(sentences) {
  Producer::SetTokenIdAllocator(allocator);
}

SentenceRetriever::~SentenceRetriever() = default;

TokenId* SentenceRetriever::NextToken(TokenId* out) {
  GetProducer()->NextToken(out);
  const int kind = GetTokenKind(*out);
  if (kind == TokenKind::SkippedSent)
    current_.clear();
  else
    current_.push_back(*out);
  if (kind == TokenKind::EndOfSentence && sentences_ != nullptr) {
    // The closing token was pushed just above, so tokens A, B and end token E are stored as A, B,
    // E under E.
    sentences_->SetComponents(*out, current_);
    current_.clear();
  }
  return out;
}
