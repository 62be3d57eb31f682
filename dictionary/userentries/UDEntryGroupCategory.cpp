// Reading a user-dictionary entry's choices through its automation interface.
#include "dictionary/userentries/UDEntryGroupCategory.h"

#include "dictionary/userentries/UDCategoryTable.h"
#include "platform/CodePage.h"

namespace {

void ThrowIfFailed(platform::HRESULT result) {
  if (platform::FAILED(result)) throw result;
}

uint32_t ReadChoice(IUDEntryGroup* entry, platform::HRESULT (IUDEntryGroup::*getter)(int32_t*)) {
  int32_t value = 0;
  ThrowIfFailed((entry->*getter)(&value));
  // A negative choice fits no category; keep it from looking like a large valid one.
  return value < 0 ? UINT32_MAX : static_cast<uint32_t>(value);
}

}  // namespace

std::string GetUDSourceInflectionA(IUDEntryGroup* entry, int32_t formIndex) {
  if (entry == nullptr) throw platform::E_POINTER;
  platform::ScopedBstr text;
  ThrowIfFailed(entry->get_SourceInflection(formIndex, text.Receive()));
  const std::u16string wide = platform::BstrToString(text.Get());
  if (wide.empty()) return {};
  if (auto narrow = platform::WideToMultiByte(platform::CP_WINDOWS_1252, wide)) return *narrow;
  return platform::WideToMultiByte(platform::CP_ACP, wide).value_or(std::string());
}

std::optional<uint32_t> LookupUDCategory(IUDEntryGroup* entry, int32_t formIndex) {
  if (entry == nullptr) throw platform::E_POINTER;
  UDCategoryChoices choices;
  choices.pos = ReadChoice(entry, &IUDEntryGroup::get_POS);
  if (choices.pos == 4) choices.sourceForms[2] = GetUDSourceInflectionA(entry, 2);
  const std::string form = GetUDSourceInflectionA(entry, formIndex);
  choices.verbType = ReadChoice(entry, &IUDEntryGroup::get_VerbType);
  choices.subTypeB = ReadChoice(entry, &IUDEntryGroup::get_SubTypeB);
  choices.adjectiveType = ReadChoice(entry, &IUDEntryGroup::get_AdjectiveType);
  // The entry answered for formIndex, so it lies in 0 to 4; anything else fits no category.
  if (formIndex < 0 || formIndex >= static_cast<int32_t>(kUDSourceFormCount)) return std::nullopt;
  choices.sourceForms[static_cast<std::size_t>(formIndex)] = form;
  return LookupUDCategory(choices, static_cast<uint32_t>(formIndex));
}
