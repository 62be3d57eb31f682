// Token text questions of the English segmentation stages.
#include "english/TokenTexts.h"

#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "platform/UnicodeChar.h"

// Answers questions about a token's text by asking the store, and in IsBlankToken first by the
// kind held in the token id. A null store counts as no text throughout.
std::u16string_view TokenText(TokenId token, const TokenTextStore* store) {
  const char16_t* text = nullptr;
  int length = 0;
  if (store == nullptr || !store->GetTextAndLength(token, &text, &length)) return {};
  // The view copies nothing: it points at the characters the store handed out and is usable only
  // while they stay in place.
  return std::u16string_view(text, static_cast<std::size_t>(length));
}

bool HasTokenText(TokenId token, const TokenTextStore* store) {
  const char16_t* text = nullptr;
  return store != nullptr && store->GetText(token, &text);
}

bool TokenTextIs(TokenId token, const TokenTextStore* store, std::u16string_view text) {
  const char16_t* found = nullptr;
  int length = 0;
  // The order matters: found and length are read only after the lookup has succeeded.
  return store != nullptr && store->GetTextAndLength(token, &found, &length) &&
         std::u16string_view(found, static_cast<std::size_t>(length)) == text;
}

bool IsBlankToken(TokenId token, const TokenTextStore* store) {
  switch (GetTokenKind(token)) {
    case TokenKind::Newline:
    case TokenKind::Space:
    case TokenKind::Tab:
      // These kinds are blank by themselves, so the answer is true even without a store.
      return true;
    case TokenKind::Word: {
      // One store read for both questions: whether there is text, and what it is.
      const char16_t* text = nullptr;
      int length = 0;
      if (store == nullptr || !store->GetTextAndLength(token, &text, &length)) return false;
      for (int i = 0; i < length; ++i)
        if (!platform::IsWideSpace(text[i])) return false;
      return true;
    }
    default:
      return false;
  }
}
