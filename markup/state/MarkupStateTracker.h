// The markup of a document, recorded token by token: which elements enclose each token, which end
// tag closed each start tag and which markup stands directly in front of a token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/pipeline/TokenId.h"
#include "markup/state/MarkupTokenClasses.h"

class MarkupTags;
class TokenIdAllocator;
class TokenTextStore;

// Every recorded token becomes an element whose parent is the element that was current (the
// innermost open one) when it arrived. Start tags open elements; end tags close the element they
// match, together with the elements in between that may not contain it; a start tag first closes
// the open elements that may not contain it. Markup that is left after the last text of an
// element when the element closes is attached to the token that follows it, so that the output
// can write it again in front of that token's translation.
//
// One per markup chain, used on the chain's thread only; it keeps every token of the document.
// The tables, the store and the allocator are the chain's and are not owned.
class MarkupStateTracker {
 public:
  struct Element {
    TokenId token = 0;
    int32_t parent = -1;  // index in the element list; -1 at the top
  };

  MarkupStateTracker(MarkupTags* tags, TokenTextStore* store, TokenIdAllocator* allocator);
  ~MarkupStateTracker();
  MarkupStateTracker(const MarkupStateTracker&) = delete;
  MarkupStateTracker& operator=(const MarkupStateTracker&) = delete;

  void AddToken(TokenId token);

  // The last element recorded for the token's serial, or null.
  const Element* FindElement(TokenId token) const;
  // The tokens of the element's ancestors, outermost first; false when the token was never
  // recorded.
  bool OpenTagsBefore(TokenId token, std::vector<TokenId>& out) const;
  // The end tag that closed the start tag.
  bool FindEndTag(TokenId start, TokenId& end) const;
  // The markup attached in front of the token.
  bool FindAttached(TokenId token, TokenId& markup) const;
  // The markup attached in front of the token, the markup attached in front of that, and so on,
  // in document order; false when nothing is attached.
  bool AttachedChain(TokenId token, std::vector<TokenId>& out) const;
  // Drops every end tag and, with it, the nearest earlier start tag that it closed: what remains
  // is the markup still open after the sequence (and its other tokens), in order.
  void RemoveClosedPairs(std::vector<TokenId>& tokens) const;
  // The tokens recorded before the token back to the previous EndOfSentence (not included), in
  // document order; empty when the token was not recorded or is the first.
  std::vector<TokenId> TokensBefore(TokenId token) const;
  // As TokensBefore, over every token given to AddToken, end tags that closed nothing included:
  // the source of a sentence as the document wrote it.
  std::vector<TokenId> SourceTokensBefore(TokenId token) const;

  // The open elements, outermost first, ending with the current one; then, when no markup is
  // pending, a new empty Word. Empty when nothing is open.
  void OpenTagTokens(std::vector<TokenId>& out);
  // The texts of OpenTagTokens, trimmed of white space: the translation context of the text so
  // far.
  void OpenTagStrings(std::vector<std::u16string>& out);
  // Forgets everything and records the markup strings of a context (start tags, empty elements,
  // end tags, references; an empty string as a Word; others are skipped), pairs matching start
  // and end tags and ends with an EndOfSentence, so that later closing stops there.
  void SetInitialContext(const std::vector<std::u16string>& context);

  const MarkupTokenClasses& Classes() const { return classes_; }
  // The element that is current, or null.
  const Element* CurrentElement() const;

 private:
  static constexpr TokenId kNone = 0xFFFFFF00u;  // kind byte 0: nothing pending

  // One element of the open path, with the names under which it can be the start tag that an
  // end tag closes (ASCII case folded) and one of an end tag's required containers (upper-cased).
  struct PathEntry {
    int32_t element;
    const std::u16string* matchName;
    const std::u16string* containerName;
  };
  using PathIndex = std::unordered_map<std::u16string, std::vector<std::size_t>>;

  bool HasPending() const { return GetTokenKind(pending_) != 0; }
  int32_t Append(TokenId token);
  int32_t IndexOf(TokenId token) const;
  void Attach(TokenId token, TokenId markup);
  // Attaches the markup at index to the first non-blank element after it, or leaves it pending.
  // True when there is such an element.
  bool AttachToFollowing(int32_t index, TokenId markup);
  void AttachPendingTo(TokenId token);
  // Does what the closing walk does for an attachable element; true when doing it again could
  // never change anything.
  bool VisitAttachable(int32_t index);
  void CloseUnfitElements(TokenId start);
  void CloseByEndTag(TokenId end);
  void CloseElement(int32_t element, int32_t& limit);
  void Rebalance();
  // The element and its ancestors, outermost first.
  std::vector<int32_t> ChainOf(int32_t element) const;
  // The new element, a child of the current one, becomes current.
  void Push(int32_t element);
  // The element at that length of the open path becomes current (none for 0).
  void TruncatePath(std::size_t length);
  // The position on the open path of the element that the end tag closes; -1 when it closes
  // nothing (no open start tag of its name, or one of its required containers comes first).
  std::ptrdiff_t ClosedByEndTag(const char16_t* endText) const;

  MarkupTags* tags_;
  TokenTextStore* store_;
  TokenIdAllocator* allocator_;
  MarkupTokenClasses classes_;
  std::vector<TokenId> source_;  // every token given to AddToken, in order
  std::unordered_map<uint32_t, std::size_t> lastSourceOfSerial_;
  std::vector<Element> elements_;
  std::unordered_map<uint32_t, int32_t> lastElementOfSerial_;
  int32_t current_ = -1;
  std::unordered_map<uint32_t, TokenId> endTags_;     // serial of a start tag -> its end tag
  std::unordered_map<uint32_t, TokenId> attached_;    // serial of a token -> markup before it
  TokenId pending_ = kNone;

  // The current element and its ancestors, outermost first, and where each name stands on it:
  // the closing walks go up this path, and these let them find their element without walking.
  std::vector<PathEntry> path_;
  PathIndex matchPositions_;
  PathIndex containerPositions_;
  uint64_t pathChanges_ = 0;
  // The element that the last rebalancing end tag closed and the path as it left it: another end
  // tag that closes the same element on the same path changes nothing.
  int32_t rebalancedMatch_ = -1;
  uint64_t rebalancedPath_ = 0;
  // The last content or EndOfSentence element, where every closing walk stops, and the
  // attachable elements after it that a walk could still attach something for.
  int32_t lastContent_ = -1;
  std::set<int32_t> unsettled_;
};
