// Base of the engine's XML importers: parses a whole UTF-16 document and hands over its root.
#pragma once

#include <string_view>

class XMLElement;

// A derived importer implements ReadDocumentElement and walks the elements itself. The
// destructor is protected because importers are never deleted through this base.
class XMLReaderHelper {
 public:
  // Parses the text from memory, without validation, network access, external entities or a DTD
  // of its own, and calls ReadDocumentElement once: with the root element, or with null when the
  // text is not well-formed XML (an empty text included). Not being XML is no failure here; the
  // importer decides what it means. An encoding named in the XML declaration is ignored: the
  // text is UTF-16 already. Throws std::bad_alloc when the parser cannot get memory; whatever
  // ReadDocumentElement throws passes through after the document is freed.
  virtual void Load(std::u16string_view xmlText);

  // Receives the root element (null when there is none). The element and everything reached
  // from it are valid only during this call.
  virtual void ReadDocumentElement(const XMLElement* root) = 0;

  // The same answer as MatchName.
  virtual bool Forward(std::u16string_view name, std::u16string_view expected);

  // True when the name, without a namespace prefix (everything up to the first ":"), equals the
  // expected name exactly, letter case included.
  virtual bool MatchName(std::u16string_view name, std::u16string_view expected);

 protected:
  XMLReaderHelper() = default;
  XMLReaderHelper(const XMLReaderHelper&) = default;
  XMLReaderHelper& operator=(const XMLReaderHelper&) = default;
  ~XMLReaderHelper() = default;
};
