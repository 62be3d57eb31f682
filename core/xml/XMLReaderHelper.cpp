// Parsing of whole XML documents with libxml2 for the engine's importers.
#include "core/xml/XMLReaderHelper.h"

#include "core/xml/XMLElement.h"
#include "platform/CodePage.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <new>
#include <string>

namespace {

// No network, no DTD loading and no entity substitution (so external entities are never
// fetched); errors are not printed. The text reaches the parser as UTF-8 converted here, so an
// encoding in the declaration must not switch the decoder.
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;

void InitParserOnce() {
  static const bool initialised = (xmlInitParser(), true);
  (void)initialised;
}

// XML text may not hold a surrogate code point; a pair stands for one character beyond the BMP.
bool HasLoneSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return true;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) return true;
  }
  return false;
}

struct ContextFree {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
struct DocumentFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

}  // namespace

void XMLReaderHelper::Load(std::u16string_view xmlText) {
  // The parser takes an int length, and one UTF-16 unit becomes at most three UTF-8 bytes.
  if (xmlText.size() > static_cast<size_t>(INT_MAX / 3) || HasLoneSurrogate(xmlText)) {
    ReadDocumentElement(nullptr);
    return;
  }
  InitParserOnce();
  const std::string utf8 = platform::Utf16ToUtf8(xmlText);

  std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
  if (!context) throw std::bad_alloc();
  std::unique_ptr<xmlDoc, DocumentFree> document(xmlCtxtReadMemory(
      context.get(), utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", kParseOptions));
  context.reset();

  const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
  if (root == nullptr) {
    ReadDocumentElement(nullptr);
    return;
  }
  const XMLElement element(root);
  ReadDocumentElement(&element);
}

bool XMLReaderHelper::Forward(std::u16string_view name, std::u16string_view expected) {
  return MatchName(name, expected);
}

bool XMLReaderHelper::MatchName(std::u16string_view name, std::u16string_view expected) {
  const size_t colon = name.find(u':');
  if (colon != std::u16string_view::npos) name.remove_prefix(colon + 1);
  return name == expected;
}
