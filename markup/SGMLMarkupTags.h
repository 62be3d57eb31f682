// The markup tag tables of HTML and SGML documents: how their markup text is read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/pipeline/TokenId.h"
#include "markup/MarkupTags.h"

// Each HTML/SGML translation chain owns one; every stage of the chain points to it.
class SGMLMarkupTags : public MarkupTags {
public:
  SGMLMarkupTags() = default;
  SGMLMarkupTags(const SGMLMarkupTags& other) = default;

  using MarkupTags::ClassifyMarkup;
  // Blanks (space, TAB, LF; not CR) are skipped. "&" starts a reference (type 0): its name
  // follows, or after "&#" the first character whatever it is ("&#x;" is the reference x). "</"
  // starts an end tag (type 2); any other "<" a start tag (type 1), whose name keeps a leading
  // "!" or "?". The name runs over name characters (IsMarkupNameUnit).
  bool ClassifyMarkup(const char16_t* text, uint32_t length, std::u16string* name,
                      int* type) const override;

  // Kinds StartTag, EndTag and CharRef.
  bool IsMarkupToken(TokenId token) const override;

  // Leading blanks removed, the first character and the name run after it kept, the rest
  // dropped, ">" appended and "/" inserted after the first character; the name keeps its case.
  std::u16string EndTagFor(std::u16string_view startTag) const override;
  std::u16string StartTagFor(std::u16string_view endTag) const override;

  std::unique_ptr<MarkupTags> Clone() const override;

  bool IsDeclaration(const char16_t* text, uint32_t length) const override;
  // Declarations are empty too.
  bool IsEmptyElement(const char16_t* text, uint32_t length) const override;
  // A declaration may stand anywhere.
  bool CanContain(const char16_t* container, const char16_t* child) const override;

  // True when the child is not markup; false when its text is not in the store; else CanContain.
  bool CanContainTextToken(const char16_t* container, TokenId child) const;
  // The same with the container given as a token.
  bool CanContainTokenText(TokenId container, const char16_t* child) const;
  // True when either token is not markup; false when either text is not in the store; else
  // CanContain.
  bool CanContainTokens(TokenId container, TokenId child) const;

private:
  // The token's text in the store, or null.
  const char16_t* TokenText(TokenId token) const;
};
