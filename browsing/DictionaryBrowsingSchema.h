// The shape of what dictionary browsing returns: languages, parts of speech, inflection names,
// semantic slot and atom names. Fixed answers; the object has no state and does not keep the
// server alive.
#pragma once

#include "platform/ComObject.h"
#include "server/IDictionaryBrowsingSchema.h"
#include "server/My_IDispatchImpl.h"

#include <span>

// Made with platform::MakeComObject. Every property answers S_OK unless a result array cannot be
// made; an unknown name gives an empty array (or 1 and 0 as each property says).
class DictionaryBrowsingSchema final
    : public platform::ComObject<DictionaryBrowsingSchema,
                                 My_IDispatchImpl<IDictionaryBrowsingSchema>> {
public:
  static std::span<const platform::InterfaceMapEntry<DictionaryBrowsingSchema>> InterfaceMap();

  platform::HRESULT get_SourceLanguage(platform::BSTR* language) override;
  platform::HRESULT get_TranslationLanguage(platform::BSTR* language) override;
  platform::HRESULT get_SourcePOSVector(platform::VARIANT* posNames) override;
  platform::HRESULT get_SourceInflectionNames(platform::BSTR srcPosName,
                                              platform::VARIANT* inflectionNames) override;
  // 1 for every name.
  platform::HRESULT get_SourceInflectionNamePreferredShown(platform::BSTR inflectionName,
                                                           int32_t* show) override;
  platform::HRESULT get_TranslationPOSVector(platform::VARIANT* posNames) override;
  platform::HRESULT get_TranslationInflectionNames(platform::BSTR transPosName,
                                                   platform::VARIANT* inflectionNames) override;
  // 1 for the base forms, "Singular" and "Plural"; 0 for the other verb forms and unknown names.
  platform::HRESULT get_TranslationInflectionNamePreferredShown(platform::BSTR inflectionName,
                                                                int32_t* show) override;
  platform::HRESULT get_SemanticSlotNames(platform::BSTR srcPosName,
                                          platform::VARIANT* semanticSlotNames) override;
  // The semantic labels in their table's order.
  platform::HRESULT get_SemanticAtomNames(platform::VARIANT* semanticAtomNames) override;
};
