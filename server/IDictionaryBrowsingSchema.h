// The shape of what dictionary browsing returns: languages, parts of speech, inflection names and
// semantic names.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

#include <cstdint>
#include <type_traits>

// Describes a dictionary pair to a browsing client through a dual COM interface whose methods
// return an HRESULT and hand their answer back through the last pointer. The part-of-speech names
// a client gets from the two vectors are what it passes back to ask for inflection names, on the
// matching language side. InterfaceIdOf and DispatchTableOf tie the type to its id and dispatch
// table, so generic helpers need only the interface type.
inline constexpr platform::IID IID_IDictionaryBrowsingSchema =
    platform::MakeGuid("D415E734-7AFF-474B-B1AE-6E385B40B1F3");

// Lists are VARIANTs holding arrays of strings.
struct IDictionaryBrowsingSchema : platform::IDispatch {
  virtual platform::HRESULT get_SourceLanguage(platform::BSTR* language) = 0;
  virtual platform::HRESULT get_TranslationLanguage(platform::BSTR* language) = 0;
  virtual platform::HRESULT get_SourcePOSVector(platform::VARIANT* posNames) = 0;
  virtual platform::HRESULT get_SourceInflectionNames(platform::BSTR srcPosName,
                                                      platform::VARIANT* inflectionNames) = 0;
  // Takes an inflection name alone, without the part of speech that get_SourceInflectionNames
  // needs; the answer is a 32-bit flag, not a C++ bool.
  virtual platform::HRESULT get_SourceInflectionNamePreferredShown(platform::BSTR inflectionName,
                                                                   int32_t* show) = 0;
  virtual platform::HRESULT get_TranslationPOSVector(platform::VARIANT* posNames) = 0;
  virtual platform::HRESULT get_TranslationInflectionNames(platform::BSTR transPosName,
                                                           platform::VARIANT* inflectionNames) = 0;
  virtual platform::HRESULT get_TranslationInflectionNamePreferredShown(
      platform::BSTR inflectionName, int32_t* show) = 0;
  virtual platform::HRESULT get_SemanticSlotNames(platform::BSTR srcPosName,
                                                  platform::VARIANT* semanticSlotNames) = 0;
  virtual platform::HRESULT get_SemanticAtomNames(platform::VARIANT* semanticAtomNames) = 0;

protected:
  // Protected and non-virtual: clients let go through Release, and no destructor slot enters the
  // vtable.
  ~IDictionaryBrowsingSchema() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IDictionaryBrowsingSchema>) {
  return IID_IDictionaryBrowsingSchema;
}
const platform::DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsingSchema>);
