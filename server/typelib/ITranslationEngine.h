// The engine object's top-level interface and the two older versions it still answers.
#pragma once

#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"

// Three separate COM views of one engine object, each derived straight from IDispatch and not from
// the version before it. A client therefore moves between them with QueryInterface; a cast would
// land on the wrong virtual-table slots. Text goes in and comes back as BSTR, either in one
// synchronous call or through a source and sink with a background translation object. The
// overloads at the end map an interface type to its id and dispatch table, so templates can fetch
// both from the type alone.
inline constexpr platform::IID IID_ITranslationEngine3 =
    platform::MakeGuid("D415E76C-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_ITranslationEngine2 =
    platform::MakeGuid("D415E76B-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_ITranslationEngine =
    platform::MakeGuid("D415E76A-7AFF-474B-B1AE-6E385B40B1F3");

// Members in virtual-table order. Objects handed in or out travel as IDispatch.
struct ITranslationEngine3 : platform::IDispatch {
  // The result is typed IDispatch, so the caller queries it for ITranslationEngineSpecification
  // before calling through the virtual table. By COM rule the caller owns the returned reference
  // and releases it.
  virtual platform::HRESULT get_TranslationEngineSpecification(platform::IDispatch** spec) = 0;
  virtual platform::HRESULT ShallowClone(platform::IDispatch** copiedEngine) = 0;
  virtual platform::HRESULT get_Preferences(platform::IDispatch** prefs) = 0;
  virtual platform::HRESULT put_Preferences(platform::IDispatch* value) = 0;
  // The error interface is a property of the engine in this version. The two older versions take
  // it as an argument of Translate1 and StartTranslation instead.
  virtual platform::HRESULT get_errorInterface(platform::IDispatch** errorInterface) = 0;
  virtual platform::HRESULT put_errorInterface(platform::IDispatch* value) = 0;
  // A copy of the server's default preferences; changing it does not change the defaults.
  virtual platform::HRESULT GetDefaultPreferences(platform::IDispatch** prefs) = 0;
  // Synchronous: returns when the whole text is translated.
  virtual platform::HRESULT Translate(platform::BSTR sourceText,
                                      platform::BSTR* translatedText) = 0;
  virtual platform::HRESULT TranslateOneSentence(platform::BSTR sourceText,
                                                 platform::BSTR* translatedText) = 0;
  // The fourth argument is a start context, such as ITranslationContextProducer::BuildContext
  // makes; in the older versions the same place holds the error interface.
  virtual platform::HRESULT StartTranslation(platform::IDispatch* translationSource,
                                             platform::IDispatch* translationSink,
                                             platform::IDispatch* translationProgress,
                                             platform::IDispatch* startContext,
                                             platform::IDispatch** backgroundTranslation) = 0;

 protected:
  // Protected and not virtual: nobody can delete the object through this interface, since Release
  // ends its life, and no destructor slot enters the virtual table.
  ~ITranslationEngine3() = default;
};

struct ITranslationEngine2 : platform::IDispatch {
  virtual platform::HRESULT get_ShortVersionString(platform::BSTR* verString) = 0;
  virtual platform::HRESULT get_LongVersionString(platform::BSTR* verString) = 0;
  virtual platform::HRESULT get_SourceLanguageName(platform::BSTR* langName) = 0;
  virtual platform::HRESULT get_TargetLanguageName(platform::BSTR* langName) = 0;
  virtual platform::HRESULT get_Preferences(platform::IDispatch** prefs) = 0;
  virtual platform::HRESULT put_Preferences(platform::IDispatch* value) = 0;
  // Typed IUnknown although get_Preferences above returns IDispatch, so a caller must query the
  // result before making late-bound calls on it.
  virtual platform::HRESULT GetDefaultPreferences(platform::IUnknown** prefs) = 0;
  virtual platform::HRESULT Translate(platform::BSTR sourceText,
                                      platform::BSTR* translatedText) = 0;
  virtual platform::HRESULT Translate1(platform::BSTR sourceText,
                                       platform::IUnknown* errorInterface,
                                       platform::BSTR* translatedText) = 0;
  virtual platform::HRESULT StartTranslation(platform::IUnknown* translationSource,
                                             platform::IUnknown* translationSink,
                                             platform::IUnknown* translationProgress,
                                             platform::IUnknown* errorInterface,
                                             platform::IDispatch** backgroundTranslation) = 0;

 protected:
  ~ITranslationEngine2() = default;
};

// The slot of a method depends on the version. After the seven slots of IUnknown and IDispatch (0
// to 6), Translate is slot 10 here but slot 14 in ITranslationEngine2 and ITranslationEngine3.
// Inserting or reordering members would break clients already built against the layout.
struct ITranslationEngine : platform::IDispatch {
  virtual platform::HRESULT GetPreferences(platform::IUnknown** prefs) = 0;
  virtual platform::HRESULT SetPreferences(platform::IUnknown* prefs) = 0;
  virtual platform::HRESULT GetDefaultPreferences(platform::IUnknown** prefs) = 0;
  virtual platform::HRESULT Translate(platform::BSTR sourceText,
                                      platform::BSTR* translatedText) = 0;
  virtual platform::HRESULT Translate1(platform::BSTR sourceText,
                                       platform::IUnknown* errorInterface,
                                       platform::BSTR* translatedText) = 0;
  virtual platform::HRESULT StartTranslation(platform::IUnknown* translationSource,
                                             platform::IUnknown* translationSink,
                                             platform::IUnknown* translationProgress,
                                             platform::IUnknown* errorInterface,
                                             platform::IDispatch** backgroundTranslation) = 0;

 protected:
  ~ITranslationEngine() = default;
};

// The std::type_identity argument is an empty tag that only selects the overload. The id is an
// inline variable with one address in the whole program, so callers may keep a pointer to it, as
// the type library's interface list does.
inline const platform::IID& InterfaceIdOf(std::type_identity<ITranslationEngine3>) {
  return IID_ITranslationEngine3;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<ITranslationEngine2>) {
  return IID_ITranslationEngine2;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<ITranslationEngine>) {
  return IID_ITranslationEngine;
}

// The interface list stores the address of the returned table, so the table has to live as long as
// the program.
const platform::DispatchTable& DispatchTableOf(std::type_identity<ITranslationEngine3>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<ITranslationEngine2>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<ITranslationEngine>);
