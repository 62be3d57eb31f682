// The first markup stage of an HTML or SGML chain: document text in, markup and text tokens out.
#include "markup/SGMLTokenizer.h"

#include <algorithm>

#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"
#include "markup/MarkupTokenKind.h"

// Turns upstream words into markup and text tokens on demand. NextToken runs ScanToken, which
// calls yylex; the scanner in turn calls LexerInput for more characters, so upstream tokens are
// pulled in the middle of a scan and usually ahead of the output. Two counters bridge that gap:
// inputCount_ stamps each token that is not a word with its place among the characters, and
// outputCount_ tells when that place has been reached. Finished pieces get their text stored in
// Queue and wait in output_ until NextToken hands them out one by one.
SGMLTokenizer::SGMLTokenizer(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                             TokenTextStore* store)
    : Filter(upstream), SGMLMarkupScanner(tags), tags_(tags) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
  if (tags_ != nullptr) tags_->SetTokenTextStore(store);
}

SGMLTokenizer::~SGMLTokenizer() = default;

TokenTextStore* SGMLTokenizer::SetTokenTextStore(TokenTextStore* store) {
  if (tags_ != nullptr) tags_->SetTokenTextStore(store);
  return Producer::SetTokenTextStore(store);
}

TokenId* SGMLTokenizer::PullUpstream(TokenId* out) { return GetProducer()->NextToken(out); }

int SGMLTokenizer::LexerInput(char16_t* buffer, int capacity) {
  if (pendingHead_ == pendingText_.size()) {
    pendingText_.clear();
    pendingHead_ = 0;
    for (;;) {
      TokenId token = 0;
      PullUpstream(&token);
      const int kind = GetTokenKind(token);
      if (kind == TokenKind::EndOfInput) return 0;
      if (kind != TokenKind::Word) {
        // All pending text has been handed out here, so inputCount_ is the token's exact place:
        // after the words "ab" and "cd" it is 4.
        QueuePassThrough(token, inputCount_);
        continue;
      }
      const char16_t* text = nullptr;
      int length = 0;
      // A word with empty text adds nothing; taking it as a read of 0 would end the document.
      if (GetTokenTextStore()->GetTextAndLength(token, &text, &length) && length > 0) {
        pendingText_.assign(text, static_cast<std::size_t>(length));
        break;
      }
    }
  }
  const std::size_t count =
      std::min(pendingText_.size() - pendingHead_, static_cast<std::size_t>(std::max(capacity, 0)));
  std::copy_n(pendingText_.data() + pendingHead_, count, buffer);
  pendingHead_ += count;
  inputCount_ += count;
  return static_cast<int>(count);
}

TokenId SGMLTokenizer::NewToken(int kind) {
  TokenId token = 0;
  GetTokenIdAllocator()->NewToken(&token, kind);
  return token;
}

void SGMLTokenizer::ScanOne(Piece& piece) {
  int kind = TokenKind::EndOfInput;
  if (yylex(kind) == 0) kind = TokenKind::EndOfInput;
  piece.kind = kind;
  piece.token = 0;
  if (kind == TokenKind::EndOfInput)
    piece.text.clear();
  else
    piece.text.assign(MatchText(), MatchLength());
}

// Leaves one finished piece in first. After an atomic element, second holds what ended it, its end
// tag or the end of the input; otherwise second keeps kind 0.
void SGMLTokenizer::ScanToken(Piece& first, Piece& second) {
  second = Piece{};
  ScanOne(first);
  if (first.kind == MarkupTokenKind::CommentStart) {
    // The comment's inner tokens are never kept, so they get no token of their own.
    Piece part;
    // An unclosed comment runs to the end of the input and still becomes one StartTag; the next
    // scan then reports the end again.
    do {
      ScanOne(part);
      first.text += part.text;
    } while (part.kind != MarkupTokenKind::CommentEnd && part.kind != TokenKind::EndOfInput);
    first.kind = MarkupTokenKind::StartTag;
    first.token = NewToken(first.kind);
    return;
  }
  first.token = NewToken(first.kind);
  if (first.kind != MarkupTokenKind::StartTag || tags_ == nullptr ||
      tags_->IsEmptyElementText(first.text.c_str()))
    return;
  const auto record = tags_->FindTagRecordForMarkup(first.text.c_str());
  if (record == tags_->TagRecords().end() || !record->second.flags.treatAsEmpty) return;
  first.text.reserve(8000);
  Piece part;
  for (;;) {
    ScanOne(part);
    if (part.kind == TokenKind::EndOfInput ||
        (part.kind == MarkupTokenKind::EndTag &&
         tags_->IsMatchingEndTag(first.text.c_str(), part.text.c_str()))) {
      second = std::move(part);
      second.token = NewToken(second.kind);
      return;
    }
    first.text += part.text;
  }
}

