// The browsing schema's answers.
#include "browsing/DictionaryBrowsingSchema.h"

#include "browsing/EntryFieldNames.h"
#include "browsing/StringArrayValue.h"
#include "core/symbols/UserSemantics.h"
#include "server/engine/ResultLadder.h"

#include <array>
#include <string_view>

using namespace platform;

namespace {

// Copies exactly text.size() characters into a new BSTR, so the view needs no terminator. The
// caller owns the result; a null *out afterwards means the allocation failed, since an empty text
// still gives a non-null BSTR.
HRESULT GiveText(std::u16string_view text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// Checks the pointer first, so that the array is built only when there is somewhere to put it.
HRESULT GiveList(const std::vector<std::u16string>& names, VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  return RunForResult([&] { MakeBSTRArrayVariant(names, out); });
}

}  // namespace

std::span<const InterfaceMapEntry<DictionaryBrowsingSchema>>
DictionaryBrowsingSchema::InterfaceMap() {
  using Self = DictionaryBrowsingSchema;
  // Both identifiers lead to the one interface, so a client that asks for IDispatch gets the
  // schema's own properties. The table is static because the returned span only points at it and
  // must stay valid after the call.
  static constexpr InterfaceMapEntry<Self> map[] = {
      MapInterface<Self, IDictionaryBrowsingSchema>(IID_IDictionaryBrowsingSchema),
      MapInterface<Self, IDictionaryBrowsingSchema>(IID_IDispatch),
  };
  return map;
}

HRESULT DictionaryBrowsingSchema::get_SourceLanguage(BSTR* language) {
  return GiveText(u"English", language);
}

HRESULT DictionaryBrowsingSchema::get_TranslationLanguage(BSTR* language) {
  return GiveText(u"Spanish", language);
}

HRESULT DictionaryBrowsingSchema::get_SourcePOSVector(VARIANT* posNames) {
  return GiveList(EntryPOSNames(), posNames);
}

HRESULT DictionaryBrowsingSchema::get_SourceInflectionNames(BSTR srcPosName,
                                                            VARIANT* inflectionNames) {
  return GiveList(SourceInflectionNamesForPOS(BstrToString(srcPosName)), inflectionNames);
}

// The name is not looked at, so an unknown one also gets 1; only a null show fails.
HRESULT DictionaryBrowsingSchema::get_SourceInflectionNamePreferredShown(BSTR, int32_t* show) {
  if (show == nullptr) return E_POINTER;
  *show = 1;
  return S_OK;
}

// Gives the same list as get_SourcePOSVector, so a change to EntryPOSNames() shows on both sides.
HRESULT DictionaryBrowsingSchema::get_TranslationPOSVector(VARIANT* posNames) {
  return GiveList(EntryPOSNames(), posNames);
}

HRESULT DictionaryBrowsingSchema::get_TranslationInflectionNames(BSTR transPosName,
                                                                 VARIANT* inflectionNames) {
  return GiveList(TranslationInflectionNamesForPOS(BstrToString(transPosName)), inflectionNames);
}

HRESULT DictionaryBrowsingSchema::get_TranslationInflectionNamePreferredShown(BSTR inflectionName,
                                                                              int32_t* show) {
  if (show == nullptr) return E_POINTER;
  // Names match exactly, case included: "Plural" gives 1, while "Past" is not in the list and
  // gives 0. A new inflection name stays at 0 until it is added here.
  static constexpr std::array<std::u16string_view, 9> kShown = {
      u"Singular",
      u"Plural",
      u"Verb Base Form",
      u"Adjective Base Form",
      u"Adverb Base Form",
      u"Preposition Base Form",
      u"Conjunction Base Form",
      u"Prepositional Phrase Base Form",
      u"Special POS",
  };
  const std::u16string name = BstrToString(inflectionName);
  *show = 0;
  // A match can only turn the 0 set above into 1, so the order of the list does not matter.
  for (std::u16string_view shown : kShown) {
    if (name == shown) *show = 1;
  }
  return S_OK;
}

HRESULT DictionaryBrowsingSchema::get_SemanticSlotNames(BSTR srcPosName,
                                                        VARIANT* semanticSlotNames) {
  return GiveList(SemanticSlotNamesForPOS(BstrToString(srcPosName)), semanticSlotNames);
}

HRESULT DictionaryBrowsingSchema::get_SemanticAtomNames(VARIANT* semanticAtomNames) {
  std::vector<std::u16string> labels;
  const uint32_t count = UserSemantics::LabelCount();
  labels.reserve(count);
  // Labels are added in index order from 0, so a label's position in the array is its index in the
  // table.
  for (uint32_t i = 0; i < count; ++i) labels.push_back(UserSemantics::LabelAt(i));
  return GiveList(labels, semanticAtomNames);
}
