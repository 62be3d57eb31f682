// Writes dictionary-entry objects as one exchange document: an XML text with one Entry element
// per entry, both language sides, learning counts, semantic slots and the preferred mark.
#pragma once

#include "core/xml/XMLCreatorHelper.h"
#include "platform/Com.h"
#include "platform/ComPtr.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

enum class ExchangeSide { Source, Translation };

// One instance serves one export. Every piece of the document is made by its own virtual
// operation so that a derived exporter can add to it; each Write operation returns whole lines
// (tab indented, CR LF ended). Failures are thrown as HRESULTs (int32_t): a failing property
// read (except an inflection's or a slot's list, read as empty), E_NOINTERFACE when the schema or
// an entry lacks an interface it must have. Entries that are no lookup results are skipped.
class DictionaryEntriesExporter : public XMLCreatorHelper {
public:
  // schema answers IDictionaryBrowsingSchema (may be null: every name list then fails).
  explicit DictionaryEntriesExporter(platform::IUnknown* schema) : schema_(schema) {}
  virtual ~DictionaryEntriesExporter() = default;

  virtual std::u16string WriteDocument(const std::vector<platform::IUnknown*>& entries);
  virtual std::map<std::u16string, std::u16string> GetInflections(ExchangeSide side,
                                                                  platform::IUnknown* entry);
  virtual std::u16string WriteLanguageDetails(platform::IUnknown* entry, ExchangeSide side,
                                              uint32_t indent);
  virtual std::u16string WriteLanguage(platform::IUnknown* entry, ExchangeSide side,
                                       uint32_t indent);
  virtual std::u16string WriteLearningData(platform::IUnknown* entry, uint32_t indent);
  virtual std::u16string WriteIndexedValues(const std::vector<std::u16string>& values,
                                            uint32_t indent);
  virtual std::u16string WriteSemantics(platform::IUnknown* entry, uint32_t indent);
  virtual std::vector<std::u16string> GetSourceInflectionNames(const std::u16string& pos);
  virtual std::vector<std::u16string> GetTranslationInflectionNames(const std::u16string& pos);
  virtual std::vector<std::u16string> GetSemanticSlotNames(const std::u16string& pos);
  virtual std::u16string WriteEntry(platform::IUnknown* entry, uint32_t indent);
  virtual std::u16string WriteEntryBody(platform::IUnknown* entry, uint32_t indent);
  virtual std::u16string WritePreferredPOS(platform::IUnknown* entry, uint32_t indent);
  // Called after each element of the list with the number handled so far; the base does
  // nothing. A throw stops the export.
  virtual void NoteEntriesWritten(std::size_t handled);

protected:
  // One line: indent, text, CR LF.
  std::u16string Line(uint32_t indent, const std::u16string& text);

private:
  platform::ComPtr<platform::IUnknown> schema_;
};

// A learning count as the exchange text writes it: "%f" of the count widened to double, with a
// point whatever the locale.
std::u16string FormatLearningCount(float count);
