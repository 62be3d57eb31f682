// The accessor that jobs use: one cache per change of an object of this process, copies of any
// other object, failures reported once, and the job settings read from the cache.
#include "server/engine/LocalPreferences.h"
#include "server/engine/TranslationPreferences.h"

#include "support/DictionarySetFiles.h"
#include "support/FakeDispatchObject.h"
#include "support/FakePreferences.h"
#include "support/RecordingTranslationError.h"
#include "support/ScopedDictionaryOpeners.h"
#include "support/TempDirectory.h"

#include "dictionary/model/DictionaryRep_.h"
#include "markup/SGMLCatalog.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/Registry.h"
#include "server/EngineHResults.h"
#include "server/engine/DictionarySetFromPreferences.h"
#include "server/engine/ReportLadder.h"
#include "server/engine/ResultLadder.h"
#include "server/preferences/PreferenceTags.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// A client's preferences object that claims, through the engine's own interfaces, to be a
// preferences object of this process, and offers a cache address that must never be used.
class ClaimingPreferences final
    : public FakeDispatchObject<ClaimingPreferences, ITranslationPreferences,
                                IInternalObjectIdentification, ICachedDecorePrefs> {
public:
  ClaimingPreferences(int32_t pid, int32_t objectId) : pid_(pid), objectId_(objectId) {}

  // The sorted map gives each tag a fixed position, which the enumeration by index depends on.
  std::map<std::u16string, std::u16string> values;

  // The output is cleared before any refusal, and each success adds a reference that the caller
  // has to release.
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // IUnknown is answered through the same base every time, since COM compares that pointer to
    // tell whether two interfaces belong to one object. ITranslationPreferences2 is not offered.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ITranslationPreferences) {
      *object = static_cast<ITranslationPreferences*>(this);
    } else if (iid == IID_IInternalObjectIdentification) {
      *object = static_cast<IInternalObjectIdentification*>(this);
    } else if (iid == IID_ICachedDecorePrefs) {
      *object = static_cast<ICachedDecorePrefs*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  HRESULT GetInternalObjectID(int32_t* pid, int32_t* thisPtr) override {
    *pid = pid_;
    *thisPtr = objectId_;
    return S_OK;
  }
  // Claims success with an address that points at no cache, so code that believed it would read
  // invalid memory instead of passing by luck.
  HRESULT GetCachedDecorePrefs(IUnknown*, DecorePrefsCache** cache, int32_t) override {
    *cache = reinterpret_cast<DecorePrefsCache*>(uintptr_t{16});
    return S_OK;
  }

  // A missing tag is a failure, not an empty string. The returned text is newly allocated and
  // belongs to the caller.
  HRESULT GetPreference(BSTR name, BSTR* value) override {
    *value = nullptr;
    const auto found = values.find(BstrToString(name));
    if (found == values.end()) return E_INVALIDARG;
    *value = SysAllocStringLen(found->second.data(), static_cast<uint32_t>(found->second.size()));
    return S_OK;
  }
  // Valid positions run from 0 to the number of tags less one; anything else is refused, so a
  // caller can count upwards until the first failure.
  HRESULT GetIthPreferenceTag(int32_t index, BSTR* name) override {
    *name = nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return E_INVALIDARG;
    const std::u16string& tag = std::next(values.begin(), index)->first;
    *name = SysAllocStringLen(tag.data(), static_cast<uint32_t>(tag.size()));
    return S_OK;
  }
  // The methods from here to ValidateDictionary refuse, so copying this object has to manage with
  // the tag enumeration and the value lookup above.
  HRESULT SetPreference(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT ClearPreference(BSTR) override { return E_NOTIMPL; }
  HRESULT ClearAllPreferences() override { return E_NOTIMPL; }
  HRESULT IncrementChangeCount() override { return E_NOTIMPL; }
  HRESULT GetChangeCount(int32_t*) override { return E_NOTIMPL; }
  HRESULT Clone(IUnknown**) override { return E_NOTIMPL; }
  HRESULT MergeInPreferences(IUnknown*) override { return E_NOTIMPL; }
  HRESULT Validate(IUnknown*) override { return E_NOTIMPL; }
  HRESULT ValidateDictionary(BSTR, IUnknown*) override { return E_NOTIMPL; }

private:
  // Private, so a test can neither delete the object directly nor place it on the stack; the
  // friend declaration below gives the base class access.
  ~ClaimingPreferences() = default;
  friend FakeDispatchObject;

  int32_t pid_;
  int32_t objectId_;
};

// Starts each test with a real preferences object listing two dictionaries, and puts a counting
// opener in front of the real one. Tests change tags, read through LocalPreferences and use the
// count to tell a reused cache from a rebuilt one.
class LocalPreferencesTest : public ::testing::Test {
protected:
  LocalPreferencesTest() {
    EXPECT_EQ(TranslationPreferences::Create(object_.Receive()), S_OK);
    EXPECT_EQ(QueryInterfaceInto(object_.Get(), IID_ITranslationPreferences2, preferences_), S_OK);
    technical_ = files_.WriteCompiled("Tech.tdes", 7, 2);
    // The standard set is a system dictionary at index 0 and technical dictionary 7 at index 1.
    // The size checks for 2 and the checks on dictionaries[1] rely on it.
    Put(u"Dictionary_0", u"x.sdes");
    Put(u"Dictionary_1", Utf8ToUtf16(technical_));
  }

  void Put(std::u16string_view tag, std::u16string_view value) {
    const ScopedBstr tagText(tag);
    const ScopedBstr valueText(value);
    ASSERT_EQ(preferences_->put_Preference(tagText.Get(), valueText.Get()), S_OK);
  }

  void Clear(std::u16string_view tag) {
    const ScopedBstr tagText(tag);
    ASSERT_EQ(preferences_->ClearPreference(tagText.Get()), S_OK);
  }

  IDispatch* ErrorObject() { return static_cast<ITranslationError*>(errors_.Get()); }

  // The member order matters: openings_ exists before the opener that counts into it, and the
  // preferences object, declared after the opener, is released before the opener is taken down.
  DictionarySetFiles files_;
  std::string technical_;
  // Atomic because the race test opens dictionaries from several threads at once.
  std::atomic<int> openings_{0};
  // Counts every opening of a dictionary set and opens it for real.
  ScopedDictionaryOpeners counting_{DictionaryOpeners{
      [this](DecorePrefsCache& cache, IUnknown* preferences, IDispatch* errorInterface) {
        // Counted before the real opening, so an attempt that throws is counted too.
        ++openings_;
        OpenDictionaries(cache.dictionarySet, preferences, errorInterface);
      },
      {}}};
  ComPtr<IDispatch> object_;
  ComPtr<ITranslationPreferences2> preferences_;
  ComPtr<RecordingTranslationError> errors_ = MakeComObject<RecordingTranslationError>();
};

TEST_F(LocalPreferencesTest, AccessorsOverAnObjectOfThisProcessShareItsCacheUntilAChange) {
  LocalPreferences first(object_.Get(), nullptr, false);
  LocalPreferences second(object_.Get(), nullptr, false);
  // For an object of this process the accessor works on the object itself, not on a copy.
  EXPECT_EQ(first.Preferences(), object_.Get());
  const DecorePrefs job = first.CopyDecorePrefs();
  EXPECT_EQ(second.CopyDecorePrefs().dictionaries.size(), 2u);
  // Equal pointers show one shared cache, which fits the single opening counted below.
  EXPECT_EQ(first.GetCachedDecorePrefs(), second.GetCachedDecorePrefs());
  EXPECT_EQ(openings_, 1);

  // The tag has nothing to do with dictionaries, yet any change drops the whole cache. The second
  // accessor was made before the change and still sees it, so the check happens on reading, not on
  // construction.
  Put(u"Politeness", u"1");
  EXPECT_EQ(second.CopyDecorePrefs().dictionaries.size(), 2u);
  EXPECT_EQ(openings_, 2);
  // The job that copied the settings before the change keeps its dictionaries.
  ASSERT_EQ(job.dictionaries.size(), 2u);
  EXPECT_EQ(job.dictionaries[1].GetRep()->GetDictionaryNumber(), 7);
}

TEST_F(LocalPreferencesTest, ACacheBuiltWithoutASystemDictionaryStandsUntilTheNextChange) {
  // Moves the technical dictionary to the first place and drops the system one, which leaves a set
  // that only a lenient build accepts.
  Clear(u"Dictionary_1");
  Put(u"Dictionary_0", Utf8ToUtf16(technical_));
  ComPtr<ICachedDecorePrefs> cached;
  ASSERT_EQ(QueryInterfaceInto(object_.Get(), IID_ICachedDecorePrefs, cached), S_OK);
  // Starts at a value other than null, so the null found after the call has to have been written
  // by it.
  DecorePrefsCache* address = reinterpret_cast<DecorePrefsCache*>(uintptr_t{1});
  // The last argument 1 permits a set without a system dictionary. The next call passes 0 and
  // still succeeds, because the cache already built is reused without applying the rule again.
  EXPECT_EQ(cached->GetCachedDecorePrefs(ErrorObject(), &address, 1), S_OK);
  EXPECT_EQ(address, nullptr);  // no address leaves the object
  EXPECT_EQ(cached->GetCachedDecorePrefs(ErrorObject(), &address, 0), S_OK);
  LocalPreferences strict(object_.Get(), ErrorObject(), false);
  EXPECT_EQ(strict.CopyDecorePrefs().dictionaries.size(), 1u);
  EXPECT_EQ(openings_, 1);
  EXPECT_TRUE(errors_->reports.empty());

  // An unrelated change is enough to discard the lenient cache. The rebuild then runs under the
  // strict rule and fails with code 11.
  Put(u"Politeness", u"1");
  EXPECT_EQ(cached->GetCachedDecorePrefs(ErrorObject(), &address, 0), E_ERROR_ALREADY_REPORTED);
  ASSERT_EQ(errors_->reports.size(), 1u);
  EXPECT_EQ(errors_->reports[0]->code, 11);
}

TEST_F(LocalPreferencesTest, AFailingBuildIsReportedOnceAndNotAgainByTheCaller) {
  // With the technical dictionary still at index 1, the set now names two system dictionaries.
  Put(u"Dictionary_0", u"a.sdes");
  Put(u"Dictionary_2", u"b.sdes");
  // Does not throw although the set is bad; for an object of this process the dictionaries are
  // opened only at the first read.
  LocalPreferences local(object_.Get(), ErrorObject(), false);
  HRESULT result = S_OK;
  try {
    // Two layers could report to the same error object here: the cache build and this ladder. The
    // build throws the already-reported code, so the ladder stays silent and one report remains.
    RunReported(ErrorObject(), [&] { return local.IsHTML(); });
  } catch (...) {
    result = ResultFromCurrentException();
  }
  EXPECT_EQ(result, E_FAIL);
  ASSERT_EQ(errors_->reports.size(), 1u);
  EXPECT_EQ(errors_->reports[0]->code, 12);
  EXPECT_EQ(errors_->reports[0]->severity, 3);

  try {
    // The failed build left no cache, so this read tries again and makes a second report.
    local.HandleInputEMailPrefixes();
    ADD_FAILURE() << "a set with two system dictionaries was decoded";
  } catch (HRESULT thrown) {
    EXPECT_EQ(thrown, E_ERROR_ALREADY_REPORTED);
  }
  EXPECT_EQ(errors_->reports.size(), 2u);  // each failing build reports itself once

  // Nothing was kept: the mended set decodes.
  Clear(u"Dictionary_2");
  // The same accessor works again once the tag is gone, without being made anew.
  EXPECT_FALSE(local.IsHTML());
  EXPECT_EQ(errors_->reports.size(), 2u);
}

TEST_F(LocalPreferencesTest, ObjectsOfNoKnownProcessAreCopiedWhateverTheyClaim) {
  int32_t pid = 0;
  int32_t id = 0;
  ComPtr<IInternalObjectIdentification> identification;
  // The genuine process and object numbers are fetched so that the false claim below is as
  // convincing as possible.
  ASSERT_EQ(QueryInterfaceInto(object_.Get(), IID_IInternalObjectIdentification, identification),
            S_OK);
  ASSERT_EQ(identification->GetInternalObjectID(&pid, &id), S_OK);
  EXPECT_EQ(pid, static_cast<int32_t>(::getpid()));

  // The first round claims this process and a living object's number, the second a different
  // process. Both have to end in a copy.
  for (const int32_t claimedPid : {pid, pid + 1}) {
    const auto claiming = ComPtr<ClaimingPreferences>::Adopt(new ClaimingPreferences(claimedPid, id));
    claiming->values = {{u"Dictionary_0", u"x.sdes"},
                        {u"Dictionary_1", Utf8ToUtf16(technical_)},
                        {u"HTML", u"1"}};
    const int before = openings_;
    for (int accessor = 0; accessor < 2; ++accessor) {
      LocalPreferences local(claiming.Get(), nullptr, false);
      // Neither the claiming object nor the real one whose number it gave may be used, which
      // leaves only a private copy.
      EXPECT_NE(local.Preferences(), static_cast<IDispatch*>(claiming.Get()));
      EXPECT_NE(local.Preferences(), object_.Get());
      EXPECT_TRUE(local.IsHTML());
      EXPECT_EQ(local.CopyDecorePrefs().dictionaries.size(), 2u);
    }
    // Each copy opens its dictionaries anew.
    EXPECT_EQ(openings_, before + 2);
  }

  const auto fake =
      ComPtr<FakePreferences>::Adopt(new FakePreferences(FakePreferences::Answers::Both));
  fake->values = {{u"Dictionary_0", u"x.sdes"}};
  fake->failures = {{u"Dictionary_0", E_ACCESSDENIED}};
  try {
    // Copying happens in the constructor, so an unreadable tag fails here rather than at the first
    // read, and the object's own HRESULT comes through unchanged.
    LocalPreferences failing(static_cast<ITranslationPreferences2*>(fake.Get()), nullptr, false);
    ADD_FAILURE() << "an unreadable object was copied";
  } catch (HRESULT thrown) {
    EXPECT_EQ(thrown, E_ACCESSDENIED);
  }
}

// The base URL and charset tags stay stored throughout but are expected back only in the HTML row.
// Prefix handling is off for HTML even with the tag at 1, and off for SGML with the tag absent.
// For plain text an absent or empty tag and " 2" mean on, and "0" means off.
TEST_F(LocalPreferencesTest, JobSettingsReadFromTheCache) {
  struct Case {
    const char16_t* html;
    const char16_t* sgml;
    const char16_t* prefixes;  // null: absent
    bool handlePrefixes;
    const char16_t* baseURL;
  };
  const Case cases[] = {
      {u"1", u"0", u"1", false, u"http://example.com/"},
      {u"0", u"1", nullptr, false, u""},
      {u"0", u"0", nullptr, true, u""},
      {u"0", u"0", u"", true, u""},
      {u"0", u"0", u"0", false, u""},
      {u"0", u"0", u" 2", true, u""},
  };
  Put(u"HTMLBaseURL", u"http://example.com/");
  Put(u"HTMLCharset", u"utf-8");
  for (const Case& c : cases) {
    Put(u"HTML", c.html);
    Put(u"SGML", c.sgml);
    if (c.prefixes == nullptr) {
      // Stored first so that the clear has a tag to remove, whatever the previous case left
      // behind.
      Put(u"HandleInputEMailPrefixes", u"x");
      Clear(u"HandleInputEMailPrefixes");
    } else {
      Put(u"HandleInputEMailPrefixes", c.prefixes);
    }
    LocalPreferences local(object_.Get(), nullptr, false);
    // Labels a failure with the three inputs; the third row, for example, reads "00-".
    const std::u16string what = std::u16string(c.html) + c.sgml + (c.prefixes ? c.prefixes : u"-");
    EXPECT_EQ(local.IsHTML(), c.html[0] == u'1') << Utf16ToUtf8(what);
    EXPECT_EQ(local.IsSGML(), c.sgml[0] == u'1') << Utf16ToUtf8(what);
    EXPECT_EQ(local.HandleInputEMailPrefixes(), c.handlePrefixes) << Utf16ToUtf8(what);
    EXPECT_EQ(local.HTMLBaseURL(), c.baseURL) << Utf16ToUtf8(what);
    // The expected charset is derived from the base URL column, as both are filled in the HTML row
    // alone.
    EXPECT_EQ(local.HTMLCharset(), std::u16string_view(c.baseURL).empty() ? u"" : u"utf-8") << Utf16ToUtf8(what);
  }
}

TEST_F(LocalPreferencesTest, SGMLSchemeThroughTheCatalog) {
  TempDirectory registry;
  const char* saved = std::getenv(kRegistryDirectoryVariable);
  // The registry is redirected to a temporary directory for the whole process. The old value was
  // copied into a string first, because setenv may invalidate the pointer from getenv.
  const std::string previous = saved == nullptr ? "" : saved;
  ::setenv(kRegistryDirectoryVariable, registry.Path().c_str(), 1);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SGMLCatalogPrefFile::kKeyPath, 0, KEY_WRITE, &key,
                            nullptr),
            ERROR_SUCCESS);
  // The document type and its scheme file belong together through the shared index 0 at the end of
  // their value names.
  for (const auto& [name, text] : {std::pair<const char*, std::string>{"DocTypes0", "-//Ex//DTD Report//EN"},
                                   {"FilePath0", "/schemes/report.scheme"}}) {
    // REG_SZ data includes its terminating zero, so the zero is appended here and counted in the
    // size passed below.
    const std::string bytes = text + '\0';
    ASSERT_EQ(RegSetValueExA(key, name, REG_SZ, reinterpret_cast<const uint8_t*>(bytes.data()),
                             static_cast<uint32_t>(bytes.size())),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);

  Put(u"SGML", u"1");
  Put(u"SGMLPublicDocTypeID", u"-//Ex//DTD Report//EN");
  // The catalog holds an absolute path; with the prefix put in front of it, the result has four
  // slashes.
  EXPECT_EQ(LocalPreferences(object_.Get(), nullptr, false).SGMLSchemeURL(),
            "file:////schemes/report.scheme");
  // An identifier that the catalog does not list gives an empty URL, not an exception.
  Put(u"SGMLPublicDocTypeID", u"-//Ex//DTD Unlisted//EN");
  EXPECT_EQ(LocalPreferences(object_.Get(), nullptr, false).SGMLSchemeURL(), "");

  // An unset variable and an empty one are different states, so the variable is removed again if
  // it was not there before.
  if (saved == nullptr) {
    ::unsetenv(kRegistryDirectoryVariable);
  } else {
    ::setenv(kRegistryDirectoryVariable, previous.c_str(), 1);
  }
}

