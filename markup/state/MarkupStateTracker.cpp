// The markup of a document, recorded token by token.
#include "markup/state/MarkupStateTracker.h"

#include <algorithm>

#include "core/text/StringUtilities.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"
#include "markup/MarkupTokenKind.h"

// Turns the flat run of tokens given to AddToken into a tree, and carries markup that closes with
// no text after it to the next non-blank token. The parents in elements_ are fixed on arrival,
// while path_ is the branch open now; Push and TruncatePath change it and keep current_, the name
// indexes and pathChanges_ in step. Closing an element walks back over unsettled_, no further than
// lastContent_, and leaves what has no follower yet in pending_. Lookups go by the token's serial.
// SetInitialContext starts all of this over.
MarkupStateTracker::MarkupStateTracker(MarkupTags* tags, TokenTextStore* store,
                                       TokenIdAllocator* allocator)
    : tags_(tags), store_(store), allocator_(allocator), classes_(tags, store) {}

MarkupStateTracker::~MarkupStateTracker() = default;

// Takes current_ as the parent, so it has to run before Push makes the new element current. A
// serial seen before now leads to the new index; the older element stays in the list.
int32_t MarkupStateTracker::Append(TokenId token) {
  const auto index = static_cast<int32_t>(elements_.size());
  elements_.push_back({token, current_});
  lastElementOfSerial_[GetTokenSerial(token)] = index;
  if (MarkupTokenClasses::IsContent(token) || GetTokenKind(token) == TokenKind::EndOfSentence) {
    // No closing walk goes past this element again.
    lastContent_ = index;
    unsettled_.clear();
  } else if (classes_.IsAttachable(token)) {
    unsettled_.insert(index);
  }
  return index;
}

int32_t MarkupStateTracker::IndexOf(TokenId token) const {
  const auto found = lastElementOfSerial_.find(GetTokenSerial(token));
  return found == lastElementOfSerial_.end() ? -1 : found->second;
}

// The pointer goes into elements_, so it holds only until the next token is recorded.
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

// Blank tokens pass by and the markup goes on waiting. Only the serial is used, so the token needs
// no element yet.
void MarkupStateTracker::AttachPendingTo(TokenId token) {
  if (!HasPending() || classes_.IsBlank(token)) return;
  Attach(token, pending_);
  pending_ = kNone;
}

// pending_ has room for one markup, and a later call that finds no follower replaces it. That is
// why CloseElement visits from the back: after a text and the start tags B and EM, the visit to EM
// leaves EM pending, and the visit to B attaches B to EM. The next token then leads to EM and EM
// to B.
bool MarkupStateTracker::AttachToFollowing(int32_t index, TokenId markup) {
  for (auto next = static_cast<std::size_t>(index) + 1; next < elements_.size(); ++next) {
    if (!classes_.IsBlank(elements_[next].token)) {
      Attach(elements_[next].token, markup);
      return true;
    }
  }
  pending_ = markup;
  return false;
}

// A start tag is indexed under both names, an end tag under neither and other classified markup
// only as a container. Markup that does not classify still goes on the path, with null names.
void MarkupStateTracker::Push(int32_t element) {
  PathEntry entry{element, nullptr, nullptr};
  const char16_t* text = classes_.MarkupText(elements_[static_cast<std::size_t>(element)].token);
  std::u16string name;
  int type = -1;
  if (text != nullptr && tags_->ClassifyMarkup(text, &name, &type)) {
    const std::size_t position = path_.size();
    if (type == MarkupType::StartTag) {
      std::u16string folded = name;
      for (char16_t& unit : folded)
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
      // The map's nodes stay in place when it grows, so the path entry may point at the key until
      // TruncatePath erases it.
      auto& at = *matchPositions_.try_emplace(std::move(folded)).first;
      at.second.push_back(position);
      entry.matchName = &at.first;
    }
    if (type != MarkupType::EndTag) {
      MakeUpperWide(name);
      auto& at = *containerPositions_.try_emplace(std::move(name)).first;
      at.second.push_back(position);
      entry.containerName = &at.first;
    }
  }
  path_.push_back(entry);
  current_ = element;
  ++pathChanges_;
}

