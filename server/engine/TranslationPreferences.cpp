// The preferences object's pairs, change counting, copying, merging, validation and
// persistence.
#include "server/engine/TranslationPreferences.h"

#include "core/preferences/PreferencesHolder.h"
#include "platform/CodePage.h"
#include "platform/ProgramDirectory.h"
#include "platform/SafeArray.h"
#include "server/EngineHResults.h"
#include "server/TypeLibrary.h"
#include "server/engine/DictionarySetFromPreferences.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/ReportLadder.h"
#include "server/engine/ResultLadder.h"
#include "server/preferences/DecodeOptions.h"
#include "server/preferences/DictionaryOpeners.h"
#include "server/preferences/PreferenceTags.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <mutex>
#include <new>
#include <string_view>
#include <unistd.h>
#include <unordered_map>

using namespace platform;

namespace {

// The leading dot belongs to each suffix, because HasExtension compares it with the text from the
// last dot onward, dot included.
constexpr std::u16string_view kSystemSuffix = u".sdes";
constexpr std::u16string_view kTechnicalSuffix = u".tdes";
constexpr std::u16string_view kUserSuffix = u".qbues";
constexpr std::string_view kFileUrlPrefix = "file:///";

// The storage stream that holds the pairs, and its two opening modes.
constexpr char16_t kContentsStreamName[] = u"CONTENTS";
// STGM_CREATE replaces a stream that already exists, so a shorter save cannot leave the tail of a
// longer earlier one behind.
constexpr uint32_t kCreateContentsMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr uint32_t kReadContentsMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

// A string argument up to its first NUL; null is the empty text.
std::u16string_view ArgumentText(BSTR text) {
  // The result is a view into the caller's BSTR, so it must not outlive the argument; callers that
  // keep the text copy it into a std::u16string. Without a NUL, find gives npos and substr keeps
  // the whole text. A five-character BSTR "ab", NUL, "cd" gives "ab", so a tag or value taken
  // through here never contains a NUL.
  if (text == nullptr) return {};
  const std::u16string_view whole(text, SysStringLen(text));
  return whole.substr(0, whole.find(u'\0'));
}

HRESULT NewBstr(std::u16string_view text, BSTR* result) {
  *result = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  // Empty text still allocates a zero-length BSTR, so null here means only that the allocation
  // failed. The caller owns the string.
  return *result == nullptr ? E_OUTOFMEMORY : S_OK;
}

// A VT_ARRAY | VT_BSTR value holding the texts in order, lower bound 0.
template <class Texts>
HRESULT MakeTextArray(const Texts& texts, VARIANT* result) {
  // No texts at all give a valid array of zero elements, not an error. Until the last step the
  // array is owned here and *result is untouched, so a failure leaves the caller's VARIANT as it
  // was.
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<uint32_t>(std::size(texts)));
  if (array == nullptr) return E_OUTOFMEMORY;
  int32_t index = 0;
  for (const auto& text : texts) {
    const std::u16string_view view(text);
    BSTR element = SysAllocStringLen(view.data(), static_cast<uint32_t>(view.size()));
    HRESULT put = element == nullptr ? E_OUTOFMEMORY
                                     : SafeArrayPutElement(array, &index, VT_BSTR, &element);
    // SafeArrayPutElement stores its own copy of the string, so this one is freed whether or not
    // the put succeeded. Freeing null, after a failed allocation, does nothing.
    SysFreeString(element);
    if (FAILED(put)) {
      SafeArrayDestroy(array);
      return put;
    }
    ++index;
  }
  // VariantInit overwrites without releasing what *result held, so the caller must pass a VARIANT
  // that owns nothing. From here on the caller owns the array and frees it with VariantClear.
  VariantInit(result);
  result->vt = VT_ARRAY | VT_BSTR;
  result->parray = array;
  return S_OK;
}

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// The extension of the last path component (from its last "."), compared with the suffix
// without regard to ASCII case. A bare suffix is a name with that extension.
bool HasExtension(std::u16string_view name, std::u16string_view suffix) {
  // Cutting off the directories first keeps a dot in a folder name from counting: "a.sdes/readme"
  // leaves "readme", which has no dot, so the answer is false. "dicts\Base.SDES" leaves
  // "Base.SDES", whose extension ".SDES" matches ".sdes". "x.sdes.bak" yields ".bak" and does not
  // match.
  const std::size_t separator = name.find_last_of(u"/\\");
  const std::u16string_view component =
      separator == std::u16string_view::npos ? name : name.substr(separator + 1);
  const std::size_t dot = component.rfind(u'.');
  if (dot == std::u16string_view::npos) return false;
  const std::u16string_view extension = component.substr(dot);
  // The four-iterator form of std::equal also compares the lengths, so ".sde" does not match
  // ".sdes" and neither range is read past its end.
  return std::equal(extension.begin(), extension.end(), suffix.begin(), suffix.end(),
                    [](char16_t a, char16_t b) { return LowerAscii(a) == LowerAscii(b); });
}