// A lone "<" and the text characters and references after it become one markup token when a
// ">" comes before any other token; otherwise they stay as they were scanned.
void SGMLTokenizer::JoinLooseMarkup(Piece& first, Piece& second) {
  std::u16string joined = first.text;
  int kind = MarkupTokenKind::StartTag;
  std::vector<Piece> listed;
  listed.push_back(std::move(first));
  Piece next;
  Piece nextSecond;
  ScanToken(next, nextSecond);
  if (next.kind != TokenKind::Word) {
    // The listed pieces are queued before the caller queues first, so the token that stopped the
    // join follows them in document order.
    EmitTokens(listed);
    first = std::move(next);
    second = std::move(nextSecond);
    return;
  }
  joined += next.text;
  if (next.text == u"/") kind = MarkupTokenKind::EndTag;
  listed.push_back(std::move(next));
  for (;;) {
    ScanToken(next, nextSecond);
    if (next.kind != TokenKind::Word && next.kind != MarkupTokenKind::CharRef) {
      EmitTokens(listed);
      first = std::move(next);
      second = std::move(nextSecond);
      return;
    }
    joined += next.text;
    const bool closes = next.text == u">";
    const TokenId closing = next.token;
    listed.push_back(std::move(next));
    if (closes) {
      first.kind = kind;
      // The joined token takes the id of the ">" with its low eight bits replaced by the new kind:
      // an id of 0x1203 and a kind of 5 would give 0x1205. The other pieces' ids are dropped, and
      // no text was stored for them, since Queue is what writes to the store.
      first.token = (closing & ~0xFFu) | static_cast<TokenId>(kind);
      first.text = std::move(joined);
      second = Piece{};
      return;
    }
  }
}

void SGMLTokenizer::EmitTokens(const std::vector<Piece>& pieces) {
  for (const Piece& piece : pieces) {
    // Checked before each piece, so a pass-through token that fell between two of these characters
    // comes out between them.
    FlushPassThroughDue(outputCount_);
    if (piece.text.empty()) continue;
    Queue(piece);
  }
}

void SGMLTokenizer::Queue(const Piece& piece) {
  if (!piece.text.empty()) {
    GetTokenTextStore()->SetText(piece.token, piece.text.data(),
                                 static_cast<uint32_t>(piece.text.size()));
    // Counts characters of text only, which keeps it comparable with offsets taken from
    // inputCount_; a TokenBreak leaves it unchanged.
    outputCount_ += piece.text.size();
  }
  output_.push_back(piece.token);
}

void SGMLTokenizer::QueuePassThrough(TokenId token, uint64_t inputOffset) {
  passThrough_.emplace_back(inputOffset, token);
}

// Offsets are queued in rising order, so testing the front is enough. With "<b" and ">" in
// separate words and a token between them at offset 2, the tag raises the count from 0 to 3 and
// the token comes out after it.
bool SGMLTokenizer::FlushPassThroughDue(uint64_t count) {
  bool moved = false;
  while (!passThrough_.empty() && passThrough_.front().first <= count) {
    output_.push_back(passThrough_.front().second);
    passThrough_.pop_front();
    moved = true;
  }
  return moved;
}

bool SGMLTokenizer::IsBreakingMarkup(const Piece& piece) const {
  if (tags_ == nullptr || !tags_->IsMarkupToken(piece.token)) return false;
  const auto record = tags_->FindTagRecordForMarkup(piece.text.c_str());
  return record != tags_->TagRecords().end() && record->second.flags.breaking;
}

TokenId* SGMLTokenizer::NextToken(TokenId* out) {
  while (output_.empty()) {
    if (FlushPassThroughDue(outputCount_)) break;
    Piece first;
    Piece second;
    ScanToken(first, second);
    if (first.kind == TokenKind::Word && !first.text.empty() && first.text[0] == u'<')
      JoinLooseMarkup(first, second);
    // The scan may just have queued pass-through tokens that belong before this piece, so the
    // check is repeated before Queue raises outputCount_.
    FlushPassThroughDue(outputCount_);
    Queue(first);
    if (IsBreakingMarkup(first)) output_.push_back(NewToken(TokenKind::TokenBreak));
    if (second.kind != 0) {
      Queue(second);
      if (IsBreakingMarkup(second)) output_.push_back(NewToken(TokenKind::TokenBreak));
    }
  }
  *out = output_.front();
  output_.pop_front();
  return out;
}
