// The pipeline stage that cuts the text of upstream tokens into English word tokens.
#include "english/LexTokenizer.h"

#include <algorithm>
#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/Producer.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "platform/UnicodeChar.h"

namespace {

enum class UpstreamGroup { Text, Break, End, PassThrough };

UpstreamGroup GroupOf(int kind) {
  if (kind == TokenKind::EndOfInput) return UpstreamGroup::End;
  if (kind == TokenKind::TokenBreak) return UpstreamGroup::Break;
  if ((kind >= TokenKind::Separator && kind <= TokenKind::SingleCloseQuote) ||
      kind == TokenKind::Colon || kind == 32 || kind == TokenKind::Minus || kind == TokenKind::Plus)
    return UpstreamGroup::Text;
  return UpstreamGroup::PassThrough;
}

// Some rules of the scanner (internet names) read ahead over every character up to the next
// blank before they give up, so a long run without a blank ("((((...", "a-a-a-...") cost the
// square of its length. Past this many characters a break goes in before the next character
// that is neither a letter nor a digit: tokens end there, and a word or address that long is too
// long to translate anyway.
constexpr std::size_t kMaxScannedRun = 512;

// A break inside a text would split the token stream where the upstream did not; it counts as
// a blank instead.
void CopyAsScannerText(const char16_t* from, std::size_t count, char16_t* to) {
  std::transform(from, from + count, to,
                 [](char16_t unit) { return unit == u'\x01' ? u' ' : unit; });
}

}  // namespace

LexTokenizer::LexTokenizer(Producer* upstream, TokenIdAllocator* allocator, TokenTextStore* store,
                           CompoundTokenDatabase* compounds)
    : Filter(upstream), compounds_(compounds) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
}

LexTokenizer::~LexTokenizer() = default;

CompoundTokenDatabase* LexTokenizer::SetCompoundTokenDatabase(CompoundTokenDatabase* compounds) {
  compounds_ = compounds;
  return compounds;
}

TokenId* LexTokenizer::NextToken(TokenId* out) {
  while (output_.empty()) {
    if (FlushPassThroughDue(outputOffset_)) break;
    TokenId token = 0;
    const char16_t* text = nullptr;
    int length = 0;
    ScanToken(&token, &text, &length);
    if (GetTokenKind(token) == TokenKind::TokenBreak) continue;
    // Pass-through tokens that stood at or before the start of this token come out first.
    FlushPassThroughDue(outputOffset_);
    if (text != nullptr && length > 0) {
      GetTokenTextStore()->SetText(token, text, static_cast<uint32_t>(length));
      outputOffset_ += static_cast<uint32_t>(length);
    }
    SplitAtCompoundTokens(token, outputOffset_);
    output_.push_back(token);
  }
  *out = output_.front();
  output_.pop_front();
  return out;
}

TokenId* LexTokenizer::ScanToken(TokenId* out, const char16_t** text, int* length) {
  int kind = TokenKind::Bad;
  yylex(kind);
  GetTokenIdAllocator()->NewToken(out, kind);
  if (kind == TokenKind::EndOfInput) {
    *text = nullptr;
    *length = 0;
  } else {
    *text = MatchText();
    *length = MatchLength();
  }
  return out;
}

TokenId* LexTokenizer::PullUpstream(TokenId* out) { return GetProducer()->NextToken(out); }

std::size_t LexTokenizer::QueuePassThrough(TokenId token, uint32_t offset) {
  passThrough_.emplace_back(offset, token);
  return passThrough_.size();
}

std::size_t LexTokenizer::QueueCompoundToken(TokenId token, uint32_t offset) {
  compoundQueue_.emplace_back(offset, token);
  return compoundQueue_.size();
}

bool LexTokenizer::FlushPassThroughDue(uint32_t offset) {
  bool moved = false;
  while (!passThrough_.empty() && passThrough_.front().first <= offset) {
    output_.push_back(passThrough_.front().second);
    passThrough_.pop_front();
    moved = true;
  }
  return moved;
}

bool LexTokenizer::IsAtEndOfInput() {
  if (pendingHead_ < pendingText_.size() || breakDue_) return false;
  if (!hasLookAhead_) {
    PullUpstream(&lookAhead_);
    hasLookAhead_ = true;
  }
  return GetTokenKind(lookAhead_) == TokenKind::EndOfInput;
}

