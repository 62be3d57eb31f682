// Gives back the tokens of each untranslated span, just before the sink.
#include "markup/output/NoTranslateExpander.h"

#include <unordered_set>
#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/TokenKind.h"
#include "markup/MarkupTokenKind.h"

namespace {

bool IsMarkupKind(int kind) {
  return kind == MarkupTokenKind::StartTag || kind == MarkupTokenKind::EndTag ||
         kind == MarkupTokenKind::CharRef;
}

}  // namespace

NoTranslateExpander::NoTranslateExpander(Producer* upstream, TokenIdAllocator* allocator,
                                         CompoundTokenDatabase* noTranslateTokens)
    : Filter(upstream), noTranslateTokens_(noTranslateTokens) {
  Producer::SetTokenIdAllocator(allocator);
}

NoTranslateExpander::~NoTranslateExpander() = default;

void NoTranslateExpander::SetReferenceTokens(const CompoundTokenDatabase* referenceTokens) {
  referenceTokens_ = referenceTokens;
}

bool NoTranslateExpander::ExpandNoTranslate(TokenId token) {
  std::vector<TokenId> parts;
  if (!noTranslateTokens_->GetComponents(token, parts)) return false;
  if (referenceTokens_ == nullptr) {
    ready_.insert(ready_.end(), parts.begin(), parts.end());
    return true;
  }
  // A preserved reference stands in the span as markup (same serial as the reference the
  // character was made from) ahead of its character; its text is written once.
  std::unordered_set<uint32_t> written;
  std::vector<TokenId> references;
  for (const TokenId part : parts) {
    if (!IsMarkupKind(GetTokenKind(part)) && referenceTokens_->GetComponents(part, references)) {
      for (const TokenId reference : references)
        if (written.insert(GetTokenSerial(reference)).second) ready_.push_back(reference);
      continue;
    }
    written.insert(GetTokenSerial(part));
    ready_.push_back(part);
  }
  return true;
}

TokenId* NoTranslateExpander::NextToken(TokenId* out) {
  while (ready_.empty()) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    if (GetTokenKind(token) == TokenKind::NoTranslate)
      ExpandNoTranslate(token);
    else
      ready_.push_back(token);
  }
  *out = ready_.front();
  ready_.pop_front();
  return out;
}