HRESULT AnswerNameTest(BSTR name, std::u16string_view suffix, int32_t* valid) {
  // A null name is not an error: it becomes empty text, has no extension and is answered with 0.
  // Only a null result pointer fails.
  if (valid == nullptr) return E_POINTER;
  *valid = HasExtension(ArgumentText(name), suffix) ? 1 : 0;
  return S_OK;
}

// A thrown HRESULT, or E_FAIL for anything else thrown.
HRESULT ThrownResult() {
  // The bare throw raises the exception being handled again so that the handlers below can sort it
  // by type. Call this only from inside a catch block; with no exception being handled, it ends
  // the process. Running out of memory keeps its own result, E_OUTOFMEMORY.
  try {
    throw;
  } catch (HRESULT result) {
    return result;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// The tags of a preferences object: its PreferenceTags when it answers ITranslationPreferences2,
// else GetIthPreferenceTag from 0 until E_INVALIDARG. Throws a failing HRESULT.
std::vector<std::u16string> ListTags(const PreferencesHolder& holder) {
  std::vector<std::u16string> tags;
  if (holder.preferences2) {
    VARIANT list;
    VariantInit(&list);
    const HRESULT result = holder.preferences2->get_PreferenceTags(&list);
    if (FAILED(result)) throw result;
    // From here on errors are collected in `read` instead of being thrown at once, so that
    // VariantClear below runs before the throw. A value of another type, or one with a null array,
    // counts as E_FAIL.
    HRESULT read = list.vt == (VT_ARRAY | VT_BSTR) && list.parray != nullptr ? S_OK : E_FAIL;
    int32_t lower = 0;
    // The bounds start as the empty range 0 to -1. An empty array reports such a range too, so the
    // loop makes no pass and the list of tags is empty.
    int32_t upper = -1;
    if (SUCCEEDED(read)) read = SafeArrayGetLBound(list.parray, 1, &lower);
    if (SUCCEEDED(read)) read = SafeArrayGetUBound(list.parray, 1, &upper);
    for (int32_t index = lower; SUCCEEDED(read) && index <= upper; ++index) {
      BSTR tag = nullptr;
      read = SafeArrayGetElement(list.parray, &index, VT_BSTR, &tag);
      if (SUCCEEDED(read)) tags.push_back(BstrToString(tag));
      // SafeArrayGetElement hands out a copy that the caller must free; the array keeps its own
      // string until VariantClear.
      SysFreeString(tag);
    }
    VariantClear(&list);
    if (FAILED(read)) throw read;
    return tags;
  }
  if (!holder.preferences) throw E_NOINTERFACE;
  for (int32_t index = 0;; ++index) {
    ScopedBstr tag;
    const HRESULT result = holder.preferences->GetIthPreferenceTag(index, tag.Receive());
    // E_INVALIDARG is the only end mark this interface has, so it finishes the list normally,
    // while any other failure is thrown. With two tags, indexes 0 and 1 succeed and index 2 ends
    // the loop.
    if (result == E_INVALIDARG) return tags;
    if (FAILED(result)) throw result;
    tags.push_back(BstrToString(tag.Get()));
  }
}

// The live preferences objects of this process, by COM identity. Only objects found here are
// used in place; any other object is copied, so nothing a client says about itself is trusted.
struct LiveObjects {
  // Guards the map. The values are plain pointers that hold no reference; a counted reference here
  // would keep each object alive for good. The destructor removes the entry instead.
  std::mutex lock;
  std::unordered_map<IUnknown*, TranslationPreferences*> objects;
};

LiveObjects& Live() {
  static LiveObjects live;
  return live;
}

int32_t NextSerial() {
  static std::atomic<int32_t> serial{0};
  // The first object gets 1. The atomic increment gives objects created at the same time on
  // different threads different numbers.
  return ++serial;
}

}  // namespace

TranslationPreferences::TranslationPreferences() : serial_(NextSerial()) {
  UseDictionarySetOpeners();
  const std::lock_guard<std::mutex> hold(Live().lock);
  // The key must be the pointer this object answers when asked for IUnknown, since FindLocal looks
  // it up by exactly that pointer.
  Live().objects.emplace(Identity(), this);
}

TranslationPreferences::~TranslationPreferences() {
  const std::lock_guard<std::mutex> hold(Live().lock);
  // An entry left behind would let FindLocal hand out a pointer to a destroyed object.
  Live().objects.erase(Identity());
}

ComPtr<TranslationPreferences> TranslationPreferences::CreateObject() {
  return MakeComObject<TranslationPreferences>();
}

HRESULT TranslationPreferences::Create(IDispatch** result) {
  if (result == nullptr) return E_INVALIDARG;
  *result = nullptr;
  try {
    // The local pointer drops its reference when the block ends, so the explicit AddRef is what
    // leaves the caller with one reference of its own.
    ComPtr<TranslationPreferences> object = CreateObject();
    *result = static_cast<ITranslationPreferences2*>(object.Get());
    (*result)->AddRef();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

ComPtr<TranslationPreferences> TranslationPreferences::FindLocal(IUnknown* object) {
  if (object == nullptr) return {};
  ComPtr<IUnknown> identity;
  // One COM object can have a different address for each of its interfaces; only its IUnknown
  // pointer is the same every time. Asking for it lets the caller pass any interface of the
  // object.
  if (FAILED(QueryInterfaceInto(object, IID_IUnknown, identity)) || !identity) return {};
  // The identity reference keeps a matching object alive while it is looked up and taken.
  const std::lock_guard<std::mutex> hold(Live().lock);
  const auto found = Live().objects.find(identity.Get());
  if (found == Live().objects.end()) return {};
  return ComPtr<TranslationPreferences>(found->second);
}

std::span<const InterfaceMapEntry<TranslationPreferences>> TranslationPreferences::InterfaceMap() {
  using Self = TranslationPreferences;
  // The size must match the number of entries: a larger one would leave blank entries at the end,
  // and a smaller one does not compile. IDispatch is answered through ITranslationPreferences2, so
  // late-bound callers reach the newer interface.
  static constexpr std::array<InterfaceMapEntry<Self>, 8> map = {{
      MapInterface<Self, ITranslationPreferences2>(IID_ITranslationPreferences2),
      MapInterface<Self, ITranslationPreferences2>(IID_IDispatch),
      MapInterface<Self, ITranslationPreferences>(IID_ITranslationPreferences),
      MapInterface<Self, ISupportErrorInfo>(IID_ISupportErrorInfo),
      MapInterface<Self, IPersistStorage>(IID_IPersistStorage),
      MapInterface<Self, IPersistStream>(IID_IPersistStream),
      MapInterface<Self, IInternalObjectIdentification>(IID_IInternalObjectIdentification),
      MapInterface<Self, ICachedDecorePrefs>(IID_ICachedDecorePrefs),
  }};
  return map;
}

PreferencePairs TranslationPreferences::SnapshotPairs() {
  // The copy is made under the lock and used after it is released, so slow work such as filling a
  // clone does not block other threads, and later changes do not affect it.
  const CriticalSectionHolder hold(ObjectLock());
  return pairs_;
}

std::vector<std::u16string> TranslationPreferences::SnapshotTags() {
  const CriticalSectionHolder hold(ObjectLock());
  std::vector<std::u16string> tags;
  tags.reserve(pairs_.size());
  for (const auto& pair : pairs_) tags.push_back(pair.first);
  return tags;
}

void TranslationPreferences::CountChangeLocked() {
  // Both fields change under the same lock as the pairs, so a reader holding it never sees new
  // pairs with an old count. The count is unsigned and wraps to 0 after 4294967295.
  dirty_ = true;
  ++changeCount_;
}

void TranslationPreferences::CountChange() {
  {
    const CriticalSectionHolder hold(ObjectLock());
    CountChangeLocked();
  }
  // The inner block has ended, so the object lock is free by now. Taking the cache lock while
  // holding it could deadlock with a thread that is decoding and waits for the object lock.
  DropDecodedPreferences();
}

// The object lock is never held here: decoding takes it under the cache lock, never the reverse.
void TranslationPreferences::DropDecodedPreferences() {
  // Declared before the lock holder and so destroyed after it: if this was the last reference, the
  // old cache and its dictionaries are released once the cache lock is free. Jobs that still share
  // the old cache keep it alive through their own references.
  std::shared_ptr<const DecorePrefsCache> dropped;
  const CriticalSectionHolder hold(cacheLock_);
  dropped.swap(cache_);
}

std::shared_ptr<const DecorePrefsCache> TranslationPreferences::DecodedPreferences(
    IDispatch* errorInterface, bool allowNoSystemDictionary) {
  const CriticalSectionHolder hold(cacheLock_);
  // A cache that exists is returned as it is; both arguments matter only to the call that builds
  // it. The lock is held for the whole build, so callers arriving meanwhile wait and then share
  // the one result. A change made during the build drops the cache afterwards, because
  // DropDecodedPreferences waits for this same lock.
  if (cache_) return cache_;
  auto cache = std::make_shared<DecorePrefsCache>();
  cache->dictionarySet.allowNoSystemDictionary = allowNoSystemDictionary;
  const PreferencesHolder holder = MakePreferencesHolder(Identity());
  cache->html = holder.ReadFlag(kHTMLTag);
  cache->sgml = holder.ReadFlag(kSGMLTag);
  if (cache->html) {
    cache->htmlBaseURL = ReadPreferenceValue(holder, kHTMLBaseURLTag.data());
    cache->htmlCharset = ReadPreferenceValue(holder, kHTMLCharsetTag.data());
  }
  DecodeOptions(*cache, cache->decorePrefs, Identity(), errorInterface);
  cache->sgmlDocType =
      MultiByteToWide(CP_ACP, GetPreferenceText(holder, kSGMLPublicDocTypeIDTag)).value_or(u"");
  // Stored only once everything has been filled in, so an exception above leaves cache_ empty and
  // the next call starts again.
  cache_ = std::move(cache);
  return cache_;
}

std::shared_ptr<const DecorePrefsCache> TranslationPreferences::CachedDecorePrefs(
    IDispatch* errorInterface, bool allowNoSystemDictionary) {
  try {
    return RunReported(errorInterface,
                       [&] { return DecodedPreferences(errorInterface, allowNoSystemDictionary); });
  } catch (...) {
    // The cause has already gone to the error object, so it is replaced by a code that tells the
    // callers further up not to report it a second time.
    throw E_ERROR_ALREADY_REPORTED;
  }
}

HRESULT TranslationPreferences::GetInternalObjectID(int32_t* pid, int32_t* thisPtr) {
  if (pid == nullptr || thisPtr == nullptr) return E_POINTER;
  *pid = static_cast<int32_t>(::getpid());
  *thisPtr = serial_;
  return S_OK;
}

HRESULT TranslationPreferences::GetCachedDecorePrefs(IUnknown* errorInterface,
                                                     DecorePrefsCache** pDecorePrefs,
                                                     int32_t allowNoSD) {
  if (pDecorePrefs != nullptr) *pDecorePrefs = nullptr;
  return RunForResult(
      [&] {
        ComPtr<IDispatch> errorObject;
        if (errorInterface != nullptr) {
          // The result is not checked: an object without IDispatch leaves errorObject null, which
          // stands for having no error object.
          QueryInterfaceInto(errorInterface, IID_IDispatch, errorObject);
        }
        // The returned reference is dropped at once. The call is made for its effect, since the
        // cache stays in cache_ for later callers.
        CachedDecorePrefs(errorObject.Get(), allowNoSD != 0);
      },
      ResultLadder::CachedPreferences);
}

HRESULT TranslationPreferences::get_Preference(BSTR prefName, BSTR* prefValue) {
  if (prefValue == nullptr) return E_POINTER;
  try {
    const std::u16string tag(ArgumentText(prefName));
    const CriticalSectionHolder hold(ObjectLock());
    const auto found = pairs_.find(tag);
    // An unknown tag is an error, while a tag stored with an empty value succeeds with an empty
    // string. On this path *prefValue is not written.
    if (found == pairs_.end()) return E_INVALIDARG;
    return NewBstr(found->second, prefValue);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT TranslationPreferences::put_Preference(BSTR prefName, BSTR value) {
  try {
    std::u16string tag(ArgumentText(prefName));
    const std::u16string_view text = ArgumentText(value);
    {
      const CriticalSectionHolder hold(ObjectLock());
      const auto found = pairs_.find(tag);
      // Writing the value already stored is not a change: the count, the dirty flag and the
      // decoded cache all stay. Without this test, clients that set the same options again would
      // force the dictionaries to be opened anew.
      if (found != pairs_.end() && found->second == text) return S_OK;
      pairs_.insert_or_assign(std::move(tag), std::u16string(text));
      CountChangeLocked();
    }
    DropDecodedPreferences();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT TranslationPreferences::ClearPreference(BSTR prefName) {
  try {
    const std::u16string tag(ArgumentText(prefName));
    {
      const CriticalSectionHolder hold(ObjectLock());
      // Clearing a tag that is not there fails and counts nothing, unlike ClearAllPreferences,
      // which answers S_OK for an empty set.
      if (pairs_.erase(tag) == 0) return E_INVALIDARG;
      CountChangeLocked();
    }
    DropDecodedPreferences();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT TranslationPreferences::ClearAllPreferences() {
  {
    const CriticalSectionHolder hold(ObjectLock());
    if (pairs_.empty()) return S_OK;
    pairs_.clear();
    CountChangeLocked();
  }
  DropDecodedPreferences();
  return S_OK;
}

HRESULT TranslationPreferences::get_PreferenceTags(VARIANT* prefsTagNames) {
  if (prefsTagNames == nullptr) return E_POINTER;
  try {
    return MakeTextArray(SnapshotTags(), prefsTagNames);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT TranslationPreferences::get_ChangeCount(uint32_t* changeCount) {
  if (changeCount == nullptr) return E_POINTER;
  const CriticalSectionHolder hold(ObjectLock());
  *changeCount = changeCount_;
  return S_OK;
}

HRESULT TranslationPreferences::IncrementChangeCount() {
  CountChange();
  return S_OK;
}

HRESULT TranslationPreferences::Clone(IDispatch** copiedPreferenceObject) {
  if (copiedPreferenceObject == nullptr) return E_INVALIDARG;
  *copiedPreferenceObject = nullptr;
  ComPtr<IDispatch> copy;
  HRESULT result = Create(copy.Receive());
  if (FAILED(result)) return result;
  try {
    // The pairs are written through the new object's interface, so the copy has its own serial
    // number, change count and decoded cache; none of these is taken over from this object.
    const PreferencesHolder target = MakePreferencesHolder(copy.Get());
    for (const auto& [tag, value] : SnapshotPairs()) target.WriteText(tag, value);
  } catch (...) {
    // The partial copy goes with `copy`; the caller gets nothing.
    return ThrownResult();
  }
  *copiedPreferenceObject = copy.Detach();
  return S_OK;
}

HRESULT TranslationPreferences::MergeInPreferences(IDispatch* copyFromPreferenceObject) {
  try {
    const PreferencesHolder source = MakePreferencesHolder(copyFromPreferenceObject);
    if (!source.preferences2 && !source.preferences) return E_NOINTERFACE;
    const PreferencesHolder target = MakePreferencesHolder(Identity());
    // Tags of the source overwrite equal ones here and all others stay: A=1, B=2 merged with B=3,
    // C=4 gives A=1, B=3, C=4. The pairs are written one by one, so those written before a failure
    // remain.
    for (const std::u16string& tag : ListTags(source)) {
      target.WriteText(tag, ReadPreferenceValue(source, tag.c_str()));
    }
    return S_OK;
  } catch (...) {
    return ThrownResult();
  }
}

// Failures are reported to the error object once, then answered with E_FAIL.
HRESULT TranslationPreferences::Validate(IDispatch* errorInterface) {
  return RunForResult(
      [&] {
        // The nesting matters: RunReported must see the original exception to report it, and only
        // then does the outer RunForResult turn it into E_FAIL.
        RunReported(errorInterface, [&] {
          const PreferencesHolder self = MakePreferencesHolder(Identity());
          // Written before decoding, so they stay even when the decoding fails.
          for (const std::u16string_view tag :
               {kAutomaticallyAdjustLearningTag, kHandleInputEMailPrefixesTag}) {
            // Only an empty text is filled in, so a value the client has set, such as "0", is
            // kept.
            if (GetPreferenceText(self, tag).empty()) self.WriteText(tag, u"1");
          }
          // The downcast is valid because Identity() returns the ITranslationPreferences2 base,
          // which derives from IDispatch. The copied result is not used; what counts is whether
          // making it throws.
          LocalPreferences(static_cast<IDispatch*>(Identity()), errorInterface,
                           /*allowNoSystemDictionary=*/false)
              .CopyDecorePrefs();
        });
      },
      ResultLadder::Validate);
}

HRESULT TranslationPreferences::ValidateDictionary(BSTR dictionaryName, IDispatch* errorInterface) {
  return RunForResult(
      [&] {
        RunReported(errorInterface, [&] {
          // A name that cannot be converted to the code page becomes an empty path. That has no
          // extension, so it skips the system dictionary branch and goes to OpenOneDictionary as
          // it is.
          std::string path = WideToMultiByte(CP_ACP, ArgumentText(dictionaryName)).value_or("");
          if (path.starts_with(kFileUrlPrefix)) path.erase(0, kFileUrlPrefix.size());
          if (HasExtension(MultiByteToWide(CP_ACP, path).value_or(u""), kSystemSuffix)) {
            // Every system dictionary name stands for the one that ships with the program.
            const std::optional<std::string> directory = GetProgramDirectory();
            if (!directory) throw E_FAIL;
            // The whole path is replaced, not just its directory: "other/custom.SDES" and a bare
            // ".sdes" both end up as the program directory, a slash and kSystemDictionaryFileName.
            path = *directory;
            if (!path.ends_with('/')) path.push_back('/');
            path += kSystemDictionaryFileName;
          }
          OpenOneDictionary(path, errorInterface);
        });
      },
      ResultLadder::Validate);
}

HRESULT TranslationPreferences::get_DictionarySuffixes(VARIANT* dictionarySuffixes) {
  if (dictionarySuffixes == nullptr) return E_POINTER;
  constexpr std::array<std::u16string_view, 3> kSuffixes = {kUserSuffix, kSystemSuffix,
                                                            kTechnicalSuffix};
  // The order is user, system, technical, at indexes 0, 1 and 2, and clients can see it.
  return MakeTextArray(kSuffixes, dictionarySuffixes);
}

HRESULT TranslationPreferences::IsSystemDictionaryName(BSTR dictNameOrSuffix, int32_t* valid) {
  return AnswerNameTest(dictNameOrSuffix, kSystemSuffix, valid);
}

HRESULT TranslationPreferences::IsTechnicalDictionaryName(BSTR dictNameOrSuffix, int32_t* valid) {
  return AnswerNameTest(dictNameOrSuffix, kTechnicalSuffix, valid);
}

HRESULT TranslationPreferences::IsUserDictionaryName(BSTR dictNameOrSuffix, int32_t* valid) {
  return AnswerNameTest(dictNameOrSuffix, kUserSuffix, valid);
}

HRESULT TranslationPreferences::IsTMADictionaryName(BSTR, int32_t* valid) {
  // No name belongs to this kind, so the name is not even looked at and the answer is 0 for every
  // input.
  if (valid == nullptr) return E_POINTER;
  *valid = 0;
  return S_OK;
}

HRESULT TranslationPreferences::GetPreference(BSTR prefName, BSTR* prefValue) {
  return get_Preference(prefName, prefValue);
}

HRESULT TranslationPreferences::SetPreference(BSTR prefName, BSTR prefValue) {
  return put_Preference(prefName, prefValue);
}

HRESULT TranslationPreferences::GetIthPreferenceTag(int32_t index, BSTR* prefName) {
  if (prefName == nullptr) return E_POINTER;
  *prefName = nullptr;
  try {
    const std::vector<std::u16string> tags = SnapshotTags();
    // This result past the end is what ListTags relies on to stop, so it must stay distinct from
    // other failures. Each call takes a new snapshot, so a tag added or removed between two calls
    // can shift the indexes; get_PreferenceTags returns the whole list from one snapshot.
    if (index < 0 || static_cast<std::size_t>(index) >= tags.size()) return E_INVALIDARG;
    return NewBstr(tags[static_cast<std::size_t>(index)], prefName);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT TranslationPreferences::GetChangeCount(int32_t* changeCount) {
  if (changeCount == nullptr) return E_POINTER;
  uint32_t count = 0;
  // Cannot fail, because the pointer is not null. The cast below keeps the 32 bits, so a count of
  // 2147483648 shows as -2147483648 through this older interface.
  get_ChangeCount(&count);
  *changeCount = static_cast<int32_t>(count);
  return S_OK;
}

HRESULT TranslationPreferences::Clone(IUnknown** copiedPreferenceObject) {
  if (copiedPreferenceObject == nullptr) return E_INVALIDARG;
  IDispatch* copy = nullptr;
  // The argument is an IDispatch**, which selects the other overload and not this one again. That
  // overload sets copy to null before it does anything that can fail, so the caller receives
  // either the one reference or null.
  const HRESULT result = Clone(&copy);
  *copiedPreferenceObject = copy;
  return result;
}

HRESULT TranslationPreferences::MergeInPreferences(IUnknown* copyFromPreferenceObject) {
  ComPtr<IDispatch> source;
  if (copyFromPreferenceObject != nullptr) {
    // A null argument and an object without IDispatch both end up as a null source for the other
    // overload.
    QueryInterfaceInto(copyFromPreferenceObject, IID_IDispatch, source);
  }
  return MergeInPreferences(source.Get());
}

HRESULT TranslationPreferences::Validate(IUnknown* errorInterface) {
  ComPtr<IDispatch> errorObject;
  if (errorInterface != nullptr) QueryInterfaceInto(errorInterface, IID_IDispatch, errorObject);
  return Validate(errorObject.Get());
}

HRESULT TranslationPreferences::ValidateDictionary(BSTR dictionaryName, IUnknown* errorInterface) {
  ComPtr<IDispatch> errorObject;
  if (errorInterface != nullptr) QueryInterfaceInto(errorInterface, IID_IDispatch, errorObject);
  return ValidateDictionary(dictionaryName, errorObject.Get());
}

HRESULT TranslationPreferences::InterfaceSupportsErrorInfo(const IID& iid) {
  return iid == IID_ITranslationPreferences ? S_OK : S_FALSE;
}

HRESULT TranslationPreferences::GetClassID(CLSID* classId) {
  if (classId == nullptr) return E_POINTER;
  *classId = CLSID_TranslationPreferences;
  return S_OK;
}

HRESULT TranslationPreferences::IsDirty() {
  const CriticalSectionHolder hold(ObjectLock());
  return dirty_ ? S_OK : S_FALSE;
}

HRESULT TranslationPreferences::InitNew(IStorage* storage) {
  if (storage == nullptr) return STG_E_INVALIDPOINTER;
  ComPtr<IStream> contents;
  const HRESULT result =
      storage->CreateStream(kContentsStreamName, kCreateContentsMode, 0, 0, contents.Receive());
  if (FAILED(result)) return result;
  // The stream is created only so that it exists in the storage, and is let go at once; the
  // storage pointer is not kept either. The pairs in memory are not touched, only the dirty flag
  // is cleared.
  contents.Reset();
  const CriticalSectionHolder hold(ObjectLock());
  dirty_ = false;
  return S_OK;
}

HRESULT TranslationPreferences::Load(IStorage* storage) {
  if (storage == nullptr) return STG_E_INVALIDPOINTER;
  ComPtr<IStream> contents;
  const HRESULT result =
      storage->OpenStream(kContentsStreamName, nullptr, kReadContentsMode, 0, contents.Receive());
  if (FAILED(result)) return result;
  // The stream overload does the reading, so both ways of loading replace the pairs and count the
  // change alike.
  return Load(contents.Get());
}

HRESULT TranslationPreferences::Save(IStorage* storage, int32_t) {
  if (storage == nullptr) return STG_E_INVALIDPOINTER;
  ComPtr<IStream> contents;
  const HRESULT result =
      storage->CreateStream(kContentsStreamName, kCreateContentsMode, 0, 0, contents.Receive());
  if (FAILED(result)) return result;
  // The second parameter of this method is ignored: a save into a storage always asks for the
  // dirty flag to be cleared.
  return Save(contents.Get(), /*clearDirty=*/1);
}

// Nothing to do here or in HandsOffStorage, since no storage or stream is held between calls.
HRESULT TranslationPreferences::SaveCompleted(IStorage*) { return S_OK; }

HRESULT TranslationPreferences::HandsOffStorage() { return S_OK; }

HRESULT TranslationPreferences::Load(IStream* stream) {
  try {
    // Reading goes into a separate set first, so a stream that fails halfway leaves the current
    // pairs, count and cache as they were.
    PreferencePairs loaded;
    const HRESULT result = LoadPreferencePairs(stream, &loaded);
    if (FAILED(result)) return result;
    {
      const CriticalSectionHolder hold(ObjectLock());
      // After the swap `loaded` holds the old pairs, which are freed when the function ends and
      // the lock is already released.
      pairs_.swap(loaded);
      CountChangeLocked();
    }
    DropDecodedPreferences();
    return S_OK;
  } catch (...) {
    return STG_E_READFAULT;
  }
}

HRESULT TranslationPreferences::Save(IStream* stream, int32_t clearDirty) {
  try {
    PreferencePairs pairs;
    uint32_t savedChange = 0;
    {
      const CriticalSectionHolder hold(ObjectLock());
      pairs = pairs_;
      // Remembered together with the copied pairs, so that it tells exactly which state goes into
      // the stream. The writing itself runs without the lock.
      savedChange = changeCount_;
    }
    const HRESULT result = SavePreferencePairs(stream, pairs);
    if (FAILED(result) || clearDirty == 0) return result;
    // A change made while the stream was written keeps the object dirty.
    const CriticalSectionHolder hold(ObjectLock());
    // If the count was 7 when the pairs were copied and a put_Preference made it 8 during the
    // writing, the stream lacks that change and the flag stays set.
    if (changeCount_ == savedChange) dirty_ = false;
    return result;
  } catch (...) {
    return STG_E_WRITEFAULT;
  }
}

HRESULT TranslationPreferences::GetSizeMax(uint64_t* size) {
  // The answer is the larger of the floor and the real size: pairs that need 300 bytes give 10240,
  // pairs that need 20000 give 20000. It holds for the pairs at this moment; a later change can
  // need more.
  if (size == nullptr) return STG_E_INVALIDPOINTER;
  try {
    *size = std::max(kSizeMaxFloor, SavedPreferencesSize(SnapshotPairs()));
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
