// The exchange document, written piece by piece from the entries' COM properties.
#include "userdict/exchange/DictionaryEntriesExporter.h"

#include "server/IDictionaryBrowsingSchema.h"
#include "server/IDictionaryLookupResultEntry.h"
#include "userdict/exchange/ExchangeComCalls.h"

#include <charconv>
#include <cmath>

using namespace platform;
using namespace exchange;

namespace {

using Entry = IDictionaryLookupResultEntry;

// Builds the whole export as one UTF-16 string in memory. WriteDocument goes through the entries,
// and WriteEntryBody fixes the order of the parts: source language, translation language, learning
// data, semantics, preferred part of speech. The part of speech read from an entry selects the
// inflection and slot names in the shared schema, and those names decide which properties are then
// read from the entry. An unreadable inflection or slot is tolerated where it is read; other
// exceptions leave WriteDocument, so no partial document is returned.
constexpr char16_t kRoot[] = u"DictEntryExportData";

// The member pointer chooses the property, so one helper serves both the source and the
// translation language.
std::u16string SchemaText(IUnknown* schema, HRESULT (IDictionaryBrowsingSchema::*get)(BSTR*)) {
  const auto names = Required<IDictionaryBrowsingSchema>(schema, IID_IDictionaryBrowsingSchema);
  return ReadText(names.Get(), get);
}

std::vector<std::u16string> SchemaList(IUnknown* schema,
                                       HRESULT (IDictionaryBrowsingSchema::*get)(BSTR, VARIANT*),
                                       const std::u16string& pos) {
  const auto names = Required<IDictionaryBrowsingSchema>(schema, IID_IDictionaryBrowsingSchema);
  return ReadList(names.Get(), get, pos);
}

std::u16string POSOf(Entry* entry, ExchangeSide side) {
  return ReadText(entry, side == ExchangeSide::Source ? &Entry::get_SourcePartOfSpeech
                                                      : &Entry::get_TranslationPartOfSpeech);
}

// The comparison is exact: "Unknown" is dropped, but "unknown" would be written.
bool Suppressed(const std::u16string& value) { return value.empty() || value == u"Unknown"; }

}  // namespace

std::u16string FormatLearningCount(float count) {
  // Ample for a float: the largest has 39 digits before the point, so with sign, point and six
  // decimals it needs 47 characters.
  char text[400];
  // to_chars ignores the locale, so the decimal separator is a point everywhere: 0.5 becomes
  // 0.500000. Widening a float to double loses nothing.
  const auto written =
      std::to_chars(text, text + sizeof text, static_cast<double>(count), std::chars_format::fixed, 6);
  std::u16string result;
  if (written.ec != std::errc()) return result;
  // to_chars writes no terminating zero, so the end has to come from written.ptr.
  for (const char* at = text; at != written.ptr; ++at) result += static_cast<char16_t>(*at);
  return result;
}

std::u16string DictionaryEntriesExporter::Line(uint32_t indent, const std::u16string& text) {
  return WriteIndent(indent) + text + u"\r\n";
}

std::u16string DictionaryEntriesExporter::WriteDocument(const std::vector<IUnknown*>& entries) {
  std::u16string document = u"<?xml version=\"1.0\"?>\r\n";
  document += WriteStartTagAttribute(kRoot, u"version", u"1.0") + u"\r\n";
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // An object without the entry interface is left out of the document, yet it still counts in
    // the progress call below.
    const ComPtr<Entry> entry = Optional<Entry>(entries[k], IID_IDictionaryLookupResultEntry);
    if (entry) {
      // Grows in large steps so that long exports rarely copy the text. With 5000 characters and a
      // capacity of 5500, less than 1000 are free, so room for 12000 is reserved.
      if (document.capacity() < document.size() + 1000) document.reserve(2 * (document.size() + 1000));
      document += WriteEntry(entries[k], 1);
    }
    NoteEntriesWritten(k + 1);
  }
  // End tags come from the start-tag helper too, given a name that begins with a slash.
  document += WriteStartTag(std::u16string(u"/") + kRoot) + u"\r\n";
  return document;
}

