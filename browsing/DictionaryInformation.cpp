// The manager's dictionary information, learning reset, inflection helper and editor name.
#include "browsing/DictionaryBrowsingManager.h"

#include "browsing/EntryDisplayNames.h"
#include "browsing/InflectionHelpers.h"
#include "browsing/WideStringACP.h"
#include "core/model/CapabilityNames.h"
#include "core/text/WideNarrow.h"
#include "dictionary/configuration/DictionaryNameClassifier.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/unknown/GuessPOSFromEnding.h"
#include "dictionary/lookups/InflectedForm.h"
#include "server/engine/DictionarySetFromPreferences.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/ResultLadder.h"

#include <algorithm>
#include <optional>

using namespace platform;

namespace {

// The entry editor that browsing clients may start to show or edit an entry.
constexpr char kEntryEditorProgID[] = "TranslationEngine.DictionaryEntryEditor";

using DictionaryInfo = Dictionary<Entry_EX>::MiscelaneousDictionaryInfoInterface_;

// Null when the representation offers no such capability or the object it returns is of another
// type; a null from GetInterface passes through the cast as null. The result is a plain pointer
// obtained from the dictionary's representation, so callers keep the dictionary while they use it.
DictionaryInfo* InformationOf(const Dictionary_EX& dictionary) {
  return dynamic_cast<DictionaryInfo*>(
      dictionary.GetRep()->GetInterface(kMiscelaneousDictionaryInfoInterfaceName));
}

// Does not check out: callers test their pointer before they get here.
HRESULT GiveText(const std::u16string& text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// Runs answer over the information capability of the named dictionary.
template <class Answer>
HRESULT AnswerFromInformation(DictionaryBrowsingManager& manager, BSTR name, Answer&& answer) {
  // The search runs inside RunForResult because FindDictionaryByName reports an unlisted name by
  // throwing, and a COM method must hand that back as a result code.
  return RunForResult([&]() -> HRESULT {
    // Held in a local until answer has run, since information is a plain pointer obtained from
    // this dictionary.
    const Dictionary_EX dictionary = manager.FindDictionaryByName(BstrToString(name), nullptr);
    DictionaryInfo* information = InformationOf(dictionary);
    // answer is not called on this path, so the client's output value stays as it was.
    if (information == nullptr) return E_NOTIMPL;
    answer(*information);
    return S_OK;
  });
}

}  // namespace

// The decoded dictionaries are matched to their names through their numbers: record.numbers and
// record.names run in parallel. With numbers {3, 7} and names {"a", "b"}, a dictionary numbered 7
// is found at index 1 and its name is "b". The first dictionary whose name fits is returned.
Dictionary_EX DictionaryBrowsingManager::FindDictionaryByName(const std::u16string& name,
                                                              IUnknown* errorInterface) {
  LocalPreferences local(preferences_.Get(), errorInterface, /*allowNoSystemDictionary=*/true);
  const DictionaryListRecord record = local.GetDictionary().record;
  const DecorePrefs decoded = local.CopyDecorePrefs();
  for (const Dictionary_EX& dictionary : decoded.dictionaries) {
    const uint16_t number = dictionary.GetRep()->GetDictionaryNumber();
    const auto at = std::find(record.numbers.begin(), record.numbers.end(), number);
    // A dictionary whose number is not in the record has no name to compare, so it is passed over.
    if (at == record.numbers.end()) continue;
    // The recorded name is narrow and is widened before the comparison, which is exact, case
    // included. names must have an element for each number, as the index found in numbers is used
    // on it directly.
    if (MakeWideStringACP(record.names[at - record.numbers.begin()]) == name) return dictionary;
  }
  // The cast fixes the type that is thrown: C++ handlers match by type, and callers expect an
  // int32_t.
  throw static_cast<int32_t>(E_INVALIDARG);
}

// nEntries is written only once the dictionary and its information have been found; after a
// failure it keeps its earlier value.
HRESULT DictionaryBrowsingManager::get_NumberOfEntries(BSTR dictionaryName, uint32_t* nEntries) {
  if (nEntries == nullptr) return E_POINTER;
  return AnswerFromInformation(*this, dictionaryName, [&](DictionaryInfo& information) {
    *nEntries = information.NumberOfEntries();
  });
}

HRESULT DictionaryBrowsingManager::get_FileSize(BSTR dictionaryName, uint32_t* fileSize) {
  if (fileSize == nullptr) return E_POINTER;
  return AnswerFromInformation(*this, dictionaryName, [&](DictionaryInfo& information) {
    *fileSize = information.FileSize();
  });
}

// True is given as 1, not as the -1 of a VARIANT_BOOL.
HRESULT DictionaryBrowsingManager::get_Modifiable(BSTR dictionaryName, int32_t* modifyable) {
  if (modifyable == nullptr) return E_POINTER;
  return AnswerFromInformation(*this, dictionaryName, [&](DictionaryInfo& information) {
    *modifyable = information.Modifiable() ? 1 : 0;
  });
}

// A question that does not fail for a bad name: an unknown name, unreadable preferences or a
// dictionary without learning all give 0 with S_OK. Only a null available is an error.
HRESULT DictionaryBrowsingManager::get_ResetAllWeightsAvailable(BSTR dictName, int32_t* available) {
  if (available == nullptr) return E_POINTER;
  *available = 0;
  const std::u16string name = BstrToString(dictName);
  try {
    const DictionaryNameClassifier classifier =
        DictionaryNameClassifier::FromPreferencesObject(preferences_.Get());
    // The name must first classify as a system, technical or user dictionary; any other text is
    // answered with the 0 already stored, without decoding the preferences to search for it.
    const bool dictionaryName = IsSystemDictionaryPath(classifier, name.c_str()) ||
                                IsTechnicalDictionaryPath(classifier, name.c_str()) ||
                                IsUserDictionaryPath(classifier, name.c_str());
    if (!dictionaryName) return S_OK;
    const Dictionary_EX dictionary = FindDictionaryByName(name, nullptr);
    *available = dictionary.GetLearningInterface(/*requireAvailable=*/true) != nullptr ? 1 : 0;
  } catch (...) {
    // A name the preferences cannot classify or do not list has nothing to reset.
    *available = 0;
  }
  return S_OK;
}

// Stricter than get_ResetAllWeightsAvailable: a name the preferences do not list is an error here.
// A listed dictionary without available learning is left as it is, and no change is announced.
HRESULT DictionaryBrowsingManager::ResetAllWeights(BSTR dictName) {
  return RunForResult([&] {
    const std::u16string name = BstrToString(dictName);
    const Dictionary_EX dictionary = FindDictionaryByName(name, nullptr);
    DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* learning =
        dictionary.GetLearningInterface(/*requireAvailable=*/true);
    if (learning == nullptr) return;
    learning->ClearAll();
    // Announced after the clearing, so a watcher that reads the dictionary again sees the reset
    // weights. Both entries are null because no single entry was changed.
    BroadcastDictionaryChanged(name, nullptr, nullptr);
  });
}

HRESULT DictionaryBrowsingManager::CreateInflection(BSTR originalWord, BSTR inflection,
                                                    BSTR* inflected) {
  if (inflected == nullptr) return E_POINTER;
  *inflected = nullptr;
  // SysStringLen gives 0 for a null BSTR as well as for an empty one. Both succeed with a null
  // result, which COM clients read as an empty string.
  if (SysStringLen(originalWord) == 0) return S_OK;
  return RunForResult([&]() -> HRESULT {
    const std::string word = WideToNarrowString(originalWord);
    // Starts as a temporary dictionary so that there is a usable one whatever happens next: if
    // opening the system dictionary throws, the assignment never takes place and this one is still
    // in use.
    Dictionary_EX dictionary = MakeTemporaryDictionary();
    try {
      dictionary = OpenDefaultSystemDictionary();
    } catch (...) {
      // Without the system dictionary the spelling rules alone inflect the word.
    }
    std::string form;
    MakeInflectedForm(&form, word, InflectionNameToFormCode(BstrToString(inflection)), dictionary);
    *inflected = NarrowToBSTR1252(form.c_str());
    return *inflected == nullptr ? E_OUTOFMEMORY : S_OK;
  });
}

// Both outputs are cleared first, so a client can tell a missing base form (null) from one that
// was guessed.
HRESULT DictionaryBrowsingManager::POSGuess(BSTR originalWord, BSTR* guessedPOS,
                                            BSTR* guessedBaseForm) {
  if (guessedPOS == nullptr || guessedBaseForm == nullptr) return E_POINTER;
  *guessedPOS = nullptr;
  *guessedBaseForm = nullptr;
  return RunForResult([&]() -> HRESULT {
    const std::string word = WideToNarrowString(originalWord);
    uint16_t flags = 0;
    std::optional<std::string> baseForm;
    GuessPOSFromEnding(word.c_str(), flags, baseForm);
    // No base form is not a failure: the output stays null and the part of speech is still given.
    if (baseForm) {
      *guessedBaseForm = NarrowToBSTR1252(baseForm->c_str());
      if (*guessedBaseForm == nullptr) return E_OUTOFMEMORY;
    }
    // flags began at 0 and holds what GuessPOSFromEnding put there, so a word whose ending says
    // nothing gets the name for 0.
    return GiveText(POSNameForGuessFlags(flags), guessedPOS);
  });
}

HRESULT DictionaryBrowsingManager::get_EditorProgID(BSTR* progID) {
  if (progID == nullptr) return E_POINTER;
  // The identifier is plain ASCII, so the conversion from the system code page gives the same text
  // on every system.
  return GiveText(MakeWideStringACP(kEntryEditorProgID), progID);
}
