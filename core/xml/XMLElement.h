// A read-only view of one element of a document that XMLReaderHelper has parsed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Cheap to copy; it does not own the document. It is valid only inside the reader's
// ReadDocumentElement call, because the document is freed when XMLReaderHelper::Load returns.
class XMLElement {
 public:
  // The element's name as written, namespace prefix included ("w:Entry").
  std::u16string Name() const;

  // All character data of the element and its descendants, in document order, with character
  // references and the five predefined entities resolved and white space kept as written.
  // References to entities that the document's own DTD declares add nothing: their expansion
  // is not bounded by the size of the document.
  std::u16string Text() const;

  // The child elements in document order. Text between them (the white space of indentation),
  // comments and processing instructions are not elements and are left out.
  std::vector<XMLElement> ChildElements() const;

  // The value of the attribute of that name without a namespace, with references resolved;
  // nothing when the element has no such attribute.
  std::optional<std::u16string> Attribute(std::u16string_view name) const;

  // The length in UTF-16 units of the element written back out as XML (start tag, content and
  // end tag), as a measure of how much of the document it took.
  std::size_t SerializedLength() const;

 private:
  friend class XMLReaderHelper;
  // node is the parser's element node; the type stays out of this header.
  explicit XMLElement(const void* node) : node_(node) {}

  const void* node_;
};