// Entries go from the innermost outwards, so the last position in a name's list is the one to
// drop: with TABLE at 0 and 3, cutting the path to length 3 leaves 0.
void MarkupStateTracker::TruncatePath(std::size_t length) {
  const auto forget = [](PathIndex& index, const std::u16string* name) {
    if (name == nullptr) return;
    const auto found = index.find(*name);
    found->second.pop_back();
    // No empty list may stay behind: ClosedByEndTag calls back() on whatever list it finds.
    if (found->second.empty()) index.erase(found);
  };
  while (path_.size() > length) {
    forget(matchPositions_, path_.back().matchName);
    forget(containerPositions_, path_.back().containerName);
    path_.pop_back();
  }
  current_ = path_.empty() ? -1 : path_.back().element;
  ++pathChanges_;
}

// The token goes into source_ before anything else, so even an end tag that closes nothing is kept
// there. Pending markup is attached first, because the closing steps below may set pending_ anew.
void MarkupStateTracker::AddToken(TokenId token) {
  lastSourceOfSerial_[GetTokenSerial(token)] = source_.size();
  source_.push_back(token);
  AttachPendingTo(token);
  if (classes_.IsOpenableStartTag(token)) {
    CloseUnfitElements(token);
    // Closing may have left markup waiting for the next token: this one.
    AttachPendingTo(token);
    Push(Append(token));
  } else if (classes_.IsSingleMarkup(token) || classes_.IsReference(token)) {
    // These become current too, so a text after an empty element has that element as its parent
    // until a closing step takes it off the path.
    Push(Append(token));
  } else if (classes_.IsEndTag(token)) {
    CloseByEndTag(token);
  } else {
    Append(token);
  }
}

// Goes outwards from the innermost element and stops at the first one that may contain the start
// tag or is not markup. The start tag has no element yet, so trailing markup ends up pending and
// AddToken attaches it to the tag afterwards. Sharing limit between the steps keeps them from
// visiting the same markup twice.
void MarkupStateTracker::CloseUnfitElements(TokenId start) {
  const char16_t* child = classes_.MarkupText(start);
  int32_t limit = -1;
  while (current_ >= 0) {
    const TokenId open = elements_[static_cast<std::size_t>(current_)].token;
    if (!classes_.IsMarkup(open)) return;
    const char16_t* container = classes_.MarkupText(open);
    if (container != nullptr && child != nullptr && tags_->CanContain(container, child)) return;
    CloseElement(current_, limit);
    TruncatePath(path_.size() - 1);
  }
}

// Looks names up instead of walking the path. Suppose TABLE, TR, TD, TABLE, TR are open at 0 to 4
// and the end tag of TD requires TR: the match is 2, the innermost TR is 4, and since 4 is greater
// the result is -1.
std::ptrdiff_t MarkupStateTracker::ClosedByEndTag(const char16_t* endText) const {
  std::u16string name;
  int type = -1;
  if (endText == nullptr || !tags_->ClassifyMarkup(endText, &name, &type) ||
      type != MarkupType::EndTag)
    return -1;
  // This must stay the same folding that Push uses for matchName, or the lookup misses.
  for (char16_t& unit : name)
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
  const auto open = matchPositions_.find(name);
  if (open == matchPositions_.end()) return -1;
  const auto match = static_cast<std::ptrdiff_t>(open->second.back());
  // An end tag that meets one of its required containers first closes nothing (a stray closing
  // cell inside a row); at the same element the match counts first.
  const auto record = tags_->FindTagRecordForMarkup(endText);
  if (record != tags_->TagRecords().end()) {
    for (const std::u16string& container : record->second.requiredContainers) {
      const auto at = containerPositions_.find(container);
      if (at != containerPositions_.end() &&
          static_cast<std::ptrdiff_t>(at->second.back()) > match)
        return -1;
    }
  }
  return match;
}

