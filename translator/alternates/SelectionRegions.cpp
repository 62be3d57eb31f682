/*
 * Keeps open begin marks as a stack and moves the newest to the closed list at an end mark;
 * regions build up until Clear, which also drops unclosed marks.
 */
#include "translator/alternates/SelectionRegions.h"

#include "core/pipeline/TokenKind.h"

bool SelectionRegions::Offer(TokenId token, uint32_t offset) {
  switch (GetTokenKind(token)) {
    case TokenKind::StartSelectionRegion:
      open_.push_back(offset);
      return true;
    case TokenKind::EndSelectionRegion:
      if (!open_.empty()) {
        closed_.push_back({open_.back(), offset});
        open_.pop_back();
      }
      return true;
    default:
      return false;
  }
}

void SelectionRegions::Clear() {
  open_.clear();
  closed_.clear();
}
