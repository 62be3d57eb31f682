// Reads the document type identifier from the DOCTYPE declaration of an SGML document.
#pragma once

#include <string>

#include "core/pipeline/Consumer.h"
#include "core/pipeline/TokenId.h"

class MarkupTags;
class TokenTextStore;

// Pulls markup tokens (from a markup tokenizer) until the DOCTYPE declaration, or a comment that
// holds a complete one, and takes the identifier after its PUBLIC or SYSTEM keyword. Nothing
// after the declaration is pulled. The producer, tables and store are not owned; the store
// becomes the tables' store.
class SGMLDocTypeConsumer : public Consumer {
 public:
  SGMLDocTypeConsumer(Producer* producer, MarkupTags* tags, TokenTextStore* store);
  ~SGMLDocTypeConsumer() override;

  // The first literal (the public identifier when there are two) of the first declaration; empty
  // when the declaration does not parse or the input ends without one.
  std::u16string ReadDocTypeID();

  // The literal after PUBLIC or SYSTEM of the "<!DOCTYPE" declaration found in the token's text.
  // Keywords are matched as written (upper case); the literal's delimiter is whatever character
  // opens it. False, with out untouched, when the text has no such declaration.
  bool ParseDocTypeDeclaration(TokenId token, std::u16string& out) const;

 private:
  MarkupTags* tags_;
  TokenTextStore* store_;
  std::u16string docTypeID_;
};
