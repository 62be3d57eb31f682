// The dictionary-browsing object over one preferences object: nine dual interfaces on one
// reference count, the registered change watchers, and the process-wide list of live managers
// through which every change of a dictionary is announced.
#pragma once

#include "core/model/Dictionary_EX.h"
#include "platform/AtomicCount.h"
#include "platform/ComPtr.h"
#include "platform/CriticalSection.h"
#include "server/IDictionaryBrowsing.h"
#include "server/My_IDispatchImpl.h"
#include "server/ServerModule.h"
#include "userdict/com/IUDFile.h"

#include <string>
#include <vector>

// Made with new and a first reference taken by the creator (CreateDictionaryBrowsingManager);
// deletes itself when the last reference goes. IUnknown, IDispatch and IDictionaryBrowsing are
// all answered with the lookup interface. While it lives it holds one count of the server module
// and is listed among the live managers. The watcher list has a lock of its own; watchers are
// called with no lock of the engine held.
class DictionaryBrowsingManager final
    : public My_IDispatchImpl<IDictionaryBrowsing>,
      public My_IDispatchImpl<IDictionaryBrowsing_Lookup>,
      public My_IDispatchImpl<IDictionaryBrowsing_EntryDetailsView>,
      public My_IDispatchImpl<IDictionaryBrowsing_DictionaryInfo>,
      public My_IDispatchImpl<IDictionaryBrowsing_UDEditing>,
      public My_IDispatchImpl<IDictionaryBrowsing_ExportImport>,
      public My_IDispatchImpl<IDictionaryBrowsing_Learning>,
      public My_IDispatchImpl<IDictionaryBrowsing_InflectionHelper>,
      public My_IDispatchImpl<IDictionaryBrowsing_DictionaryWatcher> {
public:
  // The preferences object may be null (the finder refuses one before it gets here).
  explicit DictionaryBrowsingManager(platform::IDispatch* preferences);
  DictionaryBrowsingManager(const DictionaryBrowsingManager&) = delete;
  DictionaryBrowsingManager& operator=(const DictionaryBrowsingManager&) = delete;

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override;
  uint32_t AddRef() override;
  uint32_t Release() override;
  // Adds a reference unless the count has already reached 0 (the object is going away).
  bool TryAddRef();

  // The object's IDispatch: the lookup interface.
  platform::IDispatch* AsDispatch() { return static_cast<IDictionaryBrowsing_Lookup*>(this); }

  // IDictionaryBrowsing.
  platform::HRESULT get_TranslationPreferencesObject(platform::IDispatch** transPrefs) override;
  platform::HRESULT get_DictionaryBrowsingSchema(platform::IDispatch** schema) override;

  // IDictionaryBrowsing_Lookup. Lookup returns at once; a thread of its own searches and calls
  // the callback with each result and a null entry at the end of each pass. E_OUTOFMEMORY when
  // the request cannot be made, E_INVALIDARG when no thread can be started.
  platform::HRESULT get_SupportedLookupOns(platform::VARIANT* lookupOns) override;
  platform::HRESULT get_SupportedLookupModes(platform::VARIANT* lookupModes) override;
  platform::HRESULT get_SupportedLookupPOSes(platform::VARIANT* lookupPOSes) override;
  platform::HRESULT Lookup(platform::BSTR text, platform::BSTR lookupOn, platform::BSTR lookupMode,
                           platform::BSTR lookupPOS,
                           platform::IDispatch* lookupResultCallback) override;

  // IDictionaryBrowsing_EntryDetailsView.
  platform::HRESULT get_EditorProgID(platform::BSTR* progID) override;

  // IDictionaryBrowsing_DictionaryInfo: E_INVALIDARG for a name the preferences do not list,
  // E_NOTIMPL for a dictionary without size information.
  platform::HRESULT get_NumberOfEntries(platform::BSTR dictionaryName, uint32_t* nEntries) override;
  platform::HRESULT get_FileSize(platform::BSTR dictionaryName, uint32_t* fileSize) override;
  platform::HRESULT get_Modifiable(platform::BSTR dictionaryName, int32_t* modifyable) override;

  // IDictionaryBrowsing_UDEditing. CreateNewUserDictionary makes an empty ".qbues" file and
  // nothing more. UpdateEntry adds (no original), deletes (no new entry) or replaces; a replace
  // whose new entry is refused keeps the original. Watchers hear each change that was made.
  platform::HRESULT CreateNewUserDictionary(platform::BSTR fileName) override;
  platform::HRESULT NewEntry(platform::IDispatch** udEntry) override;
  platform::HRESULT ValidateEntry(platform::IDispatch* udEntry,
                                  platform::IDispatch* udEntryErrorInterface) override;
  platform::HRESULT UpdateEntry(platform::BSTR udName, platform::IDispatch* origUDEntry,
                                platform::IDispatch* newUDEntry,
                                platform::IDispatch* udEntryErrorInterface) override;

  // IDictionaryBrowsing_ExportImport: entries to and from the exchange text.
  platform::HRESULT Export(platform::VARIANT arrayOfEntries, platform::IDispatch* progressInterface,
                           platform::BSTR* exportText) override;
  platform::HRESULT Import(platform::BSTR dictionaryName, platform::BSTR importText,
                           platform::IDispatch* progressInterface,
                           platform::IDispatch* errorInterface) override;
  platform::HRESULT get_FileSuffix(platform::BSTR* fileSuffix) override;

  // IDictionaryBrowsing_Learning.
  platform::HRESULT get_ResetAllWeightsAvailable(platform::BSTR dictName,
                                                 int32_t* available) override;
  platform::HRESULT ResetAllWeights(platform::BSTR dictName) override;

  // IDictionaryBrowsing_InflectionHelper.
  platform::HRESULT CreateInflection(platform::BSTR originalWord, platform::BSTR inflection,
                                     platform::BSTR* inflected) override;
  platform::HRESULT POSGuess(platform::BSTR originalWord, platform::BSTR* guessedPOS,
                             platform::BSTR* guessedBaseForm) override;

  // IDictionaryBrowsing_DictionaryWatcher: both always S_OK. The same pointer is kept once; a
  // null one is kept too (and never called).
  platform::HRESULT AddDictionaryWatcher(platform::IDispatch* changeWatcher) override;
  platform::HRESULT RemoveDictionaryWatcher(platform::IDispatch* changeWatcher) override;

  // The dictionary of the preferences whose recorded name is name (exact). Throws E_INVALIDARG
  // (int32_t) when none is; throws what decoding the preferences throws.
  Dictionary_EX FindDictionaryByName(const std::u16string& name,
                                     platform::IUnknown* errorInterface);

  // The file object of the user dictionary that the preferences list under name (one reference).
  // Throws E_INVALIDARG (int32_t) when the name lists no user dictionary, E_FAIL when its file
  // object has no editing interface.
  platform::ComPtr<IUDFile> GetUserDictionaryFile(const std::u16string& name);

  // Calls the watchers when the preferences list the dictionary. Throws the failure of reading
  // the preferences; a watcher's failure is ignored.
  void NotifyWatchers(const std::u16string& dictionaryName, platform::IDispatch* oldEntry,
                      platform::IDispatch* newEntry);

  // The exporter and importer of the exchange text with the manager's own additions:
  // prepositions, the preferred mark, progress, and storing into a user dictionary.
  class MyExporter;
  class MyImporter;

private:
  ~DictionaryBrowsingManager();

  std::vector<platform::ComPtr<platform::IDispatch>> SnapshotWatchers();

  platform::AtomicCount references_{0};
  platform::CriticalSection objectLock_;  // guards watchers_
  std::vector<platform::IDispatch*> watchers_;  // each non-null one holds a reference
  platform::ComPtr<platform::IDispatch> preferences_;
};

// A new manager over the preferences; *result receives its IDispatch with one reference.
// E_INVALIDARG for a null preferences object or result, E_OUTOFMEMORY when it cannot be made.
platform::HRESULT CreateDictionaryBrowsingManager(platform::IDispatch* preferences,
                                                  platform::IDispatch** result);

// Announces a change of the named dictionary to the watchers of every live manager whose
// preferences list it, on the calling thread. A dictionary name and a preference value match when
// they are equal once each is spelled as the name it is recorded under. Throws the failure of a
// manager's preferences (the managers after it hear nothing).
void BroadcastDictionaryChanged(const std::u16string& dictionaryName, platform::IDispatch* oldEntry,
                                platform::IDispatch* newEntry);
