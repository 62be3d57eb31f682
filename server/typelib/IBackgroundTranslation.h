// The object of one background translation: starting, progress, state and stopping.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Com.h"
#include "platform/DispatchTable.h"

inline constexpr platform::IID IID_IBackgroundTranslation2 =
    platform::MakeGuid("D415E71C-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IBackgroundTranslation =
    platform::MakeGuid("D415E71B-7AFF-474B-B1AE-6E385B40B1F3");

// The translation ends when the object is destroyed, so clients keep it as long as it runs.
struct IBackgroundTranslation2 : platform::IDispatch {
  // Stops reading input and writing output; the object stays.
  virtual platform::HRESULT Terminate() = 0;
  // Characters of input fully consumed.
  virtual platform::HRESULT get_Progress(int32_t* pVal) = 0;
  // False before the start and after the end.
  virtual platform::HRESULT get_Running(int32_t* pVal) = 0;
  virtual platform::HRESULT Start(platform::IDispatch* TranslationPreferences,
                                  platform::IDispatch* translationSource,
                                  platform::IDispatch* translationSink,
                                  platform::IDispatch* translationProgress,
                                  platform::IDispatch* errorInterface,
                                  platform::IDispatch* startContext) = 0;
  virtual platform::HRESULT get_TranslationContextResult(platform::IDispatch** resultContext) = 0;

 protected:
  ~IBackgroundTranslation2() = default;
};

struct IBackgroundTranslation : platform::IDispatch {
  virtual platform::HRESULT Terminate() = 0;
  virtual platform::HRESULT get_Progress(int32_t* pVal) = 0;
  virtual platform::HRESULT get_Running(int32_t* pVal) = 0;
  virtual platform::HRESULT Start(platform::IUnknown* TranslationPreferences,
                                  platform::IUnknown* translationSource,
                                  platform::IUnknown* translationSink,
                                  platform::IUnknown* translationProgress) = 0;
  virtual platform::HRESULT GetErrorInterface(platform::IUnknown** errorInterface) = 0;
  virtual platform::HRESULT SetErrorInterface(platform::IUnknown* errorInterface) = 0;

 protected:
  ~IBackgroundTranslation() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IBackgroundTranslation2>) {
  return IID_IBackgroundTranslation2;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IBackgroundTranslation>) {
  return IID_IBackgroundTranslation;
}

const platform::DispatchTable& DispatchTableOf(std::type_identity<IBackgroundTranslation2>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IBackgroundTranslation>);
