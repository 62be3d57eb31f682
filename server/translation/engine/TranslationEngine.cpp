// The engine object's identity, its two fields, its preferences methods, its descriptive strings,
// dictionary browsing and the older alternate-translation method over the newer one. The
// requests are forwarded in TranslationEngineRequests.cpp.
#include "server/translation/engine/TranslationEngine.h"

#include "browsing/DictionaryBrowsingManager.h"
#include "server/engine/ResultLadder.h"
#include "server/engine/TranslationPreferences.h"
#include "server/preferences/PreferenceTags.h"
#include "server/translation/engine/EngineDescription.h"
#include "server/translation/engine/TranslationEngineSpecification.h"

#include <array>
#include <utility>

using namespace platform;

namespace {

// What the object answers for IDispatch, or null (for an argument that is null or lacks it).
ComPtr<IDispatch> DispatchOf(IUnknown* object) {
  // The query's HRESULT is dropped, so a caller cannot tell a null argument from an object without
  // IDispatch: both give null.
  ComPtr<IDispatch> dispatch;
  if (object != nullptr) QueryInterfaceInto(object, IID_IDispatch, dispatch);
  return dispatch;
}

}  // namespace

// IDispatch is a base of many of the interfaces here, so its row has to name one of them. It names
// ITranslationEngine3, the same path AsDispatch() takes; keep the two in step so that clients and
// the engine's own code see the same pointer. The array size is written out: with a row removed
// but 19 left standing, the last entry would be an empty one.
std::span<const InterfaceMapEntry<TranslationEngine>> TranslationEngine::InterfaceMap() {
  using Self = TranslationEngine;
  // The first row is the object's identity; IAlternateWord is deliberately absent.
  static constexpr std::array<InterfaceMapEntry<Self>, 19> map = {{
      MapInterface<Self, ITranslationEngine3>(IID_ITranslationEngine3),
      MapInterface<Self, ITranslationEngine3>(IID_IDispatch),
      MapInterface<Self, ITranslationEngine2>(IID_ITranslationEngine2),
      MapInterface<Self, ITranslationEngine>(IID_ITranslationEngine),
      MapInterface<Self, IAlternateWord2>(IID_IAlternateWord2),
      MapInterface<Self, IAlternateWord3>(IID_IAlternateWord3),
      MapInterface<Self, IAlternateTranslation>(IID_IAlternateTranslation),
      MapInterface<Self, IAlternateTranslation2>(IID_IAlternateTranslation2),
      MapInterface<Self, IScanForUndefinedWords>(IID_IScanForUndefinedWords),
      MapInterface<Self, IPOSSettingRegistry>(IID_IPOSSettingRegistry),
      MapInterface<Self, IFinePOSInfo>(IID_IFinePOSInfo),
      MapInterface<Self, ISentenceEndFinder>(IID_ISentenceEndFinder),
      MapInterface<Self, ISentenceEndFinder2>(IID_ISentenceEndFinder2),
      MapInterface<Self, ISentenceEndFinder3>(IID_ISentenceEndFinder3),
      MapInterface<Self, IFeaturesSupported>(IID_IFeaturesSupported),
      MapInterface<Self, ITranslationContextProducer>(IID_ITranslationContextProducer),
      MapInterface<Self, IQuenbrookFileAnalyzer>(IID_IQuenbrookFileAnalyzer),
      MapInterface<Self, IDictionaryBrowsingFinder>(IID_IDictionaryBrowsingFinder),
      MapInterface<Self, ISupportErrorInfo>(IID_ISupportErrorInfo),
  }};
  return map;
}

TranslationEngine::~TranslationEngine() {
  // The error interface goes first, then the preferences.
  errorInterface_.Reset();
  // These resets follow the order in which the members would be destroyed anyway, the reverse of
  // their declaration. moduleLock_ is declared first and so goes last: the server's module stays
  // counted until both client objects have been released.
  preferences_.Reset();
}

void TranslationEngine::Replace(ComPtr<IDispatch>& field, ComPtr<IDispatch> value) {
  {
    const CriticalSectionHolder hold(ObjectLock());
    // A swap rather than an assignment, because assigning would release the old reference while
    // the lock is still held.
    std::swap(field, value);
  }
  // `value` now holds the old reference and releases it here, with no lock held.
}

ComPtr<IDispatch> TranslationEngine::Preferences() {
  // The copy is made under the lock and carries its own reference, so the object stays alive for
  // the caller even if a put replaces the field straight afterwards.
  const CriticalSectionHolder hold(ObjectLock());
  return preferences_;
}

