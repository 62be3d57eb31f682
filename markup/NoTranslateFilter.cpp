// Folds each bracketed no-translate span into one opaque token.
#include "markup/NoTranslateFilter.h"

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"

// Passes upstream tokens through until StopTranslating raises depth_, then gathers them in
// collected_. The matching StartTranslating or the end of input folds them into one NoTranslate
// token whose components go to the database. Finished tokens queue in output_, from which
// NextToken hands out one per call.
NoTranslateFilter::NoTranslateFilter(Producer* upstream, TokenIdAllocator* allocator,
                                     CompoundTokenDatabase* database)
    : Filter(upstream), database_(database) {
  Producer::SetTokenIdAllocator(allocator);
}

NoTranslateFilter::~NoTranslateFilter() = default;

bool NoTranslateFilter::MakeNoTranslateToken(TokenId* out) {
  if (collected_.empty()) return false;
  GetTokenIdAllocator()->NewToken(out, TokenKind::NoTranslate);
  database_->SetComponents(*out, collected_);
  collected_.clear();
  return true;
}

void NoTranslateFilter::CloseSpan() {
  --depth_;
  TokenId token = 0;
  // Nested spans fold once: for Stop, Stop, a, Start, b, Start the closes take depth_ from 2 to 1
  // to 0, and one token holds a and b.
  if (depth_ < 1 && MakeNoTranslateToken(&token)) output_.push_back(token);
}

TokenId* NoTranslateFilter::NextToken(TokenId* out) {
  while (output_.empty()) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    switch (GetTokenKind(token)) {
      case TokenKind::EndOfInput:
        // Dropping to 0 makes CloseSpan flush at whatever nesting; the folded token must be queued
        // before the end token.
        depth_ = 0;
        CloseSpan();
        output_.push_back(token);
        break;
      case TokenKind::StopTranslating:
        ++depth_;
        break;
      case TokenKind::StartTranslating:
        CloseSpan();
        break;
      default:
        if (depth_ <= 0)
          output_.push_back(token);
        else
          collected_.push_back(token);
    }
  }
  *out = output_.front();
  output_.pop_front();
  return out;
}
