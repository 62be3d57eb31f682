// The markup of a document, recorded token by token.
#include "markup/state/MarkupStateTracker.h"

#include <algorithm>

#include "core/text/StringUtilities.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"
#include "markup/MarkupTokenKind.h"

MarkupStateTracker::MarkupStateTracker(MarkupTags* tags, TokenTextStore* store,
                                       TokenIdAllocator* allocator)
    : tags_(tags), store_(store), allocator_(allocator), classes_(tags, store) {}

MarkupStateTracker::~MarkupStateTracker() = default;

int32_t MarkupStateTracker::Append(TokenId token) {
  const auto index = static_cast<int32_t>(elements_.size());
  elements_.push_back({token, current_});
  lastElementOfSerial_[GetTokenSerial(token)] = index;
  return index;
}

int32_t MarkupStateTracker::IndexOf(TokenId token) const {
  const auto found = lastElementOfSerial_.find(GetTokenSerial(token));
  return found == lastElementOfSerial_.end() ? -1 : found->second;
}

const MarkupStateTracker::Element* MarkupStateTracker::FindElement(TokenId token) const {
  const int32_t index = IndexOf(token);
  return index < 0 ? nullptr : &elements_[static_cast<std::size_t>(index)];
}

const MarkupStateTracker::Element* MarkupStateTracker::CurrentElement() const {
  return current_ < 0 ? nullptr : &elements_[static_cast<std::size_t>(current_)];
}

void MarkupStateTracker::Attach(TokenId token, TokenId markup) {
  attached_.emplace(GetTokenSerial(token), markup);  // the first attachment stays
}

void MarkupStateTracker::AttachPendingTo(TokenId token) {
  if (!HasPending() || classes_.IsBlank(token)) return;
  Attach(token, pending_);
  pending_ = kNone;
}

void MarkupStateTracker::AttachToFollowing(int32_t index, TokenId markup) {
  for (auto next = static_cast<std::size_t>(index) + 1; next < elements_.size(); ++next) {
    if (!classes_.IsBlank(elements_[next].token)) {
      Attach(elements_[next].token, markup);
      return;
    }
  }
  pending_ = markup;
}

void MarkupStateTracker::AddToken(TokenId token) {
  AttachPendingTo(token);
  if (classes_.IsOpenableStartTag(token)) {
    CloseUnfitElements(token);
    // Closing may have left markup waiting for the next token: this one.
    AttachPendingTo(token);
    current_ = Append(token);
  } else if (classes_.IsSingleMarkup(token) || classes_.IsReference(token)) {
    current_ = Append(token);
  } else if (classes_.IsEndTag(token)) {
    CloseByEndTag(token);
  } else {
    Append(token);
  }
}

void MarkupStateTracker::CloseUnfitElements(TokenId start) {
  const char16_t* child = classes_.MarkupText(start);
  int32_t limit = -1;
  while (current_ >= 0) {
    const TokenId open = elements_[static_cast<std::size_t>(current_)].token;
    if (!classes_.IsMarkup(open)) return;
    const char16_t* container = classes_.MarkupText(open);
    if (container != nullptr && child != nullptr && tags_->CanContain(container, child)) return;
    const int32_t closing = current_;
    CloseElement(closing, limit);
    current_ = elements_[static_cast<std::size_t>(closing)].parent;
  }
}

void MarkupStateTracker::CloseByEndTag(TokenId end) {
  const char16_t* endText = classes_.MarkupText(end);
  int32_t match = -1;
  for (int32_t e = current_; e >= 0; e = elements_[static_cast<std::size_t>(e)].parent) {
    const char16_t* open = classes_.MarkupText(elements_[static_cast<std::size_t>(e)].token);
    if (open == nullptr || endText == nullptr) continue;
    if (tags_->IsMatchingEndTag(open, endText)) {
      match = e;
      break;
    }
    // An end tag that meets one of its required containers first closes nothing (a stray
    // closing cell inside a row).
    if (tags_->IsRequiredContainer(open, endText)) return;
  }
  if (match < 0) return;

  const int32_t endIndex = Append(end);
  endTags_.emplace(GetTokenSerial(elements_[static_cast<std::size_t>(match)].token), end);
  int32_t limit = -1;
  CloseElement(match, limit);
  current_ = endIndex;
  Rebalance();
}

