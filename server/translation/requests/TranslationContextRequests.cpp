/*
 * Tells whether the engine's input is markup and, for one piece of markup, collects the start tags
 * still open at its end. BuildContext opens the preferences, wraps the source, reads the strings
 * of the earlier context and lets the builder chosen by MarkupKindOf carry them through the text.
 * The strings then move into a new TranslationContext, which the client can pass in as
 * initialContext for the next piece.
 */
#include "server/translation/requests/TranslationContextRequests.h"

#include <memory>
#include <string>
#include <vector>

#include "core/records/DecorePrefs.h"
#include "core/preferences/PreferencesHolder.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "server/engine/ReportLadder.h"
#include "server/engine/ResultLadder.h"
#include "server/preferences/PreferenceTags.h"
#include "server/translation/StringArrayContext.h"
#include "server/translation/requests/MyStreamSrc.h"
#include "server/translation/requests/RequestPreferences.h"
#include "server/translation/requests/TranslationContext.h"
#include "translator/markup/MarkupContext.h"

using namespace platform;

namespace TranslationContextRequests {
namespace {

enum class MarkupKind { None, HTML, SGML };

// What the preferences object says the input is; none without an object.
MarkupKind MarkupKindOf(IDispatch* preferences) {
  if (preferences == nullptr) return MarkupKind::None;
  const PreferencesHolder holder = MakePreferencesHolder(preferences);
  // HTML is tested first, so it wins when both flags are set.
  if (holder.ReadFlag(kHTMLTag)) return MarkupKind::HTML;
  if (holder.ReadFlag(kSGMLTag)) return MarkupKind::SGML;
  return MarkupKind::None;
}

// The start tags open at the end of source, after the initial strings.
std::vector<std::u16string> MarkupContextAfter(MarkupKind kind, Producer& source,
                                               const DecorePrefs& prefs,
                                               const std::string& schemeURL,
                                               IDispatch* errorInterface,
                                               const std::vector<std::u16string>& initial) {
  if (kind == MarkupKind::HTML) {
    return BuildMarkupContextWithHTMLScheme(&source, prefs, schemeURL, errorInterface, initial);
  }
  return BuildMarkupContext(&source, prefs, schemeURL, errorInterface, initial);
}

}  // namespace

HRESULT HasContext(EngineRequestContext& engine, int32_t* result) {
  if (result == nullptr) return E_INVALIDARG;
  // The temporary reference keeps the preferences object alive while the flags are read. If a read
  // throws, result is left unwritten.
  return RunForResult([&] {
    *result = MarkupKindOf(engine.Preferences().Get()) != MarkupKind::None ? 1 : 0;
  });
}

HRESULT BuildContext(EngineRequestContext& engine, IDispatch* initialContext,
                     IDispatch* translationSource, IDispatch** resultContext) {
  if (translationSource == nullptr || resultContext == nullptr) return E_INVALIDARG;
  ComPtr<IDispatch> context;
  const ComPtr<IDispatch> errorInterface = engine.ErrorInterface();
  const HRESULT result = RunForResult([&] {
    RunReported(errorInterface.Get(), [&] {
      const std::unique_ptr<LocalPreferences> local =
          OpenRequestPreferences(engine, errorInterface.Get());
      const DecorePrefs prefs = local->CopyDecorePrefs();
      // Built for plain text too, so an object that is no ITranslationSource fails with E_FAIL
      // whatever the kind; with plain text no token is taken from it.
      MyStreamSrcWithNativeToNL source(QueryTranslationSource(translationSource).Get());
      const std::vector<std::u16string> initial = ReadStringArrayContext(initialContext);
      // A plain-text translation carries no context: the initial strings are dropped.
      std::vector<std::u16string> strings;
      const MarkupKind kind = MarkupKindOf(local->Preferences());
      if (kind != MarkupKind::None) {
        strings = MarkupContextAfter(kind, source, prefs, local->SGMLSchemeURL(),
                                     errorInterface.Get(), initial);
      }
      // With no strings the client still gets an object, one whose count is 0. Creating it inside
      // RunReported lets a failure here reach the error interface too.
      context = TranslationContext::Create(std::move(strings));
    });
  });
  // Detach hands the one reference to the caller; after a failure resultContext is left as it was.
  if (SUCCEEDED(result)) *resultContext = context.Detach();
  return result;
}

}  // namespace TranslationContextRequests