// The map orders the result by name, not in schema order, and a repeated name keeps its first
// value. Names without a form stay in with an empty string: WriteLanguageDetails skips them, but
// WriteLearningData still asks for their counts.
std::map<std::u16string, std::u16string> DictionaryEntriesExporter::GetInflections(
    ExchangeSide side, IUnknown* entry) {
  const ComPtr<Entry> result = Required<Entry>(entry, IID_IDictionaryLookupResultEntry);
  const std::u16string pos = POSOf(result.Get(), side);
  const bool source = side == ExchangeSide::Source;
  const std::vector<std::u16string> names =
      source ? GetSourceInflectionNames(pos) : GetTranslationInflectionNames(pos);
  std::map<std::u16string, std::u16string> inflections;
  for (const std::u16string& name : names) {
    std::u16string first;
    // The try block sits inside the loop so that one failing name doesn't cost the others.
    try {
      const std::vector<std::u16string> forms = ReadList(
          result.Get(), source ? &Entry::get_SourceInflection : &Entry::get_TranslationInflection,
          name);
      // Only the first form is exported; further forms of the same inflection are dropped.
      if (!forms.empty()) first = forms.front();
    } catch (...) {
      // An unreadable inflection counts as empty and is left out.
    }
    inflections.emplace(name, std::move(first));
  }
  return inflections;
}

std::u16string DictionaryEntriesExporter::WriteLanguageDetails(IUnknown* entry, ExchangeSide side,
                                                               uint32_t indent) {
  const ComPtr<Entry> result = Required<Entry>(entry, IID_IDictionaryLookupResultEntry);
  Entry* e = result.Get();
  const bool source = side == ExchangeSide::Source;
  const std::u16string pos = POSOf(e, side);
  const std::pair<const char16_t*, std::u16string> optional[] = {
      {u"SubPOS", ReadText(e, source ? &Entry::get_SourceSubPartOfSpeech
                                     : &Entry::get_TranslationSubPartOfSpeech)},
      {u"InflectionPattern", ReadText(e, source ? &Entry::get_SourceInflectionPattern
                                                : &Entry::get_TranslationInflectionPattern)},
      {u"Gender", ReadText(e, source ? &Entry::get_SourceGender : &Entry::get_TranslationGender)},
      {u"Dialect", ReadText(e, source ? &Entry::get_SourceDialect : &Entry::get_TranslationDialect)},
  };
  // The part of speech is written even when it is empty or "Unknown"; the filter applies only to
  // the four optional values.
  std::u16string text = Line(indent, WriteTextElement(u"POS", pos));
  for (const auto& [name, value] : optional) {
    if (!Suppressed(value)) text += Line(indent, WriteTextElement(name, value));
  }
  // This element is written even when no inflection has a form, unlike LearningData and Semantics,
  // which disappear when they have nothing to hold.
  text += Line(indent, WriteStartTag(u"Inflections"));
  for (const auto& [name, form] : GetInflections(side, entry)) {
    if (!form.empty()) text += Line(indent + 1, WriteTextElement(name, form));
  }
  text += Line(indent, WriteStartTag(u"/Inflections"));
  return text;
}

// The language name comes from the schema, not from the entry, so it is the same for every entry
// of one export.
std::u16string DictionaryEntriesExporter::WriteLanguage(IUnknown* entry, ExchangeSide side,
                                                        uint32_t indent) {
  const std::u16string language =
      SchemaText(schema_.Get(), side == ExchangeSide::Source
                                    ? &IDictionaryBrowsingSchema::get_SourceLanguage
                                    : &IDictionaryBrowsingSchema::get_TranslationLanguage);
  return Line(indent, WriteStartTagAttribute(u"Language", u"Name", language)) +
         WriteLanguageDetails(entry, side, indent + 1) + Line(indent, WriteStartTag(u"/Language"));
}

std::u16string DictionaryEntriesExporter::WriteLearningData(IUnknown* entry, uint32_t indent) {
  const auto learning = Optional<IDictionaryLookupResultEntry_LearningData>(
      entry, IID_IDictionaryLookupResultEntry_LearningData);
  if (!learning) return std::u16string();
  std::u16string text = Line(indent, WriteStartTag(u"LearningData"));
  bool wrote = false;
  for (const auto& inflection : GetInflections(ExchangeSide::Source, entry)) {
    const ScopedBstr name(inflection.first);
    // Both start at the same value, so if the calls succeed without setting either, the counts
    // compare equal and nothing is written.
    float count = -2.0f;
    float defaultCount = -2.0f;
    ThrowIfFailed(learning->get_LearningCount(name.Get(), &count));
    ThrowIfFailed(learning->get_DefaultLearningCount(name.Get(), &defaultCount));
    // Only counts that differ from their default are exported. With a default of 0, a count of 1
    // is written as 1.000000 and a count of 0 is skipped.
    if (count == defaultCount) continue;
    text += Line(indent + 1, WriteTextElement(inflection.first, FormatLearningCount(count)));
    wrote = true;
  }
  // The opening tag is already in the text, so without any count the whole text is discarded.
  if (!wrote) return std::u16string();
  return text + Line(indent, WriteStartTag(u"/LearningData"));
}

