// The exchange document, read element by element into new entries.
#include "userdict/exchange/DictionaryEntriesImporter.h"

#include "server/IDictionaryBrowsing.h"
#include "server/IDictionaryBrowsingSchema.h"
#include "server/IDictionaryLookupResultEntry.h"
#include "userdict/exchange/ExchangeComCalls.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <limits>

using namespace platform;
using namespace exchange;

namespace {

using UDEntry = IDictionaryLookupResultEntry_UDEntry;
using Schema = IDictionaryBrowsingSchema;

// The interface is asked for on each call, so callers can pass the plain IDispatch. An entry that
// does not answer it ends the import with E_NOINTERFACE.
std::u16string ReadEntryText(IDispatch* entry, HRESULT (UDEntry::*get)(BSTR*)) {
  const auto editable = Required<UDEntry>(entry, IID_IDictionaryLookupResultEntry_UDEntry);
  return ReadText(editable.Get(), get);
}

// Turns one string into a BSTR that lives until the setter returns. A value that the entry refuses
// is thrown with the entry's own code, so the entry being read does not reach StoreEntry.
void SetEntryText(IDispatch* entry, HRESULT (UDEntry::*set)(BSTR), const std::u16string& value) {
  const auto editable = Required<UDEntry>(entry, IID_IDictionaryLookupResultEntry_UDEntry);
  const ScopedBstr text(value);
  ThrowIfFailed((editable.Get()->*set)(text.Get()));
}

// The name goes first and the value second. Both are BSTRs, so the compiler would accept them
// swapped.
void SetEntryNamedText(IDispatch* entry, HRESULT (UDEntry::*set)(BSTR, BSTR),
                       const std::u16string& name, const std::u16string& value) {
  const auto editable = Required<UDEntry>(entry, IID_IDictionaryLookupResultEntry_UDEntry);
  const ScopedBstr nameText(name);
  const ScopedBstr text(value);
  ThrowIfFailed((editable.Get()->*set)(nameText.Get(), text.Get()));
}

// The entry members that serve one language side, as member pointers, so that ReadLanguage runs
// the same loop for source and translation. A property added here needs its value in both tables
// below and its tag in ReadLanguage.
struct SideFields {
  HRESULT (UDEntry::*pos)(BSTR);
  HRESULT (UDEntry::*subPOS)(BSTR);
  HRESULT (UDEntry::*pattern)(BSTR);
  HRESULT (UDEntry::*gender)(BSTR);
  HRESULT (UDEntry::*dialect)(BSTR);
  // Reads the part of speech back from the entry, because the schema's inflection names depend on
  // it.
  HRESULT (UDEntry::*readPOS)(BSTR*);
  HRESULT (UDEntry::*inflection)(BSTR, BSTR);
};

// The values are matched to SideFields by position. The first five have the same type, so a wrong
// order compiles and writes to the wrong property.
constexpr SideFields kSource{&UDEntry::put_SourcePartOfSpeech, &UDEntry::put_SourceSubPartOfSpeech,
                             &UDEntry::put_SourceInflectionPattern, &UDEntry::put_SourceGender,
                             &UDEntry::put_SourceDialect, &UDEntry::get_SourcePartOfSpeech,
                             &UDEntry::put_SourceInflection};
constexpr SideFields kTranslation{
    &UDEntry::put_TranslationPartOfSpeech, &UDEntry::put_TranslationSubPartOfSpeech,
    &UDEntry::put_TranslationInflectionPattern, &UDEntry::put_TranslationGender,
    &UDEntry::put_TranslationDialect, &UDEntry::get_TranslationPartOfSpeech,
    &UDEntry::put_TranslationInflection};

// Only for the tag form of inflection names.
class TagNames final : public XMLCreatorHelper {};

}  // namespace

