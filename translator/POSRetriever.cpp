// The output stage of a translating chain that carries part-of-speech marker tokens on.
#include "translator/POSRetriever.h"

#include <vector>

#include "core/pipeline/SentenceTokensDatabase.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenRecordStore.h"
#include "translator/POSMarkerTokens.h"

namespace {

bool IsMarkedWordKind(int kind) {
  return IsPunctuationOrWordKind(kind) && kind != TokenKind::Space && kind != TokenKind::Tab &&
         kind != TokenKind::Newline;
}

}  // namespace

POSRetriever::POSRetriever(Producer* upstream, TokenIdAllocator* allocator,
                           const SentenceTokensDatabase* sentences, TokenRecordStore* records)
    : Filter(upstream), sentences_(sentences), records_(records) {
  RegisterPOSMarkerTokens();
  SetTokenIdAllocator(allocator);
}

POSRetriever::~POSRetriever() { ReleasePOSMarkerTokens(); }

TokenId* POSRetriever::NextToken(TokenId* out) {
  GetProducer()->NextToken(out);
  if (GetTokenKind(*out) == TokenKind::EndOfSentence) RecordSpans(*out);
  return out;
}

void POSRetriever::RecordSpans(TokenId endOfSentence) {
  if (sentences_ == nullptr || records_ == nullptr) return;
  std::vector<TokenId> tokens;
  if (!sentences_->GetComponents(endOfSentence, tokens)) return;

  std::vector<POSSpanRecord> spans;
  // Indexes into spans of the pairs open at the current token, innermost last. An end marker
  // closes the innermost pair whatever its kind, as the sentence driver reads them.
  std::vector<size_t> open;
  for (TokenId token : tokens) {
    const int kind = GetTokenKind(token);
    if (IsBeginPOSMarkerKind(kind)) {
      open.push_back(spans.size());
      spans.push_back({MarkerKindToPOSCode(kind), {}});
    } else if (IsEndPOSMarkerKind(kind)) {
      if (!open.empty()) open.pop_back();
    } else if (IsMarkedWordKind(kind)) {
      for (size_t span : open) spans[span].tokens.push_back(token);
    }
  }
  if (!spans.empty()) records_->Insert(GetTokenSerial(endOfSentence), spans);
}