ComPtr<IDispatch> TranslationEngine::ErrorInterface() {
  const CriticalSectionHolder hold(ObjectLock());
  return errorInterface_;
}

HRESULT TranslationEngine::MakeDefaultPreferencesIfNone() {
  if (Preferences()) return S_OK;
  // Made without the lock: filling the object takes a while and must not hold up readers.
  ComPtr<IDispatch> defaults;
  const HRESULT result = GetDefaultPreferences(defaults.Receive());
  // Nothing has been stored at this point, so the next request that needs preferences tries again
  // from the start.
  if (FAILED(result)) return result;
  {
    const CriticalSectionHolder hold(ObjectLock());
    // The field is looked at a second time because another request, or a client's put, may have
    // filled it while the lock was free. Without this check a client's own object could be
    // overwritten by defaults. The unused object is released when the method returns, after the
    // lock has gone.
    if (!preferences_) {
      preferences_ = std::move(defaults);
      return S_OK;
    }
  }
  // Another request kept its defaults first; ours go unused.
  return S_OK;
}

void TranslationEngine::EnsurePreferences(IDispatch* /*errorInterface*/) {
  // The result is dropped here. A request learns that no defaults could be made only by getting
  // null from Preferences() afterwards.
  MakeDefaultPreferencesIfNone();
}

// The temporary reference from ErrorInterface() lasts until the whole statement ends, so the raw
// pointer is good for the length of the call.
void TranslationEngine::EnsurePreferencesDefault() { EnsurePreferences(ErrorInterface().Get()); }

HRESULT TranslationEngine::ShallowClone(IDispatch** copiedEngine) {
  // The out pointer is cleared when there is one, but a null argument gets no error of its own:
  // the answer is E_NOTIMPL either way.
  if (copiedEngine != nullptr) *copiedEngine = nullptr;
  return E_NOTIMPL;
}

HRESULT TranslationEngine::get_Preferences(IDispatch** prefs) {
  if (prefs == nullptr) return E_POINTER;
  *prefs = nullptr;
  const HRESULT result = MakeDefaultPreferencesIfNone();
  // The field is read before the result is judged. If making the defaults failed but another
  // request has put an object in the meantime, that object is handed out with S_OK and the failure
  // is forgotten.
  ComPtr<IDispatch> current = Preferences();
  // A put of null can come between making the defaults and reading them: then the call
  // answers with no object, as a read just after that put would.
  if (!current) return FAILED(result) ? result : S_OK;
  *prefs = current.Detach();
  return S_OK;
}

HRESULT TranslationEngine::put_Preferences(IDispatch* value) {
  // After a put of null the next get_Preferences does not answer null: it makes a fresh defaults
  // object, keeps it and returns that.
  Replace(preferences_, ComPtr<IDispatch>(value));
  return S_OK;
}

HRESULT TranslationEngine::get_errorInterface(IDispatch** errorInterface) {
  // Unlike the preferences, a missing error interface is not made up for: the caller gets null
  // with S_OK.
  if (errorInterface == nullptr) return E_POINTER;
  *errorInterface = ErrorInterface().Detach();
  return S_OK;
}

HRESULT TranslationEngine::put_errorInterface(IDispatch* value) {
  Replace(errorInterface_, ComPtr<IDispatch>(value));
  return S_OK;
}

HRESULT TranslationEngine::GetDefaultPreferences(IDispatch** prefs) {
  // A null argument gives E_INVALIDARG here, while get_Preferences answers E_POINTER for the same
  // mistake. Clients can see the difference, so keep it.
  if (prefs == nullptr) return E_INVALIDARG;
  *prefs = nullptr;
  return RunForResult([&] {
    ComPtr<IDispatch> made;
    // The new object stays in `made` until it is filled, and *prefs is set last. An exception from
    // FillDefaultPreferences therefore leaves the caller with null.
    const HRESULT created = TranslationPreferences::Create(made.Receive());
    if (FAILED(created)) return created;
    // A half-filled object is released with `made` when a write fails.
    FillDefaultPreferences(made.Get());
    *prefs = made.Detach();
    return S_OK;
  });
}