void MarkupStateTracker::CloseByEndTag(TokenId end) {
  const std::ptrdiff_t position = ClosedByEndTag(classes_.MarkupText(end));
  // Such a tag gets no element and can be found only through source_.
  if (position < 0) return;
  const int32_t match = path_[static_cast<std::size_t>(position)].element;
  // Rebalancing after an end tag that closes the same element on the same path as the last one
  // leaves everything as it is: a run of stray end tags costs no walk each.
  const bool unchanged = match == rebalancedMatch_ && pathChanges_ == rebalancedPath_;

  // Recorded before the walk, so that markup left at the end of the element finds the end tag as
  // its follower, and VisitAttachable finds the end tag's index.
  const int32_t endIndex = Append(end);
  const TokenId start = elements_[static_cast<std::size_t>(match)].token;
  if (endTags_.emplace(GetTokenSerial(start), end).second && match > lastContent_ &&
      classes_.IsOpenableStartTag(start))
    unsettled_.insert(match);  // its end tag now has markup of its own to attach
  int32_t limit = -1;
  CloseElement(match, limit);
  // The end tag keeps its element and its attachments but is not pushed, so the path stays as the
  // last rebalancing left it.
  if (unchanged) return;
  Push(endIndex);
  Rebalance();
  rebalancedMatch_ = match;
  rebalancedPath_ = pathChanges_;
}

// For a start tag B directly followed by its end tag, B is attached to the end tag, and the end
// tag becomes pending. The result is then false, so B is visited again once something may follow
// the end tag.
bool MarkupStateTracker::VisitAttachable(int32_t index) {
  const TokenId token = elements_[static_cast<std::size_t>(index)].token;
  bool settled = AttachToFollowing(index, token);
  TokenId end = 0;
  if (classes_.IsOpenableStartTag(token) && FindEndTag(token, end)) {
    const int32_t endIndex = IndexOf(end);
    if (endIndex >= 0 && !AttachToFollowing(endIndex, end)) settled = false;
  }
  return settled;
}

// limit carries one upward walk across several calls: -1 starts a walk, and each call leaves the
// element it closed there for the next.
void MarkupStateTracker::CloseElement(int32_t element, int32_t& limit) {
  const auto last = static_cast<int32_t>(elements_.size()) - 1;
  int32_t from = last;
  if (limit >= 0) {
    // An earlier call of the same upward walk looked at everything after the limit: go on below
    // it, unless that walk already met text.
    if (element > limit || lastContent_ > limit) {
      limit = element;
      return;
    }
    from = limit - 1;
  }
  // The walk goes down from `from` to the element and stops at content. Only the attachable
  // elements on the way do anything, and of those only the ones whose attachments are not yet
  // final: visiting the others again would change nothing.
  const int32_t lowest = std::max(element, lastContent_ + 1);
  // With 4, 6 and 9 unsettled and from at 7, this points at 9 and the first visit is to 6.
  auto at = unsettled_.upper_bound(from);
  while (at != unsettled_.begin()) {
    --at;
    if (*at < lowest) break;
    // erase returns the next higher entry, and the decrement at the top of the loop then reaches
    // the next lower one.
    if (VisitAttachable(*at)) at = unsettled_.erase(at);
  }
  limit = element;
}

