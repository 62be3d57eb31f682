// The output stage that puts the markup of the source document back around the translated words.
#include "markup/output/HTMLAnnotator.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "core/records/AlternatesStore.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"
#include "markup/MarkupTokenKind.h"
#include "markup/state/MarkupStateTracker.h"
#include "markup/state/MarkupTokenClasses.h"
#include "platform/UnicodeChar.h"

namespace {

bool IsTerminatorKind(int kind) {
  return kind == TokenKind::EndOfSentence || kind == TokenKind::SkippedSent ||
         kind == TokenKind::EndOfInput || kind == TokenKind::UserCancel;
}

void SortBySerial(std::vector<TokenId>& tokens) {
  std::stable_sort(tokens.begin(), tokens.end(), [](TokenId a, TokenId b) {
    return GetTokenSerial(a) < GetTokenSerial(b);
  });
}

std::unordered_set<uint32_t> SerialsOf(const std::vector<TokenId>& tokens) {
  std::unordered_set<uint32_t> serials;
  for (const TokenId token : tokens) serials.insert(GetTokenSerial(token));
  return serials;
}

}  // namespace

HTMLAnnotator::HTMLAnnotator(Producer* upstream, MarkupTags* tags, TokenIdAllocator* allocator,
                             TokenTextStore* store, AlternatesStore* alternates,
                             MarkupStateTracker* tracker)
    : Filter(upstream), tags_(tags), alternates_(alternates), tracker_(tracker) {
  Producer::SetTokenIdAllocator(allocator);
  Producer::SetTokenTextStore(store);
}

HTMLAnnotator::~HTMLAnnotator() = default;

bool HTMLAnnotator::IsClassifyingMarkup(TokenId token) const {
  return MarkupTokenClasses(tags_, GetTokenTextStore()).Classifies(token);
}

void HTMLAnnotator::ResetTagStack(const std::vector<TokenId>& tokens) {
  tagStack_ = tokens;
  if (!tagStack_.empty() && !IsClassifyingMarkup(tagStack_.back())) tagStack_.pop_back();
}

void HTMLAnnotator::SetContextTokens(const std::vector<TokenId>& tokens) { ResetTagStack(tokens); }

void HTMLAnnotator::AfterSentence() {}

TokenId* HTMLAnnotator::NextToken(TokenId* out) {
  while (outputQueue_.empty()) ReadSentenceTokens();
  *out = outputQueue_.front();
  outputQueue_.pop_front();
  return out;
}

void HTMLAnnotator::ReadSentenceTokens() {
  TokenId terminator = 0;
  do {
    GetProducer()->NextToken(&terminator);
    sentenceQueue_.push_back(terminator);
  } while (!IsTerminatorKind(GetTokenKind(terminator)));
  terminator_ = terminator;
  ProcessSentence(terminator);
  FinishSentence();
  outputQueue_.insert(outputQueue_.end(), sentenceOutput_.begin(), sentenceOutput_.end());
  sentenceOutput_.clear();
  AfterSentence();
}

bool HTMLAnnotator::SourceTokenOf(TokenId token, TokenId& source) const {
  const uint32_t serial = GetTokenSerial(token);
  for (const AlternateRecord& record : records_) {
    const bool holds = std::any_of(record.targetTokens.begin(), record.targetTokens.end(),
                                   [&](TokenId t) { return GetTokenSerial(t) == serial; });
    if (!holds) continue;
    if (record.sourceTokens.empty()) return false;
    source = record.sourceTokens.front();
    return true;
  }
  return false;
}

void HTMLAnnotator::ProcessSentence(TokenId terminator) {
  records_.clear();
  const int terminatorKind = GetTokenKind(terminator);
  if (alternates_ == nullptr || !alternates_->Lookup(GetTokenSerial(terminator), records_)) {
    // Without records the sentence's tokens wait in the queue and go out with the next sentence.
    if (terminatorKind == TokenKind::EndOfInput || terminatorKind == TokenKind::UserCancel ||
        terminatorKind == TokenKind::SkippedSent) {
      Emit(terminator);
      writtenAtOnce_.insert(GetTokenSerial(terminator));
    }
    return;
  }

  // Blanks and other tokens that no word came from, in front of the first word, go inside the
  // markup of that word.
  std::vector<TokenId> leading;
  TokenId source = 0;
  while (!sentenceQueue_.empty()) {
    const TokenId token = sentenceQueue_.front();
    const int kind = GetTokenKind(token);
    if (kind == TokenKind::EndOfSentence || kind == TokenKind::EndOfInput ||
        writtenAtOnce_.contains(GetTokenSerial(token)) ||
        kind == TokenKind::SkippedSent || GetTokenSerial(token) == GetTokenSerial(terminator) ||
        IsClassifyingMarkup(token) || SourceTokenOf(token, source))
      break;
    leading.push_back(token);
    sentenceQueue_.pop_front();
  }

  while (!sentenceQueue_.empty()) {
    const TokenId token = sentenceQueue_.front();
    sentenceQueue_.pop_front();
    const bool written = writtenAtOnce_.erase(GetTokenSerial(token)) != 0;
    if (!IsClassifyingMarkup(token)) {
      if (!written) MarkupTransition(token);
      for (const TokenId waiting : leading) Emit(waiting);
      leading.clear();
      if (!written) Emit(token);
    }
    if (GetTokenSerial(token) == GetTokenSerial(terminator)) break;
  }
  for (const TokenId waiting : leading) Emit(waiting);
}