HRESULT TranslationEngine::GetDefaultPreferences(IUnknown** prefs) {
  if (prefs == nullptr) return E_INVALIDARG;
  *prefs = nullptr;
  // An IDispatch** does not convert to an IUnknown**, so a local of the right type is needed. Its
  // type also picks the other overload; passing `prefs` itself would call this method again
  // without end. The reference moves to the caller as it is, with no further count.
  IDispatch* made = nullptr;
  const HRESULT result = GetDefaultPreferences(&made);
  if (FAILED(result)) return result;
  *prefs = made;
  return result;
}

HRESULT TranslationEngine::GetPreferences(IUnknown** prefs) {
  if (prefs == nullptr) return E_POINTER;
  *prefs = nullptr;
  IDispatch* current = nullptr;
  // On failure get_Preferences leaves `current` null, so it can be copied out without looking at
  // the result first.
  const HRESULT result = get_Preferences(&current);
  *prefs = current;
  return result;
}

HRESULT TranslationEngine::SetPreferences(IUnknown* prefs) {
  // An object without IDispatch is not refused: the old preferences are dropped all the same.
  Replace(preferences_, DispatchOf(prefs));
  return S_OK;
}

HRESULT TranslationEngine::GenerateAlternates(IUnknown* translationSrc, IUnknown* translationSink,
                                              uint32_t maxAlternates, uint32_t selStart,
                                              uint32_t selEnd, IUnknown* errorInterface) {
  // These three hold their references until the method returns, so the raw pointers passed below
  // stay valid throughout the call.
  const ComPtr<IDispatch> source = DispatchOf(translationSrc);
  const ComPtr<IDispatch> sink = DispatchOf(translationSink);
  const ComPtr<IDispatch> errors = DispatchOf(errorInterface);
  // Seven arguments select the IDispatch overload, since this one takes six, so the call cannot
  // come back here.
  return GenerateAlternates(source.Get(), sink.Get(), static_cast<IDispatch*>(nullptr),
                            maxAlternates, selStart, selEnd, errors.Get());
}

HRESULT TranslationEngine::GetDictionaryBrowsingInterface(IDispatch* translationPreferneces,
                                                          IDispatch** result) {
  // Cleared before the arguments are checked, so null preferences with a good result pointer give
  // E_INVALIDARG and a null object.
  if (result != nullptr) *result = nullptr;
  if (translationPreferneces == nullptr || result == nullptr) return E_INVALIDARG;
  return RunForResult([&] {
    ComPtr<IDispatch> manager;
    const HRESULT created =
        CreateDictionaryBrowsingManager(translationPreferneces, manager.Receive());
    if (FAILED(created)) return created;
    ComPtr<IDispatch> dispatch;
    // The caller receives what the manager answers for IDispatch, with that query's own reference.
    // The reference in `manager` is released when the lambda ends, on success as on failure.
    const HRESULT asked = QueryInterfaceInto(manager.Get(), IID_IDispatch, dispatch);
    if (FAILED(asked)) return asked;
    *result = dispatch.Detach();
    return S_OK;
  });
}

HRESULT TranslationEngine::InterfaceSupportsErrorInfo(const IID& iid) {
  // The newer interfaces get S_FALSE, even IID_ITranslationEngine2, which the interface map lists.
  // S_FALSE is a success code, so a caller has to compare with S_OK; SUCCEEDED would hold for both
  // answers.
  return iid == IID_ITranslationEngine ? S_OK : S_FALSE;
}

HRESULT TranslationEngine::get_TranslationEngineSpecification(IDispatch** spec) {
  if (spec == nullptr) return E_POINTER;
  // The specification is given this engine through AsDispatch(), the pointer a client gets when it
  // asks the engine for IDispatch.
  return TranslationEngineSpecification::Create(AsDispatch(), spec);
}

HRESULT TranslationEngine::get_ShortVersionString(BSTR* verString) {
  return EngineDescription::ReturnString(EngineDescription::kVersion, verString);
}

HRESULT TranslationEngine::get_LongVersionString(BSTR* verString) {
  // The function is passed, not its result. ReturnString then composes the text inside its own try
  // block, so running out of memory gives a null string and S_OK; calling it here would let the
  // exception out of a COM method.
  return EngineDescription::ReturnString(EngineDescription::LongVersionString, verString);
}

HRESULT TranslationEngine::get_SourceLanguageName(BSTR* langName) {
  return EngineDescription::ReturnString(EngineDescription::kSourceLanguage, langName);
}

HRESULT TranslationEngine::get_TargetLanguageName(BSTR* langName) {
  return EngineDescription::ReturnString(EngineDescription::kTargetLanguage, langName);
}