int LexTokenizer::LexerInput(char16_t* buffer, int capacity) {
  if (capacity <= 0) return 0;
  if (breakDue_) {
    breakDue_ = false;
    runLength_ = 0;
    buffer[0] = u'\x01';
    return 1;
  }
  while (pendingHead_ == pendingText_.size()) {
    TokenId token = 0;
    if (hasLookAhead_) {
      token = lookAhead_;
      hasLookAhead_ = false;
    } else {
      PullUpstream(&token);
    }
    switch (GroupOf(GetTokenKind(token))) {
      case UpstreamGroup::End:
        return 0;
      case UpstreamGroup::Break:
        runLength_ = 0;
        buffer[0] = u'\x01';
        return 1;
      case UpstreamGroup::PassThrough:
        QueuePassThrough(token, inputOffset_);
        continue;
      case UpstreamGroup::Text:
        break;
    }
    const char16_t* text = nullptr;
    int length = 0;
    if (!GetTokenTextStore()->GetTextAndLength(token, &text, &length)) continue;
    if (compounds_ != nullptr) {
      std::vector<TokenId> components;
      if (compounds_->GetComponents(token, components)) QueueCompoundToken(token, inputOffset_);
    }
    if (length <= 0) continue;
    pendingText_.resize(static_cast<std::size_t>(length));
    CopyAsScannerText(text, pendingText_.size(), pendingText_.data());
    pendingHead_ = 0;
  }

  // The units up to where a run of characters without a blank grows too long.
  const std::size_t room =
      std::min(static_cast<std::size_t>(capacity), pendingText_.size() - pendingHead_);
  std::size_t count = 0;
  for (; count < room; ++count) {
    const char16_t unit = pendingText_[pendingHead_ + count];
    // Past the blank, no ASCII unit is a space.
    if (unit <= u' ' || (unit >= 0x80 && platform::IsWideSpace(unit))) {
      runLength_ = 0;
    } else if (runLength_ >= kMaxScannedRun && !platform::IsWideAlnum(unit)) {
      breakDue_ = true;
      break;
    } else {
      ++runLength_;
    }
  }
  if (count == 0) return LexerInput(buffer, capacity);
  std::copy_n(pendingText_.data() + pendingHead_, count, buffer);
  pendingHead_ += count;
  if (pendingHead_ == pendingText_.size()) {
    pendingText_.clear();
    pendingHead_ = 0;
  }
  inputOffset_ += static_cast<uint32_t>(count);
  return static_cast<int>(count);
}

bool LexTokenizer::SplitAtCompoundTokens(TokenId token, uint32_t endOffset) {
  if (compounds_ == nullptr || compoundQueue_.empty()) return false;
  const char16_t* text = nullptr;
  int textLength = 0;
  if (!GetTokenTextStore()->GetTextAndLength(token, &text, &textLength)) return false;
  const uint32_t start = endOffset - static_cast<uint32_t>(textLength);
  uint32_t position = start;
  std::vector<TokenId> pieces;
  bool split = false;
  auto addWordPiece = [&](uint32_t from, uint32_t count) {
    TokenId piece = 0;
    GetTokenIdAllocator()->NewToken(&piece, TokenKind::Word);
    GetTokenTextStore()->SetText(piece, text + (from - start), count);
    pieces.push_back(piece);
  };
  while (!compoundQueue_.empty() && compoundQueue_.front().first < endOffset) {
    const auto [offset, compound] = compoundQueue_.front();
    compoundQueue_.pop_front();
    if (position < offset) {
      addWordPiece(position, offset - position);
      position = offset;
    }
    std::vector<TokenId> components;
    compounds_->GetComponents(compound, components);
    pieces.insert(pieces.end(), components.begin(), components.end());
    const char16_t* compoundText = nullptr;
    int compoundLength = 0;
    if (GetTokenTextStore()->GetTextAndLength(compound, &compoundText, &compoundLength))
      position += static_cast<uint32_t>(compoundLength);
    split = true;
  }
  if (!split) return false;
  if (position < endOffset) addWordPiece(position, endOffset - position);
  compounds_->SetComponents(token, pieces);
  return true;
}