// Works in steps: keep the ASCII start, skip white space, take the sign, scan as double, then
// narrow to float. The scan is from_chars because it ignores the locale: "1.5" is one and a half
// even where a comma is the decimal sign.
std::optional<float> ParseLearningCount(std::u16string_view text) {
  std::string narrow;
  for (const char16_t unit : text) {
    if (unit > 0x7F) break;  // nothing beyond ASCII belongs to a number
    narrow += static_cast<char>(unit);
  }
  std::size_t at = narrow.find_first_not_of(" \t\n\v\f\r");
  if (at == std::string::npos) return std::nullopt;
  bool negative = false;
  // from_chars takes no leading plus, so the sign is removed here and applied to the result:
  // "+1.5" is scanned from the 1.
  if (narrow[at] == '+' || narrow[at] == '-') {
    negative = narrow[at] == '-';
    ++at;
  }
  double value = 0.0;
  const auto scanned = std::from_chars(narrow.data() + at, narrow.data() + narrow.size(), value);
  // No digit was consumed, as for "abc" or a lone "-". That is no number, which callers must be
  // able to tell from a zero.
  if (scanned.ptr == narrow.data() + at) return std::nullopt;
  if (scanned.ec == std::errc::result_out_of_range) {
    // The C scan saturates: too large is infinite, too small is zero.
    const std::string_view number(narrow.data() + at, scanned.ptr - (narrow.data() + at));
    // from_chars leaves value untouched when the number is out of range, so the sign of the
    // exponent decides the result: 1e-400 gives 0 and 1e400 gives infinity.
    const std::size_t exponent = number.find_first_of("eE");
    const bool tiny = exponent != std::string_view::npos && exponent + 1 < number.size() &&
                      number[exponent + 1] == '-';
    value = tiny ? 0.0 : HUGE_VAL;
  }
  // Converting a finite double beyond the float range is undefined in C++, so such a value is made
  // infinite first: 1e39 lies above the float limit of about 3.4e38. Infinity and NaN convert as
  // they are.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) value = HUGE_VAL;
  const float single = static_cast<float>(value);
  return negative ? -single : single;
}

// Fetches the schema from the browsing object on each call and checks that it answers the schema
// interface; a null schema fails the same check. Within the class the name Schema means this
// method, which is why the interface alias is written ::Schema.
ComPtr<IUnknown> DictionaryEntriesImporter::Schema() {
  const auto browsing = Required<IDictionaryBrowsing>(browsing_.Get(), IID_IDictionaryBrowsing);
  ComPtr<IDispatch> schema;
  ThrowIfFailed(browsing->get_DictionaryBrowsingSchema(schema.Receive()));
  const auto names = Required<::Schema>(schema.Get(), IID_IDictionaryBrowsingSchema);
  return ComPtr<IUnknown>(names.Get());
}

void DictionaryEntriesImporter::Import(std::u16string_view text) {
  // Must be set before Load, because ReadEntryList caps its progress numbers with it.
  textLength_ = text.size();
  Load(text);
}

void DictionaryEntriesImporter::ReadDocumentElement(const XMLElement* root) {
  // Text that is no XML document is refused before anything is stored.
  if (root == nullptr) throw static_cast<int32_t>(E_INVALIDARG);
  if (root->Name() == u"DictEntryExportData") ReadEntryList(*root);
}

// Handles the root's children in document order and reports progress after each one, including
// those that are not an Entry. A throw from NoteCharactersRead stops the loop, with the entries
// before it already stored.
void DictionaryEntriesImporter::ReadEntryList(const XMLElement& root) {
  std::size_t total = 0;
  for (const XMLElement& child : root.ChildElements()) {
    if (child.Name() == u"Entry") ReadEntry(child);
    total += child.SerializedLength();
    // The sum is taken from the serialized form, whose length can differ from the source text,
    // hence the cap: with a text of 100 characters, sums of 60 and 110 are reported as 60 and 100.
    NoteCharactersRead(std::min(total, textLength_));
  }
}