// A parent is recorded before its child and so has a smaller index, which is why the loop ends.
std::vector<int32_t> MarkupStateTracker::ChainOf(int32_t element) const {
  std::vector<int32_t> chain;
  for (int32_t e = element; e >= 0; e = elements_[static_cast<std::size_t>(e)].parent)
    chain.push_back(e);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

// Pairs end tags with start tags on the path, then cuts the path after the innermost unmarked
// entry. For A, B, end tag of A: if B may not contain that tag, all three are marked and the path
// becomes empty. If it may, B stays unmarked and the path is cut to A, B, so A is still there for
// another end tag to match.
void MarkupStateTracker::Rebalance() {
  // The open path ends with the end tag just appended. Marks are kept for the positions from the
  // end of the path down to the lowest one a walk reached.
  const std::size_t length = path_.size();
  std::vector<char> closedFromEnd;
  const auto closed = [&](std::size_t position) {
    // Counted from the end, so the marks cost only as much as the walk is long: on a path of 5,
    // position 4 is mark 0 and position 1 is mark 3.
    const std::size_t back = length - 1 - position;
    return back < closedFromEnd.size() && closedFromEnd[back] != 0;
  };
  const auto close = [&](std::size_t position) {
    const std::size_t back = length - 1 - position;
    if (back >= closedFromEnd.size()) closedFromEnd.resize(back + 1, 0);
    closedFromEnd[back] = 1;
  };
  const auto tokenAt = [&](std::size_t position) {
    return elements_[static_cast<std::size_t>(path_[position].element)].token;
  };
  std::size_t kept = length;
  for (std::size_t i = length; i-- > 0;) {
    if (closed(i)) continue;
    const TokenId end = tokenAt(i);
    if (!classes_.IsEndTag(end)) break;
    const char16_t* endText = classes_.MarkupText(end);
    for (std::size_t j = i; j-- > 0;) {
      const TokenId open = tokenAt(j);
      const char16_t* openText = classes_.MarkupText(open);
      if (openText != nullptr && classes_.ClassifiedType(open) == MarkupType::StartTag &&
          tags_->IsMatchingEndTag(openText, endText)) {
        close(j);
        close(i);
        break;
      }
      if (classes_.IsMarkup(open) &&
          (openText == nullptr || !tags_->CanContain(openText, endText)))
        close(j);
    }
    // The innermost element left open becomes current.
    kept = 0;
    for (std::size_t k = length; k-- > 0;) {
      if (!closed(k)) {
        kept = k + 1;
        break;
      }
    }
  }
  TruncatePath(kept);
}

// Uses the parents fixed when the token arrived, not the path open now. When the result is false,
// out is left untouched.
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

// For B, EM, end tag of B, the search passes EM, removes B and leaves EM. An end tag without a
// recorded start tag in the list is dropped all the same.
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
  // The test begins with the element before the token, so asking with an EndOfSentence yields the
  // sentence that it ends.
  while (start > 0 && GetTokenKind(elements_[static_cast<std::size_t>(start) - 1].token) !=
                          TokenKind::EndOfSentence)
    --start;
  for (int32_t e = start; e < index; ++e) before.push_back(elements_[static_cast<std::size_t>(e)].token);
  return before;
}

std::vector<TokenId> MarkupStateTracker::SourceTokensBefore(TokenId token) const {
  const auto found = lastSourceOfSerial_.find(GetTokenSerial(token));
  std::vector<TokenId> before;
  if (found == lastSourceOfSerial_.end()) return before;
  std::size_t start = found->second;
  while (start > 0 && GetTokenKind(source_[start - 1]) != TokenKind::EndOfSentence) --start;
  before.assign(source_.begin() + static_cast<std::ptrdiff_t>(start),
                source_.begin() + static_cast<std::ptrdiff_t>(found->second));
  return before;
}

void MarkupStateTracker::OpenTagTokens(std::vector<TokenId>& out) {
  out.clear();
  if (current_ < 0) return;
  for (const PathEntry& entry : path_)
    out.push_back(elements_[static_cast<std::size_t>(entry.element)].token);
  if (!HasPending()) {
    // Tells whoever seeds a tracker from these that nothing was waiting for the next token.
    TokenId word = 0;
    allocator_->NewToken(&word, TokenKind::Word);
    store_->SetText(word, u"", 0);
    out.push_back(word);
  }
}

// A token without text still gives an empty string, so out has one string for each token.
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
  source_.clear();
  lastSourceOfSerial_.clear();
  elements_.clear();
  lastElementOfSerial_.clear();
  endTags_.clear();
  attached_.clear();
  pending_ = kNone;
  // Cutting the path, rather than clearing it, also empties the name indexes and resets current_.
  // It reads only path_, so elements_ may already be empty.
  TruncatePath(0);
  lastContent_ = -1;
  unsettled_.clear();
  // Element indexes start at 0 again, so an old match could otherwise be taken for a new element.
  rebalancedMatch_ = -1;

  std::vector<TokenId> kept;
  for (const std::u16string& text : context) {
    int type = -1;
    const bool classifies = tags_->ClassifyMarkup(text.c_str(), nullptr, &type);
    const bool empty = tags_->IsEmptyElementText(text.c_str());
    int kind = 0;
    // Empty elements are tested before end tags and references, so a string that is also one of
    // those gets the start tag kind.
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
        // Pairs that AddToken already made are kept; this adds one only for a start tag that has
        // none, with the first later end tag that matches.
        endTags_.emplace(GetTokenSerial(kept[i]), kept[j]);
        break;
      }
    }
  }
  TokenId end = 0;
  allocator_->NewToken(&end, TokenKind::EndOfSentence);
  // Markup still pending is attached to this token, so none of it passes to the first token of the
  // text.
  AddToken(end);
}
