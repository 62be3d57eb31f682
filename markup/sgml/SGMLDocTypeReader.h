// Finds the document type identifier of an SGML document from its text.
#pragma once

#include <string>

#include "core/pipeline/TokenTextStore.h"
#include "markup/SGMLMarkupTags.h"
#include "markup/SGMLTokenizer.h"
#include "markup/sgml/SGMLDocTypeConsumer.h"

class Producer;
class TokenIdAllocator;

// A small chain over the document's source: a markup tokenizer with empty tag tables (no scheme
// is needed to find a declaration) and a text store of its own, read by an SGMLDocTypeConsumer.
// Building it gives the source the allocator and the reader's store.
class SGMLDocTypeReader {
 public:
  SGMLDocTypeReader(Producer* source, TokenIdAllocator* allocator);
  ~SGMLDocTypeReader();
  SGMLDocTypeReader(const SGMLDocTypeReader&) = delete;
  SGMLDocTypeReader& operator=(const SGMLDocTypeReader&) = delete;

  std::u16string ReadDocTypeID();

 private:
  TokenIdAllocator* allocator_;
  TokenTextStore store_;
  // Built before the tokenizer, which hands it the store.
  SGMLMarkupTags tags_;
  SGMLTokenizer tokenizer_;
  SGMLDocTypeConsumer consumer_;
};

// The identifier after PUBLIC or SYSTEM in the document's DOCTYPE declaration (the public one
// when there are both); empty when the document has no readable declaration. Reads the source
// only up to the declaration. allocator is the caller's and may be shared; it locks itself.
std::u16string ReadSGMLDocTypeID(Producer* source, TokenIdAllocator* allocator);