// The entry is created empty, filled child by child and stored last, so a throw while filling
// leaves this entry unstored. An Entry element without children still stores a new entry.
void DictionaryEntriesImporter::ReadEntry(const XMLElement& entryElement) {
  const auto editing =
      Required<IDictionaryBrowsing_UDEditing>(browsing_.Get(), IID_IDictionaryBrowsing_UDEditing);
  ComPtr<IDispatch> entry;
  ThrowIfFailed(editing->NewEntry(entry.Receive()));
  // Catches a call that reports success but hands back no object.
  if (!entry) throw static_cast<int32_t>(E_NOINTERFACE);
  for (const XMLElement& child : entryElement.ChildElements()) ReadEntryChild(entry.Get(), child);
  StoreEntry(entry.Get());
}

// Children are applied in document order, and that order matters: LearningData and Semantics look
// up their names by the source part of speech already set on the entry, so the source Language has
// to come before them. Elements of other names are ignored.
void DictionaryEntriesImporter::ReadEntryChild(IDispatch* entry, const XMLElement& child) {
  const std::u16string name = child.Name();
  if (name == u"Language") {
    ReadLanguage(entry, child);
  } else if (name == u"LearningData") {
    ReadLearningData(entry, child);
  } else if (name == u"Semantics") {
    const std::u16string pos = ReadEntryText(entry, &UDEntry::get_SourcePartOfSpeech);
    const auto editable = Required<UDEntry>(entry, IID_IDictionaryLookupResultEntry_UDEntry);
    for (const auto& [slot, atoms] : ReadSemantics(pos, child)) {
      const ScopedBstr slotName(slot);
      ScopedVariant list;
      // MakeBSTRArrayVariant overwrites its target without clearing it, so each slot gets a fresh
      // variant. A slot element without children passes an empty array.
      MakeBSTRArrayVariant(atoms, list.Get());
      ThrowIfFailed(editable->put_SemanticSlot(slotName.Get(), *list.Get()));
    }
  }
}

// Compares the element's name with the schema's two languages and writes the children to the
// matching side. A language that is neither of the two is skipped without an error.
void DictionaryEntriesImporter::ReadLanguage(IDispatch* entry, const XMLElement& language) {
  // A Language without a name is none of the two sides.
  const std::optional<std::u16string> name = language.Attribute(u"Name");
  if (!name) return;
  const ComPtr<IUnknown> schema = Schema();
  const auto names = Required<::Schema>(schema.Get(), IID_IDictionaryBrowsingSchema);
  // Both sides are listed when the schema gives the same name for its two languages; each property
  // is then written to both.
  std::vector<const SideFields*> sides;
  if (*name == ReadText(names.Get(), &::Schema::get_SourceLanguage)) sides.push_back(&kSource);
  if (*name == ReadText(names.Get(), &::Schema::get_TranslationLanguage)) {
    sides.push_back(&kTranslation);
  }
  if (sides.empty()) return;
  for (const XMLElement& child : language.ChildElements()) {
    const std::u16string tag = child.Name();
    for (const SideFields* side : sides) {
      // Stays null for a tag that is no plain text property; such a tag is either Inflections or
      // ignored.
      HRESULT (UDEntry::*set)(BSTR) = nullptr;
      if (tag == u"POS") set = side->pos;
      if (tag == u"SubPOS") set = side->subPOS;
      if (tag == u"InflectionPattern") set = side->pattern;
      if (tag == u"Gender") set = side->gender;
      if (tag == u"Dialect") set = side->dialect;
      if (set != nullptr) {
        SetEntryText(entry, set, child.Text());
      } else if (tag == u"Inflections") {
        const ExchangeSide which =
            side == &kSource ? ExchangeSide::Source : ExchangeSide::Translation;
        // Taken from the entry, not from the element, so POS has to precede Inflections inside the
        // Language element.
        const std::u16string pos = ReadEntryText(entry, side->readPOS);
        for (const auto& [inflection, form] : ReadInflections(which, pos, child)) {
          SetEntryNamedText(entry, side->inflection, inflection, form);
        }
      }
    }
  }
}