void MarkupStateTracker::CloseElement(int32_t element, int32_t& limit) {
  const auto last = static_cast<int32_t>(elements_.size()) - 1;
  int32_t from = last;
  if (limit >= 0) {
    // An earlier call of the same upward walk looked at everything after the limit: go on below
    // it, unless that walk already met text.
    for (int32_t x = last; x > limit; --x) {
      const TokenId token = elements_[static_cast<std::size_t>(x)].token;
      if (x == element || MarkupTokenClasses::IsContent(token) ||
          GetTokenKind(token) == TokenKind::EndOfSentence) {
        limit = element;
        return;
      }
    }
    from = limit - 1;
  }
  for (int32_t x = from; x >= element && x >= 0; --x) {
    const TokenId token = elements_[static_cast<std::size_t>(x)].token;
    if (MarkupTokenClasses::IsContent(token) || GetTokenKind(token) == TokenKind::EndOfSentence)
      break;
    if (!classes_.IsAttachable(token)) continue;
    AttachToFollowing(x, token);
    TokenId end = 0;
    if (classes_.IsOpenableStartTag(token) && FindEndTag(token, end)) {
      const int32_t endIndex = IndexOf(end);
      if (endIndex >= 0) AttachToFollowing(endIndex, end);
    }
  }
  limit = element;
}

std::vector<int32_t> MarkupStateTracker::ChainOf(int32_t element) const {
  std::vector<int32_t> chain;
  for (int32_t e = element; e >= 0; e = elements_[static_cast<std::size_t>(e)].parent)
    chain.push_back(e);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

void MarkupStateTracker::Rebalance() {
  const std::vector<int32_t> chain = ChainOf(current_);
  std::vector<bool> closed(chain.size(), false);
  const auto tokenAt = [&](std::size_t position) {
    return elements_[static_cast<std::size_t>(chain[position])].token;
  };
  for (std::size_t i = chain.size(); i-- > 0;) {
    if (closed[i]) continue;
    const TokenId end = tokenAt(i);
    if (!classes_.IsEndTag(end)) break;
    const char16_t* endText = classes_.MarkupText(end);
    for (std::size_t j = i; j-- > 0;) {
      const TokenId open = tokenAt(j);
      const char16_t* openText = classes_.MarkupText(open);
      if (openText != nullptr && classes_.ClassifiedType(open) == MarkupType::StartTag &&
          tags_->IsMatchingEndTag(openText, endText)) {
        closed[j] = true;
        closed[i] = true;
        break;
      }
      if (classes_.IsMarkup(open) &&
          (openText == nullptr || !tags_->CanContain(openText, endText)))
        closed[j] = true;
    }
    current_ = -1;
    for (std::size_t k = chain.size(); k-- > 0;) {
      if (!closed[k]) {
        current_ = chain[k];
        break;
      }
    }
  }
}

bool MarkupStateTracker::OpenTagsBefore(TokenId token, std::vector<TokenId>& out) const {
  const int32_t index = IndexOf(token);
  if (index < 0) return false;
  out.clear();
  for (const int32_t e : ChainOf(elements_[static_cast<std::size_t>(index)].parent))
    out.push_back(elements_[static_cast<std::size_t>(e)].token);
  return true;
}

bool MarkupStateTracker::FindEndTag(TokenId start, TokenId& end) const {
  const auto found = endTags_.find(GetTokenSerial(start));
  if (found == endTags_.end()) return false;
  end = found->second;
  return true;
}

bool MarkupStateTracker::FindAttached(TokenId token, TokenId& markup) const {
  const auto found = attached_.find(GetTokenSerial(token));
  if (found == attached_.end()) return false;
  markup = found->second;
  return true;
}

bool MarkupStateTracker::AttachedChain(TokenId token, std::vector<TokenId>& out) const {
  out.clear();
  TokenId markup = 0;
  // Attachments always point back in the document; the bound only guards against a serial that
  // was recorded twice.
  while (out.size() < attached_.size() && FindAttached(token, markup)) {
    out.push_back(markup);
    token = markup;
  }
  std::reverse(out.begin(), out.end());
  return !out.empty();
}

void MarkupStateTracker::RemoveClosedPairs(std::vector<TokenId>& tokens) const {
  std::vector<TokenId> kept;
  kept.reserve(tokens.size());
  for (const TokenId token : tokens) {
    if (!classes_.IsEndTag(token)) {
      kept.push_back(token);
      continue;
    }
    for (std::size_t k = kept.size(); k-- > 0;) {
      TokenId end = 0;
      if (FindEndTag(kept[k], end) && GetTokenSerial(end) == GetTokenSerial(token)) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(k));
        break;
      }
    }
  }
  tokens = std::move(kept);
}

