// Dictionary kinds by the preferences object's judgement or by file extension.
#include "dictionary/configuration/DictionaryNameClassifier.h"

#include "platform/UnicodeChar.h"

#include <initializer_list>
#include <string_view>

namespace {

using NameQuery = platform::HRESULT (ITranslationPreferences2::*)(platform::BSTR, int32_t*);

// The extension as the run time's path splitting gives it: from the last "." of the part after
// the drive and directories, dot included; empty when that part has no ".".
std::u16string_view ExtensionOf(std::u16string_view name) {
  std::size_t fileStart = 0;
  // A drive may stand without a separator, as in "C:name.sd"; the file part then starts at 2.
  if (name.size() >= 2 && name[1] == u':') fileStart = 2;
  const std::size_t separator = name.find_last_of(u"/\\");
  if (separator != std::u16string_view::npos && separator + 1 > fileStart) {
    fileStart = separator + 1;
  }
  const std::size_t dot = name.rfind(u'.');
  // A dot before the file part belongs to a directory: in "a.b/c" the dot is at 1 and the file
  // part starts at 4, so there is no extension.
  if (dot == std::u16string_view::npos || dot < fileStart) return {};
  return name.substr(dot);
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Extensions must agree in length, so ".SDES" does not match ".SD" and each longer suffix needs
  // its own entry in the caller's list.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (platform::ToUpperWide(a[i]) != platform::ToUpperWide(b[i])) return false;
  }
  return true;
}

// Decides by the preferences object when the classifier holds one and by the extension otherwise.
// The two are not combined: a "no" from the object is final, even for a name with a listed
// extension. The query and the list are parameters so that the three public functions can share
// this body.
bool IsDictionaryPath(const DictionaryNameClassifier& classifier, const char16_t* name,
                      NameQuery query, std::initializer_list<std::u16string_view> extensions) {
  if (ITranslationPreferences2* preferences = classifier.Preferences()) {
    // A null name is still put to the object, as empty text; only the extension rule below rejects
    // it outright.
    const platform::ScopedBstr text(name == nullptr ? std::u16string_view()
                                                    : std::u16string_view(name));
    int32_t valid = 0;
    const platform::HRESULT result = (preferences->*query)(text.Get(), &valid);
    // A failed call must not pass for "no", so valid is read only after success.
    if (platform::FAILED(result)) throw result;
    return valid != 0;
  }
  if (name == nullptr) return false;
  const std::u16string_view extension = ExtensionOf(name);
  if (extension.empty()) return false;
  for (const std::u16string_view known : extensions) {
    if (EqualsIgnoringCase(extension, known)) return true;
  }
  return false;
}

}  // namespace

DictionaryNameClassifier DictionaryNameClassifier::FromPreferencesObject(
    platform::IUnknown* preferencesObject) {
  DictionaryNameClassifier classifier;
  if (preferencesObject != nullptr) {
    // An object without the interface is no error here: preferences_ stays empty and the
    // extensions decide.
    platform::QueryInterfaceInto(preferencesObject, IID_ITranslationPreferences2,
                                 classifier.preferences_);
  }
  return classifier;
}

bool IsSystemDictionaryPath(const DictionaryNameClassifier& classifier, const char16_t* name) {
  return IsDictionaryPath(classifier, name, &ITranslationPreferences2::IsSystemDictionaryName,
                          {u".SD", u".SDES"});
}

bool IsTechnicalDictionaryPath(const DictionaryNameClassifier& classifier, const char16_t* name) {
  return IsDictionaryPath(classifier, name, &ITranslationPreferences2::IsTechnicalDictionaryName,
                          {u".TD", u".TDES"});
}

bool IsUserDictionaryPath(const DictionaryNameClassifier& classifier, const char16_t* name) {
  return IsDictionaryPath(classifier, name, &ITranslationPreferences2::IsUserDictionaryName,
                          {u".DIC", u".QBU", u".QBUES"});
}
