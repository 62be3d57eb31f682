// Reading HTML and SGML markup text.
#include "markup/SGMLMarkupTags.h"

#include <algorithm>

#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTokenKind.h"

namespace {

// Blanks before markup: space, TAB and LF (CR is not skipped).
bool IsLeadingBlank(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\n'; }

// The result is a view into the caller's text and is valid only as long as that text; a text of
// blanks alone gives an empty view.
std::u16string_view SkipLeadingBlanks(std::u16string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsLeadingBlank(text[at])) ++at;
  return text.substr(at);
}

}  // namespace

// The name is gathered in a local string and stored only on success, while the type is written as
// soon as the opening characters settle it, so a false return can leave a type behind. Either
// pointer may be null. For "</b>" the type is EndTag and the name "b"; for "<!" alone they are
// StartTag and "!".
bool SGMLMarkupTags::ClassifyMarkup(const char16_t* text, uint32_t length, std::u16string* name,
                                    int* type) const {
  if (text == nullptr) return false;
  uint32_t at = 0;
  while (at < length && IsLeadingBlank(text[at])) ++at;
  if (at == length) return false;

  std::u16string found;
  if (text[at] == u'&') {
    if (type != nullptr) *type = MarkupType::Reference;
    if (++at == length) return false;
    if (text[at] == u'#') {
      if (++at == length) return false;
      // The character after "&#" is part of the name whatever it is (x of a hexadecimal
      // reference, the first digit of a decimal one).
      found.push_back(text[at++]);
    }
  } else if (text[at] == u'<') {
    if (++at == length) return false;
    if (text[at] == u'/') {
      if (type != nullptr) *type = MarkupType::EndTag;
      if (++at == length) return false;
    } else {
      if (type != nullptr) *type = MarkupType::StartTag;
      // Taken before the name loop so that the mark stays the first character of the name, which
      // is how IsDeclaration tells a declaration from a tag.
      if (text[at] == u'!' || text[at] == u'?') found.push_back(text[at++]);
    }
  } else {
    return false;
  }

  while (at < length && IsMarkupNameUnit(text[at])) found.push_back(text[at++]);
  if (found.empty()) return false;
  if (name != nullptr) *name = std::move(found);
  return true;
}

bool SGMLMarkupTags::IsMarkupToken(TokenId token) const {
  const int kind = GetTokenKind(token);
  return kind == MarkupTokenKind::StartTag || kind == MarkupTokenKind::EndTag ||
         kind == MarkupTokenKind::CharRef;
}

// For " <b class=x>" the blank is skipped, the name run stops after "<b", the push makes it "<b>"
// and the insert at index 1 gives "</b>".
std::u16string SGMLMarkupTags::EndTagFor(std::u16string_view startTag) const {
  const std::u16string_view text = SkipLeadingBlanks(startTag);
  std::size_t end = text.empty() ? 0 : 1;
  while (end < text.size() && IsMarkupNameUnit(text[end])) ++end;
  std::u16string result(text.substr(0, end));
  result.push_back(u'>');
  result.insert(std::min<std::size_t>(1, result.size()), 1, u'/');
  return result;
}

// Drops the second character without looking at it, so the argument must have its "/" there:
// "</b>" becomes "<b>". Whatever follows the name is kept.
std::u16string SGMLMarkupTags::StartTagFor(std::u16string_view endTag) const {
  std::u16string result(SkipLeadingBlanks(endTag));
  if (result.size() > 1) result.erase(1, 1);
  return result;
}

std::unique_ptr<MarkupTags> SGMLMarkupTags::Clone() const {
  return std::make_unique<SGMLMarkupTags>(*this);
}

bool SGMLMarkupTags::IsDeclaration(const char16_t* text, uint32_t length) const {
  std::u16string name;
  int type = -1;
  if (!ClassifyMarkup(text, length, &name, &type)) return false;
  // front() is valid because ClassifyMarkup returns true only with a name of at least one
  // character.
  return type == MarkupType::StartTag && (name.front() == u'!' || name.front() == u'?');
}

bool SGMLMarkupTags::IsEmptyElement(const char16_t* text, uint32_t length) const {
  return IsDeclaration(text, length) || MarkupTags::IsEmptyElement(text, length);
}

bool SGMLMarkupTags::CanContain(const char16_t* container, const char16_t* child) const {
  return IsDeclarationText(child) || MarkupTags::CanContain(container, child);
}

// Null stands both for a missing store and for a token without text in it; the containment checks
// below take either as a refusal.
const char16_t* SGMLMarkupTags::TokenText(TokenId token) const {
  const char16_t* text = nullptr;
  if (GetTokenTextStore() == nullptr || !GetTokenTextStore()->GetText(token, &text)) {
    return nullptr;
  }
  return text;
}

bool SGMLMarkupTags::CanContainTextToken(const char16_t* container, TokenId child) const {
  if (!IsMarkupToken(child)) return true;
  const char16_t* childText = TokenText(child);
  return childText != nullptr && CanContain(container, childText);
}

bool SGMLMarkupTags::CanContainTokenText(TokenId container, const char16_t* child) const {
  if (!IsMarkupToken(container)) return true;
  const char16_t* containerText = TokenText(container);
  return containerText != nullptr && CanContain(containerText, child);
}

bool SGMLMarkupTags::CanContainTokens(TokenId container, TokenId child) const {
  // Both kinds are tested before a text is fetched, so a pair with a plain text token is allowed
  // even when no store is set.
  if (!IsMarkupToken(container) || !IsMarkupToken(child)) return true;
  const char16_t* containerText = TokenText(container);
  const char16_t* childText = TokenText(child);
  return containerText != nullptr && childText != nullptr && CanContain(containerText, childText);
}