// Goes from tag to name by putting each name that the schema knows for this part of speech through
// CheckName and comparing the results. Tags that match no known name are dropped. The result is
// sorted by name, not by document order.
std::map<std::u16string, std::u16string> DictionaryEntriesImporter::ReadInflections(
    ExchangeSide side, const std::u16string& pos, const XMLElement& inflections) {
  const ComPtr<IUnknown> schema = Schema();
  const auto names = Required<::Schema>(schema.Get(), IID_IDictionaryBrowsingSchema);
  const std::vector<std::u16string> known = ReadList(
      names.Get(),
      side == ExchangeSide::Source ? &::Schema::get_SourceInflectionNames
                                   : &::Schema::get_TranslationInflectionNames,
      pos);
  TagNames tags;
  std::map<std::u16string, std::u16string> found;
  for (const XMLElement& child : inflections.ChildElements()) {
    const std::u16string tag = child.Name();
    for (const std::u16string& name : known) {
      // emplace keeps an existing value, so the first of two elements with the same tag wins.
      if (tags.CheckName(name) == tag) found.emplace(name, child.Text());
    }
  }
  return found;
}

// Learning counts are optional: an entry that does not answer the interface is left as it is,
// without an error. Inflections are named by the source side's list, matched by tag as in
// ReadInflections.
void DictionaryEntriesImporter::ReadLearningData(IDispatch* entry, const XMLElement& learning) {
  const auto counts = Optional<IDictionaryLookupResultEntry_LearningData>(
      entry, IID_IDictionaryLookupResultEntry_LearningData);
  if (!counts) return;
  const std::u16string pos = ReadEntryText(entry, &UDEntry::get_SourcePartOfSpeech);
  const ComPtr<IUnknown> schema = Schema();
  const auto names = Required<::Schema>(schema.Get(), IID_IDictionaryBrowsingSchema);
  const std::vector<std::u16string> known =
      ReadList(names.Get(), &::Schema::get_SourceInflectionNames, pos);
  TagNames tags;
  for (const XMLElement& child : learning.ChildElements()) {
    const std::u16string tag = child.Name();
    for (const std::u16string& name : known) {
      if (tags.CheckName(name) != tag) continue;
      const ScopedBstr inflection(name);
      float defaultCount = -2.0f;
      ThrowIfFailed(counts->get_DefaultLearningCount(inflection.Get(), &defaultCount));
      const std::optional<float> value = ParseLearningCount(child.Text());
      // Text without a number and a count equal to the entry's default are not stored. The
      // comparison uses the number as written, before it is squared.
      if (!value || *value == defaultCount) continue;
      // Stores the square with the sign kept: 1.5 becomes 2.25 and -2 becomes -4.
      ThrowIfFailed(counts->put_LearningCount(inflection.Get(), *value * std::fabs(*value)));
    }
  }
}

// Slots are identified by their Name attribute, compared unchanged with the schema's slot names
// for the source part of speech; a slot not in that list is dropped. The text of each child
// element, whatever its tag, becomes one atom, in document order.
std::map<std::u16string, std::vector<std::u16string>> DictionaryEntriesImporter::ReadSemantics(
    const std::u16string& sourcePOS, const XMLElement& semantics) {
  const ComPtr<IUnknown> schema = Schema();
  const auto names = Required<::Schema>(schema.Get(), IID_IDictionaryBrowsingSchema);
  const std::vector<std::u16string> slots =
      ReadList(names.Get(), &::Schema::get_SemanticSlotNames, sourcePOS);
  std::map<std::u16string, std::vector<std::u16string>> found;
  for (const XMLElement& slot : semantics.ChildElements()) {
    // A slot element without a name fills no slot.
    const std::optional<std::u16string> name = slot.Attribute(u"Name");
    if (!name || std::find(slots.begin(), slots.end(), *name) == slots.end()) continue;
    std::vector<std::u16string> atoms;
    for (const XMLElement& atom : slot.ChildElements()) atoms.push_back(atom.Text());
    // As with inflections, the first slot element of a name wins; atoms of a later one are not
    // merged in.
    found.emplace(*name, std::move(atoms));
  }
  return found;
}

void DictionaryEntriesImporter::NoteCharactersRead(std::size_t) {}
