// The classes of tokens that the markup state tracker and the output annotator tell apart.
#include "markup/state/MarkupTokenClasses.h"

#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenKindPredicates.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"
#include "platform/UnicodeChar.h"

// Sorts tokens by kind first and by text only where the kind does not settle the question. The
// markup tests build on each other: MarkupText yields a text only for markup, ClassifiedType turns
// it into a type or -1, and the tests for start tags, end tags and references compare that type.
// No answer is cached.
const char16_t* MarkupTokenClasses::Text(TokenId token) const {
  const char16_t* text = nullptr;
  if (store_ == nullptr || !store_->GetText(token, &text)) return nullptr;
  return text;
}

bool MarkupTokenClasses::IsBlank(TokenId token) const {
  const int kind = GetTokenKind(token);
  if (kind == TokenKind::Newline || kind == TokenKind::Space || kind == TokenKind::Tab) return true;
  if (kind != TokenKind::Word) return false;
  const char16_t* text = Text(token);
  if (text == nullptr) return false;
  for (; *text != 0; ++text) {
    if (!platform::IsWideSpace(*text)) return false;
  }
  return true;
}

// Goes by kind alone, so a Word of nothing but spaces is content here although IsBlank calls it
// blank: it stops closing walks but takes no attached markup.
bool MarkupTokenClasses::IsContent(TokenId token) {
  const int kind = GetTokenKind(token);
  return IsPunctuationOrWordKind(kind) && kind != TokenKind::Newline &&
         kind != TokenKind::Space && kind != TokenKind::Tab;
}

bool MarkupTokenClasses::IsMarkup(TokenId token) const {
  return tags_ != nullptr && tags_->IsMarkupToken(token);
}

const char16_t* MarkupTokenClasses::MarkupText(TokenId token) const {
  return IsMarkup(token) ? Text(token) : nullptr;
}

int MarkupTokenClasses::ClassifiedType(TokenId token) const {
  const char16_t* text = MarkupText(token);
  int type = -1;
  if (text == nullptr || !tags_->ClassifyMarkup(text, nullptr, &type)) return -1;
  return type;
}

bool MarkupTokenClasses::IsOpenableStartTag(TokenId token) const {
  // The type is tested first: a start tag type means that the text was readable, so the second
  // test gets a text.
  return ClassifiedType(token) == MarkupType::StartTag &&
         !tags_->IsEmptyElementText(MarkupText(token));
}

bool MarkupTokenClasses::IsSingleMarkup(TokenId token) const {
  // Kind 0 counts without a look at the text or the tables.
  if (GetTokenKind(token) == 0) return true;
  const char16_t* text = MarkupText(token);
  return text != nullptr && tags_->IsEmptyElementText(text);
}

bool MarkupTokenClasses::IsEndTag(TokenId token) const {
  return ClassifiedType(token) == MarkupType::EndTag;
}

bool MarkupTokenClasses::IsReference(TokenId token) const {
  return ClassifiedType(token) == MarkupType::Reference;
}
