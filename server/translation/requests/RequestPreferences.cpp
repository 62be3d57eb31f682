/*
 * Runs its checks in a fixed order and gives up at the first failure by throwing an HRESULT, so
 * callers wrap it in RunForResult. The preferences are read back from the engine only after they
 * have been ensured.
 */
#include "server/translation/requests/RequestPreferences.h"

#include "platform/HResult.h"
#include "server/CheckCodePage.h"
#include "server/EngineHResults.h"

using namespace platform;

std::unique_ptr<LocalPreferences> OpenRequestPreferences(EngineRequestContext& engine,
                                                         IUnknown* errorInterface) {
  if (!CheckCodePage(errorInterface, kRequestCodePage)) throw E_ERROR_ALREADY_REPORTED;
  ComPtr<IDispatch> errorDispatch;
  // The query's result is ignored: an error object without IDispatch leaves errorDispatch null,
  // and the request goes on.
  if (errorInterface != nullptr) QueryInterfaceInto(errorInterface, IID_IDispatch, errorDispatch);
  engine.EnsurePreferences(errorDispatch.Get());
  const ComPtr<IDispatch> preferences = engine.Preferences();
  if (!preferences) throw E_FAIL;
  return std::make_unique<LocalPreferences>(preferences.Get(), errorInterface,
                                            /*allowNoSystemDictionary=*/false);
}

ComPtr<ITranslationSource> QueryTranslationSource(IUnknown* object) {
  ComPtr<ITranslationSource> source;
  if (object == nullptr || FAILED(QueryInterfaceInto(object, IID_ITranslationSource, source))) {
    throw E_FAIL;
  }
  return source;
}
