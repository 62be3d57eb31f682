// Access to the decoded preferences of a client's preferences object.
#include "server/engine/LocalPreferences.h"

#include "core/preferences/PreferencesHolder.h"
#include "markup/SGMLCatalog.h"
#include "platform/HResult.h"
#include "server/engine/TranslationPreferences.h"
#include "server/preferences/PreferenceTags.h"

#include <algorithm>

using namespace platform;

// Gives one operation a steady view of a client's preferences. The constructor settles on an
// object of this process, the caller's own or a fresh copy filled by merging, and the accessors
// then read through that object's cache. Each accessor asks for the cache anew, so two calls may
// see different states if the object changes in between. A failed merge is thrown as its HRESULT,
// before preferences_ is set.
LocalPreferences::LocalPreferences(IDispatch* preferences, IUnknown* errorInterface,
                                   bool allowNoSystemDictionary)
    : allowNoSystemDictionary_(allowNoSystemDictionary) {
  if (errorInterface != nullptr) {
    QueryInterfaceInto(errorInterface, IID_IDispatch, errorInterface_);
  }
  preferences_ = TranslationPreferences::FindLocal(preferences);
  if (preferences_) return;
  // Another process's object, or an object of some other kind: its pairs as they are now.
  ComPtr<TranslationPreferences> copy = TranslationPreferences::CreateObject();
  const HRESULT merged =
      static_cast<ITranslationPreferences2*>(copy.Get())->MergeInPreferences(preferences);
  if (FAILED(merged)) throw merged;
  preferences_ = std::move(copy);
}

// Defined here because the header only forward-declares TranslationPreferences, and releasing the
// pointer needs the complete type.
LocalPreferences::~LocalPreferences() = default;

// Adds no reference for the caller: the pointer is good only while something else, such as this
// accessor, holds the object.
IDispatch* LocalPreferences::Preferences() const {
  return static_cast<ITranslationPreferences2*>(preferences_.Get());
}

std::shared_ptr<const DecorePrefsCache> LocalPreferences::GetCachedDecorePrefs() {
  return preferences_->CachedDecorePrefs(errorInterface_.Get(), allowNoSystemDictionary_);
}

LocalDictionarySet LocalPreferences::GetDictionary() {
  const std::shared_ptr<const DecorePrefsCache> cache = GetCachedDecorePrefs();
  const PreferencesDictionarySet& decoded = cache->dictionarySet;
  LocalDictionarySet result;
  for (std::size_t i = 0; i < decoded.registeredNames.size(); ++i) {
    const auto number = static_cast<uint16_t>(decoded.registeredNumbers[i]);
    // A number already recorded drops its name as well, so names[i] and numbers[i] keep describing
    // the same dictionary.
    if (std::find(result.record.numbers.begin(), result.record.numbers.end(), number) !=
        result.record.numbers.end()) {
      continue;
    }
    result.record.names.push_back(decoded.registeredNames[i]);
    result.record.numbers.push_back(number);
  }
  return result;
}

DecorePrefs LocalPreferences::CopyDecorePrefs() { return GetCachedDecorePrefs()->decorePrefs; }

bool LocalPreferences::IsHTML() { return GetCachedDecorePrefs()->html; }

bool LocalPreferences::IsSGML() { return GetCachedDecorePrefs()->sgml; }

std::u16string LocalPreferences::HTMLBaseURL() {
  // The local reference keeps the cache alive while the text is copied out of it.
  const std::shared_ptr<const DecorePrefsCache> cache = GetCachedDecorePrefs();
  return cache->html ? cache->htmlBaseURL : std::u16string();
}

std::u16string LocalPreferences::HTMLCharset() {
  const std::shared_ptr<const DecorePrefsCache> cache = GetCachedDecorePrefs();
  return cache->html ? cache->htmlCharset : std::u16string();
}

std::string LocalPreferences::SGMLSchemeURL() {
  const std::shared_ptr<const DecorePrefsCache> cache = GetCachedDecorePrefs();
  std::string path;
  if (!SGMLCatalogFindSchemeFile(cache->sgmlDocType, path)) return {};
  return "file:///" + path;
}

bool LocalPreferences::HandleInputEMailPrefixes() {
  const std::shared_ptr<const DecorePrefsCache> cache = GetCachedDecorePrefs();
  if (cache->html || cache->sgml) return false;
  // Read from the preference pairs, not from the cache; the cache above only decides whether the
  // job is plain text.
  const std::string text =
      GetPreferenceText(MakePreferencesHolder(Preferences()), kHandleInputEMailPrefixesTag);
  return text.empty() || ReadDecimalInteger(text) != 0;
}
