// Reads the document type identifier from the DOCTYPE declaration of an SGML document.
#include "markup/sgml/SGMLDocTypeConsumer.h"

#include <string_view>

#include "core/pipeline/Producer.h"
#include "core/text/StringUtilities.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "markup/MarkupTags.h"

namespace {

// Pulls tokens until a document type declaration settles the identifier, then stops. ReadDocTypeID
// picks the tokens and decides when to stop; ParseDocTypeDeclaration cuts the literal out of one
// token's text. The identifier is held in docTypeID_, which changes only when a parse succeeds.
constexpr std::u16string_view kBlanks = u" \t\r\n\f";
constexpr std::u16string_view kNameChars =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";

}  // namespace

SGMLDocTypeConsumer::SGMLDocTypeConsumer(Producer* producer, MarkupTags* tags,
                                         TokenTextStore* store)
    : Consumer(producer), tags_(tags), store_(store) {
  if (tags_ != nullptr) tags_->SetTokenTextStore(store);
}

SGMLDocTypeConsumer::~SGMLDocTypeConsumer() = default;

bool SGMLDocTypeConsumer::ParseDocTypeDeclaration(TokenId token, std::u16string& out) const {
  const char16_t* stored = nullptr;
  if (!store_->GetText(token, &stored)) return false;
  const std::u16string_view text(stored);
  constexpr std::u16string_view kDeclaration = u"<!DOCTYPE";
  // Searching the whole text, not just its start, is what lets a declaration inside a comment be
  // found.
  const std::size_t declaration = text.find(kDeclaration);
  if (declaration == std::u16string_view::npos) return false;
  const std::size_t name = text.find_first_not_of(kBlanks, declaration + kDeclaration.size());
  if (name == std::u16string_view::npos) return false;
  const std::size_t afterName = text.find_first_not_of(kNameChars, name);
  if (afterName == std::u16string_view::npos) return false;
  const std::size_t keyword = text.find_first_not_of(kBlanks, afterName);
  if (keyword == std::u16string_view::npos) return false;
  // Both keywords have six letters, so one cut serves for either. "<!DOCTYPE html>" fails here, as
  // the word is just ">".
  const std::u16string_view word = text.substr(keyword, 6);
  if (word != u"PUBLIC" && word != u"SYSTEM") return false;
  const std::size_t open = text.find_first_not_of(kBlanks, keyword + word.size());
  if (open == std::u16string_view::npos) return false;
  const std::size_t close = text.find(text[open], open + 1);
  if (close == std::u16string_view::npos) return false;
  // In "<!DOCTYPE HTML PUBLIC "ab" "cd">" open is 22 and close is 25, so the two units from 23 on,
  // "ab", are taken. This is the first write to out, after every test has passed.
  out.assign(text.substr(open + 1, close - open - 1));
  return true;
}

std::u16string SGMLDocTypeConsumer::ReadDocTypeID() {
  while (true) {
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    if (GetTokenKind(token) == TokenKind::EndOfInput) break;
    const char16_t* text = nullptr;
    std::u16string name;
    // The order matters: GetText fills text before ClassifyMarkup reads it, and ClassifyMarkup
    // fills name for the tests below.
    if (!tags_->IsMarkupToken(token) || !store_->GetText(token, &text) ||
        !tags_->ClassifyMarkup(text, &name, nullptr))
      continue;
    // The name is compared without case but the parse wants upper case, so "<!doctype ...>" ends
    // the reading with docTypeID_ as it was.
    if (EqualsNoCaseAsciiWide(name, u"!DOCTYPE")) {
      ParseDocTypeDeclaration(token, docTypeID_);
      break;
    }
    // A whole comment may hold the declaration, commented out or not.
    std::u16string fromComment;
    // A comment without a complete declaration does not end the loop, whereas a DOCTYPE token ends
    // it even when its parse fails.
    if (name == u"!--" && ParseDocTypeDeclaration(token, fromComment)) {
      docTypeID_ = fromComment;
      break;
    }
  }
  return docTypeID_;
}
