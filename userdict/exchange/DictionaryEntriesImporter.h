// Reads an exchange document: one new entry per Entry element, made through the browsing
// object, filled from the element and handed to StoreEntry.
#pragma once

#include "core/xml/XMLElement.h"
#include "core/xml/XMLReaderHelper.h"
#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "userdict/exchange/DictionaryEntriesExporter.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One instance serves one import. The document is parsed without network, DTD loading or
// external entities. Failures are thrown as HRESULTs (int32_t) and end the import where they
// happen; entries stored before stay stored: text that is not XML gives E_INVALIDARG before
// anything is stored, a refused property value the entry's own code, a browsing object or entry
// without a required interface E_NOINTERFACE. A root of another name imports nothing.
class DictionaryEntriesImporter : public XMLReaderHelper {
public:
  // browsing answers IDictionaryBrowsing and IDictionaryBrowsing_UDEditing.
  explicit DictionaryEntriesImporter(platform::IUnknown* browsing) : browsing_(browsing) {}
  virtual ~DictionaryEntriesImporter() = default;

  virtual void Import(std::u16string_view text);
  void ReadDocumentElement(const XMLElement* root) override;
  virtual void ReadEntryList(const XMLElement& root);
  virtual void ReadEntry(const XMLElement& entryElement);
  virtual void ReadEntryChild(platform::IDispatch* entry, const XMLElement& child);
  virtual void ReadLanguage(platform::IDispatch* entry, const XMLElement& language);
  virtual void ReadLearningData(platform::IDispatch* entry, const XMLElement& learning);
  virtual std::map<std::u16string, std::u16string> ReadInflections(ExchangeSide side,
                                                                  const std::u16string& pos,
                                                                  const XMLElement& inflections);
  virtual std::map<std::u16string, std::vector<std::u16string>> ReadSemantics(
      const std::u16string& sourcePOS, const XMLElement& semantics);
  // Called after each element under the root with the characters handled so far (never above
  // the text's length); the base does nothing.
  virtual void NoteCharactersRead(std::size_t characters);
  virtual void StoreEntry(platform::IDispatch* entry) = 0;

protected:
  platform::ComPtr<platform::IUnknown> Schema();

private:
  platform::ComPtr<platform::IUnknown> browsing_;
  std::size_t textLength_ = 0;
};

// The number a learning element holds, read as "%f" reads it whatever the locale: leading white
// space, a sign, digits with a point and exponent, "inf" and "nan"; trailing text is ignored.
// Nothing when no number starts the text.
std::optional<float> ParseLearningCount(std::u16string_view text);
