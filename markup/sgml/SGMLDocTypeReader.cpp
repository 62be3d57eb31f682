// Finds the document type identifier of an SGML document from its text.
#include "markup/sgml/SGMLDocTypeReader.h"

#include "core/pipeline/Producer.h"

// Wires the caller's source to a tokenizer and a consumer that share one text store, and leaves
// the whole search to the consumer.
SGMLDocTypeReader::SGMLDocTypeReader(Producer* source, TokenIdAllocator* allocator)
    : allocator_(allocator),
      tokenizer_(source, &tags_, allocator, &store_),
      consumer_(&tokenizer_, &tags_, &store_) {
  source->SetTokenIdAllocator(allocator_);
  source->SetTokenTextStore(&store_);
}

SGMLDocTypeReader::~SGMLDocTypeReader() = default;

std::u16string SGMLDocTypeReader::ReadDocTypeID() { return consumer_.ReadDocTypeID(); }

std::u16string ReadSGMLDocTypeID(Producer* source, TokenIdAllocator* allocator) {
  // The store handed to the source lives only as long as this local reader.
  SGMLDocTypeReader reader(source, allocator);
  return reader.ReadDocTypeID();
}