std::vector<TokenId> MarkupStateTracker::TokensBefore(TokenId token) const {
  const int32_t index = IndexOf(token);
  std::vector<TokenId> before;
  if (index <= 0) return before;
  int32_t start = index;
  while (start > 0 && GetTokenKind(elements_[static_cast<std::size_t>(start) - 1].token) !=
                          TokenKind::EndOfSentence)
    --start;
  for (int32_t e = start; e < index; ++e) before.push_back(elements_[static_cast<std::size_t>(e)].token);
  return before;
}

void MarkupStateTracker::OpenTagTokens(std::vector<TokenId>& out) {
  out.clear();
  if (current_ < 0) return;
  for (const int32_t e : ChainOf(current_)) out.push_back(elements_[static_cast<std::size_t>(e)].token);
  if (!HasPending()) {
    // Tells whoever seeds a tracker from these that nothing was waiting for the next token.
    TokenId word = 0;
    allocator_->NewToken(&word, TokenKind::Word);
    store_->SetText(word, u"", 0);
    out.push_back(word);
  }
}

void MarkupStateTracker::OpenTagStrings(std::vector<std::u16string>& out) {
  std::vector<TokenId> tokens;
  OpenTagTokens(tokens);
  out.clear();
  for (const TokenId token : tokens) {
    const char16_t* text = classes_.Text(token);
    out.push_back(text == nullptr ? std::u16string() : TrimLeftWide(TrimRightWide(text)));
  }
}

void MarkupStateTracker::SetInitialContext(const std::vector<std::u16string>& context) {
  elements_.clear();
  lastElementOfSerial_.clear();
  endTags_.clear();
  attached_.clear();
  pending_ = kNone;
  current_ = -1;

  std::vector<TokenId> kept;
  for (const std::u16string& text : context) {
    int type = -1;
    const bool classifies = tags_->ClassifyMarkup(text.c_str(), nullptr, &type);
    const bool empty = tags_->IsEmptyElementText(text.c_str());
    int kind = 0;
    if ((classifies && type == MarkupType::StartTag) || empty) {
      kind = MarkupTokenKind::StartTag;
    } else if (classifies && type == MarkupType::EndTag) {
      kind = MarkupTokenKind::EndTag;
    } else if (classifies && type == MarkupType::Reference) {
      kind = MarkupTokenKind::CharRef;
    } else if (text.empty()) {
      kind = TokenKind::Word;
    } else {
      continue;
    }
    TokenId token = 0;
    allocator_->NewToken(&token, kind);
    store_->SetText(token, text.data(), static_cast<uint32_t>(text.size()));
    AddToken(token);
    kept.push_back(token);
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const char16_t* start = classes_.Text(kept[i]);
    for (std::size_t j = i + 1; j < kept.size(); ++j) {
      if (tags_->IsMatchingEndTag(start, classes_.Text(kept[j]))) {
        endTags_.emplace(GetTokenSerial(kept[i]), kept[j]);
        break;
      }
    }
  }
  TokenId end = 0;
  allocator_->NewToken(&end, TokenKind::EndOfSentence);
  AddToken(end);
}
