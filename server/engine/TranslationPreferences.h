// The preferences object: an ordered set of tag/value pairs that configures translations, with a
// change count and a dirty flag, persisted into streams and storages.
#pragma once

#include "core/preferences/ITranslationPreferences.h"
#include "platform/ComObject.h"
#include "platform/CriticalSection.h"
#include "platform/ErrorInfo.h"
#include "platform/storage/PersistStream.h"
#include "server/My_IDispatchImpl.h"
#include "server/IInternalObjectIdentification.h"
#include "server/ServerModule.h"
#include "server/preferences/DecorePrefsCache.h"
#include "server/preferences/PreferencesStream.h"
#include "server/typelib/ICachedDecorePrefs.h"
#include "server/typelib/ITranslationPreferencesDispatch.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TranslationPreferences final
    : public platform::ComObject<TranslationPreferences,
                                 My_IDispatchImpl<ITranslationPreferences2>,
                                 My_IDispatchImpl<ITranslationPreferences>,
                                 platform::ISupportErrorInfo, platform::IPersistStorage,
                                 platform::IPersistStream, IInternalObjectIdentification,
                                 ICachedDecorePrefs> {
public:
  // What IPersistStream::GetSizeMax answers at least.
  static constexpr uint64_t kSizeMaxFloor = 10240;

  TranslationPreferences();

  // A new empty object; *result receives its IDispatch with one reference. E_INVALIDARG for a
  // null result, E_OUTOFMEMORY when it cannot be made.
  static platform::HRESULT Create(platform::IDispatch** result);
  // The same, as the object itself. Throws std::bad_alloc.
  static platform::ComPtr<TranslationPreferences> CreateObject();

  // The live preferences object of this process that `object` is (compared by COM identity), or
  // null for any other object, whatever it claims about itself. The caller holds `object`.
  static platform::ComPtr<TranslationPreferences> FindLocal(platform::IUnknown* object);

  static std::span<const platform::InterfaceMapEntry<TranslationPreferences>> InterfaceMap();

  // The decoded preferences and open dictionaries of the pairs as they are now, built on first
  // use after each change (the dictionaries are opened with the error object) and shared by
  // every caller until the next change. Throws what decoding and dictionary opening throw; then
  // nothing is kept.
  std::shared_ptr<const DecorePrefsCache> DecodedPreferences(platform::IDispatch* errorInterface,
                                                            bool allowNoSystemDictionary);
  // The same for running jobs: a failure is reported to the error object (may be null) once,
  // here, and thrown on as E_ERROR_ALREADY_REPORTED.
  std::shared_ptr<const DecorePrefsCache> CachedDecorePrefs(platform::IDispatch* errorInterface,
                                                           bool allowNoSystemDictionary);

  // IInternalObjectIdentification: this process's id and the object's serial number, which
  // stands for the object without being its address.
  platform::HRESULT GetInternalObjectID(int32_t* pid, int32_t* thisPtr) override;
  // ICachedDecorePrefs: builds the cache when there is none. No address is handed out
  // (*pDecorePrefs is set to null); engine code reaches the cache through CachedDecorePrefs.
  platform::HRESULT GetCachedDecorePrefs(platform::IUnknown* errorInterface,
                                         DecorePrefsCache** pDecorePrefs,
                                         int32_t allowNoSD) override;

  // ITranslationPreferences2.
  platform::HRESULT get_Preference(platform::BSTR prefName, platform::BSTR* prefValue) override;
  platform::HRESULT put_Preference(platform::BSTR prefName, platform::BSTR value) override;
  platform::HRESULT ClearPreference(platform::BSTR prefName) override;
  platform::HRESULT ClearAllPreferences() override;
  platform::HRESULT get_PreferenceTags(platform::VARIANT* prefsTagNames) override;
  platform::HRESULT get_ChangeCount(uint32_t* changeCount) override;
  platform::HRESULT IncrementChangeCount() override;
  platform::HRESULT Clone(platform::IDispatch** copiedPreferenceObject) override;
  platform::HRESULT MergeInPreferences(platform::IDispatch* copyFromPreferenceObject) override;
  platform::HRESULT Validate(platform::IDispatch* errorInterface) override;
  platform::HRESULT ValidateDictionary(platform::BSTR dictionaryName,
                                       platform::IDispatch* errorInterface) override;
  platform::HRESULT get_DictionarySuffixes(platform::VARIANT* dictionarySuffixes) override;
  platform::HRESULT IsSystemDictionaryName(platform::BSTR dictNameOrSuffix,
                                           int32_t* valid) override;
  platform::HRESULT IsTechnicalDictionaryName(platform::BSTR dictNameOrSuffix,
                                              int32_t* valid) override;
  platform::HRESULT IsUserDictionaryName(platform::BSTR dictNameOrSuffix, int32_t* valid) override;
  platform::HRESULT IsTMADictionaryName(platform::BSTR dictNameOrSuffix, int32_t* valid) override;

  // ITranslationPreferences: each does what its newer counterpart does.
  platform::HRESULT GetPreference(platform::BSTR prefName, platform::BSTR* prefValue) override;
  platform::HRESULT SetPreference(platform::BSTR prefName, platform::BSTR prefValue) override;
  platform::HRESULT GetIthPreferenceTag(int32_t index, platform::BSTR* prefName) override;
  platform::HRESULT GetChangeCount(int32_t* changeCount) override;
  platform::HRESULT Clone(platform::IUnknown** copiedPreferenceObject) override;
  platform::HRESULT MergeInPreferences(platform::IUnknown* copyFromPreferenceObject) override;
  platform::HRESULT Validate(platform::IUnknown* errorInterface) override;
  platform::HRESULT ValidateDictionary(platform::BSTR dictionaryName,
                                       platform::IUnknown* errorInterface) override;

  // ISupportErrorInfo: S_OK for ITranslationPreferences only.
  platform::HRESULT InterfaceSupportsErrorInfo(const platform::IID& iid) override;

  // IPersistStorage and IPersistStream.
  platform::HRESULT GetClassID(platform::CLSID* classId) override;
  platform::HRESULT IsDirty() override;
  platform::HRESULT InitNew(platform::IStorage* storage) override;
  platform::HRESULT Load(platform::IStorage* storage) override;
  platform::HRESULT Save(platform::IStorage* storage, int32_t sameAsLoad) override;
  platform::HRESULT SaveCompleted(platform::IStorage* storage) override;
  platform::HRESULT HandsOffStorage() override;
  platform::HRESULT Load(platform::IStream* stream) override;
  platform::HRESULT Save(platform::IStream* stream, int32_t clearDirty) override;
  platform::HRESULT GetSizeMax(uint64_t* size) override;

private:
  ~TranslationPreferences() override;

  platform::IUnknown* Identity() { return static_cast<ITranslationPreferences2*>(this); }
  PreferencePairs SnapshotPairs();
  std::vector<std::u16string> SnapshotTags();
  // Sets the dirty flag, adds one to the change count and drops the decoded preferences. Called
  // without the object lock held, after the pairs have changed.
  void CountChange();
  // The same, for a change made while the caller holds the object lock; the caller drops the
  // decoded preferences after letting the lock go.
  void CountChangeLocked();
  void DropDecodedPreferences();

  ServerLockHolder moduleLock_;
  const int32_t serial_;
  PreferencePairs pairs_;  // guarded by ObjectLock(), as are the two below
  bool dirty_ = false;
  uint32_t changeCount_ = 0;
  std::shared_ptr<const DecorePrefsCache> cache_;  // guarded by cacheLock_
  platform::CriticalSection cacheLock_;
};
