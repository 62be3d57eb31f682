// Telling system, technical and user dictionaries apart by file name.
#pragma once

#include "core/preferences/ITranslationPreferences.h"
#include "platform/ComPtr.h"

// Holds a preferences object's ITranslationPreferences2 interface, or none.
class DictionaryNameClassifier {
public:
  DictionaryNameClassifier() = default;
  explicit DictionaryNameClassifier(ITranslationPreferences2* preferences)
      : preferences_(preferences) {}
  // Asks the object for ITranslationPreferences2; without it (or without an object) the
  // classifier holds none.
  static DictionaryNameClassifier FromPreferencesObject(platform::IUnknown* preferencesObject);

  ITranslationPreferences2* Preferences() const { return preferences_.Get(); }

private:
  platform::ComPtr<ITranslationPreferences2> preferences_;
};

// With an interface, its IsSystemDictionaryName (and siblings) answers, and a failing HRESULT
// is thrown as an int32_t. Without one, the name's extension decides, in any letter case:
// system ".SD" or ".SDES", technical ".TD" or ".TDES", user ".DIC", ".QBU" or ".QBUES". The
// longer suffixes are the ones this engine's own files carry; without them its dictionaries would
// be misclassified whenever no preferences object answers.
bool IsSystemDictionaryPath(const DictionaryNameClassifier& classifier, const char16_t* name);
bool IsTechnicalDictionaryPath(const DictionaryNameClassifier& classifier, const char16_t* name);
bool IsUserDictionaryPath(const DictionaryNameClassifier& classifier, const char16_t* name);