// The number in the element name is the position from zero: two values give I-0 and I-1. Empty
// values are written too, so later ones keep their number.
std::u16string DictionaryEntriesExporter::WriteIndexedValues(
    const std::vector<std::u16string>& values, uint32_t indent) {
  std::u16string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::u16string name = u"I-";
    for (const char digit : std::to_string(i)) name += static_cast<char16_t>(digit);
    text += Line(indent, WriteTextElement(name, values[i]));
  }
  return text;
}

std::u16string DictionaryEntriesExporter::WriteSemantics(IUnknown* entry, uint32_t indent) {
  const ComPtr<Entry> result = Optional<Entry>(entry, IID_IDictionaryLookupResultEntry);
  if (!result) return std::u16string();
  // The source part of speech alone selects the slots; the translation's plays no role.
  const std::vector<std::u16string> slots =
      GetSemanticSlotNames(POSOf(result.Get(), ExchangeSide::Source));
  if (slots.empty()) return std::u16string();
  std::u16string text = Line(indent, WriteStartTag(u"Semantics"));
  for (const std::u16string& slot : slots) {
    // A slot is written even without atoms, so the document shows each slot name the schema gives
    // for this part of speech.
    text += Line(indent + 1, WriteStartTagAttribute(u"Slot", u"Name", slot));
    std::vector<std::u16string> atoms;
    try {
      atoms = ReadList(result.Get(), &Entry::get_SemanticSlot, slot);
    } catch (...) {
      // An unreadable slot is written without atoms.
    }
    text += WriteIndexedValues(atoms, indent + 2);
    text += Line(indent + 1, WriteStartTag(u"/Slot"));
  }
  return text + Line(indent, WriteStartTag(u"/Semantics"));
}

std::vector<std::u16string> DictionaryEntriesExporter::GetSourceInflectionNames(
    const std::u16string& pos) {
  return SchemaList(schema_.Get(), &IDictionaryBrowsingSchema::get_SourceInflectionNames, pos);
}

std::vector<std::u16string> DictionaryEntriesExporter::GetTranslationInflectionNames(
    const std::u16string& pos) {
  return SchemaList(schema_.Get(), &IDictionaryBrowsingSchema::get_TranslationInflectionNames, pos);
}

std::vector<std::u16string> DictionaryEntriesExporter::GetSemanticSlotNames(
    const std::u16string& pos) {
  return SchemaList(schema_.Get(), &IDictionaryBrowsingSchema::get_SemanticSlotNames, pos);
}

// Each nested level adds one to the indent. WriteDocument passes 1, so Entry is at 1, Language at
// 2, POS at 3 and the single inflection forms at 4.
std::u16string DictionaryEntriesExporter::WriteEntry(IUnknown* entry, uint32_t indent) {
  return Line(indent, WriteStartTag(u"Entry")) + WriteEntryBody(entry, indent + 1) +
         Line(indent, WriteStartTag(u"/Entry"));
}

std::u16string DictionaryEntriesExporter::WriteEntryBody(IUnknown* entry, uint32_t indent) {
  std::u16string body = WriteLanguage(entry, ExchangeSide::Source, indent);
  body += WriteLanguage(entry, ExchangeSide::Translation, indent);
  body += WriteLearningData(entry, indent);
  body += WriteSemantics(entry, indent);
  body += WritePreferredPOS(entry, indent);
  return body;
}

std::u16string DictionaryEntriesExporter::WritePreferredPOS(IUnknown* entry, uint32_t indent) {
  const auto editable =
      Optional<IDictionaryLookupResultEntry_UDEntry>(entry, IID_IDictionaryLookupResultEntry_UDEntry);
  if (!editable) return std::u16string();
  int32_t preferred = 0;
  ThrowIfFailed(editable->get_PreferredPOS(&preferred));
  // Only zero or nonzero matters: the presence of the empty element carries the information, and
  // the number itself isn't exported.
  if (preferred == 0) return std::u16string();
  return Line(indent, WriteTextElement(u"PreferredPOS", u""));
}

// Ignores its argument, the count of list items handled so far, including skipped ones.
void DictionaryEntriesExporter::NoteEntriesWritten(std::size_t) {}
