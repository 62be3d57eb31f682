// Names, text and children of parsed elements, read from the libxml2 tree.
#include "core/xml/XMLElement.h"

#include "platform/CodePage.h"

#include <libxml/tree.h>

#include <memory>
#include <new>

namespace {

// Reads an element's name, text, children and attributes straight from the libxml2 node behind an
// untyped pointer, and converts the UTF-8 strings found there to UTF-16. The pointer is
// dereferenced without a null check, so an element must always wrap a real node.
const xmlNode* AsNode(const void* node) { return static_cast<const xmlNode*>(node); }

const char* AsChars(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

}  // namespace

std::u16string XMLElement::Name() const {
  const xmlNode* node = AsNode(node_);
  std::string name;
  // libxml2 keeps the prefix apart from the local name, so it is joined on again here. A default
  // namespace has a null prefix and adds no colon.
  if (node->ns != nullptr && node->ns->prefix != nullptr) {
    name = AsChars(node->ns->prefix);
    name += ':';
  }
  name += AsChars(node->name);
  return platform::Utf8ToUtf16(name);
}

std::u16string XMLElement::Text() const {
  const xmlNode* start = AsNode(node_);
  std::string text;
  // Walks the subtree through the tree's own links, so nesting depth costs no stack.
  const xmlNode* current = start->children;
  // For <a>x<b>y</b>z</a>: takes x, enters b, takes y, climbs back to b, steps to z, then climbs
  // to a and stops, giving "xyz".
  while (current != nullptr) {
    if ((current->type == XML_TEXT_NODE || current->type == XML_CDATA_SECTION_NODE) &&
        current->content != nullptr) {
      text += AsChars(current->content);
    }
    // Only elements are entered. An entity reference node's children lead to the entity's
    // declaration, outside this subtree, and climbing from there would never meet start.
    if (current->type == XML_ELEMENT_NODE && current->children != nullptr) {
      current = current->children;
      continue;
    }
    while (current != start && current->next == nullptr) current = current->parent;
    current = current == start ? nullptr : current->next;
  }
  return platform::Utf8ToUtf16(text);
}

std::vector<XMLElement> XMLElement::ChildElements() const {
  std::vector<XMLElement> children;
  for (const xmlNode* child = AsNode(node_)->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) children.push_back(XMLElement(child));
  }
  return children;
}

std::optional<std::u16string> XMLElement::Attribute(std::u16string_view name) const {
  const std::string wanted = platform::Utf16ToUtf8(name);
  xmlNode* node = const_cast<xmlNode*>(AsNode(node_));
  // Testing for presence first keeps a missing attribute (nullopt) distinct from an empty one.
  if (xmlHasNsProp(node, reinterpret_cast<const xmlChar*>(wanted.c_str()), nullptr) == nullptr) {
    return std::nullopt;
  }
  // libxml2 returns an allocated copy, which must be released with xmlFree.
  std::unique_ptr<xmlChar, void (*)(void*)> value(
      xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(wanted.c_str())), xmlFree);
  if (!value) return std::u16string();
  return platform::Utf8ToUtf16(AsChars(value.get()));
}

std::size_t XMLElement::SerializedLength() const {
  xmlNode* node = const_cast<xmlNode*>(AsNode(node_));
  std::unique_ptr<xmlBuffer, void (*)(xmlBuffer*)> buffer(xmlBufferCreate(), xmlBufferFree);
  if (!buffer) throw std::bad_alloc();
  if (xmlNodeDump(buffer.get(), node->doc, node, 0, 0) < 0) return 0;
  const xmlChar* bytes = xmlBufferContent(buffer.get());
  const int size = xmlBufferLength(buffer.get());
  // UTF-16 units: one per UTF-8 lead byte, two for a four-byte sequence.
  std::size_t units = 0;
  // The bytes C3 A9 count 1 + 0; F0 9F 98 80 count 2 + 0 + 0 + 0, a surrogate pair.
  for (int i = 0; i < size; ++i) {
    const unsigned char byte = bytes[i];
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}