void HTMLAnnotator::MarkupTransition(TokenId token) {
  TokenId point = token;
  const int kind = GetTokenKind(token);
  if (kind != TokenKind::EndOfSentence && kind != TokenKind::EndOfInput &&
      !SourceTokenOf(token, point))
    return;
  std::vector<TokenId> chain;
  if (tracker_->OpenTagsBefore(point, chain)) ApplyChain(chain);
}

void HTMLAnnotator::ApplyChain(const std::vector<TokenId>& chain) {
  std::vector<TokenId> stack = tagStack_;
  tracker_->RemoveClosedPairs(stack);
  SortBySerial(stack);
  std::vector<TokenId> wanted = chain;
  tracker_->RemoveClosedPairs(wanted);
  SortBySerial(wanted);

  const std::unordered_set<uint32_t> wantedSerials = SerialsOf(wanted);
  const std::unordered_set<uint32_t> openSerials = SerialsOf(tagStack_);
  const MarkupTokenClasses classes(tags_, GetTokenTextStore());

  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const TokenId open = *it;
    if (wantedSerials.contains(GetTokenSerial(open))) continue;
    TokenId end = 0;
    if (tracker_->FindEndTag(open, end)) {
      Emit(end);
      continue;
    }
    if (classes.IsSingleMarkup(open)) continue;
    // The source never closed it: close it with an end tag made from its name.
    const std::u16string text = tags_->EndTagForToken(open);
    if (text.empty()) continue;
    GetTokenIdAllocator()->NewToken(&end, MarkupTokenKind::EndTag);
    GetTokenTextStore()->SetText(end, text.data(), static_cast<uint32_t>(text.size()));
    Emit(end);
  }
  for (const TokenId open : wanted) {
    if (!openSerials.contains(GetTokenSerial(open))) Emit(open);
  }
  tagStack_ = chain;
}

void HTMLAnnotator::Emit(TokenId token) {
  if (MarkupTokenClasses(tags_, GetTokenTextStore()).IsSingleMarkup(token) &&
      !emittedSingles_.insert(GetTokenSerial(token)).second)
    return;
  EmitAttachedMarkup(token);
  sentenceOutput_.push_back(token);
}

void HTMLAnnotator::EmitAttachedMarkup(TokenId token) {
  const MarkupTokenClasses classes(tags_, GetTokenTextStore());
  TokenId anchor = token;
  if (!classes.IsMarkup(token)) {
    TokenId source = 0;
    if (SourceTokenOf(token, source)) anchor = source;
  } else if (classes.IsEndTag(token)) {
    std::vector<TokenId> open;
    TokenId end = 0;
    if (tracker_->OpenTagsBefore(token, open) && !open.empty() &&
        tracker_->FindEndTag(open.back(), end))
      anchor = end;
  }
  std::vector<TokenId> attached;
  if (!tracker_->AttachedChain(anchor, attached)) return;
  for (const TokenId markup : attached) {
    // Single markup is written once in the document, however many words come from its anchor.
    if (classes.IsSingleMarkup(markup) && !emittedSingles_.insert(GetTokenSerial(markup)).second)
      continue;
    sentenceOutput_.push_back(markup);
  }
}

void HTMLAnnotator::FinishSentence() {
  std::vector<TokenId> before = tracker_->TokensBefore(terminator_);
  // The tracker's sentences end only at EndOfSentence; what stands up to an earlier terminator
  // of another kind was the previous sentence's, and its leftover markup was written then.
  const auto lastEnd = std::find_if(before.rbegin(), before.rend(), [](TokenId token) {
    return IsTerminatorKind(GetTokenKind(token));
  });
  before.erase(before.begin(), lastEnd.base());
  std::vector<TokenId> recorded;
  for (const TokenId token : before) {
    if (IsClassifyingMarkup(token)) recorded.push_back(token);
  }
  if (recorded.empty()) return;

  std::unordered_set<uint32_t> written;
  for (const TokenId token : sentenceOutput_) {
    if (IsClassifyingMarkup(token)) written.insert(GetTokenSerial(token));
  }
  std::vector<TokenId> leftover;
  for (const TokenId token : recorded) {
    if (!written.contains(GetTokenSerial(token))) leftover.push_back(token);
  }
  SortBySerial(leftover);

  const MarkupTokenClasses classes(tags_, GetTokenTextStore());
  const auto onlyMarkupOrBlank = [&](TokenId token) {
    if (classes.Classifies(token)) return true;
    const char16_t* text = classes.Text(token);
    if (text == nullptr) return true;
    for (; *text != 0; ++text) {
      if (!platform::IsWideSpace(*text)) return false;
    }
    return true;
  };
  std::size_t front = 0;
  for (const TokenId markup : leftover) {
    if (classes.IsSingleMarkup(markup) && !emittedSingles_.insert(GetTokenSerial(markup)).second)
      continue;
    const auto at = std::find_if(before.begin(), before.end(), [&](TokenId token) {
      return GetTokenSerial(token) == GetTokenSerial(markup);
    });
    if (std::all_of(before.begin(), at, onlyMarkupOrBlank)) {
      sentenceOutput_.insert(sentenceOutput_.begin() + static_cast<std::ptrdiff_t>(front++), markup);
    } else {
      sentenceOutput_.push_back(markup);
    }
  }
}