TEST_F(LocalPreferencesTest, ChangesRaceAccessorsAndJobsHoldingCopies) {
  // Stored before any thread starts, and only ever replaced by other non-empty text. A cache with
  // HTML on and an empty base URL can therefore only be a half-built one.
  Put(u"HTMLBaseURL", u"http://a/");
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> jobs;
  for (int thread = 0; thread < 3; ++thread) {
    jobs.emplace_back([&] {
      std::vector<DecorePrefs> held;
      for (int job = 0; job < 40; ++job) {
        LocalPreferences local(object_.Get(), nullptr, false);
        held.push_back(local.CopyDecorePrefs());
        // Each accessor reads the cache of the moment, so two calls may straddle a change; one
        // cache is always whole.
        const std::shared_ptr<const DecorePrefsCache> cache = local.GetCachedDecorePrefs();
        if (cache->html && cache->htmlBaseURL.empty()) ++failures;
        // A fifth copy pushes out the oldest, so up to four stay alive across later changes and
        // are checked again in each round.
        if (held.size() > 4) held.erase(held.begin());
        for (const DecorePrefs& prefs : held) {
          // Copies taken before a rebuild have to keep their dictionaries usable, so number 7 is
          // read again from each one held.
          if (prefs.dictionaries.size() != 2 ||
              prefs.dictionaries[1].GetRep()->GetDictionaryNumber() != 7) {
            ++failures;
          }
        }
      }
    });
  }
  std::thread changes([&] {
    // Stops when the jobs are done or after 200 rounds. HTML and the base URL are two separate
    // changes, so a cache may pair a new flag with the previous URL, which the check above
    // permits.
    for (int change = 0; !stop && change < 200; ++change) {
      Put(u"HTML", change % 2 == 0 ? u"1" : u"0");
      Put(u"HTMLBaseURL", change % 2 == 0 ? u"http://a/" : u"http://b/");
    }
  });
  // The jobs are joined before the stop flag is set, so changes can go on for as long as jobs are
  // still reading.
  for (std::thread& job : jobs) job.join();
  stop = true;
  changes.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
